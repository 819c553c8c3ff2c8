// Message libraries: resource-only libraries named by a stem and the language postfix, opened from a directory, from
// which texts are read by number. Every KVResourceModule of a process is kept in the process's resource-module list,
// whose stop deletes those still there; the current message library is the one the application recorded.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"
#include "foundation/services/files/file_descriptor.h"
#include "foundation/services/files/file_types.h"
#include "platform/win32/win32.h"

#include <cstdint>

class KVListLPVoid;

// A module instance handle, copied with its holder; the holder never frees the module.
class KVModuleHandle : public KVFirst {
public:
    KVModuleHandle() = default;
    explicit KVModuleHandle(HINSTANCE instance) : m_instance(instance) {}
    KVModuleHandle(const KVModuleHandle& other) : KVFirst(other), m_instance(other.m_instance) {}
    KVModuleHandle& operator=(const KVModuleHandle& other)
    {
        m_instance = other.m_instance;
        return *this;
    }

    HINSTANCE GetInstance() const { return m_instance; }
    void SetInstance(HINSTANCE instance) { m_instance = instance; }

private:
    HINSTANCE m_instance = nullptr;
};

enum KVResourceModuleState : std::int32_t {
    KVResourceModuleLoaded = 0,
    KVResourceModuleFailed = -1,
    KVResourceModuleNotLoaded = 4,
};

// One message library: where its file lies, its name (stem and postfix, without extension) and, once open, its
// module. A module that is still loaded when the instance goes is freed.
class KVResourceModule : public KVFirst {
public:
    // Starts as not loaded.
    KVResourceModule(const KVDirectory& directory, const KVString& name);
    // The directory of a well-known id, as the file-system manager finds it; empty when it finds none.
    KVResourceModule(KVInternalDirectoryId id, const KVString& name);
    // Starts as failed: ResetError must come before Open.
    KVResourceModule();
    KVResourceModule(const KVResourceModule&) = delete;
    KVResourceModule& operator=(const KVResourceModule&) = delete;
    ~KVResourceModule() override;

    // Loads name + ".dll" from the directory; only a module that is not loaded can be opened.
    virtual KVSuccess Open();
    // Frees a loaded module. Closing one that is not loaded fails and marks it failed.
    virtual KVSuccess Close();

    // Turns a failed module back into one that can be opened.
    KVSuccess ResetError();
    std::int32_t GetState() const { return m_state; }
    const KVString& GetName() const { return m_name; }
    KVModuleHandle& GetModule() { return m_module; }

private:
    void Enlist();

    KVDirectory m_directory;
    KVString m_name;
    KVModuleHandle m_module;
    std::int32_t m_state;
};

// The process's list of every KVResourceModule, made and torn down by the library's start and stop.
KVListLPVoid* Get_ResourceModuleList();
void Set_ResourceModuleList(KVListLPVoid* list);
std::int32_t Get_ResourceModuleListClosing();
void Set_ResourceModuleListClosing(std::int32_t closing);
void ResourceModulesInit();
// Deletes every module still in the list, which frees the libraries still loaded.
void ResourceModulesTerm();

// Opens the named message library in the language directory. Null when there is no language directory, or, after
// the missing-resource box, when the library cannot be loaded. The module stays in the list; whoever receives it may
// delete it.
KVResourceModule* OpenResourceModule(const KVString& name);
// Shown in every mode of the application, silent runs included.
void ShowMissingResourceBox(const KVString& name);

// The application's current message library; the library never sets it and does not own it.
KVResourceModule* Get_ResourceModule();
void Set_ResourceModule(KVResourceModule* module);

// A text of the current message library, at most 255 characters; empty when there is no library or no such text.
KVString LoadResourceString(int id);
