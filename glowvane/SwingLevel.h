#pragma once
// The level of a run of 8-bit samples (silence near 128) from how far they
// swing: the highest sample of 129 or more against the lowest below 127,
// less 3, scaled so that full swing (0 to 255) gives 255.9375. A run that
// never rises above 128 has level 0. The capture's channel levels and the
// window level of the bottom light both use it.

#include <cstdint>

class SwingLevel {
public:
    void Add(std::uint8_t sample) {
        if (sample >= 129) {
            if (sample > hi_) {
                hi_ = sample;
            }
        } else if (sample < 127 && sample < lo_) {
            lo_ = sample;
        }
    }

    double Level() const {
        const int swing = hi_ - 3 - lo_;
        return (swing > 0 ? swing : 0) * 1.015625;  // 65/64
    }

private:
    int hi_ = 0;
    int lo_ = 126;
};
