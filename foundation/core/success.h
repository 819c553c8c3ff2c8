// The result of nearly every operation that can fail, and the two-valued flag of yes/no answers. Both cross library
// boundaries by value.
#pragma once

#include <cstdint>

enum KVBool : std::int32_t { KVFalse = 0, KVTrue = 1 };

// A 32-bit status: 1 is success, anything else a failure. Comparing with 0 asks whether the operation failed, so two
// different failures compare equal. The bit layout (two flags, a byte and a high word) serves only the spare
// operations at the end.
class KVSuccess {
public:
    constexpr KVSuccess(int status = 0) : m_status(status) {}
    constexpr KVSuccess(const KVSuccess&) = default;
    constexpr KVSuccess& operator=(const KVSuccess&) = default;
    constexpr KVSuccess& operator=(int status)
    {
        m_status = status;
        return *this;
    }

    constexpr operator KVBool() const { return m_status == 1 ? KVTrue : KVFalse; }

    // With 0: true when the operation failed; otherwise true when the status is that value.
    constexpr bool operator==(int value) const { return value == 0 ? m_status != 1 : m_status == value; }
    constexpr bool operator!=(int value) const { return !(*this == value); }
    constexpr bool operator==(const KVSuccess& other) const { return (m_status == 1) == (other.m_status == 1); }
    constexpr bool operator!=(const KVSuccess& other) const { return !(*this == other); }
    constexpr bool operator!() const { return m_status != 1; }

    constexpr int GetStatus() const { return m_status; }

    bool Succeeded() const;
    bool IsStatusTwo() const;
    void SetSuccess(KVBool on);
    void SetSecondFlag(KVBool on);
    void SetSecondByte(int byte);
    void SetHighWord(int word);
    std::uint8_t GetSecondByte() const;
    std::uint16_t GetHighWord() const;

private:
    std::int32_t m_status;
};

constexpr bool operator==(int value, const KVSuccess& success)
{
    return success == value;
}
constexpr bool operator!=(int value, const KVSuccess& success)
{
    return success != value;
}

// The status as a truth value: any non-zero status counts as true here, unlike the comparisons above. Both sides are
// evaluated, as with every overloaded && and ||.
constexpr bool operator&&(const KVSuccess& success, int value)
{
    return success.GetStatus() != 0 && value != 0;
}
constexpr bool operator&&(int value, const KVSuccess& success)
{
    return value != 0 && success.GetStatus() != 0;
}
constexpr bool operator&&(const KVSuccess& left, const KVSuccess& right)
{
    return left.GetStatus() != 0 && right.GetStatus() != 0;
}
constexpr bool operator||(const KVSuccess& success, int value)
{
    return success.GetStatus() != 0 || value != 0;
}
constexpr bool operator||(int value, const KVSuccess& success)
{
    return value != 0 || success.GetStatus() != 0;
}

constexpr bool operator||(const KVSuccess& left, const KVSuccess& right)
{
    return left.GetStatus() != 0 || right.GetStatus() != 0;
}

// 0 stays 0 and 2 stays 2; every other status becomes 1.
int NormaliseTriState(int value);
int NormaliseTriStateCopy(int value);
