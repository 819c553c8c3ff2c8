/*
 * Lists a directory and turns the entries that pass a filter into file descriptors. Scan asks
 * MatchEntry about each name; MatchEntry splits it into base and extension and tries the filters
 * until one accepts, so filters are alternatives and a scanner without filters finds nothing.
 * Names are put in upper case before they meet a pattern, and patterns when they are added to the
 * scanner. The descriptors go to the caller's list, to be given back through ReleaseResults.
 */
#include "foundation/services/files/directory_scanner.h"

#include "foundation/core/containers/list.h"
#include "foundation/core/text/reg_exp.h"
#include "foundation/services/files/file_primitives.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/path_text.h"

#include <string>

KV_IMPLEMENT_CLASS(KVScanFilter, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVDirectoryScanner, KVFirst, nullptr)

using kvfiles::Text;
using kvfiles::View;

namespace {

KVString Upper(const KVString& text)
{
    KVString upper(text);
    upper.MakeUpper();
    return upper;
}

// The pattern with a start anchor in front and an end anchor behind, unless it has them already. A "$" at the end
// is an anchor only when it is not escaped.
KVString Anchored(const KVString& pattern)
{
    std::string text(View(pattern));
    if (text.empty() || text.front() != '^')
        text.insert(text.begin(), '^');
    // Counts the backslashes before the closing "$". One, as in A\$, makes it a plain character,
    // so another "$" is added; two, as in A\\$, are an escaped backslash and the "$" stays an
    // anchor. An empty pattern ends up as ^$, which fits an empty name.
    std::size_t escapes = 0;
    if (text.size() > 1 && text.back() == '$') {
        for (std::size_t at = text.size() - 1; at > 1 && text[at - 1] == '\\'; --at)
            ++escapes;
    }
    if (text.size() == 1 || text.back() != '$' || escapes % 2 == 1)
        text += '$';
    return Text(text);
}

} // namespace

KVScanFilter::KVScanFilter() = default;

KVScanFilter::KVScanFilter(KVInternalFileType type) : m_byType(1), m_type(type) {}

KVScanFilter::KVScanFilter(const KVString& pattern)
    : m_byPattern(1), m_pattern(new KVRegExp(pattern)), m_whole(new KVRegExp(Anchored(pattern)))
{
}

KVScanFilter::KVScanFilter(KVInternalFileType type, const KVString& pattern)
    : m_byType(1), m_byPattern(1), m_type(type), m_pattern(new KVRegExp(pattern)),
      m_whole(new KVRegExp(Anchored(pattern)))
{
}

KVScanFilter::~KVScanFilter() = default;

bool KVScanFilter::TypeMatches(const KVString& extension) const
{
    if (!m_byType || m_type == KVFileTypeAny)
        return true;
    // Without a registry this stays empty, and then names without an extension are the ones that
    // match.
    KVString own;
    if (const KVFileTypeRegistry* registry = Get_FileTypeRegistry())
        static_cast<void>(registry->GetExtension(own, m_type));
    return extension.CompareText(own) == 0;
}

bool KVScanFilter::PatternMatches(const KVString& base) const
{
    if (!m_byPattern)
        return true;
    // The pattern as given must be ready even when the anchored form does the search.
    if (!m_pattern || m_pattern->GetStatus() != KVRegExp::Ready)
        return false;
    // The first match may stop short of a longer one that covers the whole name, so the anchored form is asked;
    // a pattern too long to take the anchors is asked for its first match.
    const KVRegExp& whole = m_whole && m_whole->GetStatus() == KVRegExp::Ready ? *m_whole : *m_pattern;
    const KVString upper = Upper(base);
    const char* text = upper;
    const char* start = nullptr;
    const char* end = whole.Search(text, upper.GetLength(), 0, start);
    // The fallback pattern may lack anchors, so both ends are checked: B found in ABC starts at 1
    // and is refused.
    return end && start == text && end == text + upper.GetLength();
}

KVDirectoryScanner::KVDirectoryScanner(const KVDirectory& directory)
    : m_descriptor(directory.GetKVFileDescriptor()), m_filters(new KVListLPKVFirst)
{
}

KVDirectoryScanner::~KVDirectoryScanner()
{
    RemoveFilters();
}

void KVDirectoryScanner::AddTypeFilter(KVInternalFileType type)
{
    m_filters->AddHead(new KVScanFilter(type));
}

void KVDirectoryScanner::AddPatternFilter(const KVString& pattern)
{
    m_filters->AddHead(new KVScanFilter(Upper(pattern)));
}

void KVDirectoryScanner::AddFilter(KVInternalFileType type, const KVString& pattern)
{
    m_filters->AddHead(new KVScanFilter(type, Upper(pattern)));
}

void KVDirectoryScanner::RemoveFilters()
{
    if (!m_filters)
        return;
    // GetNext moves the position on before the filter is deleted, and RemoveAll then drops the
    // stale pointers.
    for (KVPosition position = m_filters->GetHeadPosition(); position;)
        delete m_filters->GetNext(position);
    m_filters->RemoveAll();
}

void KVDirectoryScanner::Scan(KVListLPKVFirst& results)
{
    KVListKVString names;
    const KVString& directory = m_descriptor.FullPath();
    ListDirectory(directory, "*.*", 0, 0, names);
    for (KVPosition position = names.GetHeadPosition(); position;) {
        const KVString& name = names.GetNext(position);
        // Both are directories, so a directory filter would otherwise accept them.
        if (name == "." || name == "..")
            continue;
        // Null means that no filter accepted the name or that no descriptor could be made. Adding
        // at the head puts the results in the reverse order of the listing, before anything the
        // list already held.
        if (KVFileDescriptor* descriptor = MatchEntry(directory, name))
            results.AddHead(descriptor);
    }
}

void KVDirectoryScanner::ReleaseResults(KVListLPKVFirst& results)
{
    KVFileSystem* system = Get_FileSystem();
    for (KVPosition position = results.GetHeadPosition(); position;) {
        // The cast is unchecked, so the list must hold file descriptors and nothing else.
        auto* descriptor = static_cast<KVFileDescriptor*>(results.GetNext(position));
        if (system)
            system->DeleteKVFileDescriptor(descriptor);
        else
            delete descriptor;
    }
    results.RemoveAll();
}

KVFileDescriptor* KVDirectoryScanner::MatchEntry(const KVString& directoryPath, const KVString& entry) const
{
    const std::string_view name = View(entry);
    // The last dot splits the name: A.B.TXT gives A.B and TXT. Without a dot, npos makes the base
    // the whole name.
    const std::size_t dot = name.rfind('.');
    const KVString base = Text(name.substr(0, dot));
    const KVString extension = dot == std::string_view::npos ? KVString() : Text(name.substr(dot + 1));

    bool accepted = false;
    for (KVPosition position = m_filters->GetHeadPosition(); position && !accepted;) {
        const auto* filter = static_cast<const KVScanFilter*>(m_filters->GetNext(position));
        // Whether an entry is a directory cannot be told from its name, so the full path is tested
        // instead.
        if (filter->GetType() == KVFileTypeDirectory)
            accepted = IsDirectory(kvfiles::JoinPath(View(directoryPath), name).c_str());
        else
            accepted = filter->TypeMatches(extension) && filter->PatternMatches(base);
    }
    KVFileSystem* system = Get_FileSystem();
    if (!accepted || !system)
        return nullptr;
    // A name that is all extension (".cfg") is a file of this directory, not one named like it beside it.
    if (base.IsEmpty())
        return system->CreateKVFileDescriptorFromPath(Text(kvfiles::JoinPath(View(directoryPath), name)));
    return system->CreateKVFileDescriptorFromPath(directoryPath, base, extension);
}
