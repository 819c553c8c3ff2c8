// The colour chooser over KVColor values, the print dialog that starts at page 1, and the print preview whose zoom
// steps with each click on a page and whose page display tells the document's last page too.
#pragma once

#include "gui/framework/color.h"
#include "platform/windowing/preview_view.h"
#include "platform/windowing/print_dialog.h"

#include <string>

// Runs the colour chooser over the main window, starting at the colour; OK stores the chosen one back. Answers the
// chooser's result.
short PickColor(KVColor& colour);

class CGUIPrintDialog : public CPrintDialog {
public:
    explicit CGUIPrintDialog(bool printSetupOnly,
                             DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                           PD_NOSELECTION,
                             CWnd* parent = nullptr);

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIPrintDialog;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CGUIPreviewView : public CPreviewView {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIPreviewView;

    // A click on a shown page steps the zoom at the clicked point: out, middle, in, out again.
    void OnLButtonDown(unsigned flags, POINT point) override;
    void OnDisplayPageNumber(unsigned page, unsigned pagesDisplayed) override;

    // What the status line said last.
    const std::string& GetPageText() const { return m_pageText; }

private:
    std::string m_pageText;
};

// The next zoom state after a click on a page: 0, 1, 2, then 0 again.
unsigned NextZoomState(unsigned state);
// The page description for the pages shown (its first line for one page, its second for two), with the first and
// last page shown in place of its %u directives, then " / " and the document's last page. Other directives are left
// as they stand.
std::string PreviewPageText(const std::string& descriptions, unsigned page, unsigned pagesShown, unsigned lastPage);
