// Components of the product family: a component is opened by a short stem, to which the language postfix is added to
// name its message library, and is represented by a KVLibrary that hands out library entries by module number. The
// process's component list owns the libraries in it.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <cstdint>

class KVLibraryEntry;
class KVListLPKVFirst;
class KVMapULongLPKVFirst;
class KVModuleHandle;
class KVResourceModule;

// Keeps its entries under their module numbers, and the entry of a language under the language id, in one map. The
// modules belong to whoever gave them.
class KVLibrary : public KVFirst {
public:
    // Without a main module the library has no map and hands out nothing. A missing alternate module is the main one.
    KVLibrary(KVModuleHandle* main, KVModuleHandle* alternate);
    explicit KVLibrary(KVModuleHandle* module);
    // No modules, but a map that already holds the entry of the current language.
    KVLibrary();
    KVLibrary(const KVLibrary&) = delete;
    KVLibrary& operator=(const KVLibrary&) = delete;
    // Detaches and deletes every entry, then leaves the component list.
    ~KVLibrary() override;

    virtual KVSuccess CreateLanguageEntry();
    virtual KVLibraryEntry* GetLanguageEntry();
    // The entry of a module number, made on first use; it stays the library's.
    virtual KVLibraryEntry* GetEntry(int module);
    virtual void ReleaseEntry(KVLibraryEntry* entry);

private:
    KVLibraryEntry* EntryUnder(std::uint32_t key) const;
    KVLibraryEntry* Keep(std::uint32_t key, KVLibraryEntry* entry);

    KVMapULongLPKVFirst* m_entries = nullptr;
    KVModuleHandle* m_main = nullptr;
    KVModuleHandle* m_alternate = nullptr;
};

KVListLPKVFirst* Get_ComponentList();
void Set_ComponentList(KVListLPKVFirst* list);

// Opens the component's message library and makes its library. A missing library shows the missing-component box
// after the missing-resource box. The module and the library go to the caller, for UnloadComponent.
KVSuccess LoadComponent(const KVString& stem, KVResourceModule*& module, KVLibrary*& library);
// Components have no numbers: this always fails and changes nothing.
KVSuccess LoadComponent(int number, KVResourceModule*& module, KVLibrary*& library);
void UnloadComponent(KVResourceModule*& module, KVLibrary*& library);
// As LoadComponent without the missing-component box; the message library stays in the resource-module list and
// the library in the component list.
KVSuccess OpenComponent(const KVString& stem);
KVSuccess OpenComponent();

// A stem must stay below 7 characters, so that stem and postfix fit a short file name.
KVBool IsShortComponentName(const KVString& stem);
// Appends the language postfix to a short stem. A postfix that could lead out of the language directory is refused.
KVSuccess AddLanguagePostfix(KVString& stem);
// A new library, appended to the component list.
KVLibrary* CreateLibrary(KVModuleHandle* main, KVModuleHandle* alternate);
void ShowMissingComponentBox();

KVSuccess ComponentsInit();
KVSuccess ComponentsTerm();
