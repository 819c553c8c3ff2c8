// A countdown through the writes of container saves, so that tests can make a save fail at each of its writes in
// turn, and a switch that takes the replacing move away, as Windows 95 and Win32s do not have it. Both are off
// unless a test sets them, and act only in the process that set them.
#pragma once

#include <cstdint>

// The n-th write from now fails, and every one after it; 0 switches the countdown off.
void SetContainerWriteFault(std::uint32_t n);
// Counts one write; true when it is to fail.
bool ContainerWriteFails();
// Moving a new file onto an old one in one step is refused while this is set.
void SetReplacingMoveRefused(bool refused);
bool ReplacingMoveRefused();
