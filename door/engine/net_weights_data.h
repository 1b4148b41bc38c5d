// The bytes of net_weights.bin, generated at build time by embed_bytes.cmake.
#pragma once

#include "door/engine/net_shape.h"

extern const unsigned char kNetWeightsBytes[sizeof(NetWeights)];
