#include "gui/controls/control_kinds.h"

#include "gui/controls/button_controls.h"
#include "gui/controls/column_list.h"
#include "gui/controls/control_windows.h"
#include "gui/controls/date_time_window.h"
#include "gui/controls/entry_controls.h"
#include "gui/controls/list_controls.h"
#include "gui/controls/list_windows.h"
#include "gui/controls/progress_controls.h"
#include "gui/controls/spinner_window.h"
#include "gui/controls/text_controls.h"
#include "gui/controls/text_image_controls.h"
#include "gui/controls/tool_nail_control.h"
#include "gui/controls/tool_nails.h"
#include "gui/controls/tree/tree_list_control.h"
#include "gui/framework/images/image_ctrl.h"
#include "gui/framework/rich_text.h"

std::span<const KVControlKind> ControlKindTable()
{
    // The slider has no window class of its own.
    static const KVControlKind table[] = {
        {&KVStaticText::classKVStaticText, &CGUIStatic::classCGUIStatic},
        {&KVEditText::classKVEditText, &CGUIEdit::classCGUIEdit},
        {&KVPassEditText::classKVPassEditText, &CGUIEdit::classCGUIEdit},
        {&KVPushButton::classKVPushButton, &CGUIButton::classCGUIButton},
        {&KVRadioButton::classKVRadioButton, &CGUIButton::classCGUIButton},
        {&KVCheckBox::classKVCheckBox, &CGUIButton::classCGUIButton},
        {&KVGroupBox::classKVGroupBox, &CGUIButton::classCGUIButton},
        {&KVProgressBar::classKVProgressBar, &CGUIProgressBar::classCGUIProgressBar},
        {&KVListBox::classKVListBox, &CGUIListBox::classCGUIListBox},
        {&KVComboBox::classKVComboBox, &CGUIComboBox::classCGUIComboBox},
        {&KVEditComboBox::classKVEditComboBox, &CGUIComboBox::classCGUIComboBox},
        {&KVFontsComboBox::classKVFontsComboBox, &CGUIComboBox::classCGUIComboBox},
        {&KVZoomComboBox::classKVZoomComboBox, &CGUIComboBox::classCGUIComboBox},
        {&KVPatternComboBox::classKVPatternComboBox, &CGUIComboBox::classCGUIComboBox},
        {&KVMCListBox::classKVMCListBox, &CGUIListView::classCGUIListView},
        {&KVTreeList::classKVTreeList, &CGUITreeList::classCGUITreeList},
        {&KVCheckTreeList::classKVCheckTreeList, &CGUITreeList::classCGUITreeList},
        {&KVRichText::classKVRichText, &CGUIRichText::classCGUIRichText},
        {&KVImageCtrl::classKVImageCtrl, &CGUIImageCtrl::classCGUIImageCtrl},
        {&KVDateTimeCtrl::classKVDateTimeCtrl, &CGUIDateTimeCtrl::classCGUIDateTimeCtrl},
        {&KVSpinner::classKVSpinner, &CGUISpinner::classCGUISpinner},
        {&KVToolNail::classKVToolNail, &CToolNails::classCToolNails},
    };
    return table;
}
