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
// The help command: the button that opens a box's details, and the older folder chooser's Help.
#define MSG_BUTTON_HELP 1010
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
#define MSG_DIRECTORY_CREATED 4555
#define MSG_DIRECTORY_REMOVED 4556
#define MSG_DIRECTORY_NOT_CREATED 4560
#define MSG_DIRECTORY_NOT_REMOVED 4561
#define MSG_FILE_IN_THE_WAY 4563
#define MSG_DIRECTORY_NOT_WRITABLE 4743
#define MSG_DIRECTORY_NOT_USABLE 4747
#define MSG_ASK_DIRECTORY 4605
#define MSG_SCRIPT_ERROR_AT_LINE 4587
#define MSG_SCRIPT_ERROR 4588
#define MSG_SCRIPT_INSTALLER_TOO_NEW 4589
#define MSG_DEFAULT_PATH_WIN32S 4505
#define MSG_DEFAULT_PATH 4506
#define MSG_DEFAULT_PATH_TAKEN 4507
#define MSG_OPTION_NO_PACKAGE 4597
#define MSG_OPTION_NO_PATH 4599
#define MSG_OPTION_UNKNOWN 4600
#define MSG_NO_SOURCE_DIRECTORY 4814
#define MSG_ERROR_TITLE 4503
#define MSG_ADDING_PROGRAM_ITEM 4546
#define MSG_ADDING_SHORTCUT 4547
#define MSG_UPDATING_CONFIGURATION 4551
#define MSG_DIRECTORY_NOT_FOUND 4562
#define MSG_LAUNCH_FAILED 4590
#define MSG_PATH_ADDED 4818
#define MSG_PATH_NOT_ADDED 4819
#define MSG_CREATING_DATA_SOURCE 4821

// The registry actions' progress text.
#define MSG_UPDATING_REGISTRY 4552

// The engine's start-up, its runs and their checks.
#define MSG_SETUP_ERROR_TITLE 4503
#define MSG_INSTALL_INCOMPLETE 4508
#define MSG_INSTALL_SUCCEEDED 4509
#define MSG_INSTALL_FAILED 4510
#define MSG_REMOVE_SUCCEEDED 4512
#define MSG_STARTUP_TEXT 4520
#define MSG_DISK_SPACE_TITLE 4521
#define MSG_DISK_SPACE_SHORT 4522
#define MSG_QUIT_SETUP 4531
#define MSG_INSTALLING 4553
#define MSG_REMOVING 4554
#define MSG_INSTALLED_WITH_WARNINGS 4591
#define MSG_INSTALLED_WARNINGS_LOGGED 4592
#define MSG_NO_PRODUCT 4601
#define MSG_NOTHING_SELECTED 4602
#define MSG_SHARED_WORKSTATION 4603
#define MSG_SHARED_WORKSTATION_REMOVE 4604
#define MSG_STORAGE_NEEDS_SHARE 4606
#define MSG_STORAGE_FAILED 4607
#define MSG_LANGUAGE_NOT_OFFERED 4775
#define MSG_SIZE_KB 4782
#define MSG_PLATFORM_UNKNOWN 4815
#define MSG_ASK_RESTART 4820
#define MSG_NEWER_VERSION_INSTALLED 4822

// The setup's dialogs: the disk prompt, the progress window's cancel question and the answers of its boxes.
#define MSG_DISK_TITLE 4502
#define MSG_DISK_INSERT 4514
#define MSG_DISK_HINT 4515
#define MSG_CANCEL_QUESTION 4516
#define MSG_SKIP_AND_GO_ON 4523
#define MSG_CANCEL_RUN 4524
#define MSG_CLOSE_DETAILS 4525
#define MSG_TRY_AGAIN 4532
#define MSG_SKIP_THIS_FILE 4533
#define MSG_INSTALL_ANYWAY 4534
#define MSG_KEEP_EXISTING 4535
#define MSG_STOP_SETUP 4536
#define MSG_SHOW_DETAILS 4537
#define MSG_BROWSE 4538
#define MSG_GO_ON 4540
#define MSG_SOURCE_FILE_GROUP 4541
#define MSG_EXISTING_FILE_GROUP 4542
#define MSG_CHOOSE_FOLDER_FOR 4791

// File installation: the log and progress lines, the problem texts of the version-aware copy and the names of the
// character sets of a version resource.
#define MSG_FILE_DATE 4518
#define MSG_FILE_VERSION 4519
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
#define DLG_STARTUP 4500
#define DLG_PROGRESS 2004
#define DLG_INPUT 2006
#define DLG_FILE_PROBLEM 2007
#define DLG_FILE_DETAILS 2008
#define DLG_DISK_PROMPT 4650
#define DLG_ASK_DIRECTORY 4720

// Dialog items
#define IDC_MESSAGE_TEXT 0xFFFF
#define IDC_MESSAGE_DETAILS 100
// The wizard frame's buttons and check box; Cancel is the platform's IDCANCEL.
#define IDC_WIZARD_CANCEL 2
#define IDC_WIZARD_NEXT 20
#define IDC_WIZARD_BACK 21
#define IDC_WIZARD_MORE 22
#define IDC_WIZARD_CHECK 23
// The progress window.
#define IDC_PROGRESS_CANCEL 1
#define IDC_PROGRESS_TEXT 3
#define IDC_PROGRESS_BAR 4
// The input dialog.
#define IDC_INPUT_OK 1
#define IDC_INPUT_CANCEL 2
#define IDC_INPUT_PROMPT 3
#define IDC_INPUT_VALUE 4
// The file-problem dialog: its answers are the ids of the first three buttons.
#define IDC_PROBLEM_FIRST 1
#define IDC_PROBLEM_SECOND 2
#define IDC_PROBLEM_STOP 3
#define IDC_PROBLEM_DETAILS 4
#define IDC_PROBLEM_TEXT 5
// The file details.
#define IDC_DETAILS_CLOSE 1
#define IDC_DETAILS_PROBLEM 2
#define IDC_DETAILS_SOURCE_GROUP 3
#define IDC_DETAILS_EXISTING_GROUP 4
#define IDC_DETAILS_SOURCE_VERSION 5
#define IDC_DETAILS_EXISTING_VERSION 6
#define IDC_DETAILS_SOURCE_PATH 7
#define IDC_DETAILS_EXISTING_PATH 8
// The disk prompt.
#define IDC_DISK_OK 1
#define IDC_DISK_CANCEL 2
#define IDC_DISK_BROWSE 4650
#define IDC_DISK_TEXT 4651
#define IDC_DISK_HINT 4652
#define IDC_DISK_PICTURE 4653
// The start-up dialog.
#define IDC_STARTUP_TEXT 4500
// The directory request.
#define IDC_ASK_DIRECTORY_TEXT 4721
#define IDC_ASK_DIRECTORY_CANCEL 4723
#define IDC_ASK_DIRECTORY_BROWSE 4724

// Bitmaps, icons and cursors
// The font list's marks of raster and TrueType faces, 16 pixels wide, followed by their masks.
#define BMP_FONT_KINDS 258
#define BMP_PAGE_PATTERN 259
#define BMP_PATTERN_STRIP 260
#define BMP_WIZARD_SIDE 4600
#define BMP_DISK 4608
#define ICON_SETUP 4501
// The tree list: its expand buttons (open, closed) and check boxes (unchecked, checked, partly checked), 14 pixels
// wide, followed by their masks.
#define BMP_TREE_MARKS 256

// The controls' pictures: the bullet of bulleted texts (the picture, then its mask), and the cursors that drag one
// nail of a strip or several.
#define BMP_BULLET 267
#define CURSOR_DRAG_NAIL 268
#define CURSOR_DRAG_NAILS 269
