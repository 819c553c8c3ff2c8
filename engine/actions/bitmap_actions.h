// The action that queues a billboard image, BITMAP, and the one that reads the version of a library, GETDLLVERSION.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVBitmapAction : public KVSetupAction {
public:
    using KVSetupAction::KVSetupAction;

    const char* GetKeyword() const override { return KVActionKeyword::Bitmap; }
    // Always success: a file, disk or window that is missing only means no billboard.
    KVSuccess DoInstall() override;
    // Only a master installation keeps the fetched files; its removal deletes them.
    KVSuccess DoRemove() override;
};

class KVGetDllVersionAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::GetDllVersion; }
    KVSuccess ParseArguments() override;
    // Reads the version into the variable and keeps it as the third argument, so that the removal sees it too.
    KVSuccess Execute() override;
    int Prepare() override;
};

// The file's path in the shared set's setup directory (fromMaster 1), else the file fetched from the disk into the
// run's setup directory; 0 when there is no path to give.
int FetchBitmapFile(KVSetupAction& action, const KVString& name, KVString& path, int fromMaster);
// Fetches the file from the named disk of the action's package into the setup directory, asking for the disk while
// it is missing. The path is where the file goes; 0 without the disk, the setup directory or a path.
int CopyBitmapFromDisk(KVSetupAction& action, const KVString& name, const KVString& diskName, KVString& path);
// Deletes the fetched files, except where a master installation keeps them. Always 1.
int RemoveFetchedBitmaps(const KVString& first, const KVString& second);
