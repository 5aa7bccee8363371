#pragma once

#include "UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

// The user's folders of a test: the configuration home inside the test's temporary folder, and
// the system's configuration folders as XDG_CONFIG_DIRS would name them. Left empty it names
// none at all, not /etc/xdg, so that no test meets a preset of the machine it runs on.
struct FixedFolders final : UserFolders {
    std::string home;
    std::string xdgConfigDirs;
    std::string ConfigurationHome() const override { return home; }
    std::string AppDataVariable() const override { return {}; }
    std::vector<std::string> ConfigurationDirs() const override {
        return xdgConfigDirs.empty() ? std::vector<std::string>{}
                                     : ConfigurationDirsFrom(xdgConfigDirs.c_str());
    }
};

// A program "installed" in a temporary folder: <tmp>/bin/kopfquiz with optional sound folders
// beside it, and the settings below <tmp>/config.
class InstalledProgram {
public:
    InstalledProgram() {
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        folders.home = (dir.path() + QStringLiteral("/config")).toStdString();
        QDir(dir.path()).mkpath(QStringLiteral("config"));
    }

    QString ExeFileName() const { return dir.path() + QStringLiteral("/bin/kopfquiz"); }
    QString IniFileName() const {
        return dir.path() + QStringLiteral("/config/Quorvane/kopfquiz/kopfquiz.ini");
    }

    void AddSound(const QString& folder, const QString& name) const {
        const QString path = dir.path() + QStringLiteral("/bin/SoundFiles/") + folder;
        QDir().mkpath(path);
        QFile file(path + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    void AddCorrectAndIncorrectSounds() const {
        AddSound(QStringLiteral("Correct"), QStringLiteral("yes.wav"));
        AddSound(QStringLiteral("Incorrect"), QStringLiteral("no.wav"));
    }

    void WriteSettings(const QByteArray& content) const {
        QDir().mkpath(QFileInfo(IniFileName()).path());
        QFile file(IniFileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray ReadSettings() const {
        QFile file(IniFileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    FixedFolders folders;
};
