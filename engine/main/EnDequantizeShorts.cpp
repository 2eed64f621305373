// EnDequantizeShorts: four values per step, then the rest; each value alone decides its result.
#include "engine/main/EnDequantizeShorts.h"

namespace
{
inline f32 Dequantize(i16 value, f64 offset, f64 halfRange)
{
    return static_cast<f32>(static_cast<f64>(value) / 32767.0 * halfRange + offset);
}
} // namespace

void EnDequantizeShorts(const i16* values, f32 offset, f32 halfRange, f32* destination, u32 count)
{
    const f64 base = offset;
    const f64 range = halfRange;
    u32 i = 0;
    for (; i + 4 <= count; i += 4) {
        destination[i] = Dequantize(values[i], base, range);
        destination[i + 1] = Dequantize(values[i + 1], base, range);
        destination[i + 2] = Dequantize(values[i + 2], base, range);
        destination[i + 3] = Dequantize(values[i + 3], base, range);
    }
    for (; i < count; ++i)
        destination[i] = Dequantize(values[i], base, range);
}
