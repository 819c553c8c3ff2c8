// Translaters hold the tables of given pairs of sets (not owned: they stay with the charset manager). The interface
// translater holds the two directions between one set and the set of the running system.
#pragma once

#include "foundation/core/containers/map.h"
#include "foundation/services/charset/charset_table.h"

class KVCharsetTranslater : public KVFirst {
public:
    KVCharsetTranslater() = default;
    KVCharsetTranslater(const KVCharsetTranslater&) = delete;
    KVCharsetTranslater& operator=(const KVCharsetTranslater&) = delete;

    // Nothing happens for a pair that the translater does not hold.
    void Convert(KVString& text, unsigned long pairKey) const;
    void Convert(KVString& destination, const KVString& source, unsigned long pairKey) const;

    KVCharsetTable* GetTable(unsigned long pairKey) const;

protected:
    KVMapULongLPKVFirst m_tables;
};

class KVCharsetInterfaceTranslater : public KVCharsetTranslater {
public:
    // Holds nothing unless both tables are given.
    KVCharsetInterfaceTranslater(unsigned long keyToInterface, KVCharsetTable* toInterface,
                                 unsigned long keyFromInterface, KVCharsetTable* fromInterface);

    void FromInterface(KVString& text) const;
    void FromInterface(KVString& destination, const KVString& source) const;
    void ToInterface(KVString& text) const;
    void ToInterface(KVString& destination, const KVString& source) const;

    unsigned long GetKeyToInterface() const { return m_keyToInterface; }
    unsigned long GetKeyFromInterface() const { return m_keyFromInterface; }

private:
    unsigned long m_keyToInterface;
    unsigned long m_keyFromInterface;
};
