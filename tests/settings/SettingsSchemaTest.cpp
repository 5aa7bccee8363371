#include "SettingsSchema.h"
#include "PracticeState.h"
#include "SettingsFile.h"
#include "Windows1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

namespace {

// A value of the member's type that is not its default.
int32_t Other(int32_t value) {
    return value + 1;
}

bool Other(bool value) {
    return !value;
}

char Other(char value) {
    return static_cast<char>(value + 1);
}

bool SameMember(const StoredSetting& a, const StoredSetting& b) {
    return std::visit(
        [](const auto& x, const auto& y) {
            if constexpr (std::is_same_v<decltype(x), decltype(y)>) {
                return x.Member == y.Member;
            } else {
                return false;
            }
        },
        a.Value, b.Value);
}

// Every stored value at its default, or every one changed from it.
void SetAll(PracticeState& state, WindowPosition& position, bool changed) {
    for (const StoredSetting& setting : SettingsSchema) {
        std::visit(
            [&](const auto& stored) {
                Place(stored, state.Settings, position) =
                    changed ? Other(stored.Default) : stored.Default;
            },
            setting.Value);
    }
}

bool Holds(const StoredSetting& setting, const PracticeState& state, const WindowPosition& position,
           bool changed) {
    return std::visit(
        [&](const auto& stored) {
            return Place(stored, state.Settings, position) ==
                   (changed ? Other(stored.Default) : stored.Default);
        },
        setting.Value);
}

QString Name(const StoredSetting& setting) {
    return QString::fromLatin1(setting.Section.data(), setting.Section.size()) + "/" +
           QString::fromLatin1(setting.Key.data(), setting.Key.size());
}

struct FailOnSaveError final : SaveErrorReporter {
    void ShowSaveError(const std::string& message) override {
        QFAIL(("unexpected save error: " + message).c_str());
    }
};

// A settings file path in a folder of its own, with no file there yet.
class SettingsPath {
public:
    std::string Path() const { return (folder_.path() + "/quiz.ini").toStdString(); }

    void Load(PracticeState& state, WindowPosition& position) const {
        state.Paths.IniFileName = Path();
        LoadSettings(state.Paths.IniFileName, state.Settings, position);
    }

    void Save(PracticeState& state, const WindowPosition& position) const {
        state.Paths.IniFileName = Path();
        FailOnSaveError errors;
        SaveSettings(state.Paths.IniFileName, state.Settings, position, errors);
    }

    // "Section/Key" of every entry of the file, in the file's order.
    QStringList Entries() const {
        QFile file(QString::fromStdString(Path()));
        if (!file.open(QIODevice::ReadOnly)) {
            return {"<missing>"};
        }
        QStringList entries;
        QString section;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString text = QString::fromLatin1(line.trimmed());
            if (text.startsWith('[')) {
                section = text.mid(1, text.size() - 2);
            } else if (text.contains('=')) {
                entries << section + "/" + text.section('=', 0, 0);
            }
        }
        return entries;
    }

private:
    QTemporaryDir folder_;
};

} // namespace

class SettingsSchemaTest : public QObject {
    Q_OBJECT

private slots:
    // The file matches names without regard to case: two rows that differ only in case would
    // read and write one entry.
    void everyKeyOnce() {
        for (size_t i = 0; i < SettingsSchema.size(); ++i) {
            for (size_t j = i + 1; j < SettingsSchema.size(); ++j) {
                const StoredSetting& a = SettingsSchema[i];
                const StoredSetting& b = SettingsSchema[j];
                QVERIFY2(!(SameText1252(a.Section, b.Section) && SameText1252(a.Key, b.Key)),
                         qPrintable(Name(a) + " twice"));
            }
        }
    }

    void everyMemberOnce() {
        for (size_t i = 0; i < SettingsSchema.size(); ++i) {
            for (size_t j = i + 1; j < SettingsSchema.size(); ++j) {
                QVERIFY2(!SameMember(SettingsSchema[i], SettingsSchema[j]),
                         qPrintable(Name(SettingsSchema[i]) + " and " + Name(SettingsSchema[j]) +
                                    " hold one member"));
            }
        }
    }

    // A save appends a missing entry to the end of its section, so the file follows the
    // table only while each section's rows stand together.
    void aNewFileListsTheRowsInTheTablesOrder() {
        SettingsPath settings;
        PracticeState state;
        WindowPosition position;
        settings.Load(state, position);
        settings.Save(state, position);

        QStringList rows;
        for (const StoredSetting& setting : SettingsSchema) {
            rows << Name(setting);
        }
        QCOMPARE(settings.Entries(), rows);
    }

    void aValueSurvivesASave_data() {
        QTest::addColumn<size_t>("row");
        QTest::addColumn<bool>("changed");
        for (size_t row = 0; row < SettingsSchema.size(); ++row) {
            const QString name = Name(SettingsSchema[row]);
            QTest::newRow(qPrintable(name + " default")) << row << false;
            QTest::newRow(qPrintable(name + " changed")) << row << true;
        }
    }

    // Each state starts out unlike what the load must give, so a row the load skips shows.
    // Changed values are all changed together, so that an operation stays on and the load's
    // repair keeps out of the way.
    void aValueSurvivesASave() {
        QFETCH(size_t, row);
        QFETCH(bool, changed);
        const StoredSetting& setting = SettingsSchema[row];

        SettingsPath settings;
        PracticeState state;
        WindowPosition position;
        SetAll(state, position, true);
        settings.Load(state, position);
        QVERIFY2(Holds(setting, state, position, false), "a missing file gives the default");

        SetAll(state, position, changed);
        settings.Save(state, position);
        PracticeState reloaded;
        WindowPosition reloadedPosition;
        SetAll(reloaded, reloadedPosition, !changed);
        settings.Load(reloaded, reloadedPosition);
        QVERIFY(Holds(setting, reloaded, reloadedPosition, changed));
    }
};

QTEST_APPLESS_MAIN(SettingsSchemaTest)
#include "SettingsSchemaTest.moc"
