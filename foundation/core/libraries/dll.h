// Libraries loaded by name from the directory of the foundation library itself, so that a library beside it is found
// before one elsewhere on the search path. Every KVDll of a process is chained in the process's KVDllList, which
// deletes those still there when it goes.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"
#include "platform/win32/win32.h"

#include <cstdint>

// The library handle and the system's error code of the last operation that failed.
struct KVDllHandle {
    HINSTANCE m_instance = nullptr;
    DWORD m_lastError = 0;
};

enum KVDllLoadState : std::int32_t { KVDllLoaded = 0, KVDllNotLoaded = 1 };

class KVDll : public KVFirst {
public:
    // A load-now flag of exactly 1 loads the library at once.
    KVDll(const KVString& name, int loadNow);
    KVDll(const KVDll&) = delete;
    KVDll& operator=(const KVDll&) = delete;
    // Frees the library when it is still loaded and leaves the process's chain.
    ~KVDll() override;

    virtual KVSuccess Load();
    virtual KVSuccess Unload();

    // Null when the library is not loaded or has no such export.
    FARPROC GetSymbol(const KVString& name);
    FARPROC GetSymbolByNumber(int number);

    // Whether construction loaded the library.
    std::int32_t GetLoadState() const { return m_loadState; }
    DWORD GetLastError() const { return m_handle.m_lastError; }
    bool IsLoaded() const { return m_handle.m_instance != nullptr; }
    KVDll* GetNext() const { return m_next; }
    void SetNext(KVDll* next) { m_next = next; }

private:
    FARPROC Found(FARPROC address);

    KVDll* m_next = nullptr;
    KVString m_name;
    std::int32_t m_loadState = KVDllNotLoaded;
    KVDllHandle m_handle;
};

// The chain of a process's KVDll instances, newest first. It owns them, and the buffer in which a loading KVDll
// keeps the current directory.
class KVDllList : public KVFirst {
public:
    KVDllList();
    KVDllList(const KVDllList&) = delete;
    KVDllList& operator=(const KVDllList&) = delete;
    ~KVDllList() override;

    KVSuccess Add(KVDll* dll);
    // The element must be in the chain; while the list deletes its elements nothing is unlinked.
    KVSuccess Remove(KVDll* dll);
    KVDll* GetHead() const { return m_head; }

private:
    KVDll* m_head = nullptr;
    std::int32_t m_closing = 0;
};

KVDllList* CreateDllList();
KVDllList* Get_DllList();
void Set_DllList(KVDllList* list);
// 256 bytes that hold the current directory while a KVDll loads.
char* Get_SavedDirectory();
void Set_SavedDirectory(char* buffer);
