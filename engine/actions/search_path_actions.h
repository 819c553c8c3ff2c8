// The actions that create an ODBC data source and add a directory to the search path of programs: CREATEODBC and
// APPENDPATH. Both only install; their removal leaves things as they are. A failure never stops the run unless a
// line turns the error flag off.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

#include <string>

class KVCreateOdbcAction : public KVSetupAction {
public:
    explicit KVCreateOdbcAction(KVPackage* package) : KVSetupAction(package)
    {
        m_shareMode = KVRunAlways;
        m_masterMode = KVRunOnlyWhenNot;
        m_error = 1;
    }

    enum Arg : std::int32_t { FailureMessage = 0, Driver, FirstAttribute };

    const char* GetKeyword() const override { return KVActionKeyword::CreateOdbc; }
    KVSuccess DoInstall() override;
    KVSuccess DoRemove() override { return 1; }
};

class KVAppendPathAction : public KVSetupAction {
public:
    explicit KVAppendPathAction(KVPackage* package) : KVSetupAction(package)
    {
        m_shareMode = KVRunAlways;
        m_masterMode = KVRunOnlyWhenNot;
        m_error = 1;
    }

    enum Arg : std::int32_t { Directory = 0, ValueName, Report };

    const char* GetKeyword() const override { return KVActionKeyword::AppendPath; }
    KVSuccess DoInstall() override;
    KVSuccess DoRemove() override { return 1; }
};

// The driver whose data files have that extension, or the text itself when it names none.
const char* OdbcDriverName(const char* driver);
// The attributes, each ended by a NUL, and one more NUL at the end; empty ones are left out.
std::string OdbcAttributeList(const KVArrayKVString& attributes);

// Whether the directory is one of the entries of a search path: a match preceded by the start or ";" and followed,
// after at most one backslash, by ";" or the end. Case does not matter.
bool SearchPathHolds(const char* searchPath, const char* directory);
// A directory that may go into a search path: not empty, and no control characters.
bool IsPathEntry(const char* directory);

// The system environment of Windows NT gets the directory under the value name, and the search path a reference to
// it. "Path" itself and the empty name are refused.
int AddToNtPath(const char* directory, const char* valueName);
// The start-up batch file gets a line that adds the directory; an existing file is first copied to a backup.
int AddToAutoexec(const char* directory);
// Where the start-up batch file gets the new line: after the last PATH command and the SET PATH lines that follow it;
// the end when it has neither.
std::size_t AutoexecInsertionPoint(const std::string& text);
