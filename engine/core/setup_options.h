// The engine's command-line options: the text is split into tokens, the options among them are recognised and their
// values kept for the whole run. One instance exists per process, made first thing by the application's start and
// deleted at its end. A malformed option is reported as a KVOptionError that the caller owns.
#pragma once

#include "foundation/core/containers/list.h"
#include "foundation/core/error.h"
#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <cstdint>

class KVSetupOptions;

enum class KVOptionId : std::int32_t {
    Full = 0,
    Remove = 1,
    Directory = 2,
    AddPackage = 3,
    RemovePackage = 4,
    Share = 7,
    Master = 8,
    Silent = 9,
    AppPath = 10,
    Release = 11,
    Language = 12,
    Skip = 13,
};

// What an option takes after it; a kind other than none is also the error code when that token is missing.
enum KVOptionParameter : std::int32_t {
    KVOptionNoParameter = 0,
    KVOptionLanguageParameter = 100,
    KVOptionPackageParameter = 101,
    KVOptionPathParameter = 103,
};

struct KVOptionRow {
    KVOptionId id;
    const char* name;
    KVOptionParameter parameter;
};

class KVOptionError : public KVError {
public:
    // Code 100 is also that of an unknown option.
    static constexpr std::int32_t kUnknownOption = KVOptionLanguageParameter;

    KVOptionError(const KVSetupOptions* source, std::int32_t code, const KVString& token);

    const KVString& GetToken() const { return m_token; }
    // The message of the code, formatted with the offending token.
    virtual KVString GetMessageText() const;

private:
    KVString m_token;
};

class KVSetupOptions : public KVFirst {
public:
    // Splits the text into tokens of its own.
    explicit KVSetupOptions(const char* commandLine);
    // Borrows the caller's tokens, which must outlive the instance.
    KVSetupOptions(std::uint16_t count, char** tokens);
    KVSetupOptions(const KVSetupOptions&) = delete;
    KVSetupOptions& operator=(const KVSetupOptions&) = delete;
    ~KVSetupOptions() override;

    // Applies the options in order; null when all were well formed, else the error of the first bad one.
    [[nodiscard]] KVOptionError* ScanOptions();

    virtual void ApplyOption(KVOptionId id, const char* parameter);
    virtual const KVOptionRow* FindOption(const char* name) const;
    KVSuccess KVDump(KVVirtualOutputStream& stream, int level) override;

    int IsFull() const { return m_full; }
    int IsRemove() const { return m_remove; }
    int IsShared() const { return m_shared; }
    int IsMaster() const { return m_master; }
    int IsSilent() const { return m_silent; }
    int IsSkip() const { return m_skip; }
    int IsRelease() const { return m_release; }
    const KVString& GetDirectory() const { return m_directory; }
    const KVString& GetLanguage() const { return m_language; }
    const KVListKVString& GetPackagesToAdd() const { return m_packagesToAdd; }
    const KVListKVString& GetPackagesToRemove() const { return m_packagesToRemove; }
    void SetSilent(int on) { m_silent = on; }
    void SetSkip(int on) { m_skip = on; }

    std::uint16_t GetTokenCount() const { return m_tokenCount; }
    const char* GetToken(std::uint16_t index) const { return m_tokens[index]; }

private:
    void Tokenize(const char* text);
    bool AddToken(const char* begin, const char* end);

    int m_full = 0;
    int m_remove = 0;
    int m_shared = 0;
    int m_master = 0;
    int m_silent = 0;
    int m_skip = 0;
    KVListKVString m_packagesToAdd;
    KVListKVString m_packagesToRemove;
    KVString m_directory;
    KVString m_language;
    std::uint16_t m_tokenCount = 0;
    std::uint16_t m_tokenCapacity = 0;
    char** m_tokens = nullptr;
    int m_ownsTokens = 0;
    int m_release = 0;
};

KVSetupOptions* Get_SetupOptions();
void Set_SetupOptions(KVSetupOptions* options);
// Whether the run is silent; not before the options are read.
bool IsSilentRun();
