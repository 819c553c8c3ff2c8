/*
 * Gives callers a copyable view of one configuration section by sharing two counted objects, the
 * back end's handle and the finder that the section came from. Each section adds one use to both
 * while it holds them and deletes whichever it was the last to use. Field calls go through
 * OnHandle, which turns a null section or name into a 0, and then on to the back end with the case
 * rule of the name's form. Lookups answer a new section, null when nothing was found, so calls can
 * be chained without a test after each step; the upward searches go on in the finder, the deep
 * ones recurse through the children.
 */
#include "config/common/registery_section.h"

#include "config/common/entry_point_finder.h"
#include "config/common/plateform_reg_info.h"
#include "foundation/core/containers/list.h"

#include <utility>

namespace {

// Only changes the pointer's type. A null stays null, which lets OnHandle refuse a missing
// plain-text name after the conversion.
const char* Text(const unsigned char* name)
{
    return reinterpret_cast<const char*>(name);
}

// Hands a field operation to the handle; an absent section, or a missing name, fails without looking further.
template <typename Operation>
KVSuccess OnHandle(KVPlateformRegInfo* handle, const char* name, Operation operation)
{
    // The order matters: IsNull may only be asked of a handle that exists. The 0 answered here
    // looks the same to a caller as a failure reported by the back end.
    if (!handle || handle->IsNull() || !name)
        return 0;
    // The operation runs before this returns, so the callers' lambdas can capture their arguments
    // by reference.
    return operation(*handle);
}

bool Holds(const KVListKVString& names, const KVString& name)
{
    return names.Find(name) != nullptr;
}

} // namespace

// The null section: the lookups below answer it when they find nothing, and its reads, writes and
// searches fail or come back empty.
KVRegisterySection::KVRegisterySection() : m_finder(nullptr), m_handle(nullptr) {}

// The copy works on the same handle as the original, with one more use on it, so a write through
// either is made on the same section. The members start null because the Take calls only overwrite
// them.
KVRegisterySection::KVRegisterySection(const KVRegisterySection& other)
    : KVFirst(other), m_name(other.m_name), m_finder(nullptr), m_handle(nullptr)
{
    TakeFinder(other.m_finder);
    TakeHandle(other.m_handle);
}

KVRegisterySection::KVRegisterySection(KVEntryPointFinder* finder) : m_finder(nullptr), m_handle(nullptr)
{
    // A null finder leaves a null section rather than failing.
    if (!finder)
        return;
    // Taken before the root is asked for, so that the root section's own hold cannot be the last one.
    TakeFinder(finder);
    const KVRegisterySection root = finder->GetRootSection();
    // The local root section drops its use of the handle when the constructor ends. Taking ours
    // first keeps the count above 0: with root as the only user it goes from 1 to 2 and back to 1.
    TakeHandle(root.m_handle);
    m_name = root.m_name;
}

// A handle fresh from the back end arrives with a use count of 0; taking it here makes that 1, and
// from then on the sections that share it decide when it is deleted. Either pointer may be null.
KVRegisterySection::KVRegisterySection(KVEntryPointFinder* finder, KVPlateformRegInfo* handle, const KVString& name)
    : m_name(name), m_finder(nullptr), m_handle(nullptr)
{
    TakeFinder(finder);
    TakeHandle(handle);
}

// Gives back one use of each object; other sections that share them are not affected.
KVRegisterySection::~KVRegisterySection()
{
    LetGoOfFinder();
    LetGoOfHandle();
}

KVRegisterySection& KVRegisterySection::operator=(const KVRegisterySection& other)
{
    if (this == &other)
        return *this;
    // Both of the other's are held before ours go, in case ours are the same ones.
    KVEntryPointFinder* const finder = other.m_finder;
    KVPlateformRegInfo* const handle = other.m_handle;
    if (finder)
        finder->AddUser();
    if (handle)
        handle->AddUser();
    // If both sections already share a handle with 2 users, the count has just gone to 3 and falls
    // back to 2 here. Letting go first could delete an object that is about to be stored.
    LetGoOfFinder();
    LetGoOfHandle();
    m_finder = finder;
    m_handle = handle;
    m_name = other.m_name;
    return *this;
}

// Overwrites the member without giving back an earlier finder, so it may only be called while the
// member is null, as in the constructors.
void KVRegisterySection::TakeFinder(KVEntryPointFinder* finder)
{
    m_finder = finder;
    if (finder)
        finder->AddUser();
}

// The same rule as for the finder: a handle that was still held here would lose its pointer and
// keep a use that nobody gives back.
void KVRegisterySection::TakeHandle(KVPlateformRegInfo* handle)
{
    m_handle = handle;
    if (handle)
        handle->AddUser();
}

void KVRegisterySection::LetGoOfFinder()
{
    // The member is cleared before the count drops, so this section no longer points at the finder
    // while it is being deleted, and a second call does nothing.
    if (KVEntryPointFinder* const finder = std::exchange(m_finder, nullptr); finder && finder->RemoveUser())
        delete finder;
}

void KVRegisterySection::LetGoOfHandle()
{
    // With 2 users the count falls to 1 and the handle stays for the other section; from 1 it
    // falls to 0, RemoveUser answers true and the handle is deleted here.
    if (KVPlateformRegInfo* const handle = std::exchange(m_handle, nullptr); handle && handle->RemoveUser())
        delete handle;
}

// A section is null without a handle, or with one that stands for nothing. As handles are shared,
// a Forget on one makes every section that holds it null at once.
KVBool KVRegisterySection::IsNull() const
{
    return !m_handle || m_handle->IsNull() ? KVTrue : KVFalse;
}

const KVString& KVRegisterySection::GetName() const
{
    return m_name;
}

// The pointer carries no use of its own. It stays valid while some section or other counted user
// holds the finder, so code that keeps it longer must call AddUser, and RemoveUser afterwards.
KVEntryPointFinder* KVRegisterySection::GetEntryPointFinder() const
{
    return m_finder;
}

// Uncounted as well, and null for a section that was made without a handle.
KVPlateformRegInfo* KVRegisterySection::GetPlateformRegInfo() const
{
    return m_handle;
}

// Turns a handle that the back end has just returned into a section. It passes on this section's
// name together with the child's, and the same finder, so that the child can search upwards too.
// No handle means no such child and gives the null section.
KVRegisterySection KVRegisterySection::Child(KVPlateformRegInfo* handle, const char* name) const
{
    if (!handle)
        return {};
    return KVEntryPointFinder::GetSection(handle, m_name, KVString(name), m_finder);
}

// Children match without regard to case whichever form names them, so that both builds find the same child.
KVRegisterySection KVRegisterySection::GetSubSection(const KVString& name) const
{
    // The handle is dereferenced directly below, not through OnHandle, so this test is what
    // protects the call.
    if (IsNull())
        return {};
    return Child(m_handle->GetSubSection(name, KVNameMatch::AnyCase), name);
}

KVRegisterySection KVRegisterySection::GetSubSection(const unsigned char* name) const
{
    // The name is tested here as well, since a KVString is built from it in Child and the back end
    // would receive it unchecked.
    if (IsNull() || !name)
        return {};
    return Child(m_handle->GetSubSection(Text(name), KVNameMatch::AnyCase), Text(name));
}

KVRegisterySection KVRegisterySection::CreateSubSection(const KVString& name)
{
    if (IsNull())
        return {};
    // The result can still be null when the back end could not create the child, so callers have
    // to test it before they rely on it.
    return Child(m_handle->CreateSubSection(name, KVNameMatch::AnyCase), name);
}

KVRegisterySection KVRegisterySection::CreateSubSection(const unsigned char* name)
{
    if (IsNull() || !name)
        return {};
    return Child(m_handle->CreateSubSection(Text(name), KVNameMatch::AnyCase), Text(name));
}

// Sections already opened on the removed child are not touched by this class; they keep their
// handle and their use of it.
KVSuccess KVRegisterySection::RemoveSubSection(const KVString& name)
{
    return OnHandle(m_handle, name,
                    [&](KVPlateformRegInfo& handle) { return handle.RemoveSubSection(name, KVNameMatch::AnyCase); });
}

KVSuccess KVRegisterySection::RemoveSubSection(const unsigned char* name)
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.RemoveSubSection(Text(name), KVNameMatch::AnyCase);
    });
}

unsigned long KVRegisterySection::GetNbSubSection() const
{
    // A null section counts 0, the same as an existing section without children; IsNull tells the
    // two apart.
    return IsNull() ? 0 : m_handle->GetNbSubSection();
}

unsigned long KVRegisterySection::GetNbField() const
{
    return IsNull() ? 0 : m_handle->GetNbField();
}

void KVRegisterySection::GetSubSectionList(KVListKVString& names) const
{
    // For a null section the caller's list stays exactly as it was, including any names already in
    // it.
    if (!IsNull())
        m_handle->GetSubSectionList(names);
}

void KVRegisterySection::GetFieldList(KVListKVString& names) const
{
    if (!IsNull())
        m_handle->GetFieldList(names);
}

// The finder does the work; a section without one has no way up and answers the null section.
KVRegisterySection KVRegisterySection::GetTopSection() const
{
    return m_finder ? m_finder->GetTopSection() : KVRegisterySection();
}

KVRegisterySection KVRegisterySection::UpperFindSection(const KVString& name) const
{
    // The section's own children come first, so a near match hides one with the same name higher
    // up. Only when there is none does the finder go on with the search.
    KVRegisterySection child = GetSubSection(name);
    if (!child.IsNull())
        return child;
    return m_finder ? m_finder->UpperFindSection(name) : KVRegisterySection();
}

KVRegisterySection KVRegisterySection::UpperFindSectionForField(const KVString& name) const
{
    if (!m_finder)
        return {};
    // The search begins at the finder's root section and not at this one, so a field held only by
    // this section is not found by this step. A null root adds no names to the list, and the
    // search then goes on in the finder.
    KVRegisterySection root = m_finder->GetRootSection();
    KVListKVString fields;
    root.GetFieldList(fields);
    if (Holds(fields, name))
        return root;
    return m_finder->UpperFindSectionForField(name);
}

KVRegisterySection KVRegisterySection::DeepFindSection(const KVString& name) const
{
    // All direct children are compared before any of them is entered; after that each child is
    // searched to its full depth before the next. With the children P and Q and the targets P/R/T
    // and Q/T, a search for T finds P/R/T, although Q/T lies higher. But if T were also a direct
    // child, that one would win.
    KVListKVString children;
    GetSubSectionList(children);
    if (Holds(children, name))
        return GetSubSection(name);
    for (KVPosition position = children.GetHeadPosition(); position;) {
        // GetNext also moves the position on, which is what ends the loop. A child that can no
        // longer be opened gives a null section, whose child list is empty, so its search simply
        // finds nothing.
        KVRegisterySection found = GetSubSection(children.GetNext(position)).DeepFindSection(name);
        if (!found.IsNull())
            return found;
    }
    return {};
}

// Unlike the search for a section, this one includes the section itself: its own fields are looked
// at first, then each child with everything below it. The answer is the section that holds the
// field, not the field's value.
KVRegisterySection KVRegisterySection::DeepFindSectionForField(const KVString& name) const
{
    KVListKVString fields;
    GetFieldList(fields);
    // The copy adds a use to the handle, so the result outlives the temporary sections that the
    // recursion opened on its way down.
    if (Holds(fields, name))
        return *this;
    KVListKVString children;
    GetSubSectionList(children);
    for (KVPosition position = children.GetHeadPosition(); position;) {
        KVRegisterySection found = GetSubSection(children.GetNext(position)).DeepFindSectionForField(name);
        if (!found.IsNull())
            return found;
    }
    return {};
}

// A field named by a KVString matches without regard to case, one named by a plain text with regard to it; a
// removal always matches exactly, so that it never takes a field the caller did not spell.
KVSuccess KVRegisterySection::RemoveField(const KVString& name)
{
    // The handle's RemoveField takes no case rule. With a field stored as "Path", GetFieldType on
    // the KVString "PATH" sees it, while RemoveField on the same name does not remove it.
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) { return handle.RemoveField(name); });
}

KVSuccess KVRegisterySection::RemoveField(const unsigned char* name)
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) { return handle.RemoveField(Text(name)); });
}

// A null section answers the absent type, so callers need no separate test to tell that there is
// nothing to read.
KVFieldType KVRegisterySection::GetFieldType(const KVString& name) const
{
    return IsNull() ? KVFieldAbsent : m_handle->GetFieldType(name, KVNameMatch::AnyCase);
}

// With a field stored as "Path", the plain text "PATH" answers absent here, while the KVString
// form above finds it.
KVFieldType KVRegisterySection::GetFieldType(const unsigned char* name) const
{
    return IsNull() || !name ? KVFieldAbsent : m_handle->GetFieldType(Text(name), KVNameMatch::ExactCase);
}

// Each typed value, in both forms of the name.
KVSuccess KVRegisterySection::GetBinaryValue(const KVString& name, void* buffer, unsigned long& size) const
{
    // The size goes on by reference, so the back end can change the caller's variable; the
    // unknown-value read below passes it by value and cannot.
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.GetBinaryValue(name, KVNameMatch::AnyCase, buffer, size);
    });
}

KVSuccess KVRegisterySection::GetBinaryValue(const unsigned char* name, void* buffer, unsigned long& size) const
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.GetBinaryValue(Text(name), KVNameMatch::ExactCase, buffer, size);
    });
}

KVSuccess KVRegisterySection::SetBinaryValue(const KVString& name, const void* buffer, unsigned long size)
{
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.SetBinaryValue(name, KVNameMatch::AnyCase, buffer, size);
    });
}

KVSuccess KVRegisterySection::SetBinaryValue(const unsigned char* name, const void* buffer, unsigned long size)
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.SetBinaryValue(Text(name), KVNameMatch::ExactCase, buffer, size);
    });
}

KVSuccess KVRegisterySection::GetUnknownValue(const KVString& name, void* buffer, unsigned long size) const
{
    // With no size coming back, the caller has to know from elsewhere how many bytes the value
    // has.
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.GetUnknownValue(name, KVNameMatch::AnyCase, buffer, size);
    });
}

KVSuccess KVRegisterySection::GetUnknownValue(const unsigned char* name, void* buffer, unsigned long size) const
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.GetUnknownValue(Text(name), KVNameMatch::ExactCase, buffer, size);
    });
}

KVSuccess KVRegisterySection::SetUnknownValue(const KVString& name, const void* buffer, unsigned long size)
{
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.SetUnknownValue(name, KVNameMatch::AnyCase, buffer, size);
    });
}

KVSuccess KVRegisterySection::SetUnknownValue(const unsigned char* name, const void* buffer, unsigned long size)
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.SetUnknownValue(Text(name), KVNameMatch::ExactCase, buffer, size);
    });
}

KVSuccess KVRegisterySection::GetLongValue(const KVString& name, unsigned long& value) const
{
    // The KVString serves as the plain text that OnHandle tests and as the name for the back end.
    return OnHandle(m_handle, name,
                    [&](KVPlateformRegInfo& handle) { return handle.GetLongValue(name, KVNameMatch::AnyCase, value); });
}

KVSuccess KVRegisterySection::GetLongValue(const unsigned char* name, unsigned long& value) const
{
    // On a failure found by OnHandle the value is not written, so callers set their own default
    // before the call or after a 0.
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.GetLongValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::SetLongValue(const KVString& name, unsigned long value)
{
    return OnHandle(m_handle, name,
                    [&](KVPlateformRegInfo& handle) { return handle.SetLongValue(name, KVNameMatch::AnyCase, value); });
}

KVSuccess KVRegisterySection::SetLongValue(const unsigned char* name, unsigned long value)
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.SetLongValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::GetLongLittleEndianValue(const KVString& name, unsigned long& value) const
{
    // No bytes are swapped in this class; the number passes through unchanged, and the byte order
    // is the back end's concern. The same holds for the big-endian pair.
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.GetLongLittleEndianValue(name, KVNameMatch::AnyCase, value);
    });
}

KVSuccess KVRegisterySection::GetLongLittleEndianValue(const unsigned char* name, unsigned long& value) const
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.GetLongLittleEndianValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::SetLongLittleEndianValue(const KVString& name, unsigned long value)
{
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.SetLongLittleEndianValue(name, KVNameMatch::AnyCase, value);
    });
}

KVSuccess KVRegisterySection::SetLongLittleEndianValue(const unsigned char* name, unsigned long value)
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.SetLongLittleEndianValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::GetLongBigEndianValue(const KVString& name, unsigned long& value) const
{
    // A separate call from the plain and little-endian reads, so the caller chooses the read that
    // fits the field's type, which GetFieldType reports.
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.GetLongBigEndianValue(name, KVNameMatch::AnyCase, value);
    });
}

KVSuccess KVRegisterySection::GetLongBigEndianValue(const unsigned char* name, unsigned long& value) const
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.GetLongBigEndianValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::SetLongBigEndianValue(const KVString& name, unsigned long value)
{
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.SetLongBigEndianValue(name, KVNameMatch::AnyCase, value);
    });
}

KVSuccess KVRegisterySection::SetLongBigEndianValue(const unsigned char* name, unsigned long value)
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.SetLongBigEndianValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::GetStringValue(const KVString& name, KVString& value) const
{
    // The back end leaves the text alone when the field is absent, so a default placed in it
    // beforehand survives the call.
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.GetStringValue(name, KVNameMatch::AnyCase, value);
    });
}

KVSuccess KVRegisterySection::GetStringValue(const unsigned char* name, KVString& value) const
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.GetStringValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::SetStringValue(const KVString& name, const KVString& value)
{
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.SetStringValue(name, KVNameMatch::AnyCase, value);
    });
}

KVSuccess KVRegisterySection::SetStringValue(const unsigned char* name, const KVString& value)
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.SetStringValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::GetListStringValue(const KVString& name, KVListKVString& value) const
{
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.GetListStringValue(name, KVNameMatch::AnyCase, value);
    });
}

KVSuccess KVRegisterySection::GetListStringValue(const unsigned char* name, KVListKVString& value) const
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.GetListStringValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::SetListStringValue(const KVString& name, const KVListKVString& value)
{
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.SetListStringValue(name, KVNameMatch::AnyCase, value);
    });
}

KVSuccess KVRegisterySection::SetListStringValue(const unsigned char* name, const KVListKVString& value)
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.SetListStringValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::GetKVMemoryValue(const KVString& name, KVMemory& value) const
{
    // The block's cursor is not moved here; a caller that streams from the block sets it first.
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.GetKVMemoryValue(name, KVNameMatch::AnyCase, value);
    });
}

KVSuccess KVRegisterySection::GetKVMemoryValue(const unsigned char* name, KVMemory& value) const
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.GetKVMemoryValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::SetKVMemoryValue(const KVString& name, const KVMemory& value)
{
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.SetKVMemoryValue(name, KVNameMatch::AnyCase, value);
    });
}

KVSuccess KVRegisterySection::SetKVMemoryValue(const unsigned char* name, const KVMemory& value)
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.SetKVMemoryValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::GetKVFileDescValue(const KVString& name, KVFileDescriptor& value) const
{
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.GetKVFileDescValue(name, KVNameMatch::AnyCase, value);
    });
}

KVSuccess KVRegisterySection::GetKVFileDescValue(const unsigned char* name, KVFileDescriptor& value) const
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.GetKVFileDescValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::SetKVFileDescValue(const KVString& name, const KVFileDescriptor& value)
{
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.SetKVFileDescValue(name, KVNameMatch::AnyCase, value);
    });
}

KVSuccess KVRegisterySection::SetKVFileDescValue(const unsigned char* name, const KVFileDescriptor& value)
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.SetKVFileDescValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::GetKVDirectoryValue(const KVString& name, KVDirectory& value) const
{
    // The type of the second argument decides between this read and the path read that shares its
    // name: a KVDirectory asks for a directory that exists, a KVString only for the stored text.
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.GetKVDirectoryValue(name, KVNameMatch::AnyCase, value);
    });
}

KVSuccess KVRegisterySection::GetKVDirectoryValue(const unsigned char* name, KVDirectory& value) const
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.GetKVDirectoryValue(Text(name), KVNameMatch::ExactCase, value);
    });
}

KVSuccess KVRegisterySection::GetKVDirectoryValue(const KVString& name, KVString& path) const
{
    // Goes to GetKVDirectoryPath, so it can still answer the path of a directory that has since
    // been deleted, where the KVDirectory form fails.
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.GetKVDirectoryPath(name, KVNameMatch::AnyCase, path);
    });
}

KVSuccess KVRegisterySection::GetKVDirectoryValue(const unsigned char* name, KVString& path) const
{
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.GetKVDirectoryPath(Text(name), KVNameMatch::ExactCase, path);
    });
}

KVSuccess KVRegisterySection::SetKVDirectoryValue(const KVString& name, const KVDirectory& value)
{
    return OnHandle(m_handle, name, [&](KVPlateformRegInfo& handle) {
        return handle.SetKVDirectoryValue(name, KVNameMatch::AnyCase, value);
    });
}

KVSuccess KVRegisterySection::SetKVDirectoryValue(const unsigned char* name, const KVDirectory& value)
{
    // Only the directory form can be written; there is no counterpart that stores a bare path,
    // although one can be read.
    return OnHandle(m_handle, Text(name), [&](KVPlateformRegInfo& handle) {
        return handle.SetKVDirectoryValue(Text(name), KVNameMatch::ExactCase, value);
    });
}
