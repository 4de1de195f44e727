#pragma once
#include <functional>

// Glowvane's program entry: one instance per user, the application, the main
// window and the message loop. A second start ends at once with 0, showing
// nothing. `beforeRun`, when given, runs once the main window exists and
// before the loop starts (benchmarks hook in there).
int GlowvaneMain(int argc, char** argv, const std::function<void()>& beforeRun = {});
