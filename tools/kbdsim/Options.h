#pragma once
// The kbdsim program's command line.

#include <string>
#include <vector>

#include "HwDescription.h"
#include "SimConfig.h"

namespace kbdsim {

struct ProgramOptions {
    std::string socketPath;
    std::string phyCfgPath;  // empty: the built-in description of `variant`
    HwVariant variant;
    SimConfig sim;
    bool help = false;
};

// Parses the arguments after the program name. False with a message in
// `error` for an unknown option or a bad value.
bool ParseOptions(const std::vector<std::string>& args, ProgramOptions& options,
                  std::string& error);

const char* UsageText();

}  // namespace kbdsim
