// The number of every text, dialog, dialog item and picture in the message library, for C++ and resource scripts.
#pragma once

// Texts

// The labels of the message box's buttons, by button kind.
#define MSG_BUTTON_OK 1000
#define MSG_BUTTON_CANCEL 1001
#define MSG_BUTTON_YES 1002
#define MSG_BUTTON_TRY_AGAIN 1003
#define MSG_BUTTON_NO 1004
#define MSG_BUTTON_CONTINUE 1005
#define MSG_BUTTON_SKIP 1006
#define MSG_BUTTON_SKIP_ALL 1007
#define MSG_BUTTON_STOP 1008
#define MSG_BUTTON_IGNORE 1009
#define MSG_BUTTON_DETAILS_MORE 1010
#define MSG_BUTTON_DETAILS 1012

// The picture letters of dates and times: the am/pm marker, then day, month, year, hour, minute and second.
#define MSG_PICTURE_AM_PM 1021
#define MSG_PICTURE_DAY 1022
#define MSG_PICTURE_MONTH 1023
#define MSG_PICTURE_YEAR 1024
#define MSG_PICTURE_HOUR 1025
#define MSG_PICTURE_MINUTE 1026
#define MSG_PICTURE_SECOND 1027

// The names of the patterns of BMP_PATTERN_STRIP, in the strip's order.
#define MSG_PATTERN_FIRST 1028
#define MSG_PATTERN_LAST 1047

#define MSG_LANGUAGE_NAME 4500
#define MSG_SETUP_TITLE 4501
#define MSG_DIRECTORY_CREATED 4555
#define MSG_DIRECTORY_REMOVED 4556
#define MSG_DIRECTORY_NOT_CREATED 4560
#define MSG_DIRECTORY_NOT_REMOVED 4561
#define MSG_SHARED_DIRECTORY_MISSING 4562
#define MSG_FILE_IN_THE_WAY 4563
#define MSG_ASK_DIRECTORY 4605
#define MSG_SCRIPT_ERROR_AT_LINE 4587
#define MSG_SCRIPT_ERROR 4588
#define MSG_SCRIPT_INSTALLER_TOO_NEW 4589

// Dialogs
#define DLG_MESSAGE_BOX 256

// Dialog items
#define IDC_MESSAGE_TEXT 0xFFFF
#define IDC_MESSAGE_DETAILS 100

// Bitmaps, icons and cursors
#define BMP_PAGE_PATTERN 259
#define BMP_PATTERN_STRIP 260
