#include "foundation/core/containers/list.h"
#include "foundation/services/files/file_system.h"
#include "tests/foundation/services/files/file_services.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <random>
#include <string>
#include <string_view>

using testing::Text;

namespace {

// Paths made of the characters that mean something to the parsers, now and then far longer than any path.
std::string RandomPath(std::mt19937& random)
{
    static constexpr std::string_view alphabet = "\\\\\\...::/ *?aZ9_-\xE9#";
    const std::size_t lengths[] = {0, 1, 2, 3, 5, 12, 40, 259, 261, 600, 70000};
    const std::size_t length = lengths[random() % std::size(lengths)];
    std::string path(length, '\0');
    for (char& ch : path)
        ch = alphabet[random() % alphabet.size()];
    return path;
}

void CheckDescriptor(const KVFileDescriptor* descriptor)
{
    if (!descriptor)
        return;
    const std::string name = Text(descriptor->m_name);
    CHECK(name.find('\\') == std::string::npos);
    CHECK(descriptor->FullPath().GetLength() <= KVString::MaxLength);
    KVString fileName;
    CHECK(descriptor->GetFileName(fileName) == 1);
}

} // namespace

TEST_CASE("seeded random paths never crash the parsers, the builders or the primitives")
{
    const testing::FileServices services;
    KVFileSystem& system = services.System();
    std::mt19937 random(20240229);
    for (int round = 0; round < 400; ++round) {
        const std::string path = RandomPath(random), other = RandomPath(random);
        CAPTURE(round);
        const KVString text(path.c_str());

        const KVLent<KVFileDescriptor> file(ParseFilePath(text));
        CheckDescriptor(file.get());
        if (file && path.size() < KVString::MaxLength && path.find('\\') != std::string::npos)
            CHECK(Text(file->FullPath()) == path);
        const KVLent<KVFileDescriptor> directory(ParseDirectoryPath(text));
        CheckDescriptor(directory.get());
        const KVLent<KVFileDescriptor> joined(
            system.CreateKVFileDescriptorFromPath(text, KVString(other.c_str()), KVString("txt")));
        CheckDescriptor(joined.get());

        KVString name, folder;
        SplitFilePath(path.c_str(), name, folder);
        CHECK(name.GetLength() + folder.GetLength() <= path.size() + 1);

        std::string buffer = path + '\0' + "guard";
        NormaliseShortName(buffer.data(), int(round % 2));
        CHECK(buffer.substr(path.size()) == std::string("\0guard", 6));
        CHECK(IsShortName(text) == (path.size() <= 8 && path.find_first_of("#{([|])}$*%!:;.? ") == std::string::npos));

        KVListKVString names;
        ListDirectory(path.c_str(), other.c_str(), 0, int(round % 2), names);
        std::uint16_t longest = 0;
        std::int32_t caseSensitive = 0;
        static_cast<void>(GetVolumeLimits(path.c_str(), longest, caseSensitive));

        // Nothing is made on disk from a random text: the directory factories are asked not to create.
        const KVLent<KVDirectory> made(system.CreateKVDirectoryFromPath(text, 0));
        if (made)
            CHECK(system.DirectoryExist(made.get()));
        if (file) {
            const KVLent<KVDirectory> parent(system.CreateParentKVDirectory(file.get()));
            if (parent)
                CHECK(system.DirectoryExist(parent.get()));
            if (system.FilePresent(file.get()))
                CHECK(testing::Exists(Text(file->FullPath())));
        }
    }
}
