// The state of one setup run, held once per process: for now the run's variables, its languages, the kind of
// installation and setup type, and the product being installed, which the context owns. The engine's
// start-up makes it and registers it with Set_SetupContext; its shut-down deletes it.
#pragma once

#include "engine/core/variables/variable_set.h"
#include "foundation/core/containers/array.h"

class KVProductPackage;

class KVSetupContext : public KVFirst {
public:
    KVSetupContext();
    KVSetupContext(const KVSetupContext&) = delete;
    KVSetupContext& operator=(const KVSetupContext&) = delete;
    ~KVSetupContext() override;

    KVBool IsMaster() const { return m_master; }
    void SetMaster(KVBool on) { m_master = on; }
    KVBool IsShared() const { return m_shared; }
    void SetShared(KVBool on) { m_shared = on; }
    KVBool IsFullSetup() const { return m_fullSetup; }
    void SetFullSetup(KVBool on) { m_fullSetup = on; }
    KVBool IsMinimalSetup() const { return m_minimalSetup; }
    void SetMinimalSetup(KVBool on) { m_minimalSetup = on; }
    KVBool IsLogEnabled() const { return m_logEnabled; }

    KVProductPackage* GetProduct() const { return m_product; }
    // Deletes the product it replaces.
    void SetProduct(KVProductPackage* product);

    // The run's variables; the set takes the value.
    void SetVariable(const KVString& name, KVVariable* value);
    // 0 for an empty name.
    KVBool GetVariableValue(const KVString& name, KVVariable** value) const;
    void RemoveVariable(const KVString& name);

    // The long name of the run's language.
    const KVString& GetLanguage() const { return m_language; }
    void SetLanguage(const KVString& language) { m_language = language; }
    KVArrayKVString& GetOfferedLanguages() { return m_offeredLanguages; }
    KVArrayKVString& GetChosenLanguages() { return m_chosenLanguages; }
    void AddChosenLanguage(const KVString& name);
    void AddOfferedLanguage(const KVString& name, const KVString& code);
    // The two-letter code of the first table entry that begins with the name; the code is untouched without one.
    KVBool GetLanguageCode(const KVString& name, KVString& code) const;
    void SetLanguageCode(const KVString& name, const KVString& code);

private:
    std::int32_t FindLanguageEntry(const KVString& name) const;

    KVBool m_master = KVFalse;
    KVBool m_shared = KVFalse;
    KVBool m_fullSetup = KVFalse;
    KVBool m_minimalSetup = KVFalse;
    KVBool m_logEnabled = KVTrue;
    KVProductPackage* m_product = nullptr;
    KVVariableSet m_variables;
    KVString m_language;
    KVArrayKVString m_offeredLanguages;
    KVArrayKVString m_chosenLanguages;
    // Each entry is a long name followed by its two-letter code.
    KVArrayKVString m_languageTable;
};

KVSetupContext* Get_SetupContext();
void Set_SetupContext(KVSetupContext* context);
