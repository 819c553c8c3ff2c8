// The progress of an install or removal run: a position within a range, and whether the user asked to cancel. There
// is at most one per process, registered while a run works; every action asks it before it runs.
#pragma once

#include "foundation/core/first.h"

class KVProgressDialog : public KVFirst {
public:
    KVProgressDialog() = default;
    KVProgressDialog(const KVProgressDialog&) = delete;
    KVProgressDialog& operator=(const KVProgressDialog&) = delete;

    virtual bool IsCancelled() { return m_cancelled; }
    // No effect once cancelled; a position beyond the range is the range.
    virtual void SetPosition(unsigned position);
    virtual void SetRange(unsigned range) { m_range = range; }
    virtual void Step(unsigned count) { SetPosition(m_position + count); }
    virtual unsigned GetRange() const { return m_range; }
    virtual unsigned GetPosition() const { return m_position; }

    // What the Cancel button does.
    void Cancel() { m_cancelled = true; }

private:
    unsigned m_range = 0;
    unsigned m_position = 0;
    bool m_cancelled = false;
};

KVProgressDialog* Get_ProgressWindow();
void Set_ProgressWindow(KVProgressDialog* window);
