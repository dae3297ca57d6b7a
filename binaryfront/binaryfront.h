#pragma once
// Umbrella header of binaryfront: encode, decode, decodeOrFail and the file entry points.
#include "binaryfront/encode_decode.h"
#include "binaryfront/file_codec.h"
#include "binaryfront/file_source.h"
