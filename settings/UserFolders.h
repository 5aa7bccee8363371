#pragma once

#include <string>
#include <vector>

// Where the program looks for the user's folders: the application-data folder for the settings
// file, the data folder for the user's own sounds, and the system's configuration folders for
// the administrator's preset. The program reads the real environment; tests hand in fixed
// answers.
class UserFolders {
public:
    virtual ~UserFolders() = default;

    // The desktop's configuration folder, which takes the place of the application-data
    // folder that the system would name; empty when it is not known.
    virtual std::string ConfigurationHome() const = 0;
    // The APPDATA variable as set, untrimmed; empty when absent.
    virtual std::string AppDataVariable() const = 0;
    // The desktop's folder for the user's own data, where the user's sounds live; empty when it
    // is not known. Folders that do not say otherwise know none, so that a test's program never
    // meets the sounds of the person running it.
    virtual std::string DataHome() const { return {}; }
    // The desktop's system-wide configuration folders, the most important first, where an
    // administrator's preset of the settings is looked for. Folders that do not say otherwise
    // know none, so that a test's program never meets a preset of the machine running it.
    virtual std::vector<std::string> ConfigurationDirs() const { return {}; }
};

// $XDG_CONFIG_HOME when it is set and absolute, else $HOME/.config when HOME is absolute, else
// empty. A relative folder would depend on the working directory, which no desktop intends.
// Either argument may be null for an unset variable.
std::string ConfigurationHomeFrom(const char* xdgConfigHome, const char* home);
// $XDG_DATA_HOME when it is set and absolute, else $HOME/.local/share when HOME is absolute, else
// empty; the same rules as for the configuration folder.
std::string DataHomeFrom(const char* xdgDataHome, const char* home);
// The folders of $XDG_CONFIG_DIRS, separated by ':', in their order; /etc/xdg when the variable
// is unset or empty. Relative and empty entries are left out, for the same reason as above, and
// do not bring /etc/xdg back.
std::vector<std::string> ConfigurationDirsFrom(const char* xdgConfigDirs);

class ProcessUserFolders final : public UserFolders {
public:
    std::string ConfigurationHome() const override;
    std::string AppDataVariable() const override;
    std::string DataHome() const override;
    std::vector<std::string> ConfigurationDirs() const override;
};
