// The engine's command-line options, one instance per process for the whole run. Only the silent switch is kept
// here so far: the actions ask it before they show anything.
#pragma once

#include "foundation/core/first.h"

class KVSetupOptions : public KVFirst {
public:
    explicit KVSetupOptions(const char*) {}
    KVSetupOptions(const KVSetupOptions&) = delete;
    KVSetupOptions& operator=(const KVSetupOptions&) = delete;

    int IsSilent() const { return m_silent; }
    void SetSilent(int on) { m_silent = on; }

private:
    int m_silent = 0;
};

KVSetupOptions* Get_SetupOptions();
void Set_SetupOptions(KVSetupOptions* options);
