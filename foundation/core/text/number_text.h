// Conversions between NUL-terminated texts and numbers that do not depend on the run-time's current locale.
#pragma once

// The text read as a decimal number, with the point as the decimal character whatever the run-time's locale says.
double Atof(const char* text);
// The leading decimal integer of the text, after optional white space and a sign; 0 when there is none.
int Atoi(const char* text);
long Atol(const char* text);
// The decimal text of the value, written into the buffer, which is returned.
char* Itoa(short value, char* buffer);
char* Ltoa(long value, char* buffer);
// Six significant digits, in fixed form or, for very large or small values, in exponent form.
char* Ftoa(float value, char* buffer);
double Floor(double value);
