#pragma once

#include <string>

// The two names the program shows for itself, both made from its file name. They differ on
// purpose: the window's title names the program as its settings file does, while the message
// boxes take the shorter name the desktop gives the program.

// The window's title: a blank and the program file's name without its folder and its last
// extension (" quiz.de" for /opt/quiz.de.exe), in the bytes of the file name.
std::string WindowTitle(const std::string& exeFileName);

// The caption of the program's message boxes: the program file's name without its folder, cut
// before its first ".", every character after the first in lower case ("quiz" for
// /opt/quiz.de.exe), in Windows-1252 like every text the window shows.
std::string ApplicationTitle(const std::string& exeFileName);
