#pragma once

#include <string>

// Follows the symbolic links at the end of a settings path to the file they lead to (which
// need not exist yet), so that reading and saving go to the same file and the link stays.
// A link is followed only where the kernel's protected_symlinks rule would follow it in a
// shared folder, when the running user owns the link or the link's owner owns the folder that
// holds it, and in the second case only when the link leads to an existing file of the link's
// owner. So a user's own dotfile links keep working, also for root run with that user's
// settings path (root after a plain su), while such a run never writes through the user's
// link into a file the user does not own, nor creates one where the user points it. Returns
// 0, EACCES for a link that is not followed, or the error code that stopped the walk (ELOOP
// for links that loop).
int ResolveSettingsLinks(std::string& path);
