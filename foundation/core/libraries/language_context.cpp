#include "foundation/core/libraries/language_context.h"

#include "foundation/core/per_process.h"
#include "foundation/services/files/file_system.h"

namespace {

constinit KVProcessSlot<KVLanguageContext> g_languageContext;

void GiveBack(KVDirectory* directory)
{
    if (KVFileSystem* fileSystem = Get_FileSystem())
        fileSystem->DeleteKVDirectory(directory);
    else
        delete directory;
}

const KVString& NoText()
{
    static const KVString empty;
    return empty;
}

} // namespace

KVLanguageContext::KVLanguageContext() = default;

KVLanguageContext::~KVLanguageContext()
{
    if (m_directory)
        GiveBack(m_directory);
}

void KVLanguageContext::SetDirectory(KVDirectory* directory)
{
    if (directory == m_directory)
        return;
    if (m_directory)
        GiveBack(m_directory);
    m_directory = directory;
}

KVSuccess LanguageInit()
{
    Set_LanguageContext(new KVLanguageContext);
    return 1;
}

void LanguageTerm()
{
    KVLanguageContext* context = Get_LanguageContext();
    Set_LanguageContext(nullptr);
    delete context;
}

KVLanguageContext* Get_LanguageContext()
{
    return g_languageContext.Get();
}

void Set_LanguageContext(KVLanguageContext* context)
{
    g_languageContext.Set(context);
}

std::int32_t GetLanguageId()
{
    const KVLanguageContext* context = Get_LanguageContext();
    return context ? context->GetId() : 0;
}

const KVString& GetLanguagePostfix()
{
    const KVLanguageContext* context = Get_LanguageContext();
    return context ? context->GetPostfix() : NoText();
}

const KVString& GetLanguageLongName()
{
    const KVLanguageContext* context = Get_LanguageContext();
    return context ? context->GetLongName() : NoText();
}

KVDirectory* GetLanguageDirectory()
{
    const KVLanguageContext* context = Get_LanguageContext();
    return context ? context->GetDirectory() : nullptr;
}
