// A set of setup variables kept by upper-case name. The set owns its values: a value replaced or removed is deleted
// at once, so a pointer that Lookup gave must not be kept across a Set or Remove of the same name.
#pragma once

#include "engine/core/variables/variable.h"
#include "foundation/core/containers/array.h"
#include "foundation/core/containers/map.h"

class KVVariableSet : public KVFirst {
public:
    KVVariableSet() = default;
    KVVariableSet(const KVVariableSet&) = delete;
    KVVariableSet& operator=(const KVVariableSet&) = delete;
    ~KVVariableSet() override;

    // A name written between dollar signs is taken without them; case does not matter. A null value removes the
    // variable.
    void Set(const KVString& name, KVVariable* value);
    void Set(const char* name, KVVariable* value);
    // The output is left as it was on a miss.
    KVBool Lookup(const KVString& name, KVVariable*& value) const;
    KVBool Lookup(const char* name, KVVariable*& value) const;
    // Only upper-cases the name.
    void Remove(const KVString& name);
    void GetNames(KVArrayKVString& names) const;
    // Each operand is a variable name or, when no such variable exists, a literal text.
    KVBool AreEqual(const KVString& a, const KVString& b) const;

    // The dictionary key of a name.
    static KVString Normalised(const KVString& name);

private:
    KVDictionaryLPKVFirst m_values;
};
