/*
 * Turns counts and samples into point estimates and 95 % intervals, with empty input giving zeros
 * instead of a division by zero.
 */
#include "bench/grade/grade_stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
constexpr double kZ95 = 1.959964;
}

Interval Wilson95(const Share& share) {
  // Without this, n = 0 would divide by zero; 0 hits of 10 still gives a real width, about 0 to
  // 0.28.
  if (share.total == 0) return {};
  const double n = static_cast<double>(share.total);
  const double p = share.value();
  const double z2 = kZ95 * kZ95;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = kZ95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
  return {centre - half, centre + half};
}

double Mean(const std::vector<double>& samples) {
  if (samples.empty()) return 0;
  return std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
}

Interval MeanInterval95(const std::vector<double>& samples) {
  const double mean = Mean(samples);
  // One sample has no spread to estimate: n - 1 would be 0.
  if (samples.size() < 2) return {mean, mean};
  double squares = 0;
  for (const double s : samples) squares += (s - mean) * (s - mean);
  const double n = static_cast<double>(samples.size());
  const double half = kZ95 * std::sqrt(squares / (n - 1) / n);
  return {mean - half, mean + half};
}

double Quantile(std::vector<double>& samples, double q) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  // Rounds to the nearest rank without interpolating: four samples at q = 0.5 give index 2, the
  // third smallest.
  const auto at = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
  return samples[std::min(at, samples.size() - 1)];
}
