// Damaged copies of good inputs for the bad-input runs: each is a valid seed with a few bytes flipped, inserted,
// deleted, repeated, cut off or spliced in from another seed. A run is seeded, so a failing input comes back.
// KV_MUTATIONS sets how many inputs each reader gets, for the long run by hand; the suite's own run is short.
#pragma once

#include "platform/win32/win32.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace testing {

// The inputs each reader gets: KV_MUTATIONS when it is set, else the short count.
inline unsigned MutationCount(unsigned shortCount)
{
    char text[32] = "";
    if (GetEnvironmentVariableA("KV_MUTATIONS", text, sizeof text) == 0)
        return shortCount;
    const unsigned long count = std::strtoul(text, nullptr, 10);
    return count > 0 ? static_cast<unsigned>(count) : shortCount;
}

class Mutator {
public:
    Mutator(std::vector<std::string> seeds, unsigned seed) : m_seeds(std::move(seeds)), m_engine(seed) {}

    // The next damaged input: one to four changes to one of the seeds.
    std::string Next()
    {
        std::string bytes = m_seeds[Below(m_seeds.size())];
        for (std::size_t changes = 1 + Below(4); changes > 0; --changes)
            Change(bytes);
        return bytes;
    }

private:
    enum class Kind { Flip, Set, Insert, Delete, Truncate, Splice, Repeat, Count };

    std::size_t Below(std::size_t limit)
    {
        return limit == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, limit - 1)(m_engine);
    }

    // The bytes that readers most often decide on, besides any byte at all.
    char Interesting()
    {
        static constexpr char kBytes[] = {'\0', '\r', '\n', '\\', '"',    '[',    ']',    '=',
                                          ',',  ';',  '#',  '%',  '\x7f', '\x80', '\xff', ' '};
        return Below(2) == 0 ? kBytes[Below(sizeof kBytes)] : static_cast<char>(Below(256));
    }

    void Change(std::string& bytes)
    {
        const std::size_t at = Below(bytes.size() + 1);
        switch (static_cast<Kind>(Below(static_cast<std::size_t>(Kind::Count)))) {
        case Kind::Flip:
            if (at < bytes.size())
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << Below(8)));
            break;
        case Kind::Set:
            if (at < bytes.size())
                bytes[at] = Interesting();
            break;
        case Kind::Insert:
            bytes.insert(at, 1 + Below(4), Interesting());
            break;
        case Kind::Delete:
            bytes.erase(std::min(at, bytes.size()), 1 + Below(16));
            break;
        case Kind::Truncate:
            bytes.resize(std::min(at, bytes.size()));
            break;
        case Kind::Splice: {
            const std::string& other = m_seeds[Below(m_seeds.size())];
            const std::size_t from = Below(other.size());
            bytes.insert(at, other.substr(from, 1 + Below(64)));
            break;
        }
        case Kind::Repeat: {
            const std::size_t from = Below(bytes.size());
            const std::string piece = bytes.substr(from, 1 + Below(32));
            for (std::size_t times = 1 + Below(Below(8) == 0 ? 400 : 4); times > 0; --times)
                bytes.insert(std::min(at, bytes.size()), piece);
            break;
        }
        case Kind::Count:
            break;
        }
    }

    std::vector<std::string> m_seeds;
    std::mt19937 m_engine;
};

} // namespace testing
