// The actions that test or change one file named relative to a directory variable and put the answer into a
// setup variable: FILEEXIST and the file operations on KVFileOpAction. Each always succeeds; a line with too few
// arguments is refused when it is read.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"
#include "foundation/services/files/file_system.h"

class KVFileExistAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    enum Arg : std::int32_t { Place = 0, FileName = 1, FileVariable = 2, Answer = 3 };

    const char* GetKeyword() const override { return KVActionKeyword::FileExist; }
    // Place, file name and file variable name at least.
    KVSuccess ParseArguments() override;
    // The file of the place: a directory variable's directory, a file variable's own file, else the product's setup
    // directory; a file value of it, and "YES" or "NO" for whether it can be read.
    KVSuccess Execute() override;

private:
    KVString m_place;
    KVString m_fileName;
    KVString m_fileVariable;
    KVString m_answer;
};

// The file operations: a file name, the directory variable it is relative to (DEST_DIR when that is no directory
// variable) and the variable that receives the answer.
class KVFileOpAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    enum Arg : std::int32_t { FileName = 0, DirectoryVariable = 1, Result = 2 };

    KVSuccess ParseArguments() override;
    KVSuccess Execute() override;

protected:
    // The operation on the resolved file; it stores its answer through StoreAnswer.
    virtual void Operate(const KVFileDescriptor& file) = 0;
    // A text value under the result name; nothing for an empty name.
    void StoreAnswer(const KVString& text);

    KVString m_fileName;
    KVString m_directoryVariable;
    KVString m_result;
};

class KVFileIsWritableAction : public KVFileOpAction {
public:
    using KVFileOpAction::KVFileOpAction;

    const char* GetKeyword() const override { return KVActionKeyword::FileIsWritable; }

protected:
    void Operate(const KVFileDescriptor& file) override;
};

class KVFileIsReadableAction : public KVFileOpAction {
public:
    using KVFileOpAction::KVFileOpAction;

    const char* GetKeyword() const override { return KVActionKeyword::FileIsReadable; }

protected:
    void Operate(const KVFileDescriptor& file) override;
};

class KVFileDeleteAction : public KVFileOpAction {
public:
    using KVFileOpAction::KVFileOpAction;

    const char* GetKeyword() const override { return KVActionKeyword::FileDelete; }

protected:
    void Operate(const KVFileDescriptor& file) override;
};

// No date is read: the answer is the empty text.
class KVFileGetDateAction : public KVFileOpAction {
public:
    using KVFileOpAction::KVFileOpAction;

    const char* GetKeyword() const override { return KVActionKeyword::FileGetDate; }

protected:
    void Operate(const KVFileDescriptor& file) override;
};

// The date text is evaluated; the file is left as it is.
class KVFileSetDateAction : public KVFileOpAction {
public:
    using KVFileOpAction::KVFileOpAction;

    const char* GetKeyword() const override { return KVActionKeyword::FileSetDate; }

protected:
    void Operate(const KVFileDescriptor& file) override;
};

// The size in decimal; "0" when no reader can be made, and the largest unsigned 32-bit value when the size is
// unknown.
class KVFileGetSizeAction : public KVFileOpAction {
public:
    using KVFileOpAction::KVFileOpAction;

    const char* GetKeyword() const override { return KVActionKeyword::FileGetSize; }

protected:
    void Operate(const KVFileDescriptor& file) override;
};
