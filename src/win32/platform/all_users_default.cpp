/*
 * Compares the account this program runs under with the one that owns the desktop shell's process.
 * Whenever an account cannot be determined, the answer is false, so only a positive finding
 * implies all users.
 */
#include "all_users_default.h"

#include <windows.h>

#include <vector>

#include "kernel_handle.h"
#include "running_account.h"

namespace setup {

namespace {

// The account of the desktop shell window's process; empty where there is no
// such window or its token cannot be read.
std::vector<BYTE> shellOwnerSid() {
    const HWND shellWindow = GetShellWindow();
    if (shellWindow == nullptr) return {};
    DWORD processId = 0;
    GetWindowThreadProcessId(shellWindow, &processId);
    if (processId == 0) return {};
    const KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.valid()) return {};
    HANDLE opened = nullptr;
    if (!OpenProcessToken(process.get(), TOKEN_QUERY, &opened)) return {};
    const KernelHandle token(opened);
    DWORD size = 0;
    // This call only asks for the size: the SID follows the TOKEN_USER structure and varies in
    // length.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    // The SID lies inside the local buffer, so its bytes are copied out before the buffer goes.
    return std::vector<BYTE>(bytes, bytes + GetLengthSid(sid));
}

}  // namespace

bool shortcutsForAllUsersImplied() {
    std::vector<BYTE> running = runningAccountSid();
    if (running.empty()) return false;
    // Tested before the shell's owner, so that local system counts even with no shell window.
    if (IsWellKnownSid(running.data(), WinLocalSystemSid)) return true;
    std::vector<BYTE> shellOwner = shellOwnerSid();
    return !shellOwner.empty() && !EqualSid(shellOwner.data(), running.data());
}

}  // namespace setup
