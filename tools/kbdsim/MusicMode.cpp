/*
 * Answers the music-mode requests by the code in the frame's first byte. The three Get codes each
 * queue one reply built from the settings and versions. Previous, Next and Start change state and
 * queue nothing. Band-level frames are stored with their time in a deque capped at kMaxRecorded,
 * and any other code returns false.
 */
#include "MusicMode.h"

#include "Codes.h"

namespace kbdsim {

bool MusicMode::Handle(const Frame& in, double seconds, const Versions& versions,
                       std::vector<Frame>& replies) {
    switch (in[0]) {
        case ms::GetVersion:
            replies.push_back(ShortFrame(ms::GetVersion, versions.hardware, versions.firmware,
                                         settings_.version));
            return true;
        case ms::GetBands:
            replies.push_back(ShortFrame(ms::GetBands, settings_.bands, settings_.scale));
            return true;
        case ms::GetMode: {
            Frame f{};
            f[0] = ms::GetMode;
            f[8] = settings_.mode;
            replies.push_back(f);
            return true;
        }
        case ms::Previous:
            // Adding kEffects - 1 steps back without going negative: from 0 it wraps to 3.
            effect_ = (effect_ + kEffects - 1) % kEffects;
            return true;
        case ms::Next:
            effect_ = (effect_ + 1) % kEffects;
            return true;
        case ms::Start:
            started_ = true;
            return true;
        case ms::BandLevels:
            // More bands than the frame has room for before the level byte is
            // not a band frame.
            if (in[1] <= 22) {
                // At the cap the oldest frame goes first, so the deque keeps the latest 4096.
                if (bands_.size() == kMaxRecorded) {
                    bands_.pop_front();
                }
                bands_.push_back({seconds, in});
            }
            return true;
        default:
            return false;
    }
}

}  // namespace kbdsim
