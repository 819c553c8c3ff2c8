// The number of every text, dialog, dialog item and picture in the message library, for C++ and resource scripts.
#pragma once

// Texts
#define MSG_LANGUAGE_NAME 4500

// Dialogs

// Dialog items

// Bitmaps, icons and cursors
