#pragma once
// The engine's I/O error for the calling thread's last Windows error.
namespace setup::win {

[[noreturn]] void throwLastError();

}  // namespace setup::win
