// The names of the configuration's roots. Each build gives them its own texts: keys of the registry in kitreg, base
// names of the container files in kitstore.
#pragma once

extern const unsigned char* const lpKelvoraSectionName;
extern const unsigned char* const lpConfigSectionName;
extern const unsigned char* const lpGenPrfSectionName;
extern const unsigned char* const lpKelvoLogSectionName;
