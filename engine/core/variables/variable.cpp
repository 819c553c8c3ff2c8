#include "engine/core/variables/variable.h"

#include "foundation/services/files/file_system.h"
#include "platform/win32/win32.h"

KVBool KVVariable::IsEqual(const KVVariable& other) const
{
    return other.GetKind() == GetKind() && other.GetText() == GetText() ? KVTrue : KVFalse;
}

KVDirectoryVariable::~KVDirectoryVariable()
{
    if (m_directory)
        Get_FileSystem()->DeleteKVDirectory(m_directory);
}

KVString KVDirectoryVariable::GetText() const
{
    return m_directory ? FullPathOf(m_directory->GetKVFileDescriptor().FullPath()) : KVString();
}

KVFileVariable::~KVFileVariable()
{
    if (m_descriptor)
        Get_FileSystem()->DeleteKVFileDescriptor(m_descriptor);
}

KVString KVFileVariable::GetText() const
{
    return m_descriptor ? FullPathOf(m_descriptor->FullPath()) : KVString();
}

KVString FullPathOf(const KVString& path)
{
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return path;
    return KVString(full, static_cast<unsigned short>(length));
}
