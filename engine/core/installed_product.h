// What an installation keeps of itself in its setup directory: the installed description, read back by later runs,
// and the install log that every run appends to. These are the operations the runs call on the product being
// installed.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

class KVDirectory;
class KVProductPackage;

// The installed description in the setup directory, or null.
KVProductPackage* FindInstalledProduct(KVDirectory* setupDirectory);
int OpenInstallLog(KVProductPackage* product, const KVString& header);
// Replaces the old description only after a complete write; failure leaves the old one in place.
[[nodiscard]] KVSuccess WriteInstalledDescription(KVProductPackage* product, int binary);
int FinishProduct(KVProductPackage* product);
