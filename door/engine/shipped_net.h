// The network that the door plays with: net_weights.bin, compiled in.
// Written by the training program (bench/train_net.cpp, built by
// scripts/perf) in three runs on this 15-core machine, shared with other
// builds (load 70 to 120), 8 threads, each run going on from the last:
//   vell_train_net --games 350000 --seed 21 --alpha 0.03 --alpha-end 0.03 --out first.bin
//   vell_train_net --from first.bin --games 1100000 --seed 22 --alpha 0.03 --alpha-end 0.005 --out second.bin
//   vell_train_net --from second.bin --games 1200000 --seed 23 --alpha 0.008 --alpha-end 0.002
//                  --out door/engine/net_weights.bin
// (all with --threads 8 --round 50000 --check 500): 2,650,000 games of
// self-play in 66 minutes. The first ran as the first 350,000 games of a
// longer run whose rate stays at 0.03 for its first half, the same
// schedule. The threads share the weights without locks, so only a run on
// one thread repeats exactly. The training's own figure, games won against
// the hand-made evaluation over the same 500 dice sequences from both
// sides: 65.7 % after the first run, 66.6 % after the second (68.8 % at its
// best round), 67.9 % after the third (65.7 to 70.6 % over its rounds).
#pragma once

#include <cstdint>

#include "door/engine/net_shape.h"

[[nodiscard]] const NetWeights& ShippedNet();

// FNV-1a (64 bits) of the compiled-in bytes, for the checksum test.
[[nodiscard]] std::uint64_t ShippedNetChecksum();
