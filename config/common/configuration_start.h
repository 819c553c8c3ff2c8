// The start and release of the configuration library. A program of the family starts the library once for its
// application, adds its user when it has one, and releases everything at its end, after it let go of every section.
// A start that failed half-way leaves what it made for the release, and the roots stay usable meanwhile: a first
// install finds no configuration yet and writes one through them.
#pragma once

#include "foundation/core/success.h"
#include "foundation/services/files/file_types.h"

class KVDirectory;
class KVString;

[[nodiscard]] KVSuccess ConfigurationInitialisations(unsigned short applicationId);
// Adds the user's root and registers the user's directories; answers what the registering answered.
KVSuccess ConfigUserInitialisations(const KVString& userName);
// Writes now what the library would write at its release, and keeps everything started: 0 when a change made since
// the start could not be saved. Where each change is written as it is made, it always succeeds.
[[nodiscard]] KVSuccess ConfigurationSave();
// Saves what is left and releases everything, the same when the save fails; 0 when a change made since the start
// could not be saved. The library can be started again afterwards.
KVSuccess ConfigurationRelease();

// Switches the release and debug traces from "RMV ON" and "DMV ON" of the product configuration's "General".
void ConfigurationInitTraceRelease();
// Registers the path of one well-known directory for another id.
KVSuccess CopyDirectoryValue(KVInternalDirectoryId from, KVInternalDirectoryId to);
// The placement flags of the foundation library's file types, from the product configuration's "Security".
void KV_SetSecurityFlags();
void KV_SetKorvelSecurity(KVBool shared);

// The "SetUp" directory of the family's installation, as kv4.ini in the Windows directory names it, or of the
// application directory when the named one is gone; none when kv4.ini names nothing. A new instance for the caller.
KVDirectory* FindSetUpDirectory();
// The configuration and the preferences directories: the one set for the process, else the "SetUp" directory found
// and stored as the process's, whose owner is then the library's release. None when neither is there.
KVDirectory* FindGlobalConfigDirectory();
KVDirectory* FindGlobalPrefDirectory();
