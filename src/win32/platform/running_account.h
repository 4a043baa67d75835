#pragma once
// The account this process runs as.
#include <windows.h>

#include <vector>

namespace setup {

// Its SID from the process token, in a buffer of its own; empty when the token
// cannot be read.
std::vector<BYTE> runningAccountSid();

}  // namespace setup
