#include "foundation/core/libraries/resource_module.h"

#include "foundation/core/containers/list.h"
#include "foundation/core/libraries/language_context.h"
#include "foundation/core/per_process.h"
#include "foundation/core/trace.h"
#include "foundation/services/files/file_system.h"

#include <cstdint>

namespace {

// LoadStringA reads at most one character less than its buffer holds.
constexpr int kTextBufferSize = 256;

constinit KVProcessSlot<KVListLPVoid> g_resourceModuleList;
constinit KVProcessSlot<void> g_resourceModuleListClosing;
constinit KVProcessSlot<KVResourceModule> g_resourceModule;

void TraceModuleProblem(const char* problem, const KVString& name)
{
    KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Libraries, KVTraceLevel::Error, problem, name, "\n");
}

} // namespace

KVResourceModule::KVResourceModule(const KVDirectory& directory, const KVString& name)
    : m_directory(directory.GetKVFileDescriptor()), m_name(name), m_state(KVResourceModuleNotLoaded)
{
    Enlist();
}

KVResourceModule::KVResourceModule(KVInternalDirectoryId id, const KVString& name)
    : m_name(name), m_state(KVResourceModuleNotLoaded)
{
    if (KVFileSystem* fileSystem = Get_FileSystem()) {
        if (KVDirectory* directory = fileSystem->CreateKVDirectory(id)) {
            m_directory = *directory;
            fileSystem->DeleteKVDirectory(directory);
        }
    }
    Enlist();
}

KVResourceModule::KVResourceModule() : m_state(KVResourceModuleFailed)
{
    Enlist();
}

KVResourceModule::~KVResourceModule()
{
    if (m_state != KVResourceModuleNotLoaded && m_state != KVResourceModuleFailed)
        (void)Close();
    // The application's current library must not outlive its module.
    if (Get_ResourceModule() == this)
        Set_ResourceModule(nullptr);
    if (Get_ResourceModuleListClosing())
        return;
    if (KVListLPVoid* list = Get_ResourceModuleList()) {
        if (const KVPosition position = list->Find(this, nullptr))
            list->RemoveAt(position);
    }
}

void KVResourceModule::Enlist()
{
    if (KVListLPVoid* list = Get_ResourceModuleList())
        list->AddTail(this);
}

KVSuccess KVResourceModule::Open()
{
    if (m_state != KVResourceModuleNotLoaded)
        return 0;
    KVFileSystem* fileSystem = Get_FileSystem();
    KVFileDescriptor* file =
        fileSystem ? fileSystem->CreateKVFileDescriptor(&m_directory, m_name, KVFileTypeUserLibrary) : nullptr;
    if (!file)
        return 0;
    const HINSTANCE instance = LoadLibraryA(file->FullPath());
    fileSystem->DeleteKVFileDescriptor(file);
    if (!instance) {
        m_state = KVResourceModuleFailed;
        return 0;
    }
    m_module.SetInstance(instance);
    m_state = KVResourceModuleLoaded;
    return 1;
}

KVSuccess KVResourceModule::Close()
{
    if (m_state == KVResourceModuleNotLoaded || m_state == KVResourceModuleFailed) {
        m_state = KVResourceModuleFailed;
        return 0;
    }
    if (!FreeLibrary(m_module.GetInstance())) {
        m_state = KVResourceModuleFailed;
        return 0;
    }
    m_state = KVResourceModuleNotLoaded;
    return 1;
}

KVSuccess KVResourceModule::ResetError()
{
    if (m_state != KVResourceModuleFailed)
        return 0;
    m_state = KVResourceModuleNotLoaded;
    return 1;
}

KVListLPVoid* Get_ResourceModuleList()
{
    return g_resourceModuleList.Get();
}

void Set_ResourceModuleList(KVListLPVoid* list)
{
    g_resourceModuleList.Set(list);
}

std::int32_t Get_ResourceModuleListClosing()
{
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(g_resourceModuleListClosing.Get()));
}

void Set_ResourceModuleListClosing(std::int32_t closing)
{
    g_resourceModuleListClosing.Set(reinterpret_cast<void*>(std::intptr_t{closing}));
}

void ResourceModulesInit()
{
    // The modules of an earlier list stay where they are; only the list goes.
    KVListLPVoid* old = Get_ResourceModuleList();
    Set_ResourceModuleList(new KVListLPVoid);
    delete old;
}

void ResourceModulesTerm()
{
    Set_ResourceModuleListClosing(1);
    if (KVListLPVoid* list = Get_ResourceModuleList()) {
        for (KVPosition position = list->GetHeadPosition(); position;)
            delete static_cast<KVResourceModule*>(list->GetNext(position));
        Set_ResourceModuleList(nullptr);
        delete list;
    }
    Set_ResourceModuleListClosing(0);
}

KVResourceModule* OpenResourceModule(const KVString& name)
{
    KVDirectory* directory = GetLanguageDirectory();
    if (!directory) {
        KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Libraries, KVTraceLevel::Error,
                "Cannot find Language Directory!\n ");
        return nullptr;
    }
    auto* module = new KVResourceModule(*directory, name);
    if (!module) {
        TraceModuleProblem("Cannot find Resource File: ", name);
        ShowMissingResourceBox(name);
        return nullptr;
    }
    if (module->Open() == 0) {
        TraceModuleProblem("Cannot Open Resource File: ", name);
        ShowMissingResourceBox(name);
        delete module;
        return nullptr;
    }
    return module;
}

void ShowMissingResourceBox(const KVString& name)
{
    KVString text("A resource component is missing or is corrupted.\n\nTry to run the installation kit again. \n"
                  "If the problem persists, please contact your vendor.");
    text += "\n\nFile Information:\n";
    text += "\tFile Name: ";
    text += name;
    MessageBoxA(nullptr, text, "Missing or Corrupted Resource", MB_TASKMODAL | MB_ICONERROR);
}

KVResourceModule* Get_ResourceModule()
{
    return g_resourceModule.Get();
}

void Set_ResourceModule(KVResourceModule* module)
{
    g_resourceModule.Set(module);
}

KVString LoadResourceString(int id)
{
    const KVResourceModule* current = Get_ResourceModule();
    if (!current)
        return KVString();
    const HINSTANCE instance = GetModuleHandleA(current->GetName());
    if (!instance)
        return KVString();
    char text[kTextBufferSize + 1] = "";
    if (LoadStringA(instance, static_cast<UINT>(id & 0xFFFF), text, kTextBufferSize) <= 0)
        return KVString();
    return KVString(text);
}
