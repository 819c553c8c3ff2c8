// The record of the installed languages in the product configuration: "General" / "Language Settings" holds the
// run's language and one sub-section per installed language, so that the family's products and later runs know
// them. An install writes it, a complete removal takes it away.
#pragma once

#include "foundation/core/text/string.h"

class KVListLPKVFirst;
class KVRegisterySection;

// Whether every package of a list offers a language; the package lists give it.
using KVLanguageOfferTest = int (*)(const KVListLPKVFirst& packages, const KVString& language, KVString& missing);

// "General" / "Language Settings", created when missing, under the product configuration (0) or the general
// preferences (1); true when the section is usable.
bool OpenLanguageSettings(KVRegisterySection& section, int preferences);
// Replaces the record; with a package list, a chosen language is recorded only when every package offers it.
void SaveLanguageSets(const KVListLPKVFirst* packages);
// The same, with the test that tells whether the packages offer a language.
void SaveLanguageSets(const KVListLPKVFirst* packages, KVLanguageOfferTest offers);
void RemoveLanguageSets();
// A two-letter code as a number: the first letter's code times 256 plus the second's; a one-letter code is its
// letter's code times 256, and an empty one 0.
unsigned long LanguageIdOf(const KVString& code);
