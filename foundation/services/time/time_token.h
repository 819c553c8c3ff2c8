// One token of a format picture: which picture word it is, how many literal characters stand before it, and how the
// letters of a name it writes are cased.
#pragma once

#include "foundation/core/first.h"

#include <cstdint>

// How a token cases the names it writes.
enum KVCaseMode : std::int32_t {
    KV_CASE_UPPER = 0,
    KV_CASE_LOWER = 1,
    KV_CASE_CAPITALISED = 2,
    KV_CASE_AS_WRITTEN = 3,
};

class KVTimeFmt : public KVFirst {
    KV_DECLARE_CLASS(KVTimeFmt)
public:
    KVTimeFmt() {}
    // The case mode counts only for the words that write names; the others take a fixed one.
    KVTimeFmt(std::uint32_t kind, short position, std::int32_t caseMode);
    KVTimeFmt(const KVTimeFmt& other) : KVFirst(KVTrue) { *this = other; }
    KVTimeFmt& operator=(const KVTimeFmt& other);

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;

    std::uint32_t GetKind() const { return m_kind; }
    void SetKind(std::uint32_t kind) { m_kind = kind; }
    short GetPosition() const { return m_position; }
    void SetPosition(short position) { m_position = position; }
    std::int32_t GetCaseMode() const { return m_caseMode; }
    void SetCaseMode(std::int32_t caseMode) { m_caseMode = caseMode; }

private:
    std::uint32_t m_kind = 0;
    short m_position = -1;
    std::int32_t m_caseMode = KV_CASE_UPPER;
};

KVArchiveIn& operator>>(KVArchiveIn& archive, KVTimeFmt*& token);
