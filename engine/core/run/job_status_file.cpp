/*
 * Builds the status text in memory and then writes it to disk with a single call.
 * WriteJobStatusFile gets the whole content from JobStatusText and tells its caller nothing about
 * whether the write worked.
 */
#include "engine/core/run/job_status_file.h"

#include "platform/win32/handles.h"
#include "platform/win32/win32.h"

#include <string>

namespace {

constexpr char kFileName[] = "kvsetup.mif";

} // namespace

KVString JobStatusText(int success, const char* description)
{
    std::string text;
    const auto line = [&text](const std::string& content) { text += content + "\r\n"; };
    line("start component");
    line("Name=\"Workstation\"");
    line("start group");
    line("Name =\"InstallStatus\"");
    line("ID=1");
    line("Class=\"MICROSOFT|JOBSTATUS|1.0\"");
    line("start attribute");
    line("Name =\"Status\"");
    line("ID=1");
    line("Type=string(16)");
    line(success ? "Value=\"SUCCESS\"" : "Value=\"FAILED\"");
    line("End Attribute");
    // The value line above takes any nonzero success, this test only 1: a success of 2 without a
    // description gives SUCCESS and no Description attribute, while 0 with a description gives
    // FAILED and the reason.
    if (description || success == 1) {
        line("start attribute");
        line("Name =\"Description\"");
        line("ID=2");
        line("Type=string(128)");
        line(std::string("Value=\"") + (description ? description : "Completed Successfully") + "\"");
        line("End Attribute");
    }
    line("End Group");
    line("End Component");
    return KVString(text.c_str());
}

void WriteJobStatusFile(int success, const char* description)
{
    char directory[MAX_PATH + 1] = {};
    const UINT length = ::GetWindowsDirectoryA(directory, sizeof directory);
    // For a buffer that is too small the call returns the size it needs, so only a length below
    // the buffer's size means that the path was filled in.
    std::string path = length && length < sizeof directory ? directory : "";
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    path += kFileName;

    const KVString text = JobStatusText(success, description);
    const UniqueHandle file(
        ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    DWORD written = 0;
    ::WriteFile(file.Get(), static_cast<const char*>(text), text.GetLength(), &written, nullptr);
}
