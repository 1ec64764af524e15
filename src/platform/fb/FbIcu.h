#pragma once
// Where the embedded engine looks for the ICU libraries (see FbIcu.cpp).
#include <string>

namespace fb::detail {

// The folder of the ICU library this process already has loaded (Qt loads
// it), empty when there is none: the engine's look-ups by bare ICU names are
// sent there. Called before the engine starts.
const std::string &pastaIcu();

} // namespace fb::detail
