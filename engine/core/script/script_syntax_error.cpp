/*
 * Turns a script error's code, file and line into the text shown to the user, formatted from a
 * resource string.
 */
#include "engine/core/script/script_syntax_error.h"

#include "foundation/core/libraries/resource_module.h"
#include "media/messages/resource_ids.h"

KVString KVScriptSyntaxError::GetErrorText(int)
{
    return GetMessage();
}

KVString KVScriptSyntaxError::GetMessage() const
{
    KVString text;
    const std::int32_t code = GetCode();
    // Tested before the line, so this message takes just the file name even when m_line is set.
    if (code == KVScriptInstallerTooNew)
        text.SPrintf(LoadResourceString(MSG_SCRIPT_INSTALLER_TOO_NEW), m_fileName);
    else if (m_line < 1)
        text.SPrintf(LoadResourceString(MSG_SCRIPT_ERROR), m_fileName, static_cast<long>(code));
    else
        text.SPrintf(LoadResourceString(MSG_SCRIPT_ERROR_AT_LINE), m_fileName, static_cast<long>(code),
                     static_cast<long>(m_line));
    return text;
}
