// A dotted version number of packages, products and files. The text is kept as it was set; up to eight parts of it,
// one byte each, make two 32-bit words by which versions compare, so 4.0 and 4.0.0 are equal.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <cstdint>

class KVVersionNumber : public KVFirst {
public:
    KVVersionNumber() = default;
    explicit KVVersionNumber(const KVString& text);
    KVVersionNumber(const KVVersionNumber& other) = default;
    KVVersionNumber& operator=(const KVVersionNumber& other);

    void SetText(const KVString& text);
    KVString GetText() const { return m_text; }
    // The texts byte for byte; the numbers are not consulted.
    KVBool HasText(const KVString& text) const { return m_text == text ? KVTrue : KVFalse; }
    KVBool IsSet() const { return m_text.IsEmpty() ? KVFalse : KVTrue; }
    // 1 when this version is not above the version written in the text.
    KVBool IsAtMost(const KVString& text) const;

    bool operator==(const KVVersionNumber& other) const { return m_high == other.m_high && m_low == other.m_low; }
    bool operator!=(const KVVersionNumber& other) const { return !(*this == other); }

    static KVBool IsGreaterOrEqual(const KVVersionNumber& a, const KVVersionNumber& b);
    static KVBool IsLessOrEqual(const KVVersionNumber& a, const KVVersionNumber& b);

    std::uint32_t GetHighWord() const { return m_high; }
    std::uint32_t GetLowWord() const { return m_low; }

private:
    void Parse();

    KVString m_text;
    std::uint32_t m_high = 0;
    std::uint32_t m_low = 0;
};
