#pragma once
#include <string>

// The folder of the running executable, with its trailing '/'. The programs
// keep their ini files, language files and settings there.
std::string ProgramFolder();

// Replaces the folder for the rest of the process (tests and demos). An empty
// string goes back to the executable's folder. A missing trailing '/' is added.
void SetProgramFolder(const std::string& folder);
