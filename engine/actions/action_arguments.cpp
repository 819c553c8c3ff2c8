#include "engine/actions/action_arguments.h"

#include "engine/core/package.h"
#include "engine/core/setup_context.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/progress_dialog.h"

KVString EvaluatedArgument(KVPackage* package, const KVArrayKVString& args, std::int32_t index)
{
    if (index < 0 || index >= args.GetSize())
        return KVString();
    if (!package)
        return args.GetAt(index);
    KVString text;
    package->Evaluate(args.GetAt(index), text);
    return text;
}

KVString JoinedArguments(KVPackage* package, const KVArrayKVString& args, std::int32_t from)
{
    KVString text;
    for (std::int32_t index = from; index < args.GetSize(); ++index)
        text += EvaluatedArgument(package, args, index);
    return text;
}

KVVariable* FindVariable(KVPackage* package, const KVString& name)
{
    KVVariable* value = nullptr;
    if (name.IsEmpty())
        return nullptr;
    if (package)
        return package->LookupVariable(name, value) == KVTrue ? value : nullptr;
    const KVSetupContext* context = Get_SetupContext();
    return context && context->GetVariableValue(name, &value) == KVTrue ? value : nullptr;
}

KVFileDescriptor* FindFileVariable(KVPackage* package, const KVString& name)
{
    const KVVariable* value = FindVariable(package, name);
    return value && value->GetKind() == KVVariableFile ? static_cast<const KVFileVariable*>(value)->GetDescriptor()
                                                       : nullptr;
}

KVDirectory* FindDirectoryVariable(KVPackage* package, const KVString& name)
{
    const KVVariable* value = FindVariable(package, name);
    return value && value->GetKind() == KVVariableDirectory
               ? static_cast<const KVDirectoryVariable*>(value)->GetDirectory()
               : nullptr;
}

void StoreVariable(KVPackage* package, const KVString& name, KVVariable* value)
{
    // Into the package's scope, its product's own set; without a package only the run's set is left.
    if (package)
        package->SetVariable(name, value);
    else if (KVSetupContext* context = Get_SetupContext())
        context->SetVariable(name, value);
    else
        delete value;
}

void StoreText(KVPackage* package, const KVString& name, const KVString& text)
{
    StoreVariable(package, name, new KVStringVariable(text));
}

void StoreOutsideText(KVPackage* package, const KVString& name, KVString text)
{
    EscapeScriptText(text);
    StoreText(package, name, text);
}

void SetArgument(KVArrayKVString& args, std::int32_t index, const KVString& text)
{
    while (args.GetSize() < index)
        args.Add(KVString());
    args.SetAtGrow(index, text);
}

void ShowProgressMessage(int number)
{
    if (KVProgressDialog* progress = Get_ProgressWindow())
        progress->SetText(GetMessageText(number));
}
