#pragma once
// The machine-wide lock that lets one setup at a time install or uninstall:
// a named mutex in the global namespace, seen from every session.
#include <windows.h>

#include <string>

#include "kernel_handle.h"
#include "setup_lock.h"

namespace setup {

// The mutex's name.
extern const char* const kSetupLockName;

// The rights the mutex is made with (SDDL): only the local system and
// Administrators may open it at all (and the running account). A plain user
// can still make a mutex of that name first; one not owned by the system or
// Administrators is not ours and is passed over (see MachineSetupLock).
extern const char* const kSetupLockRights;

// True for an owner that may hold the lock: the local system, Administrators
// or the account this program runs as.
bool isTrustedLockOwner(PSID owner, PSID runningAccount);

class MachineSetupLock final : public SetupLock {
public:
    bool tryHold() override;
    void release() override;

private:
    KernelHandle mutex_;
    bool held_ = false;
};

}  // namespace setup
