#pragma once
// Umbrella header of the compiler core types used by the handle codec.
#include "platform/compiler/calendar.h"
#include "platform/compiler/fast_string.h"
#include "platform/compiler/fingerprint.h"
#include "platform/compiler/module_name.h"
#include "platform/compiler/name.h"
#include "platform/compiler/src_span.h"
#include "platform/compiler/strict_maybe.h"
