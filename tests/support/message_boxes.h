#pragma once

#include "platform/win32/win32.h"

#include <string>
#include <vector>

namespace testing {

// Answers every message box that the calling thread shows while it lives, so that none waits for a person, and
// remembers what each one said. One watcher at a time.
class MessageBoxWatcher {
public:
    struct Box {
        std::string title, text;
    };

    // The button that answers each box.
    explicit MessageBoxWatcher(int answer = IDOK);
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    ~MessageBoxWatcher();

    const std::vector<Box>& Boxes() const { return m_boxes; }

private:
    static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam);

    int m_answer;
    HHOOK m_hook;
    std::vector<HWND> m_answered;
    std::vector<Box> m_boxes;
};

} // namespace testing
