#pragma once

#include <cstdio>
#include <string>

// What a command line can ask of the program without a window. Every other argument is
// ignored, as the program has always done.
enum class CommandLineAnswer { None, Help, Version };

// The first of --help, -h, --version and -V on the command line; an argument "--" ends the
// options, as with every GNU program.
CommandLineAnswer RequestedAnswer(int argc, const char* const argv[]);

// The German text that answers the request, ending with a newline; empty for None.
std::string AnswerText(CommandLineAnswer answer);

// Writes the answer to out; the exit code: 0, or 1 when it could not be written (a closed
// or full standard output), which is then said on standard error.
int PrintAnswer(CommandLineAnswer answer, std::FILE* out);
