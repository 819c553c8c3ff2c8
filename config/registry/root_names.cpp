#include "config/common/root_names.h"

namespace {

constexpr unsigned char Maker[] = "Kelvora";
constexpr unsigned char Configuration[] = "Kelvo Configuration";
constexpr unsigned char GeneralPreferences[] = "Kelvo General Preferences";
constexpr unsigned char LogPreferences[] = "Umbrel Appl Prefs";

} // namespace

const unsigned char* const lpKelvoraSectionName = Maker;
const unsigned char* const lpConfigSectionName = Configuration;
const unsigned char* const lpGenPrfSectionName = GeneralPreferences;
const unsigned char* const lpKelvoLogSectionName = LogPreferences;
