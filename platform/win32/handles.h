// Owners of Windows handles, so that an early return leaks nothing.
#pragma once

#include "platform/win32/win32.h"

#include <utility>

// Owns one handle and gives it to Close at the end. INVALID_HANDLE_VALUE counts as no handle.
template <typename Handle, auto Close>
class Unique {
public:
    Unique() = default;
    explicit Unique(Handle handle) { Reset(handle); }
    Unique(Unique&& other) noexcept : m_handle(other.Release()) {}
    ~Unique() { Reset(); }

    Unique& operator=(Unique&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }

    Handle Get() const { return m_handle; }
    Handle operator->() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

    [[nodiscard]] Handle Release() { return std::exchange(m_handle, nullptr); }

    void Reset(Handle handle = nullptr)
    {
        if (static_cast<const void*>(handle) == INVALID_HANDLE_VALUE)
            handle = nullptr;
        if (const Handle old = std::exchange(m_handle, handle))
            Close(old);
    }

    // For functions that hand the handle back through a parameter.
    Handle* Receive()
    {
        Reset();
        return &m_handle;
    }

private:
    Handle m_handle = nullptr;
};

// The address of an imported function is no constant, so each closer is wrapped.
struct HandleClosers {
    static void Kernel(HANDLE handle) { CloseHandle(handle); }
    static void Search(HANDLE search) { FindClose(search); }
    static void Key(HKEY key) { RegCloseKey(key); }
    static void Library(HMODULE library) { FreeLibrary(library); }
    static void Global(HGLOBAL block) { GlobalFree(block); }
    static void Gdi(HGDIOBJ object) { DeleteObject(object); }
    static void Dc(HDC dc) { DeleteDC(dc); }
    static void Com(IUnknown* object) { object->Release(); }
};

using UniqueHandle = Unique<HANDLE, HandleClosers::Kernel>;
using UniqueSearch = Unique<HANDLE, HandleClosers::Search>;
using UniqueKey = Unique<HKEY, HandleClosers::Key>;
using UniqueLibrary = Unique<HMODULE, HandleClosers::Library>;
using UniqueGlobal = Unique<HGLOBAL, HandleClosers::Global>;
using UniqueDc = Unique<HDC, HandleClosers::Dc>;
template <typename Object>
using UniqueGdi = Unique<Object, HandleClosers::Gdi>;
template <typename Interface>
using UniqueCom = Unique<Interface*, HandleClosers::Com>;

// A function of a loaded library, or null when the library or the function is missing.
template <typename Function>
Function* FindFunction(HMODULE library, const char* name)
{
    return library ? reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(library, name))) : nullptr;
}
