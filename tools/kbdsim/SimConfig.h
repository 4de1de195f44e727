#pragma once
// How a simulator runs: the keyboard it simulates, pacing, trace and faults.

#include <cstdint>
#include <string>

#include "ModelConfig.h"

namespace kbdsim {

struct Faults {
    long unplugAfterReports =
        -1;                   // unplug once this many reports have passed (either way); < 0 never
    bool failWrites = false;  // every write fails, as on a broken endpoint
    bool dropNextReply = false;      // the next reply is not sent at all
    bool truncateNextReply = false;  // the next reply loses its last report
    // The next read of a layer, macro group or picture is answered with the
    // block of its neighbour (the next one; for the last, the one before),
    // which names its own index.
    bool neighbourNextRead = false;
    int replugAfterMs = -1;          // after an unplug, come back after this long; < 0 stay away
    // A misbehaving device: every unsolicitedEveryMs milliseconds (0: as
    // fast as the host reads) it sends, unasked, what it would answer to a
    // request with code unsolicitedCode. < 0: never.
    std::uint8_t unsolicitedCode = 0;
    int unsolicitedEveryMs = -1;
};

struct SimConfig {
    ModelConfig model;
    bool pace = false;      // one report per millisecond each way, as over full-speed USB
    std::string tracePath;  // empty: no trace
    Faults faults;
};

}  // namespace kbdsim
