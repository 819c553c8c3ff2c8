// The applications of the product family: each has a section of its own in the product configuration, whose fields
// "ShortName" and "LongName" hold the texts exported here, and a preference root of its own.
#pragma once

#include <cstdint>

enum KVApplicationID : std::uint16_t {
    KVApplicationWexley = 0,
    KVApplicationRastow = 1,
    KVApplicationSorvane = 2,
    KVApplicationTamsel = 3,
    KVApplicationQuenby = 4,
    KVApplicationUmbrel = 5,
    KVApplicationOstrel = 6,
    KVApplicationPellion = 7,
};

struct KVApplicationNames {
    const unsigned char* m_section;
    const unsigned char* m_shortName;
    const unsigned char* m_longName;
};

// The names of a known application; null for any other id.
const KVApplicationNames* FindApplication(unsigned id);

extern const unsigned char* const lpWexleyApplSection;
extern const unsigned char* const lpWexleyShortNameFieldVal;
extern const unsigned char* const lpWexleyLongNameFieldVal;
extern const unsigned char* const lpRastowApplSection;
extern const unsigned char* const lpRastowShortNameFieldVal;
extern const unsigned char* const lpRastowLongNameFieldVal;
extern const unsigned char* const lpSorvanApplSection;
extern const unsigned char* const lpSorvanShortNameFieldVal;
extern const unsigned char* const lpSorvanLongNameFieldVal;
extern const unsigned char* const lpTamselApplSection;
extern const unsigned char* const lpTamselShortNameFieldVal;
extern const unsigned char* const lpTamselLongNameFieldVal;
extern const unsigned char* const lpQuenbyApplSection;
extern const unsigned char* const lpQuenbyShortNameFieldVal;
extern const unsigned char* const lpQuenbyLongNameFieldVal;
extern const unsigned char* const lpLogApplSection;
extern const unsigned char* const lpLogShortNameFieldVal;
extern const unsigned char* const lpLogLongNameFieldVal;
extern const unsigned char* const lpOstApplSection;
extern const unsigned char* const lpOstShortNameFieldVal;
extern const unsigned char* const lpOstLongNameFieldVal;
extern const unsigned char* const lpKVAgentsApplSection;
extern const unsigned char* const lpKVAgentsShortNameFieldVal;
extern const unsigned char* const lpKVAgentsLongNameFieldVal;
