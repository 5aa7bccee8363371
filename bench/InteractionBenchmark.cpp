// Builds the real window in this process, sound off, and times over many exercises how long it
// takes from a key press to the typed character being painted, and from an Enter with the
// correct answer to the next exercise being painted. Prints the figures as Markdown.
//
// usage: kq_bench_interaction EXERCISES

#include "AnswerEvaluation.h"
#include "FramePaintProbe.h"
#include "ResultEdit.h"
#include "Statistics.h"
#include "UnitMain.h"
#include "WindowPositionSource.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <optional>

namespace {

// Longer than any frame could take; only a broken window would reach it.
constexpr int GiveUpMs = 5000;
// A pause between measurements, so that each key meets a window that has finished the work of
// the one before, as it would under a learner's fingers.
constexpr int PauseMs = 3;
// One frame of a 60 Hz screen.
constexpr double TargetMs = 16;
// How many of the slowest samples of each kind are named on standard error.
constexpr size_t SlowestShown = 5;

struct SilentPlayer final : SoundPlayer {
    void PlaySync(const std::string&) override {}
};

struct TemporaryFolders final : UserFolders {
    std::string home;
    std::string ConfigurationHome() const override { return home; }
    std::string AppDataVariable() const override { return {}; }
};

void Pause() {
    QEventLoop loop;
    QTimer::singleShot(PauseMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// Posts a key press and release to the field, as the window system delivers a typed key, and
// returns the milliseconds until the probe saw the field painted showing expected.
std::optional<double> TimeKey(FramePaintProbe& probe, QWidget& field, int key, const QString& text,
                              const QString& expected) {
    QEventLoop loop;
    QObject::connect(&probe, &FramePaintProbe::Finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(GiveUpMs, &loop, &QEventLoop::quit);
    probe.Arm(expected);
    QCoreApplication::postEvent(&field, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(&field,
                                new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    if (!probe.Done()) {
        loop.exec();
    }
    if (!probe.Done()) {
        return std::nullopt;
    }
    return probe.ElapsedMs();
}

int KeyOf(QChar character) {
    return character == QLatin1Char('-') ? int(Qt::Key_Minus)
                                         : int(Qt::Key_0) + character.digitValue();
}

void PrintRow(const char* name, const std::vector<double>& samples) {
    const Summary summary = Summarise(samples);
    std::printf("| %s | %zu | %s | %s | %s | %s |\n", name, samples.size(),
                Format(summary.Median, 2).c_str(), Format(summary.P95, 2).c_str(),
                Format(summary.Max, 2).c_str(), Format(summary.Min, 2).c_str());
}

// Names the slowest samples by their place in the series, so that a slow one can be found
// again (and its cause looked for) in a run with the same count.
void ReportSlowest(const char* name, const std::vector<double>& samples) {
    std::vector<size_t> order(samples.size());
    std::iota(order.begin(), order.end(), size_t{0});
    const size_t shown = std::min(SlowestShown, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown),
                      order.end(),
                      [&samples](size_t a, size_t b) { return samples[a] > samples[b]; });
    std::fprintf(stderr, "%s on %s, slowest samples (index: ms):", name,
                 qPrintable(QGuiApplication::platformName()));
    for (size_t rank = 0; rank < shown; ++rank) {
        std::fprintf(stderr, " %zu: %.2f", order[rank], samples[order[rank]]);
    }
    std::fprintf(stderr, "\n");
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const long exercises = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (exercises < 1) {
        std::fprintf(stderr, "usage: %s EXERCISES\n", argv[0]);
        return 2;
    }

    // No sound folders beside the "installed" program, so sound is off, and a settings folder
    // of its own, so that nothing of the user's changes the defaults.
    const QTemporaryDir dir;
    SilentPlayer player;
    TemporaryFolders folders;
    folders.home = (dir.path() + QStringLiteral("/config")).toStdString();
    SystemRandom random;
    TFormMain form(FormMainServices{(dir.path() + QStringLiteral("/bin/kopfquiz")).toStdString(),
                                    random,
                                    player,
                                    folders,
                                    [](const QString&, const QString&) {},
                                    PlatformTellsWindowPosition(),
                                    {}});
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window was not exposed\n");
        return 1;
    }
    Pause();

    auto* const resultField = form.findChild<ResultEdit*>(
        QString::fromLatin1(ResultControl.Name.data(), qsizetype(ResultControl.Name.size())));
    FramePaintProbe probe(form, *resultField);
    std::vector<double> keyToCharacter;
    std::vector<double> enterToExercise;
    for (long exercise = 0; exercise < exercises; ++exercise) {
        const QString answer =
            QString::number(ComputeExpectedResult(form.CurrentPractice().Shown()));
        for (qsizetype typed = 1; typed <= answer.size(); ++typed) {
            const std::optional<double> elapsed =
                TimeKey(probe, *resultField, KeyOf(answer[typed - 1]), answer.mid(typed - 1, 1),
                        answer.left(typed));
            if (!elapsed) {
                std::fprintf(stderr, "the typed character was never painted\n");
                return 1;
            }
            keyToCharacter.push_back(*elapsed);
            Pause();
        }
        // The field is emptied in the same handler that shows the next exercise, so the first
        // frame with an empty field is the first frame with the next exercise.
        const std::optional<double> elapsed =
            TimeKey(probe, *resultField, Qt::Key_Return, QStringLiteral("\r"), QString());
        if (!elapsed ||
            form.CurrentPractice().State().Current.EnteredResult !=
                form.CurrentPractice().State().Current.ExpectedResult ||
            QString::number(form.CurrentPractice().State().Current.ExpectedResult) != answer) {
            std::fprintf(stderr, "the answer was not taken as correct, or never painted\n");
            return 1;
        }
        enterToExercise.push_back(*elapsed);
        Pause();
    }

    const char* keyName = "key press to the character painted";
    const char* enterName = "Enter with the correct answer to the next exercise painted";
    std::printf("| event, on the %s platform | samples | median ms | 95th percentile ms | maximum "
                "ms | minimum ms |\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("|---|---|---|---|---|---|\n");
    PrintRow(keyName, keyToCharacter);
    PrintRow(enterName, enterToExercise);
    ReportSlowest(keyName, keyToCharacter);
    ReportSlowest(enterName, enterToExercise);
    const double keyP95 = Summarise(keyToCharacter).P95;
    const double enterP95 = Summarise(enterToExercise).P95;
    std::printf("\nTarget, each 95th percentile under %.0f ms: %s\n", TargetMs,
                keyP95 < TargetMs && enterP95 < TargetMs ? "held" : "**missed**");
    return 0;
}
