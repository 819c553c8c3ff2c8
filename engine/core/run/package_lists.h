// The packages of a run: the install list, the remove list and the package map (Get_PackageMap) that holds, during a
// run, the keys of the actions still needed by packages that stay installed. The lists hold packages without owning
// them; all three are kept per process, made on first use and deleted at shut-down. Beside them are the batch
// selection, the states that the wizard and the actions ask for and the checks made before an install.
#pragma once

#include "engine/core/package.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/containers/map.h"

#include <array>
#include <cstdint>

// One byte count per standard directory, and the last for the system and Windows directories.
using KVDriveSpace = std::array<std::uint32_t, kByteCounterCount>;

// A missing list reads as empty wherever these are asked.
KVListLPKVFirst* Get_InstallList();
void Set_InstallList(KVListLPKVFirst* list);
KVListLPKVFirst* Get_RemoveList();
void Set_RemoveList(KVListLPKVFirst* list);

// Each makes its list and the package map when missing, then empties both.
void MakeInstallList();
void MakeRemoveList();
void DeleteRunLists();
bool IsInList(const KVListLPKVFirst* list, const KVPackage* package);

void SelectPackagesForInstall();
void SelectAllForRemoval();
// The early removal step of every action that agrees to be removed, in every installed package of the product and
// the packages they require; always succeeds.
KVSuccess PrepareRemovalOfProduct(KVProductPackage& product);
KVPackage* FindPackageHereafter(const KVString& name);
std::int32_t GetInstallListState(const KVPackage& package);
std::int32_t GetRemoveListState(const KVPackage& package);
void RegisterKeptKeys(int installForm);

int CheckVersions(KVListLPKVFirst& packages);
int CheckDiskSpace(KVListLPKVFirst& packages);
void ComputeDriveSpace(KVDriveSpace& needed, KVDriveSpace& replaced, int recompute);
// The KB to ask for on a drive whose directories need the bytes more than they replace; 0 when nothing is needed.
std::uint32_t KilobytesNeeded(std::int64_t bytes);
unsigned long CountInstallSteps();
unsigned long CountRemoveSteps();

// 1 when every package of the list offers the language; otherwise 0 and the display name of the first that lacks it.
int PackagesOfferLanguage(const KVListLPKVFirst& packages, const KVString& language, KVString& missing);
// 1 when no chosen language is offered by every package, or when allowChange added one.
int CheckInstallLanguage(const KVListLPKVFirst* packages, KVString& missing, int allowChange);
int ChooseInstallLanguage(const KVListLPKVFirst* packages, int allowChange);
