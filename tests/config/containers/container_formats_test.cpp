/*
 * Checks what containers look like on disk and how opening them reports trouble, mostly by looking
 * at a file from two sides. One side is the container interface, which creates, reopens and counts
 * elements; the other is the raw structure, listed through the system's structured storage calls
 * or Bento's property calls. Raw inspection follows a release, a flush or a reopen, because that
 * is when changes are expected to be there. Further tests cover caller-owned storage, locked
 * files, the Bento error text and character set translation.
 */
#include "tests/config/containers/container_fixture.h"

#include "config/containers/bento_container.h"
#include "config/containers/bento_handlers.h"
#include "platform/win32/handles.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace testing;

namespace {

// Each byte becomes the wide character of the same number, with no code page involved, so the
// separator byte 0xB2 becomes U+00B2. The unsigned loop variable keeps high bytes from turning
// negative.
std::wstring Wide(const std::string& text)
{
    std::wstring wide;
    for (const unsigned char c : text)
        wide += static_cast<wchar_t>(c == 0xB2 ? 0x00B2 : c);
    return wide;
}

// Keeps the low byte of each character, which undoes Wide for characters below 256; anything
// higher would lose its upper part.
std::string Narrow(const wchar_t* text)
{
    std::string narrow;
    for (; *text; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

// The element names of a storage, sub-storages marked with a final slash, and each stream's size.
std::vector<std::string> Elements(IStorage* storage)
{
    std::vector<std::string> names;
    UniqueCom<IEnumSTATSTG> elements;
    REQUIRE(SUCCEEDED(storage->EnumElements(0, nullptr, 0, elements.Receive())));
    STATSTG stat{};
    // The null in place of a fetched count is allowed only because one element is asked for at a
    // time.
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        std::string name = Narrow(stat.pwcsName);
        // The enumerator allocates the name and the caller has to free it, which can be done here
        // since Narrow has already copied it.
        CoTaskMemFree(stat.pwcsName);
        // A stream named "Count;" of 4 bytes is listed as "Count; 4", and a storage named
        // "General|" as "General|/". The low half of the size is enough for streams under 4 GB.
        names.push_back(stat.type == STGTY_STORAGE ? name + "/" : name + " " + std::to_string(stat.cbSize.LowPart));
    }
    // Sorted because the order of enumeration belongs to the storage, while the tests compare
    // whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

UniqueCom<IStorage> OpenFile(const std::string& path)
{
    UniqueCom<IStorage> storage;
    // With no write flag this opens for reading, and it denies other writers, so a root that holds
    // the file for writing must be released first.
    REQUIRE(SUCCEEDED(StgOpenStorage(Wide(path).c_str(), nullptr, STGM_TRANSACTED | STGM_SHARE_DENY_WRITE, nullptr, 0,
                                     storage.Receive())));
    return storage;
}

} // namespace

TEST_CASE("compound-file elements carry a separator and a number, and each storage its name table")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    const std::string path = scratch / "names.kvc";
    const auto file = Descriptor(path);
    KVContainer* root = CreateRootContainer(*file, KVContainerOLE2, KVModeInPlace, KVFalse);
    REQUIRE(root);
    // Three containers of one name, to show how their elements are told apart: the first gets the
    // bare separator, the next two get 1 and 2 after it.
    for (int i = 0; i < 3; ++i)
        root->Release(root->CreateContainer("General"));
    REQUIRE(WriteItem(root, "Count", [](KVVirtualOutputStream& s) { s << 7UL; }));
    REQUIRE(ReleaseRootContainer(root) == 1);
    {
        const UniqueCom<IStorage> storage = OpenFile(path);
        const std::vector<std::string> elements = Elements(storage.Get());
        // The size is that of the name table: three four-byte words, then for each name a two-byte
        // length, its letters and another four-byte word. That makes 12 + (2 + 7 + 4) for
        // "General" + (2 + 5 + 4) for "Count" = 36.
        CHECK(elements ==
              std::vector<std::string>{"Count; 4", "General|/", "General|1/", "General|2/",
                                       "Kelvora Reserved " + std::to_string(4 + 4 + 4 + 2 + 7 + 4 + 2 + 5 + 4)});
    }

    // The raw storage above was closed with its block, so it no longer stands in the way of
    // opening the file for writing.
    root = CreateRootContainer(*file, KVContainerOLE2, KVModeInPlace, KVFalse);
    REQUIRE(root);
    KVContainer* first = root->OpenContainer("General");
    REQUIRE(first);
    CHECK(first->GetCount() == 3);
    // Delete takes the place of Release for this handle, which is not used again.
    REQUIRE(root->Delete(first) == 1);
    REQUIRE(ReleaseRootContainer(root) == 1);
    {
        const UniqueCom<IStorage> storage = OpenFile(path);
        const std::vector<std::string> elements = Elements(storage.Get());
        // The two that remain are numbered without a gap: after the first of three is deleted, the
        // bare separator and 1 are in use and 2 is gone.
        CHECK(std::count(elements.begin(), elements.end(), "General|/") == 1);
        CHECK(std::count(elements.begin(), elements.end(), "General|1/") == 1);
        CHECK(std::count(elements.begin(), elements.end(), "General|2/") == 0);
    }
    // Opened once more to see that the count read back from the file agrees with the elements just
    // listed.
    root = CreateRootContainer(*file, KVContainerOLE2, KVModeReadOnlyInPlace, KVFalse);
    REQUIRE(root);
    KVContainer* general = root->OpenContainer("General");
    REQUIRE(general);
    CHECK(general->GetCount() == 2);
    root->Release(general);
    ReleaseRootContainer(root);
}

TEST_CASE("compound files of older writers and files without a name table")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    const std::string older = scratch / "older.kvc";
    {
        // Written by hand: the old separator byte and the old one-byte name of the name table.
        UniqueCom<IStorage> storage;
        REQUIRE(SUCCEEDED(StgCreateDocfile(Wide(older).c_str(),
                                           STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE | STGM_TRANSACTED, 0,
                                           storage.Receive())));
        UniqueCom<IStorage> sub;
        REQUIRE(SUCCEEDED(storage->CreateStorage(
            Wide("General\xB2").c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, sub.Receive())));
        // Lengths and numbers have their low byte first: "\7\0" is 7, the length of "General". The
        // table has 4 + 4 + 4 + 2 + 7 + 4 = 25 bytes.
        const char table[] = "\0\0\0\0"
                             "\1\0\0\0"
                             "\1\0\0\0"
                             "\7\0General"
                             "\1\0\0\0";
        for (IStorage* where : {storage.Get(), sub.Get()}) {
            UniqueCom<IStream> stream;
            REQUIRE(SUCCEEDED(where->CreateStream(
                Wide("\xB9").c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, stream.Receive())));
            // The array's size is used because the table is full of zero bytes, less 1 for the
            // literal's own terminator: 26 - 1 = 25. The sub-storage gets a 12-byte table, the
            // three leading words and no names.
            const ULONG size = where == storage.Get() ? sizeof table - 1 : 12;
            const char* bytes = where == storage.Get() ? table : "\0\0\0\0\1\0\0\0\0\0\0\0";
            REQUIRE(SUCCEEDED(stream->Write(bytes, size, nullptr)));
        }
        // Committed from the inside out. The outer storage is transacted, so without its own
        // commit everything written here would be dropped when it is released.
        REQUIRE(SUCCEEDED(sub->Commit(STGC_DEFAULT)));
        sub.Reset();
        REQUIRE(SUCCEEDED(storage->Commit(STGC_DEFAULT)));
    }
    const auto file = Descriptor(older);
    // Opened only after the block has released its exclusive hold on the file. With detection, the
    // old names must not keep the file from being recognised.
    KVContainer* root = CreateRootContainer(*file, KVContainerDetect, KVModeReadOnlyInPlace, KVFalse);
    REQUIRE(root);
    KVListKVString names;
    REQUIRE(root->GetContainerNames(names) == 1);
    // The caller sees the plain name, without the old separator byte.
    CHECK(SortedTexts(names) == std::vector<std::string>{"General"});
    KVContainer* general = root->OpenContainer("General");
    CHECK(general);
    if (general)
        root->Release(general);
    ReleaseRootContainer(root);

    const std::string bare = scratch / "bare.kvc";
    {
        UniqueCom<IStorage> storage;
        // A valid compound file with nothing in it. It is not opened transacted, so it needs no
        // commit.
        REQUIRE(SUCCEEDED(StgCreateDocfile(Wide(bare).c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                           storage.Receive())));
    }
    const auto bareFile = Descriptor(bare);
    CHECK(CreateRootContainer(*bareFile, KVContainerOLE2, KVModeInPlace, KVFalse) == nullptr);
    // Distinct from the code for a file that is no compound file at all, which the text file below
    // gets.
    CHECK(SourceError() == KVContainerErrorForeignContainer);

    // Neither format: a plain text file is no compound file and no Bento file.
    WriteBytes(scratch / "text.kvc", "just some text, longer than a label would be");
    const auto text = Descriptor(scratch / "text.kvc");
    CHECK(CreateRootContainer(*text, KVContainerOLE2, KVModeInPlace, KVFalse) == nullptr);
    CHECK(SourceError() == KVContainerErrorNotCompoundFile);
    // With no format named, the refusal carries the general opening error instead of the
    // compound-file one.
    CHECK(CreateRootContainer(*text, KVContainerDetect, KVModeInPlace, KVFalse) == nullptr);
    CHECK(SourceError() == KVContainerErrorOpen);
}

TEST_CASE("a root on the caller's storage copies its changes into that storage at each flush and at its release")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    UniqueCom<IStorage> destination;
    // This storage is never committed: Elements asks the same open object, which shows its pending
    // changes.
    REQUIRE(SUCCEEDED(StgCreateDocfile(Wide(scratch / "caller.kvc").c_str(),
                                       STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE | STGM_TRANSACTED, 0,
                                       destination.Receive())));
    const auto holds = [&](const std::string& element) {
        const std::vector<std::string> elements = Elements(destination.Get());
        return std::find(elements.begin(), elements.end(), element) != elements.end();
    };
    KVContainer* root = CreateRootContainer(KVContainerOLE2, KVFalse);
    REQUIRE(root);
    // Handed over as a plain pointer, so the destination has to stay open until the root's release
    // has copied into it.
    REQUIRE(root->WINONLY_SetDestIStorage(destination.Get()) == 1);
    REQUIRE(WriteItem(root, "First", [](KVVirtualOutputStream& s) { s << 1UL; }));
    CHECK_FALSE(holds("First; 4"));
    REQUIRE(root->Flush() == 1);
    CHECK(holds("First; 4"));
    REQUIRE(WriteItem(root, "Second", [](KVVirtualOutputStream& s) { s << 2UL; }));
    // A flush copies what exists at that moment; an item written later waits for the next flush or
    // the release.
    CHECK_FALSE(holds("Second; 4"));
    REQUIRE(ReleaseRootContainer(root) == 1);
    CHECK(holds("First; 4"));
    CHECK(holds("Second; 4"));
}

TEST_CASE("a locked compound file is refused as locked, not taken for another format")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    const std::string path = scratch / "locked.kvc";
    (void)SampleFile(path, KVContainerOLE2);
    const auto file = Descriptor(path);
    // Held open across both attempts below. Sharing rules also apply between two openings in one
    // process, so no second process is needed.
    KVContainer* holder = CreateRootContainer(*file, KVContainerOLE2, KVModeInPlace, KVFalse);
    REQUIRE(holder);
    CHECK(CreateRootContainer(*file, KVContainerOLE2, KVModeInPlace, KVFalse) == nullptr);
    CHECK(SourceError() == KVContainerErrorAccessDenied);
    CHECK(CreateRootContainer(*file, KVContainerDetect, KVModeWorkingCopy, KVFalse) == nullptr);
    // Detection may report the lock in its own way; the one answer ruled out is that the file is
    // no compound file.
    CHECK(SourceError() != KVContainerErrorNotCompoundFile);
    ReleaseRootContainer(holder);
}

TEST_CASE("Bento elements are objects under suffixed properties, and the charset item is no item of the caller's")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    const std::string path = scratch / "bento.kvc";
    const auto file = Descriptor(path);
    // The cast holds because the Bento format is asked for by name; Reopen and GetBento are called
    // through the derived type.
    auto* root = static_cast<KVBentoContainer*>(CreateRootContainer(*file, KVContainerBento, KVModeInPlace, KVFalse));
    REQUIRE(root);
    KVListKVString names;
    // A new container must list no items, so whatever the format keeps for itself stays hidden
    // from the caller.
    CHECK(root->GetItemNames(names) == 1);
    CHECK(names.GetCount() == 0);
    for (int i = 0; i < 3; ++i)
        REQUIRE(WriteItem(root, "Name", [&](KVVirtualOutputStream& s) { s << static_cast<long>(i); }));
    KVContainer* empty = root->CreateContainer("Empty");
    REQUIRE(empty);
    CHECK(empty->GetContainerNames(names) == 1);
    CHECK(names.GetCount() == 0);
    root->Release(empty);

    // The root pointer stays in use after the reopen, both for the property walk and for the final
    // release.
    REQUIRE(root->Reopen() == 1);
    std::vector<std::string> properties;
    // A null property starts the walk, each answer is the starting point for the next call, and a
    // null answer ends it.
    for (CMProperty property = CMGetNextProperty(root->GetBento(), nullptr); property;
         property = CMGetNextProperty(root->GetBento(), property))
        properties.emplace_back(CMGetGlobalName(property));
    // Three items were written under "Name", yet their property appears once: items that share a
    // name share the property.
    CHECK(std::count(properties.begin(), properties.end(),
                     "Name\xB6"
                     "IP") == 1);
    // The literal has to be split here: C is a hexadecimal digit, so "\xB6CP" would be read as one
    // longer escape.
    CHECK(std::count(properties.begin(), properties.end(),
                     "Empty\xB6"
                     "CP") == 1);
    REQUIRE(ReleaseRootContainer(root) == 1);

    KVContainer* reread = CreateRootContainer(*file, KVContainerBento, KVModeReadOnlyInPlace, KVFalse);
    REQUIRE(reread);
    names.RemoveAll();
    REQUIRE(reread->GetItemNames(names) == 1);
    CHECK(SortedTexts(names) == std::vector<std::string>{"Name"});
    // Names are counted, not items, so the three items called "Name" give 1.
    CHECK(reread->GetNbItemNames() == 1);
    CHECK(reread->GetNbContainerNames() == 1);
    ReleaseRootContainer(reread);
}

TEST_CASE("the Bento error text is cut to its buffer and stays readable after the call")
{
    const StartedLibrary library;
    const std::string longName(600, 'n');
    // Two names of 600 letters would need more than 1200 characters, far beyond the 255 allowed
    // below, so the text has to be cut.
    const char* const answered = error_Handler(CMError::NameClash, longName.c_str(), longName.c_str());
    const std::string text = GetLastBentoErrorText();
    // The same address, not just equal text: the handler answers with the text that is kept, which
    // therefore outlives the call.
    CHECK(answered == GetLastBentoErrorText());
    CHECK(text.rfind("### Bento Error : ", 0) == 0);
    CHECK(text.size() < 256);
    CHECK(Get_KVBentoError()->GetErrorCode() == static_cast<std::int32_t>(CMError::NameClash));
    // Asking also resets the answer, so the first call reports the failure and the second finds
    // none.
    CHECK(BentoFailed());
    CHECK_FALSE(BentoFailed());
}

TEST_CASE("containers that translate character sets read their items back")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    for (const TypeOfContainer type : {KVContainerOLE2, KVContainerBento}) {
        CAPTURE(TypeName(type));
        const std::string path = scratch / ("cs" + std::to_string(type) + ".kvc");
        const auto file = Descriptor(path);
        KVContainer* root = CreateRootContainer(*file, type, KVModeInPlace, KVTrue);
        REQUIRE(root);
        CHECK(root->GetCharsetTable() != nullptr);
        REQUIRE(WriteItem(root, "Text", [](KVVirtualOutputStream& s) { s << KVString("plain"); }));
        REQUIRE(ReleaseRootContainer(root) == 1);
        // Reopened with translation on again, so the text passes through the conversion in both
        // directions.
        root = CreateRootContainer(*file, type, KVModeInPlace, KVTrue);
        REQUIRE(root);
        KVItemOfContainer* item = root->OpenItem("Text");
        REQUIRE(item);
        // Read twice through one item handle: the second stream must start from the beginning
        // again, and a conversion that altered the kept bytes would show up only in this second
        // round.
        for (int round = 0; round < 2; ++round) {
            KVVirtualInputStream* stream = item->OpenInputStream();
            REQUIRE(stream);
            KVString text;
            *stream >> text;
            CHECK(std::string(text) == "plain");
            item->CloseInputStream(stream);
        }
        root->Release(item);
        ReleaseRootContainer(root);
    }
}
