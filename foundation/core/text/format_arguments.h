// The arguments of KVString::SPrintf and KVString::SScanf, each recorded with the kind of value it was given as. The
// formatter checks every directive against the kind of its argument, so a format text from outside that names the
// wrong directive inserts or stores nothing instead of reading through a wild pointer.
#pragma once

#include <concepts>
#include <cstddef>
#include <span>
#include <type_traits>

class KVString;

// One value to format. Numbers of the integer directives come by value; %c, %d and %f take addresses.
class KVFormatArgument {
public:
    enum class Kind : unsigned char {
        String = 0,   // %b: a KVString
        Text = 1,     // %s, %c: characters (%c reads the first)
        Double = 2,   // %d: the address of a double
        Float = 3,    // %f: the address of a float
        Signed = 4,   // %l, %u: an integer
        Unsigned = 5, // %l, %u: an unsigned integer
    };

    KVFormatArgument(const KVString* string) : m_kind(Kind::String), m_string(string) {}
    KVFormatArgument(const KVString& string) : m_kind(Kind::String), m_string(&string) {}
    KVFormatArgument(const char* text) : m_kind(Kind::Text), m_text(text) {}
    KVFormatArgument(const double* value) : m_kind(Kind::Double), m_double(value) {}
    KVFormatArgument(const float* value) : m_kind(Kind::Float), m_float(value) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, char>) KVFormatArgument(T value) : m_kind(Kind::Signed), m_signed(value) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) KVFormatArgument(T value) : m_kind(Kind::Unsigned), m_unsigned(value) {}
    // A named number (a message or an error code) goes in as its value.
    template <class T>
    requires std::is_enum_v<T> KVFormatArgument(T value)
        : KVFormatArgument(static_cast<std::underlying_type_t<T>>(value))
    {
    }

    Kind GetKind() const { return m_kind; }
    const KVString* GetString() const { return m_kind == Kind::String ? m_string : nullptr; }
    const char* GetText() const { return m_kind == Kind::Text ? m_text : nullptr; }
    const double* GetDouble() const { return m_kind == Kind::Double ? m_double : nullptr; }
    const float* GetFloat() const { return m_kind == Kind::Float ? m_float : nullptr; }
    bool IsInteger() const { return m_kind == Kind::Signed || m_kind == Kind::Unsigned; }
    // The integer as the 32 bits of a long or an unsigned long; 0 for any other kind.
    long GetLong() const { return long(GetULong()); }
    unsigned long GetULong() const;

private:
    Kind m_kind;
    union {
        const KVString* m_string;
        const char* m_text;
        const double* m_double;
        const float* m_float;
        long long m_signed;
        unsigned long long m_unsigned;
    };
};

inline unsigned long KVFormatArgument::GetULong() const
{
    switch (m_kind) {
    case Kind::Signed:
        return static_cast<unsigned long>(m_signed);
    case Kind::Unsigned:
        return static_cast<unsigned long>(m_unsigned);
    default:
        return 0;
    }
}

// One target to scan into. A character array given as such is filled no further than its size.
class KVScanTarget {
public:
    enum class Kind : unsigned char {
        String = 0, // %b
        Chars = 1,  // %s, %c
        Double = 2, // %d
        Float = 3,  // %f
        Long = 4,   // %l
        ULong = 5,  // %u
    };
    // No bound known for a plain character pointer.
    static constexpr std::size_t Unbounded = std::size_t(-1);

    KVScanTarget(KVString* string) : m_kind(Kind::String), m_string(string) {}
    KVScanTarget(char* chars, std::size_t size = Unbounded) : m_kind(Kind::Chars), m_chars(chars), m_size(size) {}
    KVScanTarget(double* value) : m_kind(Kind::Double), m_double(value) {}
    KVScanTarget(float* value) : m_kind(Kind::Float), m_float(value) {}
    KVScanTarget(long* value) : m_kind(Kind::Long), m_long(value) {}
    KVScanTarget(unsigned long* value) : m_kind(Kind::ULong), m_ulong(value) {}

    Kind GetKind() const { return m_kind; }
    KVString* GetString() const { return m_kind == Kind::String ? m_string : nullptr; }
    char* GetChars() const { return m_kind == Kind::Chars ? m_chars : nullptr; }
    // The bytes that the character target holds, its terminator included.
    std::size_t GetSize() const { return m_size; }
    double* GetDouble() const { return m_kind == Kind::Double ? m_double : nullptr; }
    float* GetFloat() const { return m_kind == Kind::Float ? m_float : nullptr; }
    long* GetLong() const { return m_kind == Kind::Long ? m_long : nullptr; }
    unsigned long* GetULong() const { return m_kind == Kind::ULong ? m_ulong : nullptr; }

    // The target for one argument of SScanf: a character array keeps its size.
    template <class T>
    static KVScanTarget Of(T&& target)
    {
        if constexpr (std::is_array_v<std::remove_reference_t<T>>)
            return KVScanTarget(target, std::extent_v<std::remove_reference_t<T>>);
        else
            return KVScanTarget(target);
    }

private:
    Kind m_kind;
    union {
        KVString* m_string;
        char* m_chars;
        double* m_double;
        float* m_float;
        long* m_long;
        unsigned long* m_ulong;
    };
    std::size_t m_size = Unbounded;
};

using KVFormatArguments = std::span<const KVFormatArgument>;
using KVScanTargets = std::span<const KVScanTarget>;
