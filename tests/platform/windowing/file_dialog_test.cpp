#include "platform/windowing/file_dialog.h"

#include "tests/support/disk.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// Types names into the dialog and presses OK, as a person would; the first name is refused.
class TypingDialog : public CFileDialog {
public:
    TypingDialog(bool explorer, std::vector<std::string> names)
        : CFileDialog(false, "txt", nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, "Texts (*.txt)|*.txt|All|*.*||"),
          m_names(std::move(names))
    {
        if (!explorer)
            m_ofn.Flags &= ~OFN_EXPLORER;
    }

    bool OnInitDialog() override
    {
        initialised = true;
        if (!IsExplorer())
            TypeNext();
        return true;
    }
    void OnInitDone() override { TypeNext(); }

    bool OnFileNameOK() override
    {
        asked.push_back(GetPathName());
        if (asked.size() > 1)
            return false;
        TypeNext();
        return true;
    }

    bool initialised = false;
    std::vector<std::string> asked;

private:
    // The name box and the OK button belong to the Explorer frame in the newer layout, to the dialog in the older.
    void TypeNext()
    {
        if (m_next == m_names.size())
            return;
        const std::string& name = m_names[m_next++];
        const HWND frame = IsExplorer() ? ::GetParent(m_hWnd) : m_hWnd;
        // Newer systems show the name in a combo box, older ones in an edit.
        ::SetDlgItemTextA(frame, ::GetDlgItem(frame, edt1) ? edt1 : cmb13, name.c_str());
        // The older layout shows itself only once its queue is empty, which this typing does not let happen.
        ::ShowWindow(frame, SW_SHOW);
        testing::Screenshot(IsExplorer() ? "file_dialog" : "file_dialog_older");
        ::PostMessageA(frame, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }

    std::vector<std::string> m_names;
    std::size_t m_next = 0;
};

} // namespace

TEST_CASE("a file dialog of either layout lets its instance refuse a name and hands back the chosen one")
{
    for (const bool explorer : {true, false}) {
        CAPTURE(explorer);
        const testing::ScratchDirectory scratch;
        TypingDialog dialog(explorer, {scratch / "first.txt", scratch / "second.txt"});
        CHECK(dialog.IsExplorer() == explorer);
        REQUIRE(dialog.DoModal() == IDOK);
        CHECK(dialog.initialised);
        REQUIRE(dialog.asked.size() == 2);
        CHECK(dialog.asked[0] == scratch / "first.txt");
        CHECK(dialog.GetPathName() == scratch / "second.txt");
        CHECK(dialog.GetFileName() == "second.txt");
        CHECK(dialog.GetFileTitle() == "second");
        CHECK(dialog.GetFileExt() == "txt");
        CHECK_FALSE(dialog.m_hWnd);
    }
}
