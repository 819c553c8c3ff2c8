// The foundation library started for one test, in a language whose files lie in a given directory.
#pragma once

#include "foundation/core/libraries/language_context.h"
#include "foundation/core/library_start.h"
#include "foundation/services/files/file_system.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <string>

namespace testing {

class StartedLibrary {
public:
    // No language directory when the text is empty.
    explicit StartedLibrary(const std::string& languageDirectory = BinDirectory(), const char* postfix = "en")
    {
        REQUIRE(LibraryInitialisations(0, 0) == 1);
        Get_LanguageContext()->SetPostfix(postfix);
        if (!languageDirectory.empty())
            SetLanguageDirectory(languageDirectory);
    }
    StartedLibrary(const StartedLibrary&) = delete;
    ~StartedLibrary() { LibraryRelease(); }

    static void SetLanguageDirectory(const std::string& path)
    {
        KVDirectory* directory = Get_FileSystem()->CreateKVDirectoryFromPath(KVString(path.c_str()), 0);
        REQUIRE(directory);
        Get_LanguageContext()->SetDirectory(directory);
    }
};

} // namespace testing
