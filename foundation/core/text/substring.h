// Views into a KVString without copying it. A KVSubString names a run of a string's characters by offset and length,
// so it stays meaningful when the string's block moves; every read is clamped to the string's current length.
// A KVStringIterator is a position in a string's current text and is valid only while that block is unchanged.
// Neither owns the string it looks at.
#pragma once

#include "foundation/core/success.h"

class KVString;
class KVStringIterator;

class KVSubString {
public:
    KVSubString() = default;
    KVSubString(KVString* string);
    KVSubString(KVString* string, const char* from, const char* to);
    KVSubString(KVString* string, const KVStringIterator& from, const KVStringIterator& to);
    KVSubString(const KVSubString& other) = default;
    KVSubString& operator=(const KVSubString& other) = default;
    ~KVSubString() = default;

    KVBool IsNull() const;
    KVBool IsEmpty() const;
    unsigned short GetStart() const;
    unsigned short GetLength() const;
    unsigned short GetEnd() const;
    KVStringIterator GetStartIterator() const;
    KVStringIterator GetEndIterator() const;
    KVString* GetString() const { return m_string; }

    KVSuccess Set(const KVStringIterator& from, const KVStringIterator& to);
    KVSuccess Set(KVString& string, const KVStringIterator& from, const KVStringIterator& to);
    void SetNull();

    // These replace the viewed characters inside the string; the view keeps its offset and length.
    KVSubString& operator=(const KVString& text);
    KVSubString& operator=(const char* text);
    void Replace(const KVString& text);
    void Replace(const KVSubString& text);
    void Replace(const char* text);

    KVBool IsEqual(const KVSubString& other) const;
    bool operator==(const KVSubString& other) const { return IsEqual(other) != 0; }

    // The viewed characters, clamped to the string's length, and how many of them there are.
    const char* GetClampedStart() const;
    unsigned short GetClampedLength() const;

private:
    void ReplaceBy(const char* text, unsigned long count);

    KVString* m_string = nullptr;
    unsigned short m_length = 0;
    unsigned short m_offset = 0;
};

class KVStringIterator {
public:
    KVStringIterator() = default;
    KVStringIterator(const KVString* string, const char* position) : m_string(string), m_position(position) {}
    KVStringIterator(const KVStringIterator& other) = default;
    KVStringIterator& operator=(const KVStringIterator& other) = default;
    ~KVStringIterator() = default;

    void Init(const KVString* string, const char* position);
    void ToStart();
    void ToEnd();

    char operator*() const;
    KVStringIterator& operator++();
    // Like the prefix form, this answers the iterator after the move.
    KVStringIterator operator++(int);
    KVStringIterator& operator--();
    KVStringIterator operator--(int);

    int GetIndex() const;
    operator int() const { return GetIndex(); }
    operator const char*() const { return m_position; }
    KVSuccess SetIndex(unsigned short index);

    const KVString* GetString() const { return m_string; }
    const char* GetPosition() const { return m_position; }
    bool operator==(const KVStringIterator& other) const
    {
        return m_string == other.m_string && m_position == other.m_position;
    }

private:
    const KVString* m_string = nullptr;
    const char* m_position = nullptr;
};
