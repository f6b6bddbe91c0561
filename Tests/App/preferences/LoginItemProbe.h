#pragma once

#include <optional>

namespace corvelle::test {

// "--login-item-probe CONFIG WORK": the preferences' model on a store in WORK and the desktop's login item
// in the configuration folder CONFIG switches login at start on, then prints
// {"message": ..., "loginEnabled": ..., "entryWritten": ...} on standard output.
std::optional<int> runLoginItemProbeIfRequested(int argc, char** argv);

} // namespace corvelle::test
