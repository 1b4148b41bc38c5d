/*
 * Turns the compiled-in weight bytes into one shared structure on first use, and hashes those
 * bytes separately.
 */
#include "door/engine/shipped_net.h"

#include <bit>
#include <cstring>

#include "door/engine/net_weights_data.h"

static_assert(std::endian::native == std::endian::little, "the weights file holds little-endian floats");

const NetWeights& ShippedNet() {
  static const NetWeights weights = [] {
    NetWeights loaded;
    // Copied because a byte array need not be aligned for floats.
    std::memcpy(&loaded, kNetWeightsBytes, sizeof loaded);
    return loaded;
  }();
  return weights;
}

std::uint64_t ShippedNetChecksum() {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const unsigned char byte : kNetWeightsBytes) hash = (hash ^ byte) * 1099511628211ULL;
  return hash;
}
