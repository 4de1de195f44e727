#pragma once
#include <functional>

// Keyvane's program entry: the application, the main window and the message
// loop. `beforeRun`, when given, runs once the main window exists and before
// the loop starts (the start-up benchmark hooks in there).
int KeyvaneMain(int argc, char** argv, const std::function<void()>& beforeRun = {});
