// The progress of an install or removal run: a position within a range, and whether the user asked to cancel. There
// is at most one per process, registered while a run works; every action asks it before it runs.
#pragma once

#include "foundation/core/first.h"

class KVProgressDialog : public KVFirst {
public:
    KVProgressDialog() = default;
    // Marks in the setup context that a run showed its progress.
    explicit KVProgressDialog(int unused);
    KVProgressDialog(const KVProgressDialog&) = delete;
    KVProgressDialog& operator=(const KVProgressDialog&) = delete;

    virtual bool IsCancelled() { return m_cancelled; }
    // No effect once cancelled; a position beyond the range is the range.
    virtual void SetPosition(unsigned position);
    virtual void SetRange(unsigned range) { m_range = range; }
    virtual void Step(unsigned count) { SetPosition(m_position + count); }
    virtual unsigned GetRange() const { return m_range; }
    virtual unsigned GetPosition() const { return m_position; }

    // Shows the window; until its page is there it has none, and these only keep what they are given.
    virtual void Run() {}
    virtual void End(int code) { m_endCode = code; }
    virtual void SetText(unsigned short message) { m_message = message; }
    virtual void EnableButton(int enable) { m_buttonEnabled = enable; }
    unsigned short GetText() const { return m_message; }
    int IsButtonEnabled() const { return m_buttonEnabled; }

    // What the Cancel button does.
    void Cancel() { m_cancelled = true; }

private:
    unsigned m_range = 0;
    unsigned m_position = 0;
    bool m_cancelled = false;
    int m_endCode = 0;
    unsigned short m_message = 0;
    int m_buttonEnabled = 1;
};

KVProgressDialog* Get_ProgressWindow();
void Set_ProgressWindow(KVProgressDialog* window);
