// The actions that make program groups and shortcuts: PROGRAMGROUP and SHORTCUT. On Windows 95 a group is a folder
// under the Start menu's Programs folder and an item a shell link in it; elsewhere Program Manager makes both through
// its DDE commands. Removal takes the item away, then the group when it is left empty.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

#include <optional>
#include <string>

class KVDirectory;

class KVProgramGroupAction : public KVSetupAction {
public:
    explicit KVProgramGroupAction(KVPackage* package) : KVSetupAction(package)
    {
        m_shareMode = KVRunAlways;
        m_masterMode = KVRunOnlyWhenNot;
    }

    enum Arg : std::int32_t {
        GroupName = 0,
        ItemTitle,
        Command,
        GroupMade, // written by the install step
        TitleMade, // written by the install step
        IconIndex,
        Arguments,
        IconFile,
    };

    const char* GetKeyword() const override { return KVActionKeyword::ProgramGroup; }
    unsigned long GetProgressSteps() override { return 50; }
    // Succeeds whatever the shell answers; an item that could not be made sets the run's file warning.
    KVSuccess DoInstall() override;
    KVSuccess DoRemove() override;
};

class KVShortcutAction : public KVSetupAction {
public:
    explicit KVShortcutAction(KVPackage* package) : KVSetupAction(package)
    {
        m_shareMode = KVRunOnlyWhen;
        m_masterMode = KVRunOnlyWhenNot;
    }

    enum Arg : std::int32_t { Folder = 0, Title, Target, IconIndex, IconFile, Arguments };

    const char* GetKeyword() const override { return KVActionKeyword::Shortcut; }
    KVSuccess DoInstall() override;
    KVSuccess DoRemove() override;
};

int CreateProgramGroup(const char* name);
int AddProgramItem(const char* group, const char* title, const char* commandPath, const char* arguments,
                   short iconIndex, const char* iconFile);
// The folder of that name under the Programs folder, made when missing; with open 1 the first one of the process is
// opened on screen. The caller gives it back.
KVDirectory* GetProgramsSubfolder(const char* name, int open);
int CreateShellLink(const KVDirectory* folder, const char* title, const char* path, const char* arguments,
                    short iconIndex, const char* iconFile);
int RemoveShellLink(const KVDirectory* folder, const char* title);
int RemoveGroupFolder(const char* name);

int ProgmanCreateGroup(const char* name);
int ProgmanAddItem(const char* group, const char* title, const char* commandPath, const char* arguments,
                   short iconIndex, const char* iconFile);
int ProgmanDeleteItem(const char* group, const char* title);
int ProgmanDeleteEmptyGroup(const char* group);

// A name as a Program Manager command takes it: in double quotation marks when it holds a comma, a parenthesis or a
// bracket; none for a name that holds a quotation mark, which no command can carry.
std::optional<std::string> ProgmanName(const char* name);
// Whether the first line of Program Manager's answer about a group says that it holds no item: its third field is
// the item count, in digits.
bool IsEmptyGroupAnswer(const char* answer);
// Whether a line of the answer to "Groups" is the name, case included.
bool GroupListHolds(const char* answer, const char* name);
