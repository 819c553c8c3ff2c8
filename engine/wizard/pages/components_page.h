// The package tree: the last page of the new-install wizards, on which the user ticks the packages to install and
// sees, per drive, the room that the selection needs; its Finish runs the install. The update wizard's summary page
// builds on it with a second tree of installed packages to remove. The page owns its image list; the packages
// belong to the products.
#pragma once

#include "engine/core/run/package_lists.h"
#include "engine/wizard/pages/setup_page.h"

#include <cstdint>
#include <memory>
#include <vector>

class KVCheckTreeList;
class KVImageList;
class KVMCListBox;
class KVPackage;
class KVPushButton;

// The check states of a tree item: unchecked, checked, and partly checked when its descendants differ.
constexpr int kPartlyChecked = kIndeterminate;

// The rules of a tree of check boxes, over any tree that answers FirstChild, NextSibling, Parent (-1 for none),
// State and SetState.
template <typename Tree>
void ApplyUpwardRule(Tree& tree, std::int32_t item)
{
    for (; item >= 0; item = tree.Parent(item)) {
        std::int32_t child = tree.FirstChild(item);
        if (child < 0)
            return;
        int common = tree.State(child);
        for (; child >= 0; child = tree.NextSibling(child))
            if (tree.State(child) != common || common == kPartlyChecked)
                common = kPartlyChecked;
        tree.SetState(item, common);
    }
}

template <typename Tree>
void ApplyDownwardRule(Tree& tree, std::int32_t item, int state)
{
    for (std::int32_t child = tree.FirstChild(item); child >= 0; child = tree.NextSibling(child)) {
        tree.SetState(child, state);
        ApplyDownwardRule(tree, child, state);
    }
}

// Walks the items in document order: a checked item without children is taken with what it requires and its
// subtree left, a checked item with children or a partly checked one is taken alone and its children walked, an
// unchecked item is passed over with its subtree. take(item, withRequired).
template <typename Tree, typename Take>
void WalkSelection(Tree& tree, std::int32_t first, Take take)
{
    for (std::int32_t item = first; item >= 0; item = tree.NextSibling(item)) {
        const int state = tree.State(item);
        const std::int32_t child = tree.FirstChild(item);
        if (state == kChecked && child < 0) {
            take(item, 1);
        } else if (state == kChecked || state == kPartlyChecked) {
            take(item, 0);
            WalkSelection(tree, child, take);
        }
    }
}

// One row of the drive list: the root and the bytes that the selection needs on it, in 64 bits.
struct KVDriveNeed {
    std::int32_t drive;
    std::int64_t bytes;
};
// The drives whose directories need more than the selection replaces there, in the order of the roots.
std::vector<KVDriveNeed> DriveNeeds(int driveCount, const std::int32_t* entryDrives, const KVDriveSpace& needed,
                                    const KVDriveSpace& replaced);

class KVComponentsPage : public KVSetupPage {
public:
    KVComponentsPage();
    ~KVComponentsPage() override;

    int OnInitDialog() override;
    void OnEnter(int how) override;
    void OnLeave(int how) override;
    int CanFinish() override;
    int Notify(KVControlNotification* notification) override;

    // The timer's tick.
    void OnTimer();
    KVCheckTreeList* GetTree() const { return m_tree; }
    KVPackage* GetItemPackage(std::int32_t item) const;

protected:
    explicit KVComponentsPage(unsigned short pageTemplate);
    // Binds the tree with the page's images and check options; 0 when the item is missing.
    int BindTree(KVCheckTreeList*& tree, unsigned short item);
    int BindDriveList();
    void FillTree();
    void RebuildInstallList(int recompute);
    void RefreshDrives(int recompute);
    void OnPackageCheckChanged(std::int32_t item);
    void StartTimer();
    void StopTimer();
    void SetAllImages(KVCheckTreeList& tree);
    // Gives an item the package's own picture in place of the standard one, when the package names one.
    static void SetPackageImage(KVCheckTreeList& tree, std::int32_t item, const KVPackage& package);

    KVStaticText* m_title = nullptr;
    KVCheckTreeList* m_tree = nullptr;
    KVMCListBox* m_drives = nullptr;
    std::unique_ptr<KVImageList> m_images;
    std::vector<KVPackage*> m_itemPackages;
    std::int32_t m_followLanguage = 1;
    std::int32_t m_guard = 0;
    std::uintptr_t m_timer = 0;

private:
    void AddPackage(KVPackage* package, std::int32_t parent);

    KVStaticText* m_languagesText = nullptr;
    KVStaticText* m_spaceText = nullptr;
    KVPushButton* m_languages = nullptr;
};
