// The actions that register installed parts with the other members of the product family: AGENT adds an agent
// library to the agent list of members, FAMILY gives members a named number. Each member has the section "Kelvora"
// followed by its name under the root of the product configuration. A MASTER run over an existing installation
// records mirror entries instead.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVAgentAction : public KVSetupAction {
public:
    explicit KVAgentAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    enum Arg : std::int32_t { AgentName = 0, FirstMember };

    const char* GetKeyword() const override { return KVActionKeyword::Agent; }
    unsigned long GetProgressSteps() override { return 50; }
    // Fails at the first member whose sections cannot be had or whose list cannot be written.
    KVSuccess DoInstall() override;
    // Never fails.
    KVSuccess DoRemove() override;
    int Prepare() override { return 1; }
};

class KVFamilyAction : public KVSetupAction {
public:
    explicit KVFamilyAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    enum Arg : std::int32_t { IdentifierName = 0, Identifier, FirstMember };

    const char* GetKeyword() const override { return KVActionKeyword::Family; }
    unsigned long GetProgressSteps() override { return 50; }
    KVSuccess DoInstall() override;
    KVSuccess DoRemove() override;
    int Prepare() override { return 1; }
};

// "Kelvora" followed by the member's name.
KVString FamilyMemberSection(const KVString& member);
