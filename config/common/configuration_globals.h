// The per-process values of the configuration library: the file providers of the roots, the directories of the
// configuration and of the preferences, the running application's section name and the users' dictionary. Each
// getter answers none while nothing was set for the calling process. The setters store pointers; who owns what
// they point to is said by the start and release of the library.
#pragma once

#include <cstdint>

class KVDictionaryULong;
class KVDirectory;
class KVFileDescriptor;
class KVString;

// A function that answers a new descriptor of a root's file, or none.
using KVLPFctGetFileDesc = KVFileDescriptor* (*)();

KVLPFctGetFileDesc Get_GlobalLPFctGetConfigFileDesc();
void Set_GlobalLPFctGetConfigFileDesc(KVLPFctGetFileDesc provider);
KVLPFctGetFileDesc Get_GlobalLPFctGetGenPrfFileDesc();
void Set_GlobalLPFctGetGenPrfFileDesc(KVLPFctGetFileDesc provider);
KVLPFctGetFileDesc Get_GlobalLPFctGetAppliFileDesc();
void Set_GlobalLPFctGetAppliFileDesc(KVLPFctGetFileDesc provider);
KVLPFctGetFileDesc Get_GlobalLPFctGetUserFileDesc();
void Set_GlobalLPFctGetUserFileDesc(KVLPFctGetFileDesc provider);

KVDirectory* Get_GlobalConfigDirectory();
void Set_GlobalConfigDirectory(KVDirectory* directory);
KVDirectory* Get_GlobalPrefDirectory();
void Set_GlobalPrefDirectory(KVDirectory* directory);

// The name of the running application's section in the product configuration.
KVString* Get_GblApplicationSectionName();
void Set_GblApplicationSectionName(KVString* name);

// The users' dictionary of the container build, from user name to user number, and the last number given out
// (-1 while unset).
KVDictionaryULong* Get_GblUserDico();
void Set_GblUserDico(KVDictionaryULong* dictionary);
std::int32_t Get_GblLastUserIDInDico();
void Set_GblLastUserIDInDico(std::int32_t number);
