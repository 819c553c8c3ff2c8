// The container build keeps each configuration file in memory as a tree of sections and typed fields, read whole
// when its first finder is made and written back whole when modified. A node owns its children and its fields; the
// root of a file owns the loader that reads and writes it and keeps the tree's modified flag. The section handles
// that stand on a node are known to it, so that a node taken out of the tree leaves them standing on nothing.
#pragma once

#include "config/common/field_type.h"
#include "config/containers/data_container.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <cstdint>
#include <vector>

class KVCfgLoader;
class KVPlateformRegInfo;

class KVCfgDataField : public KVFirst {
public:
    // Takes the value.
    KVCfgDataField(const KVString& name, KVDataCtr* value);
    ~KVCfgDataField() override;
    KVCfgDataField(const KVCfgDataField&) = delete;
    KVCfgDataField& operator=(const KVCfgDataField&) = delete;

    virtual const KVString& GetName() const;
    virtual KVDataCtr* GetValue() const;
    virtual KVDataCtrType GetKind() const;
    // Takes the value in either case: stored when its kind is the field's, deleted otherwise.
    virtual KVSuccess ReplaceValue(KVDataCtr* value);

private:
    KVString m_name;
    KVDataCtr* m_value;
};

class KVCfgDataSection : public KVFirst {
public:
    KVCfgDataSection(const KVString& name, KVCfgDataSection* parent);
    ~KVCfgDataSection() override;
    KVCfgDataSection(const KVCfgDataSection&) = delete;
    KVCfgDataSection& operator=(const KVCfgDataSection&) = delete;

    virtual const KVString& GetName() const;
    virtual KVListLPKVFirst* GetSubSectionRecords() const;
    virtual KVListLPKVFirst* GetFieldRecords() const;
    // Children match without regard to case.
    virtual KVCfgDataSection* FindSubSection(const KVString& name) const;
    // Appended without looking for one of the same name.
    virtual KVCfgDataSection* AddSubSection(const KVString& name);
    virtual KVSuccess RemoveSubSection(const KVString& name);
    virtual KVSuccess RemoveSubSection(KVCfgDataSection* child);
    // A text matches with regard to case, a KVString without.
    virtual KVDataCtrType GetFieldKind(const unsigned char* name) const;
    virtual KVDataCtrType GetFieldKind(const KVString& name) const;
    virtual KVCfgDataField* FindField(const unsigned char* name) const;
    virtual KVCfgDataField* FindField(const KVString& name) const;
    // Takes the value: a new field, or the same-named field's new value when it is of the same kind; none when the
    // kinds differ (the value is then deleted and the field keeps its own).
    virtual KVCfgDataField* PutField(const unsigned char* name, KVDataCtr* value);
    virtual KVCfgDataField* PutField(const KVString& name, KVDataCtr* value);
    // Removals always match with regard to case.
    virtual KVSuccess RemoveField(const KVString& name);
    virtual KVSuccess RemoveField(const unsigned char* name);
    virtual KVSuccess RemoveField(KVCfgDataField* field);
    // The flag lives in the root.
    virtual void SetModified(int flag);
    virtual int IsModified() const;
    virtual void RemoveAll();
    virtual void RemoveAllSubSections();
    virtual void RemoveAllFields();
    virtual void GetSubSectionNames(KVListKVString& names) const;
    virtual void GetFieldNames(KVListKVString& names) const;
    virtual std::uint32_t GetNbSubSection() const;
    virtual std::uint32_t GetNbField() const;

    KVCfgDataField* FindField(const char* name, KVNameMatch match) const;
    KVCfgDataField* PutField(const char* name, KVNameMatch match, KVDataCtr* value);

    // Typed values, one pair per kind, behind the sections' reads and writes. A KVString name matches without
    // regard to case, a text with regard to it. A read fails for an absent field and leaves its output alone;
    // of a field of another kind, a number reads as 0 and a text, block or descriptor as empty, with success,
    // while a list, binary or unknown read fails. A write creates the field, or replaces a value of the same
    // kind; it fails for a field of another kind, which keeps its value, and for a name that a container file
    // cannot hold. The directory read fails for a directory that no longer exists; the path read does not look.
    KVSuccess GetBinaryValue(const char* name, KVNameMatch match, void* buffer, unsigned long& size) const;
    KVSuccess GetBinaryValue(const KVString& name, void* buffer, unsigned long& size) const;
    KVSuccess GetBinaryValue(const unsigned char* name, void* buffer, unsigned long& size) const;
    KVSuccess SetBinaryValue(const char* name, KVNameMatch match, const void* buffer, unsigned long size);
    KVSuccess SetBinaryValue(const KVString& name, const void* buffer, unsigned long size);
    KVSuccess SetBinaryValue(const unsigned char* name, const void* buffer, unsigned long size);
    KVSuccess GetUnknownValue(const char* name, KVNameMatch match, void* buffer, unsigned long size) const;
    KVSuccess GetUnknownValue(const KVString& name, void* buffer, unsigned long size) const;
    KVSuccess GetUnknownValue(const unsigned char* name, void* buffer, unsigned long size) const;
    KVSuccess SetUnknownValue(const char* name, KVNameMatch match, const void* buffer, unsigned long size);
    KVSuccess SetUnknownValue(const KVString& name, const void* buffer, unsigned long size);
    KVSuccess SetUnknownValue(const unsigned char* name, const void* buffer, unsigned long size);
    KVSuccess GetLongValue(const char* name, KVNameMatch match, unsigned long& value) const;
    KVSuccess GetLongValue(const KVString& name, unsigned long& value) const;
    KVSuccess GetLongValue(const unsigned char* name, unsigned long& value) const;
    KVSuccess SetLongValue(const char* name, KVNameMatch match, unsigned long value);
    KVSuccess SetLongValue(const KVString& name, unsigned long value);
    KVSuccess SetLongValue(const unsigned char* name, unsigned long value);
    KVSuccess GetLongLittleEndianValue(const char* name, KVNameMatch match, unsigned long& value) const;
    KVSuccess GetLongLittleEndianValue(const KVString& name, unsigned long& value) const;
    KVSuccess GetLongLittleEndianValue(const unsigned char* name, unsigned long& value) const;
    KVSuccess SetLongLittleEndianValue(const char* name, KVNameMatch match, unsigned long value);
    KVSuccess SetLongLittleEndianValue(const KVString& name, unsigned long value);
    KVSuccess SetLongLittleEndianValue(const unsigned char* name, unsigned long value);
    KVSuccess GetLongBigEndianValue(const char* name, KVNameMatch match, unsigned long& value) const;
    KVSuccess GetLongBigEndianValue(const KVString& name, unsigned long& value) const;
    KVSuccess GetLongBigEndianValue(const unsigned char* name, unsigned long& value) const;
    KVSuccess SetLongBigEndianValue(const char* name, KVNameMatch match, unsigned long value);
    KVSuccess SetLongBigEndianValue(const KVString& name, unsigned long value);
    KVSuccess SetLongBigEndianValue(const unsigned char* name, unsigned long value);
    KVSuccess GetStringValue(const char* name, KVNameMatch match, KVString& value) const;
    KVSuccess GetStringValue(const KVString& name, KVString& value) const;
    KVSuccess GetStringValue(const unsigned char* name, KVString& value) const;
    KVSuccess SetStringValue(const char* name, KVNameMatch match, const KVString& value);
    KVSuccess SetStringValue(const KVString& name, const KVString& value);
    KVSuccess SetStringValue(const unsigned char* name, const KVString& value);
    KVSuccess GetListStringValue(const char* name, KVNameMatch match, KVListKVString& value) const;
    KVSuccess GetListStringValue(const KVString& name, KVListKVString& value) const;
    KVSuccess GetListStringValue(const unsigned char* name, KVListKVString& value) const;
    KVSuccess SetListStringValue(const char* name, KVNameMatch match, const KVListKVString& value);
    KVSuccess SetListStringValue(const KVString& name, const KVListKVString& value);
    KVSuccess SetListStringValue(const unsigned char* name, const KVListKVString& value);
    KVSuccess GetKVMemoryValue(const char* name, KVNameMatch match, KVMemory& value) const;
    KVSuccess GetKVMemoryValue(const KVString& name, KVMemory& value) const;
    KVSuccess GetKVMemoryValue(const unsigned char* name, KVMemory& value) const;
    KVSuccess SetKVMemoryValue(const char* name, KVNameMatch match, const KVMemory& value);
    KVSuccess SetKVMemoryValue(const KVString& name, const KVMemory& value);
    KVSuccess SetKVMemoryValue(const unsigned char* name, const KVMemory& value);
    KVSuccess GetKVFileDescValue(const char* name, KVNameMatch match, KVFileDescriptor& value) const;
    KVSuccess GetKVFileDescValue(const KVString& name, KVFileDescriptor& value) const;
    KVSuccess GetKVFileDescValue(const unsigned char* name, KVFileDescriptor& value) const;
    KVSuccess SetKVFileDescValue(const char* name, KVNameMatch match, const KVFileDescriptor& value);
    KVSuccess SetKVFileDescValue(const KVString& name, const KVFileDescriptor& value);
    KVSuccess SetKVFileDescValue(const unsigned char* name, const KVFileDescriptor& value);
    KVSuccess GetKVDirectoryValue(const char* name, KVNameMatch match, KVDirectory& value) const;
    KVSuccess GetKVDirectoryValue(const KVString& name, KVDirectory& value) const;
    KVSuccess GetKVDirectoryValue(const unsigned char* name, KVDirectory& value) const;
    KVSuccess GetKVDirectoryValue(const char* name, KVNameMatch match, KVString& path) const;
    KVSuccess GetKVDirectoryValue(const KVString& name, KVString& path) const;
    KVSuccess GetKVDirectoryValue(const unsigned char* name, KVString& path) const;
    KVSuccess SetKVDirectoryValue(const char* name, KVNameMatch match, const KVDirectory& value);
    KVSuccess SetKVDirectoryValue(const KVString& name, const KVDirectory& value);
    KVSuccess SetKVDirectoryValue(const unsigned char* name, const KVDirectory& value);

    // The section handles standing on this node, which the node's removal leaves standing on nothing.
    void AddHandle(KVPlateformRegInfo* handle);
    void DropHandle(KVPlateformRegInfo* handle);

private:
    KVSuccess Write(const char* name, KVNameMatch match, KVDataCtr* value);
    KVListLPKVFirst* Children();
    KVListLPKVFirst* Fields();
    KVSuccess Unlink(KVListLPKVFirst* list, KVFirst* record);

    KVString m_name;
    KVCfgDataSection* m_parent;
    KVListLPKVFirst* m_children = nullptr;
    KVListLPKVFirst* m_fields = nullptr;
    std::vector<KVPlateformRegInfo*> m_handles;
};

// The top of one loaded file, shared by every finder on that file and counted by them.
class KVCfgRootDataSection : public KVCfgDataSection {
public:
    // Takes the loader.
    explicit KVCfgRootDataSection(KVCfgLoader* loader);
    ~KVCfgRootDataSection() override;

    void SetModified(int flag) override;
    int IsModified() const override;
    virtual KVBool IsSameLoader(const KVCfgLoader& loader) const;

    unsigned long GetUserCount() const;
    void AddUser();
    // True when the caller was the last user.
    KVBool RemoveUser();
    // The flag is cleared only once the file was written, so that a failed save is tried again at the next release.
    [[nodiscard]] KVSuccess SaveIfModified();
    // Saves first when asked and modified, then takes the tree apart.
    [[nodiscard]] KVSuccess Unload(int save);
    KVCfgLoader* GetLoader() const;
    // Gives the loader back to the caller, so that deleting a tree that failed to load leaves its loader alone.
    KVCfgLoader* TakeLoader();

private:
    std::uint32_t m_users = 1;
    KVCfgLoader* m_loader;
    std::int32_t m_modified = 0;
};

// The loaded files of the process. The manager knows the roots but does not own them: each goes when its last finder
// hands it back.
class KVConfigurationManager : public KVFirst {
public:
    KVConfigurationManager();
    ~KVConfigurationManager() override;
    KVConfigurationManager(const KVConfigurationManager&) = delete;
    KVConfigurationManager& operator=(const KVConfigurationManager&) = delete;

    // Takes the loader: the tree already loaded from the same file, with one more user, else a newly loaded one;
    // none when the file cannot be loaded.
    virtual KVCfgRootDataSection* LoadTree(KVCfgLoader* loader);
    // Saves when asked and modified, then drops one user, and the tree when that was the last; a failed save is
    // answered, but the tree is released all the same.
    [[nodiscard]] virtual KVSuccess ReleaseTree(KVCfgRootDataSection* root, int save);
    // Saves every loaded tree that was changed and keeps it loaded; 0 when one of them could not be saved, which
    // stays marked changed for its release to try again.
    [[nodiscard]] KVSuccess SaveModifiedTrees();

private:
    KVListLPKVFirst* m_roots;
};

// One manager per process, made by the library's start and deleted by its release.
KVConfigurationManager* Get_GlobalConfigurationManager();
void Set_GlobalConfigurationManager(KVConfigurationManager* manager);
