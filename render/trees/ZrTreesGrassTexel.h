// ZrTreesGrassTexel: one packed record of the grass map (four 16-bit words): a 20-bit height, tint A in 4:4:4, the
// density and size (6 bits each), the type (4 bits) and tint B in 5:6:5. Values are written from [0, 1] by
// truncation and read back as fractions of the field's maximum; writing one field keeps the others.
#pragma once

#include "platform/ZrTypes.h"

class ZrTreesGrassTexel
{
public:
    static constexpr u32 HEIGHT_MAX = 0xFFFFF;

    void Clear() { m_auWords[0] = m_auWords[1] = m_auWords[2] = m_auWords[3] = 0; }

    void SetHeight(f32 v)
    {
        const u32 h = v <= 0.0f ? 0u : (v >= 1.0f ? HEIGHT_MAX : u32(v * f32(HEIGHT_MAX)));
        m_auWords[0] = u16(h >> 4);
        m_auWords[1] = u16((m_auWords[1] & 0x0FFF) | ((h & 0xF) << 12));
    }
    u32 GetHeightBits() const { return u32(m_auWords[0]) << 4 | u32(m_auWords[1] >> 12); }
    f32 GetHeight() const { return f32(GetHeightBits()) / f32(HEIGHT_MAX); }

    void SetTintA(f32 r, f32 g, f32 b)
    {
        m_auWords[1] = u16((m_auWords[1] & 0xF000) | Clamped(r, 15) << 8 | Clamped(g, 15) << 4 | Clamped(b, 15));
    }
    u32 GetTintABits(u32 channel) const { return (m_auWords[1] >> (8 - 4 * channel)) & 0xF; }
    f32 GetTintA(u32 channel) const { return f32(GetTintABits(channel)) / 15.0f; }

    void SetDensity(f32 v) { m_auWords[2] = u16((m_auWords[2] & 0x03FF) | Truncated(v, 63) << 10); }
    void SetSize(f32 v) { m_auWords[2] = u16((m_auWords[2] & 0xFC0F) | Truncated(v, 63) << 4); }
    void SetType(f32 v) { m_auWords[2] = u16((m_auWords[2] & 0xFFF0) | Truncated(v, 15)); }
    u32 GetDensityBits() const { return m_auWords[2] >> 10; }
    u32 GetSizeBits() const { return (m_auWords[2] >> 4) & 0x3F; }
    u32 GetTypeBits() const { return m_auWords[2] & 0xF; }
    f32 GetDensity() const { return f32(GetDensityBits()) / 63.0f; }
    f32 GetSize() const { return f32(GetSizeBits()) / 63.0f; }
    f32 GetType() const { return f32(GetTypeBits()) / 15.0f; }

    void SetTintB(f32 r, f32 g, f32 b)
    {
        m_auWords[3] = u16(Clamped(r, 31) << 11 | Clamped(g, 63) << 5 | Clamped(b, 31));
    }
    u32 GetTintBBits(u32 channel) const
    {
        return channel == 0 ? m_auWords[3] >> 11 : (channel == 1 ? (m_auWords[3] >> 5) & 0x3F : m_auWords[3] & 0x1F);
    }
    f32 GetTintB(u32 channel) const { return f32(GetTintBBits(channel)) / (channel == 1 ? 63.0f : 31.0f); }

    u16 GetWord(u32 i) const { return m_auWords[i & 3]; }

private:
    static u32 Clamped(f32 v, u32 top) { return v <= 0.0f ? 0u : (v >= 1.0f ? top : u32(v * f32(top))); }
    // Density, size and type truncate only; a value outside [0, 1] is held to the field.
    static u32 Truncated(f32 v, u32 top)
    {
        const f32 t = v * f32(top);
        return t <= 0.0f ? 0u : (t >= f32(top) ? top : u32(t));
    }

    u16 m_auWords[4] = {};
};
static_assert(sizeof(ZrTreesGrassTexel) == 8, "four 16-bit words");
