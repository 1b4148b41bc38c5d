// The figures' arithmetic: a share with its 95 % interval, order statistics.
#pragma once

#include <vector>

struct Share {
  long hits = 0;
  long total = 0;
  double value() const { return total == 0 ? 0 : static_cast<double>(hits) / static_cast<double>(total); }
};

struct Interval {
  double low = 0;
  double high = 0;
};

// Wilson's 95 % score interval of a share.
Interval Wilson95(const Share& share);

// The 95 % interval of a mean from its samples (normal approximation).
Interval MeanInterval95(const std::vector<double>& samples);

double Mean(const std::vector<double>& samples);

// The q-quantile (0 to 1) of the samples; they are sorted in place.
double Quantile(std::vector<double>& samples, double q);
