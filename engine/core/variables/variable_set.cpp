/*
 * Keeps a map from upper-case keys to owned values. Set and Lookup pass names through Normalised,
 * so "dir", "DIR" and "$Dir$" reach one entry; the overloads for plain C strings only wrap the
 * text and forward. AreEqual rests on Lookup to decide whether an operand is a variable or a
 * literal.
 */
#include "engine/core/variables/variable_set.h"

KVVariableSet::~KVVariableSet()
{
    m_values.DeleteAll();
}

KVString KVVariableSet::Normalised(const KVString& name)
{
    KVString key = name;
    // "$Dir$" has length 5, so Mid(1, 3) takes "Dir" and the key becomes "DIR". A lone "$" or "$$"
    // has nothing between the signs and gives an empty key.
    if (key.GetLength() > 0 && key[0] == '$')
        // The closing dollar sign is dropped whatever the last character is.
        key = key.GetLength() > 2 ? name.Mid(1, static_cast<unsigned short>(name.GetLength() - 2)) : KVString();
    key.MakeUpper();
    return key;
}

void KVVariableSet::Set(const KVString& name, KVVariable* value)
{
    const KVString key = Normalised(name);
    KVFirst* old = nullptr;
    // The entry leaves the map before its value is deleted, so the map does not hold a dead
    // pointer in between.
    if (m_values.Lookup(key, old)) {
        m_values.RemoveKey(key);
        delete old;
    }
    if (value)
        m_values.SetAt(key, value);
}

void KVVariableSet::Set(const char* name, KVVariable* value)
{
    Set(KVString(name), value);
}

KVBool KVVariableSet::Lookup(const KVString& name, KVVariable*& value) const
{
    KVFirst* found = nullptr;
    if (!m_values.Lookup(Normalised(name), found))
        return KVFalse;
    // The downcast holds because Set, the only method that adds entries, accepts nothing but
    // KVVariable pointers.
    value = static_cast<KVVariable*>(found);
    return KVTrue;
}

KVBool KVVariableSet::Lookup(const char* name, KVVariable*& value) const
{
    return Lookup(KVString(name), value);
}

void KVVariableSet::Remove(const KVString& name)
{
    KVString key = name;
    key.MakeUpper();
    KVFirst* old = nullptr;
    if (!m_values.Lookup(key, old))
        return;
    m_values.RemoveKey(key);
    delete old;
}

// Names are appended to what the array already holds, and they come out as keys: upper-case and
// without dollar signs.
void KVVariableSet::GetNames(KVArrayKVString& names) const
{
    KVString key;
    KVFirst* value = nullptr;
    for (KVPosition position = m_values.GetStartPosition(); position;) {
        m_values.GetNextAssoc(position, key, value);
        names.Add(key);
    }
}

KVBool KVVariableSet::AreEqual(const KVString& a, const KVString& b) const
{
    KVVariable* left = nullptr;
    KVVariable* right = nullptr;
    const bool isLeft = Lookup(a, left);
    const bool isRight = Lookup(b, right);
    // A variable compared with a literal: only a text value can equal it.
    const auto textEquals = [](const KVVariable* variable, const KVString& text) {
        return variable->GetKind() == KVVariableText && variable->GetText() == text ? KVTrue : KVFalse;
    };
    // Two literals are compared as written, without Normalised, so their dollar signs count as
    // text.
    if (!isLeft && !isRight)
        return a == b ? KVTrue : KVFalse;
    if (!isLeft)
        return textEquals(right, a);
    if (!isRight)
        return textEquals(left, b);
    return left->IsEqual(*right);
}
