// Lists the entries of one directory that pass at least one filter, each as a new descriptor that the caller owns
// and gives back with ReleaseResults. A filter tests the entry's type, its base name against a pattern, or both.
#pragma once

#include "foundation/services/files/file_descriptor.h"

#include <memory>

class KVListLPKVFirst;
class KVRegExp;

class KVScanFilter : public KVFirst {
    KV_DECLARE_CLASS(KVScanFilter)
public:
    // Any type and any name.
    KVScanFilter();
    explicit KVScanFilter(KVInternalFileType type);
    // The pattern is compiled as it stands; the scanner gives it upper-cased.
    explicit KVScanFilter(const KVString& pattern);
    KVScanFilter(KVInternalFileType type, const KVString& pattern);
    ~KVScanFilter() override;

    KVInternalFileType GetType() const { return m_type; }

    // The extension belongs to the filter's type, ignoring case; any extension when the type is not tested.
    bool TypeMatches(const KVString& extension) const;
    // The whole base name, upper-cased, matches the pattern.
    bool PatternMatches(const KVString& base) const;

private:
    std::int32_t m_byType = 0;
    std::int32_t m_byPattern = 0;
    KVInternalFileType m_type = KVFileTypeAny;
    std::unique_ptr<KVRegExp> m_pattern;
    // The pattern held to both ends of the text, for the test of the whole name.
    std::unique_ptr<KVRegExp> m_whole;
};

class KVDirectoryScanner : public KVFirst {
    KV_DECLARE_CLASS(KVDirectoryScanner)
public:
    explicit KVDirectoryScanner(const KVDirectory& directory);
    KVDirectoryScanner(const KVDirectoryScanner&) = delete;
    KVDirectoryScanner& operator=(const KVDirectoryScanner&) = delete;
    ~KVDirectoryScanner() override;

    // The filter added last is tried first.
    void AddTypeFilter(KVInternalFileType type);
    void AddPatternFilter(const KVString& pattern);
    void AddFilter(KVInternalFileType type, const KVString& pattern);
    void RemoveFilters();

    // Adds a descriptor at the head of the list for each accepted entry, so the list ends up in the reverse of the
    // system's listing order. Sub-directories come back typed by their extension, not as directories.
    void Scan(KVListLPKVFirst& results);
    void ReleaseResults(KVListLPKVFirst& results);

    // The descriptor of one entry when a filter accepts it, else null.
    KVFileDescriptor* MatchEntry(const KVString& directoryPath, const KVString& entry) const;

private:
    KVFileDescriptor m_descriptor;
    std::unique_ptr<KVListLPKVFirst> m_filters;
};
