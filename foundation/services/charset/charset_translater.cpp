/*
 * Finds a table by its pair key and converts strings through it. The interface translater files
 * its two tables under the keys it was built with; FromInterface and ToInterface choose a key, and
 * the base class does the rest.
 */
#include "foundation/services/charset/charset_translater.h"

#include "foundation/core/trace.h"

KVCharsetTable* KVCharsetTranslater::GetTable(unsigned long pairKey) const
{
    KVFirst* table = nullptr;
    return m_tables.Lookup(pairKey, table) ? static_cast<KVCharsetTable*>(table) : nullptr;
}

void KVCharsetTranslater::Convert(KVString& text, unsigned long pairKey) const
{
    Convert(text, text, pairKey);
}

void KVCharsetTranslater::Convert(KVString& destination, const KVString& source, unsigned long pairKey) const
{
    // For an unknown pair the destination keeps its old text; it does not become a copy of the
    // source.
    if (const KVCharsetTable* table = GetTable(pairKey))
        table->Convert(destination, source);
}

KVCharsetInterfaceTranslater::KVCharsetInterfaceTranslater(unsigned long keyToInterface, KVCharsetTable* toInterface,
                                                           unsigned long keyFromInterface,
                                                           KVCharsetTable* fromInterface)
    : m_keyToInterface(keyToInterface), m_keyFromInterface(keyFromInterface)
{
    // The keys are kept even when the tables are refused. GetTable then answers null, which
    // DeleteCharsetTranslater checks before it releases any user.
    if (!toInterface || !fromInterface) {
        KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Charsets, KVTraceLevel::Error,
                "Invalid Parameters in KVCharsetInterfaceTranslater constructor!\n");
        return;
    }
    m_tables.SetAt(keyToInterface, toInterface);
    // If both keys are equal, this replaces the entry just set, leaving one.
    m_tables.SetAt(keyFromInterface, fromInterface);
}

void KVCharsetInterfaceTranslater::FromInterface(KVString& text) const
{
    Convert(text, m_keyFromInterface);
}

void KVCharsetInterfaceTranslater::FromInterface(KVString& destination, const KVString& source) const
{
    Convert(destination, source, m_keyFromInterface);
}

void KVCharsetInterfaceTranslater::ToInterface(KVString& text) const
{
    Convert(text, m_keyToInterface);
}

void KVCharsetInterfaceTranslater::ToInterface(KVString& destination, const KVString& source) const
{
    Convert(destination, source, m_keyToInterface);
}
