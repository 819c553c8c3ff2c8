// The seven run options of an action line or of a package's DEFAULT keywords, each with a mark that says whether it
// was given. ERROR, INSTALL, DESINSTALL, FULL and MINIMAL are yes/no values (1 yes, 0 no); MASTER and SHARE take a
// run mode: 0 in both cases, 1 only when master (shared), 2 only when not.
#pragma once

#include "foundation/core/first.h"

#include <cstdint>

class KVScriptWriter;

enum KVRunMode : std::int32_t { KVRunAlways = 0, KVRunOnlyWhen = 1, KVRunOnlyWhenNot = 2 };

class KVActionOptions : public KVFirst {
public:
    // Their place in a script's option list.
    enum Option : std::int32_t { Error = 0, Install, Remove, Share, Master, Full, Minimal, Count };

    KVActionOptions() : KVFirst(KVFalse) {}
    KVActionOptions(const KVActionOptions& other) = default;
    KVActionOptions& operator=(const KVActionOptions& other);

    // The value, or null when the option was not given.
    const std::int32_t* Get(Option option) const { return m_present[option] ? &m_values[option] : nullptr; }
    void Set(Option option, std::int32_t value);

    // Named after the options; the error flag's getter is not GetError, which every KVFirst answers already.
    const std::int32_t* GetErrorFlag() const { return Get(Error); }
    const std::int32_t* GetInstall() const { return Get(Install); }
    const std::int32_t* GetRemove() const { return Get(Remove); }
    const std::int32_t* GetFull() const { return Get(Full); }
    const std::int32_t* GetMinimal() const { return Get(Minimal); }
    const std::int32_t* GetMaster() const { return Get(Master); }
    const std::int32_t* GetShare() const { return Get(Share); }
    void SetError(std::int32_t value) { Set(Error, value); }
    void SetInstall(std::int32_t value) { Set(Install, value); }
    void SetRemove(std::int32_t value) { Set(Remove, value); }
    void SetFull(std::int32_t value) { Set(Full, value); }
    void SetMinimal(std::int32_t value) { Set(Minimal, value); }
    void SetMaster(std::int32_t value) { Set(Master, value); }
    void SetShare(std::int32_t value) { Set(Share, value); }

    // Every option absent.
    void Reset();
    // Every option absent, then the ones present in the other record copied.
    void Assign(const KVActionOptions& other);
    // Each option present, as the package keyword of its default.
    void WriteAttributes(KVScriptWriter& writer) const;

    static bool IsRunMode(Option option) { return option == Share || option == Master; }

private:
    std::int32_t m_values[Count] = {};
    bool m_present[Count] = {};
};

// 1 for a text that begins with Y or y, 2 for N or n, else 0: the run mode of a MASTER or SHARE option.
std::int32_t ParseYesNo(const char* text);
// 1 for a text that begins with Y or y, else 0.
std::int32_t ParseYes(const char* text);
