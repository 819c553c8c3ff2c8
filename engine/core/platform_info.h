// What the engine knows of the machine it runs on: which of the four platforms this is, the system and Windows
// directories and the user's and computer's names. One instance exists per process, made and filled by the engine's
// start-up. Beside it are the machine-level services of the start-up and the end of a run: the predefined variables
// that describe the machine, the proposed destination, the previous installation and how to forget it, kv4.ini, the
// deletion of a registry tree and the language entries of Setup.mes.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"
#include "platform/win32/win32.h"

#include <cstdint>

class KVDirectory;
class KVSetupContext;

enum KVPlatformKind : std::uint16_t {
    KVPlatformKindWin32s = 1,
    KVPlatformKindWindows95 = 2,
    KVPlatformKindNT3 = 4,
    KVPlatformKindNT4 = 8,
};

class KVPlatformInfo : public KVFirst {
public:
    KVPlatformInfo() = default;

    // 0 when the version cannot be read or names none of the three Win32 platforms.
    int Fill();

    std::uint16_t GetKind() const { return m_kind; }
    int IsWin32s() const { return m_kind == KVPlatformKindWin32s; }
    int IsWindows95() const { return m_kind == KVPlatformKindWindows95; }
    int IsWindowsNT() const { return m_kind == KVPlatformKindNT3 || m_kind == KVPlatformKindNT4; }
    int UsesRegistry() const { return !IsWin32s(); }

    const KVString& GetSystemDirectory() const { return m_systemDirectory; }
    const KVString& GetWindowsDirectory() const { return m_windowsDirectory; }
    const KVString& GetUserName() const { return m_userName; }
    const KVString& GetComputerName() const { return m_computerName; }

    KVSuccess KVDump(KVVirtualOutputStream& stream, int level) override;

private:
    std::uint16_t m_kind = 0;
    KVString m_systemDirectory;
    KVString m_windowsDirectory;
    KVString m_userName;
    KVString m_computerName;
};

KVPlatformInfo* Get_PlatformInfo();
void Set_PlatformInfo(KVPlatformInfo* info);

// WINDOWS_DIR, SYSTEM_DIR, SOURCE_DIR and SYSTEM.
KVSuccess SetSystemVariables(KVSuccess& result, KVSetupContext& context);
void GetDefaultInstallPath(KVString& path);
const char* GetLanguageDirName();
void FormatCurrentDateTime(KVString& text);
// The directory of the previous installation's setup files, or null; where the configuration lives in the registry
// this also starts the configuration library and keeps its root.
KVDirectory* FindPreviousInstallation();
int WritePreviousDirectoryIni(const KVString& directory);
void DeletePreviousDirectoryIni();
// Releases the configuration and removes what an installation left in it; the configuration files of the given
// directory too.
void ForgetPreviousInstallation(const KVDirectory* directory);
// 1 when the key itself was deleted. A name that is empty or only backslashes deletes nothing.
int DeleteRegistryTree(HKEY key, const char* subKey);
void UpdateSetupMesLanguage(const KVDirectory* directory);
