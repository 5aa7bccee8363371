/*
 * Checks how the program answers --help and --version. RequestedAnswer picks the answer from an
 * argv built the way main receives it, and AnswerText supplies that answer's text. The built
 * program is then run as a child process with no display and a private home, to show that it
 * prints exactly that text, exits with 0 and leaves no file behind. Each _data slot feeds its rows
 * to the slot of the same name without _data. PrivateEnvironment is the one helper the two process
 * tests share.
 */
#include "CommandLine.h"
#include "ProgramVersion.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

Q_DECLARE_METATYPE(CommandLineAnswer)

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives an argument list without the program name, which requestedAnswer puts in
    // front. The rows pin down three rules: only the exact spellings count, the first request in
    // order decides, and an argument after -- is never read as a request.
    void requestedAnswer_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLineAnswer>("answer");

        QTest::newRow("nothing") << QStringList{} << CommandLineAnswer::None;
        QTest::newRow("--help") << QStringList{"--help"} << CommandLineAnswer::Help;
        QTest::newRow("-h") << QStringList{"-h"} << CommandLineAnswer::Help;
        QTest::newRow("--version") << QStringList{"--version"} << CommandLineAnswer::Version;
        QTest::newRow("-V") << QStringList{"-V"} << CommandLineAnswer::Version;
        QTest::newRow("other arguments are passed over")
            << QStringList{"-platform", "xcb", "--version"} << CommandLineAnswer::Version;
        QTest::newRow("the first request wins")
            << QStringList{"-V", "--help"} << CommandLineAnswer::Version;
        QTest::newRow("lower-case -v is no request")
            << QStringList{"-v"} << CommandLineAnswer::None;
        QTest::newRow("no abbreviations") << QStringList{"--hel"} << CommandLineAnswer::None;
        QTest::newRow("no attached values") << QStringList{"--help=all"} << CommandLineAnswer::None;
        QTest::newRow("after -- nothing is an option")
            << QStringList{"--", "--help"} << CommandLineAnswer::None;
    }

    void requestedAnswer() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLineAnswer, answer);

        // bytes owns the UTF-8 text that argv only points into, so it must stay alive until
        // RequestedAnswer returns. The program name comes first, as in main's own argv.
        std::vector<QByteArray> bytes{"kopfquiz"};
        for (const QString& argument : arguments) {
            bytes.push_back(argument.toUtf8());
        }
        std::vector<const char*> argv;
        for (const QByteArray& argument : bytes) {
            argv.push_back(argument.constData());
        }
        // argv ends in a null pointer as main's does, but the count passed leaves it out: for
        // {"--help"} the count is 2 while argv has three entries.
        argv.push_back(nullptr);

        QCOMPARE(RequestedAnswer(int(bytes.size()), argv.data()), answer);
    }

    void versionIsTheProjects() {
        // The version answer must begin with the program name, a blank, the ProgramVersion text
        // and a line end. An empty ProgramVersion is rejected on its own, because otherwise the
        // prefix check would pass on just the name, a blank and a line end.
        const QByteArray text = QByteArray::fromStdString(AnswerText(CommandLineAnswer::Version));
        QVERIFY(!ProgramVersion.empty());
        QVERIFY(text.startsWith(
            "kopfquiz " + QByteArray(ProgramVersion.data(), qsizetype(ProgramVersion.size())) +
            "\n"));
    }

    // The help text is German. Only its first words, both spellings of each request and the line
    // naming the program's purpose are checked, not the whole text.
    void helpNamesBothRequests() {
        const QString text = QString::fromStdString(AnswerText(CommandLineAnswer::Help));
        QVERIFY(text.startsWith(u"Aufruf: kopfquiz"));
        QVERIFY(text.contains(u"-h, --help"));
        QVERIFY(text.contains(u"-V, --version"));
        QVERIFY(text.contains(u"Kopfrechnen üben"));
    }

    // An administrator who asks the program learns where a preset for every learner goes.
    void helpNamesThePresetsPlace() {
        const QString text = QString::fromStdString(AnswerText(CommandLineAnswer::Help));
        QVERIFY(text.contains(u"/etc/xdg/Quorvane/kopfquiz/kopfquiz.ini"));
        QVERIFY(text.contains(u"$XDG_CONFIG_DIRS"));
        // The help text is split at line ends, and every line must fit in 80 columns. The failing
        // line is printed as the message. size() counts UTF-16 units, which here equals
        // characters, since the umlauts are one unit each.
        for (const QString& line : text.split(u'\n')) {
            QVERIFY2(line.size() <= 80, qPrintable(line));
        }
    }

    // These rows run the real program, so only requests appear. The last row shows that a Qt
    // option such as -platform in front does not hide -V.
    void programAnswersWithoutAWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLineAnswer>("answer");

        QTest::newRow("--help") << QStringList{"--help"} << CommandLineAnswer::Help;
        QTest::newRow("-h") << QStringList{"-h"} << CommandLineAnswer::Help;
        QTest::newRow("--version") << QStringList{"--version"} << CommandLineAnswer::Version;
        QTest::newRow("-V among Qt's options")
            << QStringList{"-platform", "xcb", "-V"} << CommandLineAnswer::Version;
    }

    // The real program with no display of any kind: were it to start Qt, it would end with exit
    // code 1 and a line on standard error instead of answering.
    void programAnswersWithoutAWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLineAnswer, answer);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess program;
        // The child gets the private environment, so it finds no display, and anything it writes
        // lands inside home.
        program.setProcessEnvironment(PrivateEnvironment(home.path()));

        program.start(QStringLiteral(KOPFQUIZ_PROGRAM), arguments);
        // The child has twenty seconds to end; a program that hung instead of answering fails
        // here.
        QVERIFY(program.waitForFinished(20000));

        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // Standard error is compared before the exit code, so a failure prints whatever the child
        // wrote there.
        QCOMPARE(program.readAllStandardError(), QByteArray());
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), QByteArray::fromStdString(AnswerText(answer)));
        // home must still be empty afterwards, counting hidden and system entries: answering a
        // request may create no settings, data or runtime folder.
        QCOMPARE(
            QDir(home.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{});
    }

    void anAnswerThatCannotBeWrittenFails() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess program;
        program.setProcessEnvironment(PrivateEnvironment(home.path()));
        // Every write to /dev/full fails with no space left, so the program's printing of the help
        // fails. It must then exit with code 1 and report the failure on standard error, rather
        // than end as if it had answered.
        program.setStandardOutputFile(QStringLiteral("/dev/full"));

        program.start(QStringLiteral(KOPFQUIZ_PROGRAM), {QStringLiteral("--help")});
        QVERIFY(program.waitForFinished(20000));

        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY(!program.readAllStandardError().isEmpty());
    }

private:
    // No display, and every folder the program could write to inside home.
    static QProcessEnvironment PrivateEnvironment(const QString& home) {
        // The rest of this process's environment is kept; only the variables that name a display
        // or a platform plugin, plus APPDATA, are removed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "APPDATA"}) {
            environment.remove(QString::fromLatin1(name));
        }
        // HOME and the XDG folders all point inside home. The subfolders are not created here, so
        // each named folder does not exist when the child starts.
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        // LANG is fixed so the child's locale does not depend on the machine that runs the tests.
        environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        return environment;
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
