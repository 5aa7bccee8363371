/*
 * Builds a throwaway folder holding a copy of the program, every .so file beside it, and a written
 * tone in two sound folders; the destructor removes it all. The constructor leaves path_ empty
 * when mkdtemp fails, and Fill reports that first.
 */
#include "ProgramFolder.h"

#include "ToneFile.h"

#include <cstdlib>
#include <vector>

ProgramFolder::ProgramFolder() {
    char pattern[] = "/tmp/kq-bench-program-XXXXXX";
    // mkdtemp writes the created name over the X's in place, so pattern then holds the path.
    if (mkdtemp(pattern) != nullptr) {
        path_ = pattern;
    }
}

ProgramFolder::~ProgramFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool ProgramFolder::Fill(const std::filesystem::path& program, double toneSeconds,
                         std::string& error) {
    namespace fs = std::filesystem;
    if (path_.empty()) {
        error = "cannot create a temporary folder";
        return false;
    }
    std::error_code failed;
    fs::copy_file(program, Program(), failed);
    std::vector<fs::path> modules;
    // One error code is shared, so a failed program copy or folder scan ends the loop, and later
    // copies are skipped.
    for (fs::directory_iterator entry(program.parent_path(), failed), end; !failed && entry != end;
         entry.increment(failed)) {
        if (entry->is_regular_file() && entry->path().extension() == ".so") {
            modules.push_back(entry->path());
        }
    }
    for (const fs::path& module : modules) {
        if (!failed) {
            fs::copy_file(module, fs::path(path_) / module.filename(), failed);
        }
    }
    if (failed) {
        error = "cannot copy the program's folder: " + failed.message();
        return false;
    }
    // Both folders get the same tone, so either sound the program plays is that tone.
    for (const char* folder : {"SoundFiles/Correct", "SoundFiles/Incorrect"}) {
        fs::create_directories(fs::path(path_) / folder, failed);
        if (failed || !WriteTone(path_ + "/" + folder + "/tone.wav",
                                 SF_FORMAT_WAV | SF_FORMAT_PCM_16, toneSeconds)) {
            error = std::string("cannot write the tone into ") + folder;
            return false;
        }
    }
    return true;
}
