// What the user is asked when a file cannot simply be installed: the problem, up to three answers and a Details
// button that shows the version information of the file offered and of the one already there. Both dialogs are
// modal and have no parent window.
#pragma once

#include "gui/framework/window.h"

#include <cstdint>
#include <string>

class KVFileProblemDialog : public KVDialog {
public:
    // The answers are the ids of the buttons; Escape and closing answer the second.
    enum Answer : short { kFirst = 1, kSecond = 2, kStop = 3 };

    // fileName, when given and not empty, is the file actually offered, whose version is shown in place of the
    // source's. retryLabels names the first two buttons Try Again and Skip. defaultAnswer 2 to 4 gets the focus,
    // anything else the first button.
    KVFileProblemDialog(const KVString& message, std::uint32_t problem, const KVString& sourcePath,
                        const KVString& existingPath, const char* fileName, int retryLabels, int defaultAnswer);

    int OnInitDialog() override;
    int Notify(KVControlNotification* notification) override;

private:
    KVString m_message;
    std::uint32_t m_problem;
    KVString m_sourcePath;
    KVString m_existingPath;
    std::string m_fileName;
    std::int32_t m_retryLabels;
    std::int32_t m_defaultAnswer;
};

void ShowFileProblemDetails(std::uint32_t problem, const KVString& sourcePath, const KVString& existingPath,
                            const char* fileName);

class KVFileDetailsDialog : public KVDialog {
public:
    KVFileDetailsDialog(const KVString& problemText, const KVString& sourcePath, const KVString& sourceVersion,
                        const KVString& existingPath, const KVString& existingVersion);

    int OnInitDialog() override;
    int Notify(KVControlNotification* notification) override;

private:
    KVString m_problemText;
    KVString m_sourcePath;
    KVString m_sourceVersion;
    KVString m_existingPath;
    KVString m_existingVersion;
};
