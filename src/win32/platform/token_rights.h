#pragma once
// Whose rights a process has: the desktop shell is asked to start the
// installed program only because it runs with the signed-in user's plain
// rights. An Explorer restarted from an elevated Task Manager, or any shell on
// a machine without a split token, would start it with administrator rights.
#include <windows.h>

namespace setup {

// True for a token that is not elevated and whose integrity is at most medium
// (SECURITY_MANDATORY_MEDIUM_RID): a plain user's, as a normal desktop shell
// has it.
bool isPlainUsersStanding(bool elevated, DWORD integrityRid);

// True when the process's token can be read and has a plain user's standing;
// false for every process whose token says otherwise or cannot be read.
bool processRunsAsPlainUser(DWORD processId);

// Asked of the shell process before a program is started through it.
using ShellCheck = bool (*)(DWORD processId);

// True when this process's token is elevated, and whenever that cannot be read.
bool processRunsElevated();

}  // namespace setup
