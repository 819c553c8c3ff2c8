// The keyword of every action class, one text shared by the registry that makes the action and the class that
// reports it, so that an action always names the keyword it was made for.
#pragma once

namespace KVActionKeyword {

inline constexpr char Package[] = "PACKAGE";
inline constexpr char File[] = "FILE";
inline constexpr char DeleteFile[] = "DELETEFILE";
inline constexpr char Set[] = "SET";
inline constexpr char SetNum[] = "SETNUM";
inline constexpr char SetG[] = "SETG";
inline constexpr char SetP[] = "SETP";
inline constexpr char Unset[] = "UNSET";
inline constexpr char Abort[] = "ABORT";
inline constexpr char MwSet[] = "MW_SET";
inline constexpr char MwInit[] = "MW_INIT";
inline constexpr char MwFailed[] = "MW_FAILED";
inline constexpr char PackSetParam[] = "PACK_SETPARAM";
inline constexpr char PackGetVersion[] = "PACK_GETVERSION";
inline constexpr char Substring[] = "SUBSTRING";
inline constexpr char Directory[] = "DIRECTORY";
inline constexpr char DirExist[] = "DIREXIST";
inline constexpr char ShareDir[] = "SHAREDIR";
inline constexpr char MessageBox[] = "MESSAGEBOX";
inline constexpr char Confirm[] = "CONFIRM";
inline constexpr char GetText[] = "GETTEXT";
inline constexpr char PackIsInstalled[] = "PACK_ISINSTALLED";
inline constexpr char PackIsRemoved[] = "PACK_ISREMOVED";
inline constexpr char PackIsPresent[] = "PACK_ISPRESENT";
inline constexpr char PackIsHereafter[] = "PACK_ISHEREAFTER";
inline constexpr char PackAdd[] = "PACK_ADDACTION";
inline constexpr char PackSetParent[] = "PACK_SETPARENT";
inline constexpr char FileExist[] = "FILEEXIST";
inline constexpr char FileIsWritable[] = "FILEISWRITABLE";
inline constexpr char FileIsReadable[] = "FILEISREADABLE";
inline constexpr char FileDelete[] = "FILEDELETE";
inline constexpr char FileGetDate[] = "FILEGETDATE";
inline constexpr char FileSetDate[] = "FILESETDATE";
inline constexpr char FileGetSize[] = "FILEGETSIZE";
inline constexpr char Split[] = "SPLIT";
inline constexpr char AskPath[] = "ASKPATH";
inline constexpr char AskDisk[] = "ASKDISK";
inline constexpr char Config[] = "CONFIG";
inline constexpr char DeleteConfig[] = "DELETECONFIG";
inline constexpr char Pref[] = "PREF";
inline constexpr char DeletePref[] = "DELETEPREF";
inline constexpr char GetConfig[] = "GETCONFIG";
inline constexpr char GetPref[] = "GETPREF";
inline constexpr char Agent[] = "AGENT";
inline constexpr char Family[] = "FAMILY";
inline constexpr char Call[] = "CALL";
inline constexpr char Launch[] = "LAUNCH";
inline constexpr char FindLibrary[] = "FINDLIBRARY";
inline constexpr char If[] = "IF";
inline constexpr char While[] = "WHILE";
inline constexpr char SetProgress[] = "SETPROGRESS";
inline constexpr char ShowProgress[] = "SHOWPROGRESS";
inline constexpr char Log[] = "LOG";
inline constexpr char Bitmap[] = "BITMAP";
inline constexpr char CreateOdbc[] = "CREATEODBC";
inline constexpr char AppendPath[] = "APPENDPATH";
inline constexpr char ProgramGroup[] = "PROGRAMGROUP";
inline constexpr char Shortcut[] = "SHORTCUT";
inline constexpr char GetProfileString[] = "GETPROFILESTRING";
inline constexpr char WriteProfileString[] = "WRITEPROFILESTRING";
inline constexpr char GetSection[] = "GETSECTION";
inline constexpr char GetDllVersion[] = "GETDLLVERSION";
inline constexpr char SetFile[] = "SETFILE";
inline constexpr char SetDirectory[] = "SETDIRECTORY";
inline constexpr char Register[] = "REGISTER";
inline constexpr char DeleteRegister[] = "DELETEREGISTER";
inline constexpr char GetRegister[] = "GETREGISTER";
inline constexpr char GetEnv[] = "GETENV";

} // namespace KVActionKeyword
