#pragma once

#include <filesystem>
#include <string>

// A temporary copy of the program's folder: the program, the modules beside it, and a tone as
// its only correct and only incorrect sound. Removed with everything in it when it goes.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // Copies the program and its modules and writes the tone, toneSeconds long.
    bool Fill(const std::filesystem::path& program, double toneSeconds, std::string& error);
    std::string Program() const { return path_ + "/kopfquiz"; }
    std::string Tone() const { return path_ + "/SoundFiles/Correct/tone.wav"; }

private:
    std::string path_;
};
