#pragma once

#include <string>
#include <vector>

// The names of the plain files directly inside a folder, in the order the file system lists
// them. A plain file is what a sound player can open by name: a regular file, hidden and
// read-only ones included, or a symbolic link that leads to one. Folders, sockets, FIFOs,
// devices and broken links are left out. A folder that cannot be opened yields no names.
std::vector<std::string> ListPlainFiles(const std::string& folder);
