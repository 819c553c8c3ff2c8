// Finders of fixed sections under a root: "General" of the product configuration, the running application's
// section of it, and "General" of the general preferences. Each makes a root finder of its own as its parent and
// shares it with the sections it hands out.
#pragma once

#include "config/common/entry_point_finder.h"

class KVGeneralEntryPointFinder : public KVEntryPointFinder {
public:
    KVGeneralEntryPointFinder();
    // "General" of the product configuration; a null section when it is absent.
    KVRegisterySection GetRootSection() override;
};

class KVApplEntryPointFinder : public KVEntryPointFinder {
public:
    KVApplEntryPointFinder();
    // The application's section of the product configuration. Before the library named it, the section name falls
    // back to "Wexley Appl".
    KVRegisterySection GetRootSection() override;
};

class KVPrf_GeneralEntryPointFinder : public KVEntryPointFinder {
public:
    KVPrf_GeneralEntryPointFinder();
    // "General" of the general preferences, created when absent.
    KVRegisterySection GetRootSection() override;
};
