#include "engine/actions/setup_action.h"

#include "engine/actions/action_registry.h"
#include "engine/core/product_package.h"
#include "engine/core/script/script_file.h"
#include "engine/core/script/script_syntax_error.h"
#include "engine/core/script/script_writer.h"
#include "engine/core/setup_context.h"
#include "engine/wizard/progress_dialog.h"
#include "foundation/core/libraries/resource_module.h"

#include <memory>

namespace {

// A plain process-wide flag: one run at a time, on one thread.
bool g_runAborted = false;

bool Fits(std::int32_t mode, KVBool condition)
{
    return mode == KVRunAlways || (mode == KVRunOnlyWhen) == (condition == KVTrue);
}

// Share and master modes against the installation.
bool FitsInstallation(std::int32_t shareMode, std::int32_t masterMode)
{
    const KVSetupContext* context = Get_SetupContext();
    const KVBool shared = context && context->IsShared() ? KVTrue : KVFalse;
    const KVBool master = context && context->IsMaster() ? KVTrue : KVFalse;
    return Fits(shareMode, shared) && Fits(masterMode, master);
}

} // namespace

bool IsRunAborted()
{
    return g_runAborted;
}

void SetRunAborted(bool aborted)
{
    g_runAborted = aborted;
}

KVSetupAction::KVSetupAction(KVPackage* package) : m_package(package) {}

KVString KVSetupAction::Argument(std::int32_t index) const
{
    return index >= 0 && index < m_arguments.GetSize() ? m_arguments.GetAt(index) : KVString();
}

int KVSetupAction::CanInstall() const
{
    if (m_install != 1)
        return 0;
    const KVSetupContext* context = Get_SetupContext();
    if (context && context->IsFullSetup() && m_full != 1)
        return 0;
    if (context && context->IsMinimalSetup() && m_minimal != 1)
        return 0;
    return FitsInstallation(m_shareMode, m_masterMode) ? 1 : 0;
}

int KVSetupAction::CanRemove() const
{
    return m_remove == 1 && FitsInstallation(m_shareMode, m_masterMode) ? 1 : 0;
}

bool KVSetupAction::IsReversed() const
{
    const KVProductPackage* product = m_package ? m_package->GetOwner() : nullptr;
    return product && m_full == 0 &&
           KVVersionNumber::IsGreaterOrEqual(product->GetInstallerVersion(), KVVersionNumber("32"));
}

int KVSetupAction::Install()
{
    KVProgressDialog* progress = Get_ProgressWindow();
    const unsigned position = progress ? progress->GetPosition() : 0;
    if (progress && progress->IsCancelled())
        return 0;
    int outcome = 1;
    if (CanInstall()) {
        outcome = (IsReversed() ? DoRemove() : DoInstall()) == 1 ? 1 : 0;
        if (progress)
            progress->SetPosition(position + static_cast<unsigned>(GetProgressSteps()));
    }
    return m_error == 1 ? 1 : outcome;
}

int KVSetupAction::Remove()
{
    KVProgressDialog* progress = Get_ProgressWindow();
    const unsigned position = progress ? progress->GetPosition() : 0;
    if (progress && progress->IsCancelled())
        return 0;
    if (CanRemove())
        static_cast<void>(IsReversed() ? DoInstall() : DoRemove());
    if (progress)
        progress->SetPosition(position + 1);
    return IsRunAborted() ? 0 : 1;
}

KVSuccess KVSetupAction::SetArguments(const KVArrayKVString& args)
{
    m_arguments.RemoveAll();
    for (std::int32_t index = 0; index < args.GetSize(); ++index)
        m_arguments.Add(args.GetAt(index));
    return ParseArguments();
}

void KVSetupAction::GetKey(KVString& key) const
{
    key = GetKeyword();
    KVString number;
    number.SPrintf("%l", static_cast<long>(m_arguments.GetSize()));
    key += number;
    for (std::int32_t index = 0; index < m_arguments.GetSize(); ++index) {
        const KVString& argument = m_arguments.GetData()[index];
        number.SPrintf("%l", static_cast<long>(argument.GetLength()));
        key += number;
        key += argument;
    }
}

void KVSetupAction::RegisterKey(KVDictionaryLPKVFirst& keys)
{
    KVString key;
    GetKey(key);
    if (!key.IsEmpty())
        keys.SetAt(key, this);
}

bool KVSetupAction::HasSameKey(const KVSetupAction& other) const
{
    KVString mine;
    KVString theirs;
    GetKey(mine);
    other.GetKey(theirs);
    return mine == theirs;
}

void KVSetupAction::CopyFrom(const KVSetupAction& other)
{
    m_install = other.m_install;
    m_remove = other.m_remove;
    m_package = other.m_package;
    m_masterMode = other.m_masterMode;
    m_shareMode = other.m_shareMode;
    m_error = other.m_error;
    m_full = other.m_full;
    m_minimal = other.m_minimal;
    static_cast<void>(SetArguments(other.m_arguments));
}

KVSetupAction* KVSetupAction::Clone(const KVSetupAction& other)
{
    CopyFrom(other);
    return this;
}

void KVSetupAction::ApplyOptions(const KVActionOptions& options)
{
    std::int32_t* const flags[KVActionOptions::Count] = {&m_error,      &m_install, &m_remove, &m_shareMode,
                                                         &m_masterMode, &m_full,    &m_minimal};
    for (int index = 0; index < KVActionOptions::Count; ++index) {
        if (const std::int32_t* value = options.Get(static_cast<KVActionOptions::Option>(index)))
            *flags[index] = *value;
    }
}

void KVSetupAction::GetOptions(KVActionOptions& options) const
{
    options.SetError(m_error);
    options.SetInstall(m_install);
    options.SetRemove(m_remove);
    options.SetShare(m_shareMode);
    options.SetMaster(m_masterMode);
    options.SetFull(m_full);
    options.SetMinimal(m_minimal);
}

void KVSetupAction::Write(KVScriptWriter& writer)
{
    KVActionOptions options;
    GetOptions(options);
    // What a fresh action of the keyword starts with, so that the line reads back with the same flags.
    KVActionOptions own;
    const KVActionRegistry* registry = Get_ActionRegistry();
    const std::unique_ptr<KVSetupAction> fresh(registry ? registry->CreateAction(GetKeyword(), nullptr) : nullptr);
    if (fresh)
        fresh->GetOptions(own);
    writer.WriteAction(GetKeyword(), &options, m_arguments, fresh ? &own : nullptr);
}

void ReadActions(KVSuccess& result, KVListLPKVFirst& list, KVScriptFile& reader, KVPackage* package)
{
    const KVActionRegistry* registry = Get_ActionRegistry();
    while (reader.Next()) {
        if (reader.IsSectionStart()) {
            reader.Previous();
            break;
        }
        KVActionOptions options;
        KVArrayKVString args;
        KVString keyword;
        const KVSuccess read = reader.ReadActionLine(keyword, options, args);
        if (reader.IsEnd(keyword))
            break;
        std::unique_ptr<KVSetupAction> action(registry ? registry->CreateAction(keyword, package) : nullptr);
        if (!action)
            continue;
        if (package)
            action->ApplyOptions(package->GetDefaultOptions());
        action->ApplyOptions(options);
        // A line cut short by a malformed argument would run with part of its arguments.
        if (read != 1 || action->SetArguments(args) != 1) {
            new KVScriptSyntaxError(&reader, KVScriptBadArguments, reader.GetLineNumber(), reader.GetFileName());
            result = 0;
            return;
        }
        if (action->IsBlock()) {
            KVSuccess inner;
            ReadActions(inner, *action->GetSubActions(), reader, package);
            if (inner != 1) {
                result = 0;
                return;
            }
        }
        list.AddTail(action.release());
    }
    result = 1;
}

void LoadMessageText(unsigned short number, KVString& text)
{
    text = LoadResourceString(number);
}

void LogActionLine(const KVString& text)
{
    const KVSetupContext* context = Get_SetupContext();
    if (context && context->IsLogEnabled() && context->GetProduct())
        context->GetProduct()->WriteLogLine(text);
}
