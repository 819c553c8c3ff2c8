// The actions that install and delete the files of a package. FILE copies one file from the media into a directory
// of the installation with the version-aware copy, keeps a backup of what it replaces when asked, counts shared
// files and logs what it did; on removal it deletes the file again, or only lowers its shared count. DELETEFILE
// deletes a file, the same way when installing and when removing.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVDirectory;
class KVFileDescriptor;

// How FILE treats a file already in place. The date and version words act as ALWAYS.
enum KVFileMode : std::int32_t {
    KVFileModeNever = 0,
    KVFileModeAlways = 1,
    KVFileModeDateOlder = 2,
    KVFileModeVersionOlder = 3,
};

class KVFileAction : public KVSetupAction {
public:
    using KVSetupAction::KVSetupAction;
    ~KVFileAction() override;

    const char* GetKeyword() const override { return KVActionKeyword::File; }
    unsigned long GetBytesNeeded() override;
    // The destination directory as a reference between dollar signs, for the space check of its drive.
    const char* GetDestDirName() override { return m_destinationReference; }
    unsigned long GetProgressSteps() override { return m_size / 10240 + 1; }
    KVSuccess ParseArguments() override;
    KVSuccess DoInstall() override;
    KVSuccess DoRemove() override;
    int Prepare() override;
    void GetKey(KVString& key) const override;
    void CopyFrom(const KVSetupAction& other) override;

    // The argument positions, from 0.
    enum Arg : std::int32_t {
        Size = 0,
        SourceDirectory = 1,
        SourceName = 2,
        DestinationDirectory = 3,
        DestinationName = 4,
        FileVariable = 5,
        Mode = 6,
        Shared = 7,
        ShortName = 8,
        BackupByCopy = 11,
        BackupName = 12,
    };

    const KVFileDescriptor* GetDestinationFile() const { return m_destinationFile; }

private:
    // The directory FILE installs into, a new instance; null when not even DEST_DIR is known.
    KVDirectory* ResolveDestinationDirectory() const;
    // The evaluated destination name, shortened where the volume has no long names.
    KVString DestinationNameOn(const KVDirectory* directory) const;
    void SetDestinationFile(KVFileDescriptor* descriptor);

    std::uint32_t m_size = 0;
    KVString m_sourceDirectoryName;
    KVString m_sourceName;
    KVString m_destinationDirectoryName;
    KVString m_destinationReference;
    KVString m_destinationName;
    KVString m_fileVariable;
    std::int32_t m_mode = KVFileModeAlways;
    std::int32_t m_shared = 0;
    KVString m_shortName;
    std::int32_t m_backupByCopy = 0;
    KVString m_backupName;
    KVFileDescriptor* m_destinationFile = nullptr;
    KVString m_cachedPath;
    std::uint32_t m_cachedSize = 0;
};

class KVDeleteFileAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::DeleteFile; }
    KVSuccess Execute() override;
};

// The directory of a directory variable, a new instance; null for an unknown name or a variable of another kind.
KVDirectory* DirectoryOfVariable(KVPackage* package, const KVString& name);
