#include "engine/actions/package_actions.h"

#include "engine/actions/action_arguments.h"
#include "engine/actions/file_copy.h"
#include "engine/actions/file_names.h"
#include "engine/core/package.h"
#include "engine/core/setup_context.h"
#include "foundation/services/files/file_system.h"

namespace {

enum PromptEnd : int {
    PromptOk = 1,
    PromptCancel = 2,
};

// The evaluated arguments from the third on, joined without separator.
KVString Prompt(KVPackage* package, const KVArrayKVString& arguments)
{
    KVString prompt;
    for (std::int32_t index = 2; index < arguments.GetSize(); ++index) {
        KVString piece;
        if (package)
            package->Evaluate(arguments.GetAt(index), piece);
        else
            piece = arguments.GetAt(index);
        prompt += piece;
    }
    return prompt;
}

} // namespace

KVSuccess KVAskPathAction::Execute()
{
    KVFileCopyHost& host = Get_FileCopyHost();
    if (host.isSilent())
        return 1;
    const KVLent<KVDirectory> initial(Get_FileSystem()->CreateKVDirectoryFromPath(Argument(1), 0));
    const KVString chosen = host.chooseDirectory(initial.get(), Prompt(m_package, m_arguments));
    if (!chosen.IsEmpty()) {
        if (KVDirectory* directory = Get_FileSystem()->CreateKVDirectoryFromPath(chosen, 0))
            StoreVariable(m_package, Argument(0), new KVDirectoryVariable(directory));
    }
    return 1;
}

KVSuccess KVAskDiskAction::Execute()
{
    KVFileCopyHost& host = Get_FileCopyHost();
    KVString fileName;
    if (m_package)
        m_package->Evaluate(Argument(1), fileName);
    else
        fileName = Argument(1);
    const KVString prompt = Prompt(m_package, m_arguments);
    // No window may open in a silent run: that is the user's Cancel.
    if (host.isSilent())
        return 0;
    for (;;) {
        KVString folder;
        const int end = host.promptForDisk(prompt, folder);
        if (end == PromptCancel)
            return 0;
        KVLent<KVDirectory> candidate(
            Get_FileSystem()->CreateKVDirectoryFromPath(end == PromptOk ? KVString("A:\\") : folder, 0));
        if (!candidate)
            continue;
        if (fileName.IsEmpty() || FileExistsIn(candidate.get(), fileName, 1)) {
            StoreVariable(m_package, Argument(0), new KVDirectoryVariable(candidate.release()));
            return 1;
        }
    }
}
