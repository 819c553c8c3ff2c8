// The number of every text, dialog, dialog item and picture in the message library, for C++ and resource scripts.
#pragma once

// Texts
#define MSG_LANGUAGE_NAME 4500
#define MSG_SCRIPT_ERROR_AT_LINE 4587
#define MSG_SCRIPT_ERROR 4588
#define MSG_SCRIPT_INSTALLER_TOO_NEW 4589

// Dialogs

// Dialog items

// Bitmaps, icons and cursors
