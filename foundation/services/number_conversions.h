// Number texts written into a caller's buffer of a given size, and texts read back into numbers with a range check.
// A text is written only when it is not empty and fits with its terminator; otherwise the buffer is left alone and
// the answer is failure. Reading goes through Atof, so the decimal character is always the point; a text that is no
// number reads as 0. A negative value read into an unsigned type is stored in two's complement.
#pragma once

#include "foundation/core/success.h"

KVSuccess UCharToString(char* buffer, unsigned char value, unsigned size);
KVSuccess SCharToString(char* buffer, signed char value, unsigned size);
KVSuccess UShortToString(char* buffer, unsigned short value, unsigned size);
KVSuccess ShortToString(char* buffer, short value, unsigned size);
KVSuccess ULongToString(char* buffer, unsigned long value, unsigned size);
KVSuccess LongToString(char* buffer, long value, unsigned size);
KVSuccess FloatToString(char* buffer, float value, unsigned size);
KVSuccess DoubleToString(char* buffer, double value, unsigned size);

KVSuccess StringToUChar(unsigned char& value, const char* text);
KVSuccess StringToSChar(signed char& value, const char* text);
KVSuccess StringToUShort(unsigned short& value, const char* text);
KVSuccess StringToShort(short& value, const char* text);
KVSuccess StringToULong(unsigned long& value, const char* text);
KVSuccess StringToLong(long& value, const char* text);
KVSuccess StringToFloat(float& value, const char* text);
KVSuccess StringToDouble(double& value, const char* text);
