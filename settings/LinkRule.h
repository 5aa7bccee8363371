#pragma once

#include <string>

// Follows the symbolic links at the end of a settings path to the file they lead to (which
// need not exist yet), so that reading and saving go to the same file and the link stays.
// A link is followed only where the kernel's protected_symlinks rule would follow it in a
// shared folder: when the running user owns the link, or when the link's owner owns the folder
// that holds it. So a user's own dotfile links keep working, while a program run with another
// user's settings path (root after a plain su) never writes through that user's link into a
// file the link's owner could not write. Returns 0, EACCES for a link that is not followed,
// or the error code that stopped the walk (ELOOP for links that loop).
int ResolveSettingsLinks(std::string& path);
