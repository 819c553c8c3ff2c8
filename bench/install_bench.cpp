// The install benchmark. For each size of product it lays out media of 50 KB files, 100 to a directory, installs
// them silently with the built engine, updates them from the next version and removes them, and times a bare loop
// of VerFindFileA and VerInstallFileA over the same files: the least that an installation of them can cost. It
// prints the figures and how they compare with what the engine must reach.
//
//   kvbench BIN_FOLDER MEDIA_FOLDER TARGET_FOLDER
#include "platform/win32/handles.h"
#include "platform/win32/win32.h"

#include <psapi.h>
#include <winver.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kFilesPerDirectory = 100;
constexpr DWORD kFileSize = 50 * 1024;
constexpr int kSmallProduct = 2000;
constexpr int kLargeProduct = 8000;

constexpr double kMostOverLoop = 1.25;
constexpr double kMostForFourTimes = 4.5;
constexpr double kMostPeakMegabytes = 64;

std::string Numbered(const char* prefix, int number, int digits)
{
    std::string text = std::to_string(number);
    return prefix + std::string(static_cast<std::size_t>(std::max(0, digits - static_cast<int>(text.size()))), '0') +
           text;
}

std::string FileName(int file)
{
    return Numbered("f", file, 5) + ".dat";
}
std::string DirectoryName(int directory)
{
    return Numbered("d", directory, 3);
}

bool WriteWhole(const std::string& path, const std::string& bytes)
{
    const UniqueHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// A product of one package per directory, each making its directory under DEST_DIR and copying its files there.
std::string Description(int files, int version)
{
    const std::string product = "Kelvora Bench " + std::to_string(files);
    std::string text = "INSTALLER VERSION = 32\r\nPRODUCT = " + product +
                       "\r\nDISK = Bench disk, files, more, .\r\n\r\n[" + product +
                       "]\r\nCLASS = BENCH\r\nNAME = " + product + "\r\nVERSION = " + std::to_string(version) +
                       ".0\r\nISTOPLEVEL = YES\r\nACTIONS =\r\n";
    const int directories = files / kFilesPerDirectory;
    for (int directory = 0; directory < directories; ++directory)
        text += "    PACKAGE BENCH_" + DirectoryName(directory) + "\r\n";
    text += "END\r\n";
    for (int directory = 0; directory < directories; ++directory) {
        const std::string name = DirectoryName(directory);
        text += "\r\n[" + name + "]\r\nCLASS = BENCH_" + name + "\r\nNAME = " + name +
                "\r\nVERSION = " + std::to_string(version) +
                ".0\r\nUSER ENTITY = NO\r\nACTIONS =\r\n    DIRECTORY DEST_DIR, " + name + ", DIR_" + name + "\r\n";
        for (int file = directory * kFilesPerDirectory; file < (directory + 1) * kFilesPerDirectory; ++file)
            text += "    FILE " + std::to_string(kFileSize) + ", Bench disk, " + FileName(file) + ", DIR_" + name +
                    ", , , ALWAYS\r\n";
        text += "END\r\n";
    }
    return text;
}

bool LayOutMedia(const std::string& media, int files)
{
    CreateDirectoryA(media.c_str(), nullptr);
    CreateDirectoryA((media + "\\files").c_str(), nullptr);
    std::string bytes(kFileSize, '\0');
    for (int file = 0; file < files; ++file) {
        // Different contents for every file, so that nothing can be shared between them.
        const std::string stamp = FileName(file);
        for (std::size_t at = 0; at < bytes.size(); ++at)
            bytes[at] = static_cast<char>(stamp[at % stamp.size()] + at / stamp.size());
        if (!WriteWhole(media + "\\files\\" + stamp, bytes))
            return false;
    }
    return WriteWhole(media + "\\bench.inb", Description(files, 1));
}

// The Status value of the job status that the engine leaves in the Windows directory.
std::string JobStatus()
{
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    const UniqueHandle file(CreateFileA((std::string(windows) + "\\kvsetup.mif").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    char bytes[4096] = "";
    DWORD read = 0;
    if (!file || !ReadFile(file.Get(), bytes, sizeof bytes - 1, &read, nullptr))
        return {};
    const std::string text(bytes, read);
    const std::string attribute = "Name =\"Status\"\r\nID=1\r\nType=string(16)\r\nValue=\"";
    const std::size_t at = text.find(attribute);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + attribute.size();
    return text.substr(from, text.find('"', from) - from);
}

// How many of the product's files are in their directories under a folder.
int CountInstalled(const std::string& folder, int files)
{
    int found = 0;
    for (int file = 0; file < files; ++file) {
        const std::string path = folder + "\\" + DirectoryName(file / kFilesPerDirectory) + "\\" + FileName(file);
        found += GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    return found;
}

struct Run {
    bool succeeded = false;
    double seconds = 0;
    double peakMegabytes = 0;
};

// Starts a program and waits for it, reading its peak memory while it runs: the figures of an ended process are
// gone.
Run Timed(std::string line)
{
    Run run;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const auto start = std::chrono::steady_clock::now();
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return run;
    const UniqueHandle processHandle(process.hProcess);
    const UniqueHandle threadHandle(process.hThread);
    SIZE_T peak = 0;
    while (WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        if (GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters))
            peak = std::max({peak, counters.PeakWorkingSetSize, counters.PeakPagefileUsage});
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    run.succeeded = code == 0;
    run.peakMegabytes = static_cast<double>(peak) / (1024.0 * 1024.0);
    return run;
}

// What the engine cannot do without: find each file's place and install it there, into directories made first.
Run BareLoop(const std::string& media, const std::string& target, int files)
{
    Run run;
    const auto start = std::chrono::steady_clock::now();
    CreateDirectoryA(target.c_str(), nullptr);
    std::string source = media + "\\files";
    run.succeeded = true;
    for (int file = 0; file < files; ++file) {
        // The version library's headers take these as writable texts.
        std::string directory = target + "\\" + DirectoryName(file / kFilesPerDirectory);
        if (file % kFilesPerDirectory == 0)
            CreateDirectoryA(directory.c_str(), nullptr);
        std::string name = FileName(file);
        char current[MAX_PATH] = "", destination[MAX_PATH] = "", temporary[MAX_PATH] = "";
        UINT currentSize = MAX_PATH, destinationSize = MAX_PATH, temporarySize = MAX_PATH;
        VerFindFileA(0, name.data(), nullptr, directory.data(), current, &currentSize, destination, &destinationSize);
        const DWORD result = VerInstallFileA(0, name.data(), name.data(), source.data(), directory.data(), current,
                                             temporary, &temporarySize);
        run.succeeded = run.succeeded && result == 0;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

struct Figures {
    Run loop, install, update, removal;
};

Figures Measure(const std::string& bin, const std::string& work, const std::string& target, int files)
{
    Figures figures;
    const std::string media = work + "\\media" + std::to_string(files);
    const std::string destination = target + "\\bench" + std::to_string(files);
    std::printf("Laying out %d files of %lu bytes...\n", files, static_cast<unsigned long>(kFileSize));
    std::fflush(stdout);
    if (!LayOutMedia(media, files)) {
        std::printf("Could not lay out the media in %s.\n", media.c_str());
        return figures;
    }
    const std::string engine = "\"" + bin + "\\kitrun.exe\" -apppath \"" + media + "\" -lang en -s ";
    figures.loop = BareLoop(media, target + "\\loop" + std::to_string(files), files);
    figures.loop.succeeded =
        figures.loop.succeeded && CountInstalled(target + "\\loop" + std::to_string(files), files) == files;
    // A run counts only when the engine says it succeeded and the files are where they should be.
    figures.install = Timed(engine + "-d \"" + destination + "\"");
    figures.install.succeeded =
        figures.install.succeeded && JobStatus() == "SUCCESS" && CountInstalled(destination, files) == files;
    if (WriteWhole(media + "\\bench.inb", Description(files, 2)))
        figures.update = Timed(engine + "-d \"" + destination + "\"");
    figures.update.succeeded =
        figures.update.succeeded && JobStatus() == "SUCCESS" && CountInstalled(destination, files) == files;
    figures.removal = Timed(engine + "-remove");
    figures.removal.succeeded =
        figures.removal.succeeded && JobStatus() == "SUCCESS" && CountInstalled(destination, files) == 0;
    return figures;
}

void PrintRun(const char* what, const Run& run)
{
    std::printf("  %-8s %8.2f s  peak %6.1f MB%s\n", what, run.seconds, run.peakMegabytes,
                run.succeeded ? "" : "  FAILED");
}

// A figure against its limit; false when it is over.
bool Compare(const char* what, double figure, double limit)
{
    const bool within = figure <= limit;
    std::printf("  %-34s %6.2f  (at most %.2f)  %s\n", what, figure, limit, within ? "ok" : "OVER");
    return within;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::printf("usage: kvbench BIN_FOLDER MEDIA_FOLDER TARGET_FOLDER\n");
        return 2;
    }
    const std::string bin = argv[1], work = argv[2], target = argv[3];
    // Wine starts its desktop once, for the first program of the run that asks for it, as the engine does; with
    // the desktop up first, the first install is not charged for what no installation on Windows pays.
    GetDesktopWindow();
    CreateDirectoryA(work.c_str(), nullptr);
    CreateDirectoryA(target.c_str(), nullptr);
    const Figures small = Measure(bin, work, target, kSmallProduct);
    const Figures large = Measure(bin, work, target, kLargeProduct);

    bool passed = true;
    for (const auto& [files, figures] : {std::pair{kSmallProduct, &small}, std::pair{kLargeProduct, &large}}) {
        std::printf("%d files:\n", files);
        PrintRun("loop", figures->loop);
        PrintRun("install", figures->install);
        PrintRun("update", figures->update);
        PrintRun("removal", figures->removal);
        passed = passed && figures->loop.succeeded && figures->install.succeeded && figures->update.succeeded &&
                 figures->removal.succeeded;
    }
    const auto ratio = [](double over, double under) { return under > 0 ? over / under : 0; };
    std::printf("Against the targets:\n");
    passed &= Compare("install / loop, 2000 files", ratio(small.install.seconds, small.loop.seconds), kMostOverLoop);
    passed &= Compare("install / loop, 8000 files", ratio(large.install.seconds, large.loop.seconds), kMostOverLoop);
    passed &=
        Compare("install, 8000 / 2000 files", ratio(large.install.seconds, small.install.seconds), kMostForFourTimes);
    passed &=
        Compare("update, 8000 / 2000 files", ratio(large.update.seconds, small.update.seconds), kMostForFourTimes);
    passed &=
        Compare("removal, 8000 / 2000 files", ratio(large.removal.seconds, small.removal.seconds), kMostForFourTimes);
    const double peak =
        std::max({large.install.peakMegabytes, large.update.peakMegabytes, large.removal.peakMegabytes});
    passed &= Compare("peak memory at 8000 files (MB)", peak, kMostPeakMegabytes);
    std::printf(passed ? "All targets met.\n" : "Some targets missed.\n");
    return passed ? 0 : 1;
}
