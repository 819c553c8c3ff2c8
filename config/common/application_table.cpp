/*
 * Gives each application of the family its three configuration texts, both as exported constants
 * and as rows of a table that FindApplication indexes by application number. The table holds the
 * constants' pointers and no copies, so both routes lead to the same characters. The header must
 * stay included here: without its extern declarations these const pointers would have internal
 * linkage, and other files could not link to them.
 */
#include "config/common/application_table.h"

#include <array>

namespace {

const unsigned char* Name(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

} // namespace

const unsigned char* const lpWexleyApplSection = Name("Wexley");
const unsigned char* const lpWexleyShortNameFieldVal = Name("wexley");
const unsigned char* const lpWexleyLongNameFieldVal = Name("wexley");
const unsigned char* const lpRastowApplSection = Name("Rastow");
const unsigned char* const lpRastowShortNameFieldVal = Name("rastow");
const unsigned char* const lpRastowLongNameFieldVal = Name("Rastow");
const unsigned char* const lpSorvanApplSection = Name("Sorvane");
const unsigned char* const lpSorvanShortNameFieldVal = Name("sorvan");
const unsigned char* const lpSorvanLongNameFieldVal = Name("Sorvane");
const unsigned char* const lpTamselApplSection = Name("Tamsel");
const unsigned char* const lpTamselShortNameFieldVal = Name("tamsel");
const unsigned char* const lpTamselLongNameFieldVal = Name("Tamsel");
const unsigned char* const lpQuenbyApplSection = Name("Quenby");
const unsigned char* const lpQuenbyShortNameFieldVal = Name("quenby");
const unsigned char* const lpQuenbyLongNameFieldVal = Name("Quenby");
// The Log constants carry the texts of KVApplicationUmbrel, number 5 in the table.
const unsigned char* const lpLogApplSection = Name("Umbrel");
const unsigned char* const lpLogShortNameFieldVal = Name("umbrel");
const unsigned char* const lpLogLongNameFieldVal = Name("Umbrel");
const unsigned char* const lpOstApplSection = Name("Ostrel");
const unsigned char* const lpOstShortNameFieldVal = Name("ostrel");
const unsigned char* const lpOstLongNameFieldVal = Name("Ostrel");
// The KVAgents constants carry the texts of KVApplicationPellion, number 7; its short name
// "kvagts" cannot be derived from its long name.
const unsigned char* const lpKVAgentsApplSection = Name("Pellion");
const unsigned char* const lpKVAgentsShortNameFieldVal = Name("kvagts");
const unsigned char* const lpKVAgentsLongNameFieldVal = Name("Pellion");

const KVApplicationNames* FindApplication(unsigned id)
{
    // Built on first use: the name constants above are set by the library's static initialisation.
    static const std::array<KVApplicationNames, 8> applications{{
        {lpWexleyApplSection, lpWexleyShortNameFieldVal, lpWexleyLongNameFieldVal},
        {lpRastowApplSection, lpRastowShortNameFieldVal, lpRastowLongNameFieldVal},
        {lpSorvanApplSection, lpSorvanShortNameFieldVal, lpSorvanLongNameFieldVal},
        {lpTamselApplSection, lpTamselShortNameFieldVal, lpTamselLongNameFieldVal},
        {lpQuenbyApplSection, lpQuenbyShortNameFieldVal, lpQuenbyLongNameFieldVal},
        {lpLogApplSection, lpLogShortNameFieldVal, lpLogLongNameFieldVal},
        {lpOstApplSection, lpOstShortNameFieldVal, lpOstLongNameFieldVal},
        {lpKVAgentsApplSection, lpKVAgentsShortNameFieldVal, lpKVAgentsLongNameFieldVal},
    }};
    // A row's position is the application's number, so the rows must keep the order of
    // KVApplicationID: 5 gives the "Umbrel" row, while 8 is past the end and gives null. The row
    // is static, so callers must not delete it.
    return id < applications.size() ? &applications[id] : nullptr;
}
