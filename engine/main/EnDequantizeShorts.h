// EnDequantizeShorts: expands signed 16-bit values over a known range into floats (compact key data).
#pragma once

#include "platform/ZrTypes.h"

// destination[i] = offset + halfRange * (values[i] / 32767), in double precision: 32767 maps to offset + halfRange.
void EnDequantizeShorts(const i16* values, f32 offset, f32 halfRange, f32* destination, u32 count);
