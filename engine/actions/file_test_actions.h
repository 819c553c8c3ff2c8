// The actions that test or change one file named relative to a directory variable and put the answer into a
// setup variable: FILEEXIST and the file operations on KVFileOpAction.
// Until the work of an action is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVFileExistAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::FileExist; }
    KVSuccess Execute() override { return 0; }
};

// The file operations: a file name, the directory variable it is relative to and the variable that receives the
// answer.
class KVFileOpAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    KVSuccess Execute() override { return 0; }
};

class KVFileIsWritableAction : public KVFileOpAction {
public:
    using KVFileOpAction::KVFileOpAction;

    const char* GetKeyword() const override { return KVActionKeyword::FileIsWritable; }
};

class KVFileIsReadableAction : public KVFileOpAction {
public:
    using KVFileOpAction::KVFileOpAction;

    const char* GetKeyword() const override { return KVActionKeyword::FileIsReadable; }
};

class KVFileDeleteAction : public KVFileOpAction {
public:
    using KVFileOpAction::KVFileOpAction;

    const char* GetKeyword() const override { return KVActionKeyword::FileDelete; }
};

class KVFileGetDateAction : public KVFileOpAction {
public:
    using KVFileOpAction::KVFileOpAction;

    const char* GetKeyword() const override { return KVActionKeyword::FileGetDate; }
};

class KVFileSetDateAction : public KVFileOpAction {
public:
    using KVFileOpAction::KVFileOpAction;

    const char* GetKeyword() const override { return KVActionKeyword::FileSetDate; }
};

class KVFileGetSizeAction : public KVFileOpAction {
public:
    using KVFileOpAction::KVFileOpAction;

    const char* GetKeyword() const override { return KVActionKeyword::FileGetSize; }
};
