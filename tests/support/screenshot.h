#pragma once

#include <string>

namespace testing {

// Saves the screen as <name>.bmp in the folder that KV_SCREENSHOTS names, for a person to look at. Does nothing
// when that variable is not set.
void Screenshot(const std::string& name);

} // namespace testing
