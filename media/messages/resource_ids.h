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

// The wizard frame's buttons: Next, Back, Next on the first page, Finish on the last, and the fourth button.
#define MSG_WIZARD_NEXT 1013
#define MSG_WIZARD_BACK 1014
#define MSG_WIZARD_START 1015
#define MSG_WIZARD_FINISH 1016
#define MSG_WIZARD_MORE 1017

// The older systems' folder chooser: its caption, the folder list's label and the drive list's label.
#define MSG_FOLDER_CAPTION 1018
#define MSG_FOLDER_LIST_LABEL 1019
#define MSG_FOLDER_DRIVES_LABEL 1020

// The file chooser: the descriptions of the file types, its refusals, the replace question and the check box.
#define MSG_FILES_SCRIPTS 1048
#define MSG_FILES_REPORTS 1049
#define MSG_FILES_CPR 1050
#define MSG_FILES_RET 1051
#define MSG_FILES_UNIVERSES 1052
#define MSG_FILES_PROCEDURES 1053
#define MSG_FILES_REQUESTS 1054
#define MSG_FILES_ALL 1055
#define MSG_FILES_TEXTS 1056
#define MSG_FILES_XLS 1057
#define MSG_FILES_WK 1058
#define MSG_FILES_DBF 1059
#define MSG_FILES_ZEP 1060
#define MSG_FILES_TYPE_NOT_ALLOWED 1061
#define MSG_FILES_NAME_TOO_LONG 1062
#define MSG_FILES_REPLACE 1064
#define MSG_FILES_CHECK_BOX 1065

#define MSG_LANGUAGE_NAME 4500
#define MSG_SETUP_TITLE 4501
#define MSG_DEFAULT_PATH_WIN32S 4505
#define MSG_DEFAULT_PATH 4506
#define MSG_DEFAULT_PATH_TAKEN 4507
#define MSG_DIRECTORY_CREATED 4555
#define MSG_DIRECTORY_REMOVED 4556
#define MSG_DIRECTORY_NOT_CREATED 4560
#define MSG_DIRECTORY_NOT_REMOVED 4561
#define MSG_SCRIPT_ERROR_AT_LINE 4587
#define MSG_SCRIPT_ERROR 4588
#define MSG_SCRIPT_INSTALLER_TOO_NEW 4589
#define MSG_OPTION_NO_PACKAGE 4597
#define MSG_OPTION_NO_PATH 4599
#define MSG_OPTION_UNKNOWN 4600
#define MSG_ASK_DIRECTORY 4605
#define MSG_NO_SOURCE_DIRECTORY 4814

// File installation: the log and progress lines, the problem texts of the version-aware copy and the names of the
// character sets of a version resource.
#define MSG_FILE_DATE 4518
#define MSG_FILE_VERSION 4519
#define MSG_SKIP_FILE 4523
#define MSG_STOP_INSTALL 4524
#define MSG_DELETE_AGAIN 4532
#define MSG_KEEP_FILE 4533
#define MSG_COPYING_FILE 4548
#define MSG_DELETING_FILE 4550
#define MSG_FILE_COPIED 4557
#define MSG_FILE_DELETED 4558
#define MSG_FILE_IN_USE 4564
#define MSG_FILE_NOT_DELETED 4565
#define MSG_TARGET_READ_ONLY 4566
#define MSG_SOURCE_OLDER 4567
#define MSG_ASK_READ_ONLY 4568
#define MSG_OTHER_LANGUAGE 4569
#define MSG_OTHER_CODE_PAGE 4570
#define MSG_DISK_FULL 4571
#define MSG_FILE_NOT_COPIED 4572
#define MSG_COPY_ERROR_OTHER 4573
#define MSG_COPY_WRITE_PROTECTED 4574
#define MSG_COPY_SOURCE_OLDER 4575
#define MSG_COPY_OTHER_LANGUAGE 4576
#define MSG_COPY_OTHER_CODE_PAGE 4577
#define MSG_COPY_OUT_OF_SPACE 4578
#define MSG_COPY_ACCESS_VIOLATION 4579
#define MSG_COPY_IN_USE 4580
#define MSG_COPY_OUT_OF_MEMORY 4581
#define MSG_COPY_CANNOT_CREATE 4582
#define MSG_COPY_CANNOT_DELETE 4583
#define MSG_COPY_CANNOT_RENAME 4584
#define MSG_COPY_CANNOT_READ_SOURCE 4585
#define MSG_COPY_CANNOT_READ_TARGET 4586
#define MSG_CHARSET_ANY 4608
#define MSG_CHARSET_JAPANESE 4609
#define MSG_CHARSET_KOREAN 4610
#define MSG_CHARSET_CHINESE 4611
#define MSG_CHARSET_UNICODE 4612
#define MSG_CHARSET_CENTRAL_EUROPEAN 4613
#define MSG_CHARSET_CYRILLIC 4614
#define MSG_CHARSET_WESTERN 4615
#define MSG_CHARSET_GREEK 4616
#define MSG_CHARSET_TURKISH 4617
#define MSG_CHARSET_HEBREW 4618
#define MSG_CHARSET_ARABIC 4619
#define MSG_UNKNOWN 4620

// Dialogs
#define DLG_MESSAGE_BOX 256
#define DLG_CHOOSE_FOLDER 257
#define DLG_WIZARD 259

// Dialog items
#define IDC_MESSAGE_TEXT 0xFFFF
#define IDC_MESSAGE_DETAILS 100
// The wizard frame's buttons and check box; Cancel is the platform's IDCANCEL.
#define IDC_WIZARD_CANCEL 2
#define IDC_WIZARD_NEXT 20
#define IDC_WIZARD_BACK 21
#define IDC_WIZARD_MORE 22
#define IDC_WIZARD_CHECK 23

// Bitmaps, icons and cursors
#define BMP_PAGE_PATTERN 259
#define BMP_PATTERN_STRIP 260
#define BMP_WIZARD_SIDE 4600
