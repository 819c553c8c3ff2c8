// Library entries: what a component library hands out per module number to read the component's texts. The base
// entry reads nothing; KVResStringEntry reads the string resources of one module number from a main or an alternate
// library.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"
#include "platform/win32/win32.h"

#include <cstdint>

class KVModuleHandle;

class KVLibraryEntry : public KVFirst {
public:
    KVLibraryEntry() = default;

    virtual void Attach() {}
    virtual void Detach() {}
    virtual void AttachModule(int) {}
    virtual void DetachModule(int) {}
    virtual KVString LoadString(int id, int useAlternate);
};

// Module numbers 0 to 15 each select a block of 4096 resource numbers of one library; higher bits are lost.
class KVResStringEntry : public KVLibraryEntry {
public:
    KVResStringEntry(HINSTANCE main, HINSTANCE alternate, int module);
    // A non-zero flag makes the handle the alternate one and leaves the main one null; zero does the reverse.
    KVResStringEntry(HINSTANCE instance, int module, int intoAlternate);

    void Attach() override {}
    void Detach() override {}
    void AttachModule(int) override {}
    void DetachModule(int) override {}
    // At most 255 characters; empty when the library or the text is missing.
    KVString LoadString(int id, int useAlternate) override;

    // The id as given, with the module's block in bits 12 to 15.
    static unsigned ResourceNumber(int id, int module);

private:
    HINSTANCE m_alternate;
    HINSTANCE m_main;
    std::int32_t m_module;
};

// A new entry over the handles that the two holders carry; a missing holder counts as no library. Null when the
// entry cannot be made.
KVResStringEntry* CreateResStringEntry(int module, const KVModuleHandle* main, const KVModuleHandle* alternate);
// There is nothing to prepare; the library's start and the engine's start-up call it all the same.
void ResourceStringsInit();
