// Command targets: the second base of every window, dialog, page and control instance. Commands, status queries and
// control notifications climb the chain of parents until a target answers. Per process one target is current (the
// focus of the user's work) and another may override it; making a target current activates its whole chain. A
// target does not own its parent.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <cstdint>

class CCmdUI;
class KVCommand;
class KVControlNotification;

class KVCommandStatus;

class KVCommandTarget {
public:
    KVCommandTarget() = default;
    explicit KVCommandTarget(KVCommandTarget* parent) : m_parent(parent) {}
    KVCommandTarget(const KVCommandTarget&) = delete;
    KVCommandTarget& operator=(const KVCommandTarget&) = delete;
    // The current target hands its role to its parent first.
    virtual ~KVCommandTarget();

    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnSetCurrent() {}
    virtual void OnKillCurrent() {}
    // Each answers 1 when this target or one above it carried out, answered or handled the request.
    virtual int Execute(KVCommand* command);
    virtual int GetStatus(KVCommandStatus* status);
    virtual int Notify(KVControlNotification* notification);
    virtual void Relay(int first, int second);

    void SetParent(KVCommandTarget* parent) { m_parent = parent; }
    KVCommandTarget* GetParent() const { return m_parent; }
    int IsActive() const { return m_active; }

private:
    friend class KVTargetChain;

    KVCommandTarget* m_parent = nullptr;
    std::uint8_t m_active = 0;
};

void SetCurrentCommandTarget(KVCommandTarget* target);
KVCommandTarget* GetCurrentCommandTarget();
void SetOverrideCommandTarget(KVCommandTarget* target);
KVCommandTarget* GetOverrideCommandTarget();

enum KVCheckState : std::int32_t { kUnchecked = 0, kChecked = 1, kIndeterminate = 2 };

// The question and answer of a status query about one command.
class KVCommandStatus : public KVFirst {
    KV_DECLARE_CLASS(KVCommandStatus)
public:
    // The command is looked up in the command table at once; null when the id is not defined.
    explicit KVCommandStatus(unsigned short id = 0);

    KVCommand* GetCommand() const { return m_command; }
    // The id of the command's definition; 0 without a command.
    unsigned short GetCommandId() const;
    int IsEnabled() const { return m_enabled; }
    void SetEnabled(int enabled) { m_enabled = enabled; }
    int GetCheck() const { return m_check; }
    void SetCheck(int check) { m_check = check; }
    const KVString& GetText() const { return m_text; }
    void SetText(const KVString& text) { m_text = text; }
    // A command that this one stands for; 0 for none.
    unsigned short GetRedirect() const { return m_redirect; }
    void SetRedirect(unsigned short id) { m_redirect = id; }
    // 1: the redirected command's own status decides; anything else runs it without a status check.
    int GetFollowRedirect() const { return m_follow; }
    void SetFollowRedirect(int follow) { m_follow = follow; }

private:
    KVCommand* m_command;
    std::int32_t m_enabled = 0;
    std::int32_t m_check = kUnchecked;
    KVString m_text;
    std::uint16_t m_redirect = 0;
    std::int32_t m_follow = 1;
};

// 1 when a target answered the query.
int QueryCommandStatus(KVCommandStatus& status);
// How many redirects a command is followed through; a chain of them that goes round ends there.
constexpr int kCommandRedirectSteps = 16;
// 1 when a target carried the command out; 0 also when its redirects go on past kCommandRedirectSteps.
int ExecuteCommand(unsigned short id, int skipStatusCheck);

// The status part of a platform dialog's or view's command routing: answers 1 when it updated the command-UI object
// that the platform passes as extra, 0 to leave the update to the platform.
int UpdateCommandUI(unsigned id, int code, void* extra, void* handlerInfo);
// Applies one answered status, without following a redirect.
int ApplyCommandStatus(KVCommandStatus& status, CCmdUI& ui);
