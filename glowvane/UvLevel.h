#pragma once
// The level of the keyboard's bottom light, 0 to 255.

#include "AudioInput.h"
#include "WindowState.h"

// The compression curve: levels below 229.5 are lifted, the more the quieter
// they are (level / (level / 255 + gainBase)); from 229.5 on they stay as
// they are. The result is at most 255.
double CompressUvLevel(double level, double gainBase);

// Sets UvLevel (DeviceBandLevels[UV_LEVEL_INDEX]): 0 while NoAudio is set;
// otherwise the mean of the two channel levels times the master volume when
// AutoAdjVolume is set, else the swing level of SampleWindow; compressed.
void ComputeUvLevel(SpectrumState& state, AudioInput& audio);
