#include "sound/codec/vocoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sound/mixer/routines.h"
#include "vaun/core/algorithms/bytes.h"

namespace sound {
namespace {

constexpr int kWindow = VocoderEncoder::Window().size();
constexpr double kUnvoicedPeriod = 3;  // only for the amplitude

// Pitch is sought in every fifth sample.
constexpr int kDecimation = 5;
constexpr int kShortestLag = 5;
constexpr int kLongestLag = 32;
constexpr int kPitchOrder = 4;

template <int kLags>
std::array<double, kLags + 1> Autocorrelation(std::span<const double> signal) {
  std::array<double, kLags + 1> sums = {};
  for (size_t lag = 0; lag < sums.size(); ++lag) {
    for (size_t i = lag; i < signal.size(); ++i) sums[lag] += signal[i] * signal[i - lag];
  }
  return sums;
}

template <int kOrder>
struct Prediction {
  std::array<double, kOrder + 1> inverse_filter = {1};
  std::array<double, kOrder> reflection = {};
  double error = 0;
};

// The Levinson-Durbin recursion. It stops where nothing is left to predict, as in silence.
template <int kOrder>
Prediction<kOrder> Predict(std::span<const double> signal) {
  const auto correlation = Autocorrelation<kOrder>(signal);
  Prediction<kOrder> result = {.error = correlation[0]};
  for (int order = 1; order <= kOrder && result.error > 0; ++order) {
    const auto before = result.inverse_filter;
    double sum = 0;
    for (int i = 0; i < order; ++i) sum += before[i] * correlation[order - i];
    const double k = result.reflection[order - 1] = -sum / result.error;
    for (int i = 1; i <= order; ++i) result.inverse_filter[i] += k * before[order - i];
    result.error *= 1 - k * k;
  }
  return result;
}

struct Peak {
  double lag = 0;
  double strength = 0;
};

// The highest correlation among the lags of a voice, refined by a parabola through its neighbours.
Peak FindPeak(std::span<const double> signal) {
  const auto correlation = Autocorrelation<kLongestLag + 1>(signal);
  const auto best = std::max_element(&correlation[kShortestLag], &correlation.back());
  if (*best <= 0) return {};
  const double slope = (best[1] - best[-1]) / 2;
  const double curvature = (best[-1] + best[1]) / 2 - best[0];
  // At either end of the range the highest may be no summit.
  const double shift = curvature < 0 ? std::clamp(-slope / (2 * curvature), -1.0, 1.0) : 0;
  return {best - correlation.data() + shift,
          (*best + shift * (slope + curvature * shift)) / correlation[0]};
}

}  // namespace

Vocoder::Shape Vocoder::Unpack(const VocoderFrame& frame) {
  Shape shape = {.period = BYTES_getle(frame.period, 2) / 256.0};
  const double pulses = kWindow / (shape.period ? shape.period : kUnvoicedPeriod);
  shape.amplitude = frame.gain / 256.0 / std::sqrt(pulses);
  for (int k = 0; k < kVocoderOrder; ++k) shape.reflection[k] = frame.reflection[k] / 128.0;
  return shape;
}

double Vocoder::Excitation(const Shape& shape) {
  if (shape.period == 0) return (noise_.Next() & 0x7FFF) / 32767.0 * shape.amplitude;
  if (countdown_-- > 0) return 0;
  countdown_ = static_cast<int>(shape.period);
  return shape.amplitude;
}

double Vocoder::Filter(double value, const Shape& shape) {
  for (int k = kVocoderOrder - 1; k >= 0; --k) {
    value -= shape.reflection[k] * lattice_[k];
    lattice_[k + 1] = lattice_[k] + shape.reflection[k] * value;
  }
  return lattice_[0] = Tame(value);
}

void Vocoder::DecodeFrame() {
  VocoderFrame frame;
  std::memcpy(&frame, next_, sizeof frame);
  next_ += sizeof frame;

  const Shape to = Unpack(frame);
  const Shape from = previous_.period && to.period ? previous_ : to;
  if (to.period == 0) countdown_ = 0;
  for (int i = 0; i < kVocoderSamples; ++i) {
    const double along = static_cast<double>(i) / kVocoderSamples;
    Shape now = {std::lerp(from.period, to.period, along),
                 std::lerp(from.amplitude, to.amplitude, along)};
    for (int k = 0; k < kVocoderOrder; ++k)
      now.reflection[k] = std::lerp(from.reflection[k], to.reflection[k], along);
    samples_[i] = std::clamp(Filter(Excitation(now), now), -1.0, 1.0) * 32767;
  }
  previous_ = to;
}

VocoderEncoder::VocoderEncoder() {
  for (int i = 0; i < kWindow; ++i) taper_[i] = (0.54 - 0.46 * std::cos(i * 0.02628948)) * 1.5863;
}

// A one-pole low-pass and, a sample behind it, a resonator.
double VocoderEncoder::SmoothForPitch(double sample) {
  static const double pole = std::exp(-0.17384512);
  static const double feedback = -2 * std::cos(0.43498985) * std::exp(-0.08692256);
  const double smooth =
      (1 + feedback + pole) * low_pass_ - feedback * resonator_[0] - pole * resonator_[1];
  resonator_ = {Tame(smooth), resonator_[0]};
  low_pass_ = Tame(sample * (1 - pole) + pole * low_pass_);
  return smooth;
}

double VocoderEncoder::FindPeriod() {
  std::array<double, kWindow / kDecimation> coarse, residual = {};
  for (size_t i = 0; i < coarse.size(); ++i) coarse[i] = smoothed_[i * kDecimation];
  const auto filter = Predict<kPitchOrder>(coarse).inverse_filter;
  for (size_t i = 0; i < coarse.size(); ++i) {
    for (size_t k = 0; k < filter.size() && k <= i; ++k) residual[i] += filter[k] * coarse[i - k];
  }

  const Peak peak = FindPeak(residual);
  const bool voiced = peak.strength >= (voicing_ == 0b11 ? 0.3 : 0.4);
  voicing_ = (voicing_ << 1 | voiced) & 0b11;
  return voiced ? kDecimation * peak.lag : 0;
}

VocoderFrame VocoderEncoder::Encode(std::span<const int16_t, kVocoderSamples> samples) {
  std::shift_left(speech_.begin(), speech_.end(), kVocoderSamples);
  std::shift_left(smoothed_.begin(), smoothed_.end(), kVocoderSamples);
  for (int at = kWindow - kVocoderSamples; const int16_t sample : samples) {
    speech_[at] = sample / 32768.0;
    smoothed_[at++] = SmoothForPitch(sample / 32768.0);
  }

  Window tapered;
  for (int i = 0; i < kWindow; ++i) tapered[i] = speech_[i] * taper_[i];
  const auto spectrum = Predict<kVocoderOrder>(tapered);

  VocoderFrame frame;
  BYTES_putle(frame.period, static_cast<uint32_t>(FindPeriod() * 256), 2);
  frame.gain = std::min(std::sqrt(std::max(spectrum.error, 0.0)) * 256, 255.0);
  for (int k = 0; k < kVocoderOrder; ++k)
    frame.reflection[k] = std::clamp(spectrum.reflection[k] * 128, -128.0, 127.0);
  return frame;
}

}  // namespace sound
