// One machine check that a run's scripts recorded with the MW_ lines: its name, its details and whether it passed.
// The end of the run makes one per check and lists them; whoever makes an item deletes it.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <cstdint>

class KVMwCheckItem : public KVFirst {
public:
    KVMwCheckItem(const KVString& name, const KVString& text, std::int32_t passed)
        : m_name(name), m_text(text), m_passed(passed)
    {
    }

    const KVString& GetName() const { return m_name; }
    const KVString& GetText() const { return m_text; }
    std::int32_t HasPassed() const { return m_passed; }

private:
    KVString m_name;
    KVString m_text;
    std::int32_t m_passed;
};
