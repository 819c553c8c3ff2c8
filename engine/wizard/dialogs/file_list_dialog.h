// The programs and libraries that lie in the standard directories of the installation, one row each with its
// name, size, version, last write and directory. A click on a column heading sorts by that column, the other way
// round each time; sizes and dates sort by the file's own values, not by their texts.
#pragma once

#include "gui/framework/window.h"
#include "platform/win32/win32.h"

#include <cstdint>
#include <string>
#include <vector>

class KVMCListBox;

// The values of one row that its texts stand for.
struct KVListedFile {
    std::uint64_t size = 0;
    std::uint64_t written = 0;
    KVString sizeText, writtenText;
};

// The sort key of a row's size or date: fixed-width digits that sort as the values do.
KVString FileSortKey(std::uint64_t value);

class KVFileListDialog : public KVDialog {
public:
    explicit KVFileListDialog(KVCommandTarget* owner);

    int OnInitDialog() override;
    int Notify(KVControlNotification* notification) override;

    // The directories listed so far, by their long paths.
    const std::vector<std::string>& GetListedDirectories() const { return m_listed; }

private:
    enum Column : int { Name = 0, Size = 1, Version = 2, Date = 3, Directory = 4 };

    void ListDirectory(const KVString& path);
    void SortBy(int column);

    KVMCListBox* m_list = nullptr;
    std::vector<std::string> m_listed;
    std::vector<KVListedFile> m_files;
};
