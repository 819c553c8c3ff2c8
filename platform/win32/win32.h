// The one way to the Windows headers. They define many ordinary names as macros for the A or W form of a function,
// which would rename our own operations; those macros are undone here, and callers name the A form themselves.
#pragma once

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <ddeml.h>
#include <dlgs.h>
#include <ole2.h>
#include <richedit.h>
#include <shellapi.h>
#include <shlobj.h>
#include <winspool.h>

#undef CharLower
#undef CharUpper
#undef ChooseColor
#undef ChooseFont
#undef CopyFile
#undef CreateDialog
#undef CreateDirectory
#undef CreateFile
#undef CreateFont
#undef CreateFontIndirect
#undef CreateWindow
#undef CreateWindowEx
#undef DefWindowProc
#undef DeleteFile
#undef DispatchMessage
#undef DrawText
#undef ExtTextOut
#undef FindText
#undef FindResource
#undef FormatMessage
#undef GetCharWidth
#undef GetClassName
#undef GetCommandLine
#undef GetComputerName
#undef GetCurrentDirectory
#undef GetCurrentTime
#undef GetDateFormat
#undef GetDlgItemText
#undef GetDriveType
#undef GetFileAttributes
#undef GetFileTitle
#undef GetFreeSpace
#undef GetMessage
#undef GetModuleFileName
#undef GetNumberFormat
#undef GetObject
#undef GetProfileInt
#undef GetProfileString
#undef GetSystemDirectory
#undef GetTempPath
#undef GetTextMetrics
#undef GetTimeFormat
#undef GetUserName
#undef GetWindowText
#undef GetWindowTextLength
#undef GetWindowsDirectory
#undef IsDialogMessage
#undef LoadBitmap
#undef LoadCursor
#undef LoadIcon
#undef LoadImage
#undef LoadLibrary
#undef LoadMenu
#undef LoadString
#undef MessageBox
#undef MoveFile
#undef PeekMessage
#undef PostMessage
#undef RegisterClass
#undef RemoveDirectory
#undef ReplaceFile
#undef ReplaceText
#undef SendMessage
#undef SetCurrentDirectory
#undef SetDlgItemText
#undef SetWindowText
#undef StartDoc
#undef TextOut
#undef WinHelp
#undef WriteProfileString
#undef Yield

// The common controls' macros send their messages through this one.
#undef SNDMSG
#define SNDMSG ::SendMessageA
