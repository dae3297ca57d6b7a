#pragma once
// Umbrella header of the byte-string layer.
#include "platform/bytes/buffer_writer.h"
#include "platform/bytes/builder.h"
#include "platform/bytes/byte_string.h"
#include "platform/bytes/chunked_output.h"
#include "platform/bytes/lazy_byte_string.h"
#include "platform/bytes/scheduled_driver.h"
