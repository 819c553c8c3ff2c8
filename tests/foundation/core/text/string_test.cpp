#include "foundation/core/text/string.h"

#include "foundation/core/memory.h"
#include "platform/win32/win32.h"

#include <cstring>
#include <doctest/doctest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The header in front of an allocated string's text.
struct Header {
    unsigned short capacity, length;
    unsigned char useCount;
};

Header HeaderOf(const KVString& string)
{
    const char* text = string;
    Header header;
    std::memcpy(&header.capacity, text - 5, 2);
    std::memcpy(&header.length, text - 3, 2);
    header.useCount = static_cast<unsigned char>(text[-1]);
    return header;
}

std::string_view View(const KVString& string)
{
    return std::string_view(string, string.GetLength());
}

// Counted blocks made and not given back while it lives.
class BlockCount {
public:
    long Made() const { return long(GetAllocCount() - m_allocated); }
    long Left() const { return long(GetAllocCount() - m_allocated) - long(GetFreeCount() - m_freed); }

private:
    std::uint32_t m_allocated = GetAllocCount(), m_freed = GetFreeCount();
};

// Points the foundation library's import of HeapAlloc at a stand-in that finds no memory, while it lives.
class NoMemory {
public:
    NoMemory() : m_slot(ImportSlot("kitbase.dll", "HeapAlloc"))
    {
        REQUIRE(m_slot);
        m_saved = *m_slot;
        Write(reinterpret_cast<ULONG_PTR>(&Refuse));
    }
    NoMemory(const NoMemory&) = delete;
    ~NoMemory() { Write(m_saved); }

private:
    static LPVOID WINAPI Refuse(HANDLE, DWORD, SIZE_T) { return nullptr; }

    static ULONG_PTR* ImportSlot(const char* module, const char* function)
    {
        auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(module));
        if (!base)
            return nullptr;
        const auto* headers =
            reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             library->Name; ++library) {
            auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(
                base + (library->OriginalFirstThunk ? library->OriginalFirstThunk : library->FirstThunk));
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                const auto* named = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(named->Name), function) == 0)
                    return reinterpret_cast<ULONG_PTR*>(&slots->u1.Function);
            }
        }
        return nullptr;
    }

    void Write(ULONG_PTR value)
    {
        DWORD protection = 0;
        REQUIRE(VirtualProtect(m_slot, sizeof *m_slot, PAGE_READWRITE, &protection));
        *m_slot = value;
        VirtualProtect(m_slot, sizeof *m_slot, protection, &protection);
    }

    ULONG_PTR* m_slot;
    ULONG_PTR m_saved = 0;
};

} // namespace

TEST_CASE("every way to an empty string gives the shared empty value without allocating")
{
    const BlockCount blocks;
    const KVString empty;
    const char* text = empty;
    char none[1] = {0};
    KVString fromView(KVSubString{});
    const KVString all[] = {KVString(""),
                            KVString(static_cast<const char*>(nullptr)),
                            KVString('x', 0),
                            KVString(static_cast<unsigned short>(0)),
                            KVString(none, 0),
                            fromView,
                            KVString(0, static_cast<const char*>(nullptr))};
    for (const KVString& string : all) {
        CHECK(static_cast<const char*>(string) == text);
        CHECK(string.GetLength() == 0);
        CHECK(string.IsEmpty());
    }
    CHECK(*text == 0);
    CHECK(blocks.Made() == 0);
}

TEST_CASE("the constructors size their blocks")
{
    const KVString capacity(static_cast<unsigned short>(10));
    CHECK(HeaderOf(capacity).capacity == 10);
    CHECK(capacity.GetLength() == 0);
    CHECK(static_cast<const char*>(capacity)[10] == 0);

    const KVString minimum(20, "abc");
    CHECK(HeaderOf(minimum).capacity == 20);
    CHECK(View(minimum) == "abc");
    CHECK(HeaderOf(KVString(2, "abc")).capacity == 3);

    const KVString bytes("a\0b", 3);
    CHECK(View(bytes) == std::string_view("a\0b", 3));
    CHECK(std::strlen(bytes) == 1);

    const KVString repeated('z', 4);
    CHECK(View(repeated) == "zzzz");
    CHECK(HeaderOf(repeated).capacity == 4);
    CHECK(HeaderOf(repeated).useCount == 1);
}

TEST_CASE("copies share one block until one of them changes")
{
    const BlockCount blocks;
    {
        KVString original("shared");
        KVString copy(original);
        KVString assigned;
        assigned = original;
        CHECK(static_cast<const char*>(copy) == static_cast<const char*>(original));
        CHECK(static_cast<const char*>(assigned) == static_cast<const char*>(original));
        CHECK(HeaderOf(original).useCount == 3);
        CHECK(blocks.Made() == 1);

        copy.SetAt(0, 'S');
        CHECK(View(copy) == "Shared");
        CHECK(View(original) == "shared");
        CHECK(HeaderOf(original).useCount == 2);
        CHECK(HeaderOf(copy).useCount == 1);

        assigned = assigned;
        CHECK(HeaderOf(original).useCount == 2);
    }
    CHECK(blocks.Left() == 0);
}

TEST_CASE("the 255th holder of a block gets a private copy of it")
{
    const KVString original(40, "text");
    std::vector<KVString> copies(253, original);
    CHECK(HeaderOf(original).useCount == 254);
    for (const KVString& copy : copies)
        REQUIRE(static_cast<const char*>(copy) == static_cast<const char*>(original));

    const KVString last(original);
    CHECK(static_cast<const char*>(last) != static_cast<const char*>(original));
    CHECK(HeaderOf(last).useCount == 1);
    CHECK(HeaderOf(last).capacity == 40);
    CHECK(View(last) == "text");
    CHECK(HeaderOf(original).useCount == 254);
}

TEST_CASE("texts are cut at 65535 characters")
{
    const std::string longText(70000, 'a');
    CHECK(KVString(longText.c_str()).GetLength() == 65535);

    KVString almost(std::string(65530, 'b').c_str());
    almost += "0123456789";
    CHECK(almost.GetLength() == 65535);
    CHECK(View(almost).substr(65530) == "01234");
    CHECK(static_cast<const char*>(almost)[65535] == 0);

    const char* before = almost;
    almost += 'x';
    almost += KVString("more");
    CHECK(almost.GetLength() == 65535);
    CHECK(static_cast<const char*>(almost) == before);

    CHECK((KVString(longText.c_str()) + "tail").GetLength() == 65535);
}

TEST_CASE("appending grows the block exactly and may read the string's own text")
{
    KVString string("ab");
    string += 'c';
    CHECK(HeaderOf(string).capacity == 3);
    string += string;
    CHECK(View(string) == "abcabc");

    string += KVSubString(&string, static_cast<const char*>(string), static_cast<const char*>(string) + 2);
    CHECK(View(string) == "abcabcab");
    string += static_cast<const char*>(string) + 6;
    CHECK(View(string) == "abcabcabab");
    CHECK(HeaderOf(string).capacity == 10);

    string += '\0';
    CHECK(string.GetLength() == 11);
    string += KVSubString();
    string += static_cast<const char*>(nullptr);
    CHECK(string.GetLength() == 11);

    // The shared copy keeps its text while the appending side takes a block of its own.
    KVString shared("xy");
    KVString copy(shared);
    copy += shared;
    CHECK(View(copy) == "xyxy");
    CHECK(View(shared) == "xy");
}

TEST_CASE("concatenation takes exactly both parts, whichever of them this string is")
{
    const KVString a("abc"), b("de");
    CHECK(View(a + b) == "abcde");
    CHECK(HeaderOf(a + b).capacity == 5);
    CHECK(View(a + "xy") == "abcxy");
    CHECK(View("xy" + a) == "xyabc");
    CHECK(View(a + '!') == "abc!");
    CHECK(View('!' + a) == "!abc");

    KVString target("first");
    target.Concat(a, b);
    CHECK(View(target) == "abcde");

    KVString self("12");
    self.Concat(self, b);
    CHECK(View(self) == "12de");
    self.Concat(a, self);
    CHECK(View(self) == "abc12de");
    self.Concat(b, static_cast<const char*>(self) + 3);
    CHECK(View(self) == "de12de");

    KVString roomy(static_cast<unsigned short>(40));
    const char* block = roomy;
    roomy.Concat(a, "xyz");
    CHECK(View(roomy) == "abcxyz");
    CHECK(static_cast<const char*>(roomy) == block);
}

TEST_CASE("assigning a text reuses a block that is large enough")
{
    KVString string(static_cast<unsigned short>(10));
    const char* block = string;
    string = "short";
    CHECK(static_cast<const char*>(string) == block);
    string = "a text longer than ten";
    CHECK(static_cast<const char*>(string) != block);
    CHECK(HeaderOf(string).capacity == 22);

    // A pointer into the string's own text.
    string = static_cast<const char*>(string) + 2;
    CHECK(View(string) == "text longer than ten");
    string = static_cast<const char*>(string);
    CHECK(View(string) == "text longer than ten");

    // A shared block is not written: the new copy keeps the shared block's capacity.
    KVString copy(string);
    copy = "new";
    CHECK(View(string) == "text longer than ten");
    CHECK(View(copy) == "new");
    CHECK(HeaderOf(copy).capacity == 22);

    copy = static_cast<const char*>(nullptr);
    CHECK(static_cast<const char*>(copy) == static_cast<const char*>(KVString()));
}

TEST_CASE("assigning a character")
{
    KVString empty;
    empty = '\0';
    CHECK(static_cast<const char*>(empty) == static_cast<const char*>(KVString()));

    KVString string("abc");
    string = '\0';
    CHECK(string.GetLength() == 1);
    string = 'q';
    CHECK(View(string) == "q");
}

TEST_CASE("assigning a view of the string itself keeps the viewed part")
{
    KVString string("abcdef");
    string = KVSubString(&string, static_cast<const char*>(string), static_cast<const char*>(string) + 3);
    CHECK(View(string) == "abc");
    string = KVSubString();
    CHECK(string.GetLength() == 0);
}

TEST_CASE("strings compare byte by byte, and with a text as the system orders texts")
{
    const struct {
        const char *a, *b;
        int order;
    } cases[] = {{"abc", "abcd", -1}, {"abd", "abcd", 1}, {"abc", "abc", 0},
                 {"", "a", -1},       {"a", "B", 1},      {"\xc8", "a", 1}};
    for (const auto& [a, b, order] : cases) {
        CAPTURE(a);
        CAPTURE(b);
        CHECK(KVString(a).Compare(KVString(b)) == order);
        KVString other(b);
        CHECK(KVString(a).Compare(KVSubString(&other)) == order);
        CHECK((KVString(a) < KVString(b)) == (order < 0));
        CHECK((KVString(a) == KVString(b)) == (order == 0));
    }
    // The system's order puts a before B; byte order puts it after.
    CHECK(KVString("a").Compare("B") < 0);
    CHECK(KVString("a") < "B");
    CHECK("B" > KVString("a"));
    CHECK(KVString("a") != "B");

    const KVString same("text");
    const KVString copy(same);
    CHECK(same.Compare(copy) == 0);
    CHECK(same.CompareNoCase(copy) == 0);
    CHECK(same.CompareText(copy) == 0);
}

TEST_CASE("equality with a text or a view")
{
    KVString string("abc");
    CHECK(string == "abc");
    CHECK("abc" == string);
    CHECK(string != "abd");
    KVString other("xabcx");
    const KVSubString view(&other, static_cast<const char*>(other) + 1, static_cast<const char*>(other) + 4);
    CHECK(string == view);
    CHECK(view == string);
    CHECK(KVString("ab") != view);
    CHECK(KVString("ab") < view);
    CHECK(view >= string);
}

TEST_CASE("comparisons without regard to case")
{
    CHECK(KVString("ABC").CompareNoCase(KVString("abc")) == 0);
    CHECK(KVString("abc").CompareNoCase(KVString("abd")) == -1);
    CHECK(KVString("abcd").CompareNoCase(KVString("ABC")) == 1);
    CHECK(KVString("Setup").CompareText("SETUP") == 0);
    CHECK(KVString("Setup").CompareText(KVString("setuq")) < 0);
    KVString view("xSETUPx");
    CHECK(KVString("setup").CompareText(
              KVSubString(&view, static_cast<const char*>(view) + 1, static_cast<const char*>(view) + 6)) == 0);
}

TEST_CASE("the first n characters are equal only when both strings have them")
{
    const KVString string("abcdef");
    CHECK(string.NEqual(KVString("abcxyz"), 3));
    CHECK_FALSE(string.NEqual(KVString("abcxyz"), 4));
    CHECK_FALSE(string.NEqual(KVString("ab"), 3));
    CHECK(string.NEqual("abc", 3));
    CHECK_FALSE(string.NEqual("ab", 3));
    CHECK_FALSE(KVString("ab").NEqual("abc", 3));
    CHECK(string.NEqual(KVString(string), 100));
    KVString other("zabcz");
    CHECK(string.NEqual(KVSubString(&other, static_cast<const char*>(other) + 1, static_cast<const char*>(other) + 4),
                        3));
}

TEST_CASE("characters are read up to the terminator and never written as 0")
{
    KVString string("abc");
    CHECK(string.GetAt(2) == 'c');
    CHECK(string.GetAt(3) == 0);
    CHECK(string.GetAt(100) == 0);
    CHECK(string[1] == 'b');
    CHECK(string[-1] == 0);

    const KVString copy(string);
    string.SetAt(3, 'x');
    string.SetAt(0, '\0');
    CHECK(View(string) == "abc");
    CHECK(static_cast<const char*>(string) == static_cast<const char*>(copy));
    string.SetAt(1, 'B');
    CHECK(View(string) == "aBc");
    CHECK(View(copy) == "abc");
}

TEST_CASE("buffers: the empty value is never written and lengths stay within the block")
{
    KVString empty;
    char* text = empty.GetBuffer(0);
    CHECK(text == static_cast<const char*>(KVString()));
    empty.ReleaseBuffer(5);
    empty.ReleaseBuffer();
    CHECK(empty.GetBufferSetLength(0) == static_cast<const char*>(KVString()));
    CHECK(empty.GetCleanBuffer(0) == static_cast<const char*>(KVString()));
    CHECK(*text == 0);
    CHECK(KVString().GetLength() == 0);

    KVString string("abc");
    char* buffer = string.GetBuffer(10);
    CHECK(HeaderOf(string).capacity == 10);
    CHECK(string.GetLength() == 3);
    std::strcpy(buffer, "0123456");
    string.ReleaseBuffer();
    CHECK(View(string) == "0123456");
    string.ReleaseBuffer(200);
    CHECK(string.GetLength() == 10);
    CHECK(static_cast<const char*>(string)[10] == 0);
    string.ReleaseBuffer(4);
    CHECK(View(string) == "0123");

    std::memset(string.GetBuffer(10), 'x', 10);
    string.ReleaseBuffer();
    CHECK(string.GetLength() == 10);

    KVString set;
    std::memcpy(set.GetBufferSetLength(3), "xyz", 3);
    CHECK(View(set) == "xyz");

    KVString clean("keep");
    char* cleared = clean.GetCleanBuffer(8);
    CHECK(cleared[0] == 0);
    CHECK(cleared[8] == 0);
    CHECK(clean.GetLength() == 4);

    const KVString copy(clean);
    clean.ReduceLength(2);
    CHECK(clean.GetLength() == 2);
    CHECK(copy.GetLength() == 4);
    clean.ReduceLength(3);
    CHECK(clean.GetLength() == 2);
}

TEST_CASE("a buffer taken from a shared string is its own")
{
    KVString string("abc");
    const KVString copy(string);
    string.GetBuffer(2)[0] = 'X';
    string.ReleaseBuffer();
    CHECK(View(string) == "Xbc");
    CHECK(View(copy) == "abc");
}

TEST_CASE("padding to a width")
{
    const struct {
        const char* text;
        unsigned short width;
        const char *pad, *left, *right;
    } cases[] = {
        {"42", 5, "0", "00042", "42000"}, {"ab", 5, "xy", "xyxab", "abxyx"},
        {"abcdef", 3, "-", "abc", "abc"}, {"ab", 2, "-", "ab", "ab"},
        {"", 3, "ab", "aba", "aba"},      {"7", 4, "", "   7", "7   "}, // an empty pad pads with blanks
    };
    for (const auto& [text, width, pad, left, right] : cases) {
        CAPTURE(text);
        CAPTURE(pad);
        KVString string("previous content");
        string.LeftPad(text, width, pad);
        CHECK(View(string) == left);
        CHECK(static_cast<const char*>(string)[width] == 0);
        string.RightPad(KVString(text), width, KVString(pad));
        CHECK(View(string) == right);

        KVString own(text);
        own.LeftPad(width, KVString(pad));
        CHECK(View(own) == left);
        KVString ownRight(text);
        ownRight.RightPad(width, KVString(pad));
        CHECK(View(ownRight) == right);
    }

    KVString view("[ab]");
    KVString padded("unchanged");
    padded.LeftPad(KVSubString(), 6, KVString("*"));
    CHECK(View(padded) == "unchanged");
    padded.RightPad(KVSubString(&view, static_cast<const char*>(view) + 1, static_cast<const char*>(view) + 3), 4,
                    KVString("*"));
    CHECK(View(padded) == "ab**");
}

TEST_CASE("in-place edits")
{
    const struct {
        const char *text, *capitalized, *trimmed;
    } cases[] = {
        {"hello big world", "Hello Big World", "hello big world"},
        {"  two  blanks ", "  Two  Blanks ", "two  blanks"},
        {"\xe9t\xe9 x", "\xe9t\xe9 X", "\xe9t\xe9 x"}, // an accented first letter stays
        {"   ", "   ", ""},
        {"", "", ""},
    };
    for (const auto& [text, capitalized, trimmed] : cases) {
        CAPTURE(text);
        KVString string(text);
        const KVString copy(string);
        string.MakeCapitalize();
        CHECK(View(string) == capitalized);
        CHECK(View(copy) == text);
        KVString spaces(text);
        spaces.RemoveSpaces();
        CHECK(View(spaces) == trimmed);
    }

    KVString mixed("MiXed 1");
    mixed.MakeUpper();
    CHECK(View(mixed) == "MIXED 1");
    mixed.MakeLower();
    CHECK(View(mixed) == "mixed 1");
}

TEST_CASE("a change that finds no memory for its own copy leaves the shared text as it was")
{
    const struct {
        const char* change;
        void (*apply)(KVString&);
    } cases[] = {
        {"upper case", [](KVString& s) { s.MakeUpper(); }},
        {"one character", [](KVString& s) { s.SetAt(0, 'x'); }},
        {"shorter", [](KVString& s) { s.ReduceLength(3); }},
        {"without blanks", [](KVString& s) { s.RemoveSpaces(); }},
        {"a text that fits", [](KVString& s) { s = "other"; }},
        {"appended", [](KVString& s) { s += "more"; }},
        {"a buffer released", [](KVString& s) { s.ReleaseBuffer(); }},
    };
    for (const auto& [change, apply] : cases) {
        const std::string_view name = change;
        CAPTURE(name);
        const KVString original(" shared text ");
        KVString copy(original);
        {
            const NoMemory noMemory;
            apply(copy);
        }
        CHECK(View(copy) == " shared text ");
        CHECK(View(original) == " shared text ");
        CHECK(static_cast<const char*>(copy) == static_cast<const char*>(original));
        CHECK(HeaderOf(original).useCount == 2);
        apply(copy);
        CHECK(View(original) == " shared text ");
        CHECK(static_cast<const char*>(copy) != static_cast<const char*>(original));
    }
}

TEST_CASE("no counted block is left behind")
{
    const BlockCount blocks;
    {
        KVString a("one"), b(a), c;
        c = a + b + "three";
        c += c;
        c.LeftPad(30, KVString("-"));
        b.Concat(c, b);
        KVString d(KVSubString(&c, static_cast<const char*>(c), static_cast<const char*>(c) + 4));
        d.GetBuffer(100);
        d.ReleaseBuffer();
        std::vector<KVString> many(300, a);
        a.Release();
        a = b;
    }
    CHECK(blocks.Made() > 0);
    CHECK(blocks.Left() == 0);
}
