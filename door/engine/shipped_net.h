// The network that the door plays with: net_weights.bin, compiled in.
// Written by the training program (bench/train_net.cpp, built by scripts/perf)
// as the 100,000-game checkpoint of
//   build-perf/vell_train_net --games 2400000 --threads 8 --seed 21 --alpha 0.03 --alpha-end 0.006
//                             --round 50000 --check 500 --out door/engine/net_weights.bin
// (eight threads share the weights without locks, so only one thread
// repeats a run exactly). It won 62.5 % of 1,000 games against the
// hand-made evaluation, the same 500 dice sequences from both sides.
#pragma once

#include <cstdint>

#include "door/engine/net_shape.h"

[[nodiscard]] const NetWeights& ShippedNet();

// FNV-1a (64 bits) of the compiled-in bytes, for the checksum test.
[[nodiscard]] std::uint64_t ShippedNetChecksum();
