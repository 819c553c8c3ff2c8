// Ready-made operations on the preference domains and on the language and help settings of the product
// configuration: the user's directories, last opened documents and old-print-font switch, the installed languages
// and the choice of one, the language and help directories and the help file of a help number. Each works on the
// sections of the moment, through new finders.
#pragma once

#include "foundation/core/success.h"
#include "foundation/services/files/file_types.h"

class KVDirectory;
class KVFileDescriptor;
class KVListKVString;
class KVListLPKVFirst;
class KVSession;
class KVString;

// Registers the user's directories: the user's own choice, else the application's, else the product
// configuration's, else the application directory.
KVSuccess KVPrfUsr_Init();
// Stores one of the user's directories in the user's "Directories" and registers it. The session is not used.
KVSuccess KVPrfUsrAppl_SetDirectory(const KVDirectory& directory, KVInternalDirectoryId id, KVSession* session);

// The user's last opened documents for the running application, as new descriptors that the caller owns. Without a
// user both succeed and do nothing; a damaged stored list fails the read and leaves the list as it was.
KVSuccess KVPrfUser_GetLastOpenDocFileDescList(KVListLPKVFirst& descriptors);
KVSuccess KVPrfUser_SetLastOpenDocFileDescList(const KVListLPKVFirst& descriptors);

// The user's old-print-font switch. The getter makes the switch, off, when the user has none; the setter changes
// only a switch that exists.
KVBool KVPrfUsr_GetOldPrintFontSection();
void KVPrfUsr_SetOldPrintFontSection(KVBool on);

// Appends the names of the installed languages.
void GetPresentLanguageList(KVListKVString& languages);
// Makes an installed language the current one of the general preferences.
void SetLanguageAs(const KVString& language);

// New instances that the caller gives back to the file-system manager, or none.
KVDirectory* KV_GetCurrLangDir();
KVDirectory* KV_GetCurrHelpDir();
// The file of the base name followed by the current language's postfix, in the directory.
KVFileDescriptor* KV_GetFileDescFromCurrLang(const KVString& baseName, KVInternalFileType type,
                                             const KVDirectory& directory);
// The help file of a help number: its high 16 bits 0 to 5 name the running application's help, 4097 and up an entry
// of "Help Files".
KVFileDescriptor* KV_GetHelpFileDescFromID(unsigned long helpNumber);
