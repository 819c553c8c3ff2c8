// A syntax error of a setup script, attached to the reader that met it, with the file and the line where it was.
#pragma once

#include "foundation/core/error.h"

#include <cstdint>

enum KVScriptErrorCode : std::int32_t {
    KVScriptCannotOpen = 110,
    KVScriptIncludeNotFound = 111,
    KVScriptNotAKeyLine = 112,
    KVScriptBadHeaderLine = 113,
    KVScriptKeywordRefused = 114,
    KVScriptInstallerTooNew = 117,
    KVScriptBadArguments = 130,
};

class KVScriptSyntaxError : public KVError {
public:
    KVScriptSyntaxError(const KVFirst* reader, std::int32_t code, std::int32_t line, const KVString& fileName)
        : KVError(reader, code, 0), m_line(line), m_fileName(fileName)
    {
    }

    // The message that tells the user where the script is wrong.
    KVString GetMessage() const;
    // The same message; the module is not consulted.
    KVString GetErrorText(int module) override;

    std::int32_t GetLineNumber() const { return m_line; }
    const KVString& GetFileName() const { return m_fileName; }

private:
    std::int32_t m_line;
    KVString m_fileName;
};
