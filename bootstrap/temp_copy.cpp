#include "bootstrap/temp_copy.h"

#include "bootstrap/copy_tables.h"
#include "bootstrap/message_boxes.h"
#include "bootstrap/message_file.h"
#include "bootstrap/message_format.h"
#include "platform/win16/win16.h"

namespace {

constexpr char kCompressedMark = '_';

std::string Joined(const std::string& directory, const std::string& name)
{
    return !directory.empty() && directory.back() == '\\' ? directory + name : directory + '\\' + name;
}

struct CopyResult {
    std::uint32_t result;
    std::string sourceName;
};

// One try of a row: the source under its own name, else under its compressed name.
CopyResult InstallRow(const sInstalledList& row, const std::string& sourceDir, const std::string& destDir)
{
    win16::System& system = win16::Current();
    const std::uint32_t flags = row.destDir == DestDir::Temporary ? VIFF_FORCEINSTALL : 0;
    std::string sourceName = FormatMessageText(row.lpsFile, {gMessSection});
    const std::string destName = FormatMessageText(row.lpdFile, {gMessSection});
    std::string temporary;
    std::uint32_t result = system.InstallFile(flags, sourceName, destName, sourceDir, destDir, destDir, temporary);
    if (result & VIF_CANNOTREADSRC) {
        sourceName.back() = kCompressedMark;
        result = system.InstallFile(flags, sourceName, destName, sourceDir, destDir, destDir, temporary);
    }
    // A copy that could not take the place of the file it was for is not left lying about.
    if ((result & VIF_TEMPFILE) && !temporary.empty())
        system.DeleteFile(Joined(destDir, temporary.front() == '\\' ? temporary.substr(1) : temporary));
    return {result, sourceName};
}

} // namespace

int CopyToTmpDir(HINSTANCE hInstance, Platform platform, const std::string& lpSourceDir, const std::string& lpDestDir)
{
    win16::System& system = win16::Current();
    const std::string systemDir = system.SystemDirectory();
    for (const sInstalledList& row : CopyTable(platform)) {
        const std::string sourceDir = lpSourceDir + row.lpsDir;
        const bool toTemporary = row.destDir == DestDir::Temporary;
        const std::string& destDir = toTemporary ? lpDestDir : systemDir;
        CopyResult copy = InstallRow(row, sourceDir, destDir);
        // A failed system-directory row leaves a newer library already there in place.
        if (copy.result == 0 || !toTemporary)
            continue;
        // The launcher's own copy may still be held by an earlier temporary copy that is ending: it gets a few
        // more tries, since starting whatever file of that name is there would be worse than stopping.
        for (int tries = 1; copy.result != 0 && row.ignoreError && tries < kTempCopyTries; ++tries) {
            system.Pause();
            copy = InstallRow(row, sourceDir, destDir);
        }
        if (copy.result != 0) {
            DoMessageBox(hInstance,
                         FormatMessageText(GetInstallerMessage(Msg::FileNotCopied),
                                           {copy.sourceName, lpDestDir, std::int64_t{copy.result}}),
                         true);
            return 0;
        }
    }
    return 1;
}

void CleanTmpDir(Platform platform, const std::string& lpTmpDir, bool bDeleteDir)
{
    win16::System& system = win16::Current();
    std::string directory = lpTmpDir;
    if (!directory.empty() && directory.back() == '\\')
        directory.pop_back();
    const auto rows = CopyTable(platform);

    bool again = false;
    int passes = kDeletionPasses - 1;
    do {
        again = false;
        // The last row is the running temporary copy, which cannot delete itself.
        for (std::size_t i = rows.size() - 1; i-- > 0;) {
            if (rows[i].destDir != DestDir::Temporary)
                continue;
            const unsigned error =
                system.DeleteFile(directory + '\\' + FormatMessageText(rows[i].lpdFile, {gMessSection}));
            // The engine broadcasts its end while its files are still loaded.
            if (error == win16::AccessDenied || error == win16::SharingViolation) {
                again = true;
                MSG message;
                PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
            }
        }
        if (again)
            system.Pause();
    } while (again && passes-- > 0);

    if (bDeleteDir)
        system.RemoveDirectory(directory);
}
