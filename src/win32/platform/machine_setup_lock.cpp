#include "machine_setup_lock.h"

#include <sddl.h>

#include <string>
#include <vector>

#include "running_account.h"

namespace setup {

const char* const kSetupLockName = "Global\\SetupExe.InstallUninstall";
const char* const kSetupLockRights = "D:(A;;GA;;;SY)(A;;GA;;;BA)";

bool isTrustedLockOwner(PSID owner, PSID runningAccount) {
    if (owner == nullptr || !IsValidSid(owner)) return false;
    if (IsWellKnownSid(owner, WinLocalSystemSid) || IsWellKnownSid(owner, WinBuiltinAdministratorsSid)) return true;
    return runningAccount != nullptr && IsValidSid(runningAccount) && EqualSid(owner, runningAccount);
}

namespace {

// The owner the running account's token gives new objects; empty when unread.
std::vector<BYTE> defaultOwnerSid() {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return {};
    const KernelHandle token(opened);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenOwner, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenOwner, buffer.data(), size, &size)) return {};
    const PSID sid = reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    return std::vector<BYTE>(bytes, bytes + GetLengthSid(sid));
}

// False only for an owner read and not trusted. The handle was opened with
// every right, which includes reading the owner, so Windows always gives it;
// Wine may keep none, and then nobody can have put another one there.
bool ownerIsTrusted(HANDLE mutex) {
    DWORD size = 0;
    GetKernelObjectSecurity(mutex, OWNER_SECURITY_INFORMATION, nullptr, 0, &size);
    if (size == 0) return true;
    std::vector<BYTE> descriptor(size);
    if (!GetKernelObjectSecurity(mutex, OWNER_SECURITY_INFORMATION, descriptor.data(), size, &size)) return true;
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (!GetSecurityDescriptorOwner(descriptor.data(), &owner, &defaulted) || owner == nullptr) return true;
    std::vector<BYTE> running = runningAccountSid();
    if (isTrustedLockOwner(owner, running.empty() ? nullptr : running.data())) return true;
    // The owner this program gives what it makes (Administrators on Windows
    // for an elevated administrator; Wine gives another).
    std::vector<BYTE> ownOwner = defaultOwnerSid();
    return !ownOwner.empty() && EqualSid(owner, ownOwner.data());
}

// The lock's rights, and the running account's: a setup run by an account
// outside Administrators (the local system is in them already) opens it too.
std::string lockRights() {
    std::string rights = kSetupLockRights;
    std::vector<BYTE> running = runningAccountSid();
    char* text = nullptr;
    if (!running.empty() && ConvertSidToStringSidA(running.data(), &text)) {
        rights += std::string("(A;;GA;;;") + text + ")";
        LocalFree(text);
    }
    return rights;
}

// Made with the lock's rights, or opened when it exists (`existed`); null
// when neither.
HANDLE openLockMutex(bool& existed) {
    PSECURITY_DESCRIPTOR rights = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(lockRights().c_str(), SDDL_REVISION_1, &rights,
                                                              nullptr))
        return nullptr;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, rights, FALSE};
    HANDLE mutex = CreateMutexA(&attributes, FALSE, kSetupLockName);
    existed = GetLastError() == ERROR_ALREADY_EXISTS;
    LocalFree(rights);
    return mutex;
}

}  // namespace

bool MachineSetupLock::tryHold() {
    if (held_) return true;
    if (!mutex_.valid()) {
        bool existed = false;
        mutex_ = KernelHandle(openLockMutex(existed));
        // A name that cannot be opened was taken by somebody who keeps us out:
        // a plain user could do that, a setup never does. It guards nothing
        // then, and must not keep every install from running.
        if (!mutex_.valid()) return true;
        if (existed && !ownerIsTrusted(mutex_.get())) {
            mutex_.close();
            return true;
        }
    }
    const DWORD waited = WaitForSingleObject(mutex_.get(), 0);
    // Abandoned: a setup that held it ended without letting go; it is ours now.
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    return held_;
}

void MachineSetupLock::release() {
    if (held_) ReleaseMutex(mutex_.get());
    held_ = false;
}

}  // namespace setup
