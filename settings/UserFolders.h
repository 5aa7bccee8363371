#pragma once

#include <string>

// Where the settings location looks for the user's application-data folder. The program reads
// the real environment; tests hand in fixed answers.
class UserFolders {
public:
    virtual ~UserFolders() = default;

    // The desktop's configuration folder, which takes the place of the application-data
    // folder that the system would name; empty when it is not known.
    virtual std::string ConfigurationHome() const = 0;
    // The APPDATA variable as set, untrimmed; empty when absent.
    virtual std::string AppDataVariable() const = 0;
};

// $XDG_CONFIG_HOME when it is set and absolute, else $HOME/.config when HOME is absolute, else
// empty. A relative folder would depend on the working directory, which no desktop intends.
// Either argument may be null for an unset variable.
std::string ConfigurationHomeFrom(const char* xdgConfigHome, const char* home);

class ProcessUserFolders final : public UserFolders {
public:
    std::string ConfigurationHome() const override;
    std::string AppDataVariable() const override;
};
