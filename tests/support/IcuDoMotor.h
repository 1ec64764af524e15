#pragma once
// Where the embedded engine of a test process looks for the ICU libraries
// (see IcuDoMotor.cpp).
#include <string>

namespace testsupport {

// The folder of the ICU library this process already has loaded (Qt loads
// it), empty when there is none: the engine's look-ups by bare ICU names are
// sent there. The test main asks it first, which links the test processes'
// answer to those look-ups into every test program.
const std::string &pastaIcu();

} // namespace testsupport
