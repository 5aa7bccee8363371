// Arbitrary bytes as the settings file: load them, practise a few exercises with right, wrong
// and empty answers, save, and check that nothing was lost and that the save is a fixed point.

#include "FakeWindow.h"
#include "FileBytes.h"
#include "FuzzCheck.h"
#include "InputRandom.h"
#include "PracticeState.h"
#include "ScratchFolder.h"
#include "SettingsFile.h"
#include "SettingsSchema.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <variant>

namespace {

// Few enough that settings under which the generator searches long stay quick to fuzz.
constexpr int ExercisesPerInput = 3;

// The folder and path are made on the first call and shared by every input of the run; the static
// folder's destructor removes it when the process exits normally.
const std::string& SettingsPath() {
    static const ScratchFolder folder;
    static const std::string path = folder.Path() + "/kopfquiz.ini";
    return path;
}

void WriteSettingsFile(std::string_view bytes) {
    // Truncating first means a shorter input leaves no bytes of the one before behind.
    std::ofstream file(SettingsPath(), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed write aborts the run rather than fuzzing against a stale file.
    Check(file.good(), "the settings file can be written");
}

std::string ReadSettingsFile() {
    const FileReadResult file = ReadWholeFile(SettingsPath());
    Check(file.outcome == FileReadResult::Outcome::Read, "the saved settings file can be read");
    return file.bytes;
}

// Save errors are reported through this; in the scratch folder any report at all fails the run.
struct NoSaveError final : SaveErrorReporter {
    void ShowSaveError(const std::string&) override {
        Check(false, "saving into a writable folder succeeds");
    }
};

void Save(const PracticeState& state, const WindowPosition& position) {
    NoSaveError errors;
    SaveSettings(state.Paths.IniFileName, state.Settings, position, errors);
}

// Every value the settings file holds is the same in both.
bool SameStoredValues(const PracticeState& a, const WindowPosition& aPosition,
                      const PracticeState& b, const WindowPosition& bPosition) {
    // Compares through the schema's entries, so a setting added to the schema is checked here as
    // well.
    return std::ranges::all_of(SettingsSchema, [&](const StoredSetting& setting) {
        return std::visit(
            [&](const auto& stored) {
                return Place(stored, a.Settings, aPosition) == Place(stored, b.Settings, bPosition);
            },
            setting.Value);
    });
}

std::string Decimal(int64_t value) {
    return std::to_string(value);
}

// The learner's tries at one exercise: some of no answer, a lone minus and a wrong number, in
// an order the input decides, then the right answer, typed key by key.
void AnswerOneExercise(PracticeState& state, FakeWindow& window, RandomSource& random) {
    const int32_t operand1 = state.Current.Operand1;
    const int32_t operand2 = state.Current.Operand2;
    const int64_t right = ExerciseResult(state.Current);

    // From 0 to 3 wrong tries, each of kind 0 (empty field), 1 (lone minus) or 2 (a wrong number).
    const int wrongTries = random.RandomBelow(4);
    for (int attempt = 0; attempt < wrongTries; ++attempt) {
        const int32_t kind = random.RandomBelow(3);
        // right + 1 + attempt is never the right answer: for a result of 12 the second try types
        // 14. It is computed in 64 bits, so it cannot wrap at the 32-bit limit.
        window.TypeText(kind == 0 ? "" : kind == 1 ? "-" : Decimal(right + 1 + attempt));
        const FakeWindow::Feedback feedback = window.Enter();
        // A wrong number changes the board only when scores are enabled; an empty field or a lone
        // minus is the error case and leaves the board as it was.
        if (kind == 2) {
            Check(feedback == FakeWindow::Feedback::Incorrect &&
                      window.VerdictShown() == state.Settings.ScoresEnabled,
                  "a wrong number is judged wrong");
        } else {
            Check(feedback == FakeWindow::Feedback::Error && !window.VerdictShown(),
                  "an Enter without an answer is the error case");
        }
        Check(state.Current.Operand1 == operand1 && state.Current.Operand2 == operand2,
              "a wrong or missing answer keeps the exercise");
        Check(window.Field().empty(), "every Enter empties the field");
    }

    // Counted so that exactly one new exercise must follow the right answer.
    const int exercisesBefore = window.Exercises();
    window.TypeText(Decimal(right));
    Check(window.Enter() == FakeWindow::Feedback::Correct &&
              window.VerdictShown() == state.Settings.ScoresEnabled,
          "the right answer is judged correct");
    Check(state.Current.ExpectedResult == right, "the expected result is the exercise's result");
    Check(window.Exercises() == exercisesBefore + 1, "a correct answer brings a new exercise");
    Check(window.Field().empty(), "every Enter empties the field");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    WriteSettingsFile(input);

    PracticeState state;
    state.Paths.IniFileName = SettingsPath();
    WindowPosition position;
    LoadSettings(state.Paths.IniFileName, state.Settings, position);
    // Copies taken before practising, against which both answering and the save round trip are
    // compared.
    const PracticeState loaded = state;
    const WindowPosition loadedPosition = position;

    // Seeded from the same bytes as the settings file, so a failing input replays with the same
    // answers.
    InputRandom random(input);
    FakeWindow window(state, random);
    // Each answered exercise ends with a correct answer, so ExercisesPerInput new exercises follow
    // this first one.
    window.NewExercise();
    for (int exercise = 0; exercise < ExercisesPerInput; ++exercise) {
        AnswerOneExercise(state, window, random);
    }
    Check(SameStoredValues(state, position, loaded, loadedPosition),
          "answering changes no setting");

    // Saves into the scratch file, overwriting the input bytes.
    Save(state, position);
    const std::string saved = ReadSettingsFile();

    PracticeState reloaded;
    reloaded.Paths.IniFileName = SettingsPath();
    WindowPosition reloadedPosition{-1, -1};
    LoadSettings(reloaded.Paths.IniFileName, reloaded.Settings, reloadedPosition);
    Check(SameStoredValues(reloaded, reloadedPosition, loaded, loadedPosition),
          "the saved file gives back every setting and the window position");

    // The reloaded settings are saved over the same file; matching the first save byte for byte
    // makes saving a fixed point.
    Save(reloaded, reloadedPosition);
    Check(ReadSettingsFile() == saved, "saving the saved settings again changes no byte");
    return 0;
}
