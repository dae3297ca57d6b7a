#pragma once
// Umbrella header of compatbinary: decodeOrFailIO and decodeFileOrFail' (decodeFileOrFailPrime).
#include "compatbinary/decode_or_fail.h"
