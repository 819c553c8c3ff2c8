// The finders of the four configuration roots (product configuration, general preferences, the running
// application's preferences, the current user's preferences) and of the family's own top, through which roots are
// looked up by name. Their constructors, destructors and GetTopSection belong to the back end: a root's storage is a
// registry key in kitreg and a loaded container file in kitstore.
#pragma once

#include "config/common/entry_point_finder.h"

class KVConfigRootEntryPointFinder : public KVRootEntryPointFinder {
public:
    KVConfigRootEntryPointFinder();
    ~KVConfigRootEntryPointFinder() override;
    KVRegisterySection GetTopSection() override;

    // The process's current finder of this root, kept from the library's start to its release.
    static KVConfigRootEntryPointFinder* Get_m_lpConfigRootEPF();
    static void Set_m_lpConfigRootEPF(KVConfigRootEntryPointFinder* finder);
};

class KVGenPrefRootEntryPointFinder : public KVRootEntryPointFinder {
public:
    KVGenPrefRootEntryPointFinder();
    ~KVGenPrefRootEntryPointFinder() override;
    KVRegisterySection GetTopSection() override;

    // The process's current finder of this root, kept from the library's start to its release.
    static KVGenPrefRootEntryPointFinder* Get_m_lpGenPrefRootEPF();
    static void Set_m_lpGenPrefRootEPF(KVGenPrefRootEntryPointFinder* finder);
};

// The running application's preferences; a null top section while the application's name is unknown.
class KVAppliRootEntryPointFinder : public KVRootEntryPointFinder {
public:
    KVAppliRootEntryPointFinder();
    // The preferences kept in the file of that name (kitstore only).
    explicit KVAppliRootEntryPointFinder(const KVString& fileName);
    ~KVAppliRootEntryPointFinder() override;
    KVRegisterySection GetTopSection() override;

    // The process's current finder of this root, kept from the library's start to its release.
    static KVAppliRootEntryPointFinder* Get_m_lpAppliRootEPF();
    static void Set_m_lpAppliRootEPF(KVAppliRootEntryPointFinder* finder);
};

// The current user's preferences; a null top section while no user name is set.
class KVUserRootEntryPointFinder : public KVRootEntryPointFinder {
public:
    KVUserRootEntryPointFinder();
    ~KVUserRootEntryPointFinder() override;
    KVRegisterySection GetTopSection() override;

    // The process's current finder of this root, kept from the library's start to its release.
    static KVUserRootEntryPointFinder* Get_m_lpUserRootEPF();
    static void Set_m_lpUserRootEPF(KVUserRootEntryPointFinder* finder);
};

// The family's own top, under which roots are looked up by their stored name.
class KVKelvoraRootEntryPointFinder : public KVRootEntryPointFinder {
public:
    KVKelvoraRootEntryPointFinder();
    ~KVKelvoraRootEntryPointFinder() override;
    KVRegisterySection GetTopSection() override;
};

// Per process: the running application's short name and the current user's name, none when unset. The setters store
// the pointer; whoever starts the library owns what it points to.
KVString* Get_GblApplicationName();
void Set_GblApplicationName(KVString* name);
KVString* Get_GblUserName();
void Set_GblUserName(KVString* name);

// A root looked up by the name it is stored under; a null section when there is none. Nothing is created.
KVRegisterySection KVAppl_GetRootSectionFromName(const KVString& name);
KVRegisterySection KVPrfUser_GetRootSectionFromName(const KVString& userName);
