#include "engine/core/installed_product.h"

#include "engine/core/product_package.h"

// Reading and writing installed descriptions belongs to the product's description reader and writer. Until they are
// there, no installation is found, and an install reports that it could not record itself rather than claim a
// record that no later run could find.

KVProductPackage* FindInstalledProduct(KVDirectory*)
{
    return nullptr;
}

int OpenInstallLog(KVProductPackage*, const KVString&)
{
    return 1;
}

KVSuccess WriteInstalledDescription(KVProductPackage*, int)
{
    return 0;
}

int FinishProduct(KVProductPackage*)
{
    return 1;
}
