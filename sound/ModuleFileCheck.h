#pragma once

// Whether the open file is one the dynamic loader can map without harm: a regular file of a
// size a module can have, an ELF shared object of this machine's kind whose every part the
// headers name lies inside the file. A FIFO or a device would block the loader for good, and a
// file cut short would be mapped beyond its end, which kills the process on first touch.
bool IsCompleteModuleFile(int fd);
