// The number of every text, dialog, dialog item and picture in the message library, for C++ and resource scripts.
#pragma once

// Texts
#define MSG_LANGUAGE_NAME 4500
#define MSG_SETUP_TITLE 4501
#define MSG_DEFAULT_PATH_WIN32S 4505
#define MSG_DEFAULT_PATH 4506
#define MSG_DEFAULT_PATH_TAKEN 4507
#define MSG_DIRECTORY_CREATED 4555
#define MSG_DIRECTORY_REMOVED 4556
#define MSG_DIRECTORY_NOT_CREATED 4560
#define MSG_DIRECTORY_NOT_REMOVED 4561
#define MSG_OPTION_NO_PACKAGE 4597
#define MSG_OPTION_NO_PATH 4599
#define MSG_OPTION_UNKNOWN 4600
#define MSG_ASK_DIRECTORY 4605
#define MSG_NO_SOURCE_DIRECTORY 4814

// Dialogs

// Dialog items

// Bitmaps, icons and cursors
