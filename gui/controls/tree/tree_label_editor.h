// The edit window that a tree list places over an item's text so that the user can change it in place. It asks
// the label-edit callback of the tree list's control before editing starts, for each typed character, before and
// after the new text is stored and when editing ends. One editor exists per tree list, which owns it.
#pragma once

#include "platform/windowing/controls.h"

#include <cstdint>

class CGUITreeList;
class KVControl;
class KVString;

enum KVLabelEditCode : int {
    kLabelEditStarting = 0,
    kLabelEditCharacter = 1,
    kLabelEditStoring = 2,
    kLabelEditStored = 3,
    kLabelEditEnded = 4,
};

class CTreeListEdit : public CEdit {
public:
    // Starts editing the item unless the callback refuses or the item is grey and the list keeps grey items.
    void Start(CGUITreeList* tree, int index);
    void Attach(CGUITreeList* tree, int index);
    void Detach();
    // 1 when the editor may close, 0 when the callback refused the text.
    int Commit();

    bool IsAttached() const { return m_tree != nullptr; }
    int GetEditedItem() const { return m_item; }
    std::int32_t GetChangedFlag() const { return m_changed; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG* message) override;

private:
    struct Callback {
        short (*function)(KVControl*, int, int, std::intptr_t, std::int32_t) = nullptr;
        KVControl* control = nullptr;
        std::int32_t userValue = 0;

        explicit operator bool() const { return function != nullptr; }
        short operator()(int item, int code, std::intptr_t value) const
        {
            return function(control, item, code, value, userValue);
        }
    };
    static Callback FindCallback(CGUITreeList* tree);
    bool OnKey(unsigned key);
    void FitToText();
    void KeepCaretInView();

    CGUITreeList* m_tree = nullptr;
    Callback m_callback;
    int m_item = -1;
    std::int32_t m_changed = 0;
};

// The editor's rectangle over an item's row and text cell, by the platform's code.
RECT LabelEditorRect(const RECT& row, int textStart, int itemEnd, int platformCode);
// The editor's width for a text of the width: 14 pixels more, at least 50.
int LabelEditorWidth(int textWidth);
