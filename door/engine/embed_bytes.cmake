# cmake -DINPUT=net_weights.bin -DOUTPUT=net_weights_data.cpp -P embed_bytes.cmake
# The weights file as a C++ byte array; a file of the wrong size fails to
# compile against the declared size.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from net_weights.bin by embed_bytes.cmake; do not edit.\n"
  "#include \"door/engine/net_weights_data.h\"\n\n"
  "static_assert(${size} == sizeof(NetWeights), \"net_weights.bin holds the network's shape\");\n\n"
  "const unsigned char kNetWeightsBytes[sizeof(NetWeights)] = {\n${bytes}\n};\n")
