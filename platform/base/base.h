#pragma once
// Umbrella header of the base layer: exception kinds and scoped binary files.
#include "platform/base/binary_file.h"
#include "platform/base/byte_order.h"
#include "platform/base/errors.h"
#include "platform/base/reservation.h"
