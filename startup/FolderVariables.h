#pragma once

// Removes from the process environment the folder variables that name no absolute folder
// (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_STATE_HOME, XDG_RUNTIME_DIR), and
// the relative entries of the folder lists (XDG_CONFIG_DIRS, XDG_DATA_DIRS). A relative folder
// would be taken from wherever the program was started; the program ignores such values, and so
// must the libraries it loads, which would otherwise create their files there (the sound library
// its cookie). Call it first thing, before any thread starts and before any library has read them.
void RemoveRelativeFolderVariables();
