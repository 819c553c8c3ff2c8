// The Ctrl, Shift and right-button states of one mouse click, as the window layer hands them to the window
// instance that hears of the click.
#pragma once

#include "platform/win32/win32.h"

#include <cstdint>

// The mouse-key states of one click; made on the stack for one call.
class KVKeyState {
public:
    explicit KVKeyState(unsigned mouseKeys)
        : m_control((mouseKeys & MK_CONTROL) ? 1 : 0), m_shift((mouseKeys & MK_SHIFT) ? 1 : 0),
          m_rightButton((mouseKeys & MK_RBUTTON) ? 1 : 0)
    {
    }
    virtual ~KVKeyState() = default;

    virtual int IsControlDown() const { return m_control; }
    virtual int IsShiftDown() const { return m_shift; }
    virtual int IsControlHeld() const { return m_control; }
    virtual int IsShiftHeld() const { return m_shift; }

    int IsRightButtonDown() const { return m_rightButton; }

private:
    std::int32_t m_control;
    std::int32_t m_shift;
    std::int32_t m_rightButton;
};
