#pragma once

// Where XDG_RUNTIME_DIR is not set (a shell after su -, say), Qt makes /tmp/runtime-USER as
// it starts, only to look for a sandbox's marker file in it, and says so on standard
// error. Before the application object is made, this points XDG_RUNTIME_DIR at a folder
// that is there already and as private as Qt wants one (the user's own, mode 0700):
// /run/user/UID, else the home folder. The game keeps nothing in it. Where neither is
// such a folder, the variable stays unset.
void UseExistingRuntimeFolder();
