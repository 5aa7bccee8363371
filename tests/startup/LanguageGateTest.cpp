/*
 * Checks LanguageGate. The gate reads the locale that decides number formats, turns its name into
 * a language identifier and stops the user when that identifier is on UnwantedLanguageIds.
 * Decisions are tested through FakeEnvironment, which answers variables and aliases from fixed
 * text, and again through the real process environment. Further slots check the list's order, the
 * identifier before any check, and the caption and message, which stay shifted until
 * UnscrambleTexts restores them.
 */
#include "LocaleAlias.h"
#include "UnitUnwantedUserLanguages.h"

#include <QTest>

#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace {

// Lines of the C library's alias file, and one no system ships: it shows that a name which is a
// locale of its own is never taken as an alias.
const std::string AliasFile = "german\t\tde_DE.ISO-8859-1\n"
                              "polish          pl_PL.ISO-8859-2\n"
                              "russian         ru_RU.ISO-8859-5\n"
                              "de_DE.UTF-8     ru_RU.UTF-8\n";

// Holds "NAME=value" assignments; a variable not assigned is unset, "NAME=" sets it empty.
// Its aliases are those of AliasFile.
class FakeEnvironment final : public LocaleEnvironment {
public:
    // Each assignment is split at its first '='; a later assignment of the same name replaces an
    // earlier one. Without any '=', indexOf gives -1, and both the name and the value become the
    // whole text.
    explicit FakeEnvironment(const QStringList& assignments) {
        for (const QString& assignment : assignments) {
            const qsizetype equals = assignment.indexOf('=');
            variables_[assignment.left(equals).toStdString()] =
                assignment.mid(equals + 1).toStdString();
        }
    }

    // Returns nullopt only for a name never assigned. An assignment such as LC_ALL= gives an empty
    // string, which the rows on empty variables expect the gate to treat like unset.
    std::optional<std::string> Variable(const char* name) const override {
        const auto found = variables_.find(name);
        if (found == variables_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    // A fresh stream is built from AliasFile on every call, so each lookup reads from the start no
    // matter what an earlier lookup read.
    std::optional<std::string> LocaleAlias(std::string_view name) const override {
        std::istringstream file(AliasFile);
        return FindLocaleAlias(file, name);
    }

private:
    std::map<std::string, std::string> variables_;
};

// Sets or clears a variable of this process for one test and puts back what was there.
class ScopedVariable {
public:
    // The old value and whether the variable was set are read before the change, for the
    // destructor to restore. A nullopt value unsets the variable for the test.
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }
    // Puts back the saved value, or unsets the variable again if it was unset before. This runs
    // also when a failed QCOMPARE returns from the slot.
    ~ScopedVariable() {
        if (wasSet_) {
            qputenv(name_, saved_);
        } else {
            qunsetenv(name_);
        }
    }
    // Copies are forbidden so that only one object restores the variable.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // The pointer is kept, not the text; every caller here passes a string literal.
    const char* name_;
    QByteArray saved_;
    bool wasSet_;
};

// What the gate's caption and message must hold once unscrambled. \xE4 is one byte, so the message
// is 48 bytes long and the caption 8.
const std::string PlainCaption = "kopfquiz";
const std::string PlainMessage = "Das Programm ist in Ihrem Land nicht erh\xE4ltlich.";

} // namespace

class LanguageGateTest : public QObject {
    Q_OBJECT

private slots:
    void listsTheUnwantedIdentifiersInOrder() {
        // UnwantedLanguageIds must hold these 31 values in exactly this order. Each one is
        // compared by position, and a mismatch reports its one-based entry and the stored value as
        // four hexadecimal digits.
        const std::array<uint16_t, 31> expected{
            0x0401, 0x0801, 0x0C01, 0x1001, 0x1401, 0x1801, 0x1C01, 0x2001,
            0x2401, 0x2801, 0x2C01, 0x3001, 0x3401, 0x3801, 0x3C01, 0x4001, // Arabic
            0x0402, 0x0405, 0x0415, 0x0418, 0x0419, 0x041A, 0x0C1A, 0x041B,
            0x041C, 0x041F, 0x0422, 0x0423, 0x0424, 0x081A, 0x0429};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QVERIFY2(UnwantedLanguageIds[i] == expected[i],
                     qPrintable(QString("entry %1 is 0x%2")
                                    .arg(i + 1)
                                    .arg(UnwantedLanguageIds[i], 4, 16, QChar('0'))));
        }
    }

    void identifierIsUnreadBeforeTheCheck() {
        const LanguageGate gate;
        // Until IsUnwantedUserLanguage runs, UserLanguageId holds 0xFFFF rather than any
        // identifier a locale could give.
        QCOMPARE(gate.UserLanguageId, uint16_t(0xFFFF));
    }

    // Which user is stopped, decided by the variables of the formats locale.
    void decidesByTheFormatsLocale_data() {
        // Each row gives the fake environment's assignments, the identifier the gate must store
        // and whether the user is stopped.
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("stopped");

        QTest::newRow("German, Germany") << QStringList{"LANG=de_DE.UTF-8"} << 0x0407 << false;
        QTest::newRow("Russian, Russia") << QStringList{"LANG=ru_RU.UTF-8"} << 0x0419 << true;
        // Country counts as well as language: Russian in Moldova has an identifier of its own that
        // is not listed, so the user passes.
        QTest::newRow("Russian, Moldova") << QStringList{"LANG=ru_MD.UTF-8"} << 0x0819 << false;
        QTest::newRow("Serbian, Bosnia") << QStringList{"LANG=sr_BA.UTF-8"} << 0x1C1A << false;
        QTest::newRow("Serbian, Cyrillic, Serbia and Montenegro")
            << QStringList{"LANG=sr_CS.UTF-8"} << 0x0C1A << true;
        QTest::newRow("Serbian, Latin, Serbia and Montenegro")
            << QStringList{"LANG=sr_CS.UTF-8@latin"} << 0x081A << true;
        QTest::newRow("Polish") << QStringList{"LANG=pl_PL.UTF-8"} << 0x0415 << true;
        QTest::newRow("Persian, the last entry")
            << QStringList{"LANG=fa_IR.UTF-8"} << 0x0429 << true;
        QTest::newRow("Arabic, the first entry")
            << QStringList{"LANG=ar_SA.UTF-8"} << 0x0401 << true;
        // Where a language and country have no identifier, the gate stores 0x1000, as it does for
        // a name it cannot read at all, and the user passes.
        QTest::newRow("Arabic, Sudan, has no identifier")
            << QStringList{"LANG=ar_SD.UTF-8"} << 0x1000 << false;
        QTest::newRow("English, United States")
            << QStringList{"LANG=en_US.UTF-8"} << 0x0409 << false;
        // The C locale and no variable at all both give 0x007F and pass.
        QTest::newRow("C locale") << QStringList{"LANG=C"} << 0x007F << false;
        QTest::newRow("nothing set") << QStringList{} << 0x007F << false;
        QTest::newRow("Russian without a country") << QStringList{"LANG=ru"} << 0x0019 << false;
        // An alias is looked up in the alias file and its locale is judged: russian leads to
        // ru_RU.ISO-8859-5 and is stopped like ru_RU.
        QTest::newRow("Russian by the C library's alias")
            << QStringList{"LANG=russian"} << 0x0419 << true;
        QTest::newRow("German by the C library's alias")
            << QStringList{"LANG=german"} << 0x0407 << false;
        QTest::newRow("alias in LC_NUMERIC")
            << QStringList{"LC_NUMERIC=polish", "LANG=de_DE.UTF-8"} << 0x0415 << true;
        // AliasFile maps de_DE.UTF-8 to a Russian locale, yet the user passes: a name that is
        // already a locale is judged as it stands, without an alias lookup.
        QTest::newRow("a locale's own name is no alias")
            << QStringList{"LANG=de_DE.UTF-8"} << 0x0407 << false;
        QTest::newRow("name that is neither locale nor alias")
            << QStringList{"LANG=klingon"} << 0x1000 << false;
        QTest::newRow("Serbian, Latin, Yugoslavia") << QStringList{"LANG=sr_YU"} << 0x081A << true;
        QTest::newRow("Serbian, Cyrillic, Yugoslavia")
            << QStringList{"LANG=sr_YU.UTF-8@cyrillic"} << 0x0C1A << true;

        // A non-empty LC_ALL decides first, then a non-empty LC_NUMERIC, then LANG. In these rows
        // LC_MESSAGES, LANGUAGE and LC_CTYPE change nothing.
        QTest::newRow("LC_ALL over LC_NUMERIC and LANG")
            << QStringList{"LC_ALL=ru_RU.UTF-8", "LC_NUMERIC=en_US.UTF-8", "LANG=en_US.UTF-8"}
            << 0x0419 << true;
        QTest::newRow("LC_ALL over a stopped LANG")
            << QStringList{"LC_ALL=de_DE.UTF-8", "LANG=ru_RU.UTF-8"} << 0x0407 << false;
        QTest::newRow("LC_NUMERIC over LANG")
            << QStringList{"LC_NUMERIC=en_US.UTF-8", "LANG=ru_RU.UTF-8"} << 0x0409 << false;
        QTest::newRow("LC_NUMERIC when LANG runs")
            << QStringList{"LC_NUMERIC=pl_PL.UTF-8", "LANG=de_DE.UTF-8"} << 0x0415 << true;
        // An empty variable is skipped like an unset one: with LC_ALL empty, LC_NUMERIC decides.
        QTest::newRow("empty LC_ALL counts as unset")
            << QStringList{"LC_ALL=", "LC_NUMERIC=pl_PL.UTF-8", "LANG=en_US.UTF-8"} << 0x0415
            << true;
        QTest::newRow("empty LC_ALL and LC_NUMERIC leave LANG")
            << QStringList{"LC_ALL=", "LC_NUMERIC=", "LANG=ru_RU.UTF-8"} << 0x0419 << true;
        // When all three are empty the gate falls back to the C locale.
        QTest::newRow("all empty is the C locale")
            << QStringList{"LC_ALL=", "LC_NUMERIC=", "LANG="} << 0x007F << false;
        QTest::newRow("Russian interface, US formats")
            << QStringList{"LC_MESSAGES=ru_RU.UTF-8", "LANGUAGE=ru", "LANG=en_US.UTF-8"} << 0x0409
            << false;
        QTest::newRow("US interface, Russian formats")
            << QStringList{"LC_MESSAGES=en_US.UTF-8", "LANGUAGE=en", "LANG=ru_RU.UTF-8"} << 0x0419
            << true;
        QTest::newRow("character set locale is not the formats locale")
            << QStringList{"LC_CTYPE=ru_RU.UTF-8", "LANG=de_DE.UTF-8"} << 0x0407 << false;
    }

    void decidesByTheFormatsLocale() {
        QFETCH(QStringList, environment);
        QFETCH(int, id);
        QFETCH(bool, stopped);

        // Each row gets a new gate, so UserLanguageId comes only from this row's check.
        LanguageGate gate;
        QCOMPARE(gate.IsUnwantedUserLanguage(FakeEnvironment(environment)), stopped);
        QCOMPARE(int(gate.UserLanguageId), id);
    }

    // The same rules through the real process environment, where an empty variable comes back
    // as an empty text rather than as no variable.
    void readsTheProcessEnvironment_data() {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcNumeric");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("stopped");

        // A null QByteArray stands for an unset variable.
        const QByteArray unset;
        QTest::newRow("LC_ALL") << QByteArray("ru_RU.UTF-8") << QByteArray("en_US.UTF-8")
                                << QByteArray("en_US.UTF-8") << 0x0419 << true;
        QTest::newRow("LC_NUMERIC")
            << unset << QByteArray("en_US.UTF-8") << QByteArray("ru_RU.UTF-8") << 0x0409 << false;
        // Here LC_ALL is really set in the process, to an empty text. It must still count as
        // unset, so LANG decides.
        QTest::newRow("empty LC_ALL")
            << QByteArray("") << unset << QByteArray("pl_PL.UTF-8") << 0x0415 << true;
        QTest::newRow("none") << unset << unset << unset << 0x007F << false;
        // The alias file that Debian's locales package installs for the C library.
        QTest::newRow("alias from the system's file")
            << unset << unset << QByteArray("russian") << 0x0419 << true;
    }

    void readsTheProcessEnvironment() {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcNumeric);
        QFETCH(QByteArray, lang);
        QFETCH(int, id);
        QFETCH(bool, stopped);

        // valueOf maps a null QByteArray to nullopt, so ScopedVariable unsets the variable. A
        // non-null empty one is passed on and sets the variable empty.
        const auto valueOf = [](const QByteArray& value) {
            return value.isNull() ? std::nullopt : std::optional<QByteArray>(value);
        };
        // The three ScopedVariables put the process's own locale variables back when the slot
        // returns.
        const ScopedVariable allVariable("LC_ALL", valueOf(lcAll));
        const ScopedVariable numericVariable("LC_NUMERIC", valueOf(lcNumeric));
        const ScopedVariable langVariable("LANG", valueOf(lang));

        LanguageGate gate;
        QCOMPARE(gate.IsUnwantedUserLanguage(ProcessLocaleEnvironment()), stopped);
        QCOMPARE(int(gate.UserLanguageId), id);
    }

    void textsAreScrambledUntilShown() {
        LanguageGate gate;
        // Equal lengths show that scrambling turns each byte into exactly one byte.
        QCOMPARE(gate.UnwantedLanguageCaption.size(), PlainCaption.size());
        QCOMPARE(gate.UnwantedLanguageMessage.size(), PlainMessage.size());

        // One fixed shift for every character of both texts, and not zero.
        const auto shiftAt = [](const std::string& stored, const std::string& plain,
                                std::size_t i) {
            // The difference is taken in unsigned char, so it wraps modulo 256: a stored 0x05 over
            // a plain 0xFE gives a shift of 7.
            return static_cast<unsigned char>(static_cast<unsigned char>(stored[i]) -
                                              static_cast<unsigned char>(plain[i]));
        };
        const unsigned char shift = shiftAt(gate.UnwantedLanguageCaption, PlainCaption, 0);
        QVERIFY(shift != 0);
        for (std::size_t i = 0; i < PlainCaption.size(); ++i) {
            QCOMPARE(shiftAt(gate.UnwantedLanguageCaption, PlainCaption, i), shift);
        }
        for (std::size_t i = 0; i < PlainMessage.size(); ++i) {
            QCOMPARE(shiftAt(gate.UnwantedLanguageMessage, PlainMessage, i), shift);
        }

        // UnscrambleTexts changes the members themselves; afterwards both must equal the plain
        // texts.
        gate.UnscrambleTexts();
        QCOMPARE(gate.UnwantedLanguageCaption, PlainCaption);
        QCOMPARE(gate.UnwantedLanguageMessage, PlainMessage);
    }

    void textsHaveTheirLengthsAndStayReadable() {
        LanguageGate gate;
        // The second call must leave readable text as it is, so calling UnscrambleTexts more than
        // once does not shift the texts again.
        gate.UnscrambleTexts();
        gate.UnscrambleTexts();
        QCOMPARE(gate.UnwantedLanguageCaption.size(), std::size_t(8));
        QCOMPARE(gate.UnwantedLanguageMessage.size(), std::size_t(48));
        QCOMPARE(gate.UnwantedLanguageCaption, PlainCaption);
        QCOMPARE(gate.UnwantedLanguageMessage, PlainMessage);
    }
};

QTEST_APPLESS_MAIN(LanguageGateTest)
#include "LanguageGateTest.moc"
