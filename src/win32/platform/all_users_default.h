#pragma once
// Whether the shortcuts go to the folders of all users without being asked
// to: the running account's own folders are seen by nobody, or by somebody
// else than the signed-in user who asked for the install.
namespace setup {

// True when this program runs as the local system, or as another account
// than the one that owns the desktop's shell window (a standard user who
// elevated with an administrator's name and password). With no shell window,
// only the local system counts.
bool shortcutsForAllUsersImplied();

}  // namespace setup
