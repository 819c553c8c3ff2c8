// A prepared search for a text: plain, through a translation table (with the per-process upper-case table it
// ignores case), or only in the parts of a text between the matches of its own pattern, or both. The finder does not
// own its table; it owns its compiled pattern.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/reg_exp.h"

#include <cstdint>

class KVCharsetTable;
class KVString;

class KVStringFinder : public KVFirst {
public:
    enum State : std::int32_t {
        Ready = 0,
        Unusable = 1,            // neither the translation nor the pattern can be used
        TranslationUnusable = 2, // translation switched on without a table
        PatternUnusable = 3,     // pattern switched on but it did not compile
    };
    static constexpr int NotFound = -1;

    explicit KVStringFinder(const KVCharsetTable* table);
    explicit KVStringFinder(const KVString& pattern);
    KVStringFinder(const KVCharsetTable* table, const KVString& pattern);
    KVStringFinder(const KVStringFinder&) = delete;
    KVStringFinder& operator=(const KVStringFinder&) = delete;
    ~KVStringFinder() override;

    // Each of these answers the state before the change (0 when switching off) and works out the new one.
    int EnableTranslation(const KVCharsetTable* table);
    int DisableTranslation();
    int EnablePattern(const KVString& pattern);
    int DisablePattern();
    int SetTable(const KVCharsetTable* table);
    int SetPattern(const KVString& pattern);

    int GetState() const { return m_state; }
    KVBool IsTranslationOn() const { return m_translationOn ? KVTrue : KVFalse; }
    KVBool IsPatternOn() const { return m_patternOn ? KVTrue : KVFalse; }

    // The position of what in text from start on, or NotFound; a finder that is not ready finds nothing.
    int Find(const KVString& text, unsigned short start, const KVString& what) const;

private:
    void UpdateTranslationState();
    void UpdatePatternState();
    int FindInParts(const KVString& text, unsigned short start, const KVString& what) const;

    const KVCharsetTable* m_table = nullptr;
    KVRegExp m_pattern;
    std::int32_t m_state = Ready;
    std::int32_t m_translationOn = 0;
    std::int32_t m_patternOn = 0;
};
