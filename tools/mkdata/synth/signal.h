// Sound while it is being made: floating point, with full scale at 1.
#pragma once

#include <array>
#include <cmath>
#include <vector>

namespace mkdata {

// The mixer's own rate, so that it resamples nothing.
inline constexpr int kSampleRate = 22050;

using Signal = std::vector<float>;
using Stereo = std::array<Signal, 2>;  // left, right

inline int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }
inline double Gain(double decibels) { return std::pow(10, decibels / 20); }

// Adds `part` from sample `start` on. What passes the end of `mix` comes round to its beginning.
void MixInto(Signal& mix, const Signal& part, size_t start, float gain);

float Peak(const Signal& signal);
void Scale(Signal& signal, float gain);
void FadeOut(Signal& signal, double seconds);

// Takes out whatever is too low to hear, and any constant offset with it.
void RemoveRumble(Signal& signal);

// Adds the sound of a hall in which `send` is played.
void AddReverb(Stereo& mix, const Signal& send);

// Adds echoes of `send` that cross from side to side.
void AddEcho(Stereo& mix, const Signal& send, int delay);

// Brings the mix to a loudness (RMS), and rounds off the peaks that then come near full scale.
void Master(Stereo& mix, double decibels);

}  // namespace mkdata
