// A countdown through the writes of container saves, so that tests can make a save fail at each of its writes in
// turn. It is off unless a test sets it, and it counts only in the process that set it.
#pragma once

#include <cstdint>

// The n-th write from now fails, and every one after it; 0 switches the countdown off.
void SetContainerWriteFault(std::uint32_t n);
// Counts one write; true when it is to fail.
bool ContainerWriteFails();
