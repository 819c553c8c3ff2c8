// The current language of the process: its id, the postfix that per-language file names carry, its long name and the
// directory where its files lie. The library's start makes one context per process; the application and the
// configuration library fill it. The context owns its directory and gives it back to the file-system manager.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <cstdint>

class KVDirectory;

class KVLanguageContext : public KVFirst {
public:
    KVLanguageContext();
    KVLanguageContext(const KVLanguageContext&) = delete;
    KVLanguageContext& operator=(const KVLanguageContext&) = delete;
    ~KVLanguageContext() override;

    std::int32_t GetId() const { return m_id; }
    void SetId(std::int32_t id) { m_id = id; }
    const KVString& GetPostfix() const { return m_postfix; }
    void SetPostfix(const KVString& postfix) { m_postfix = postfix; }
    const KVString& GetLongName() const { return m_longName; }
    void SetLongName(const KVString& longName) { m_longName = longName; }

    // Still owned by the context.
    KVDirectory* GetDirectory() const { return m_directory; }
    // Takes the directory over and gives the one held before back to the file-system manager.
    void SetDirectory(KVDirectory* directory);

private:
    std::int32_t m_id = 0;
    KVString m_postfix;
    KVString m_longName;
    KVDirectory* m_directory = nullptr;
};

// Made by the library's start and deleted by its stop.
KVSuccess LanguageInit();
void LanguageTerm();
KVLanguageContext* Get_LanguageContext();
void Set_LanguageContext(KVLanguageContext* context);

// The parts of the process's context; before the library's start there is none, and these answer 0, empty texts and
// no directory.
std::int32_t GetLanguageId();
const KVString& GetLanguagePostfix();
const KVString& GetLanguageLongName();
KVDirectory* GetLanguageDirectory();
