// EnDX9Formats: the D3DFORMAT tables (layouts, names, bit counts), the mask rules back to a D3DFORMAT, the
// multisample packing and the result-code names.
#include "engine/dx9/EnDX9Formats.h"

namespace
{
using Channel = EnPixelFormat::Channel;
constexpr Channel EMPTY{EnPixelFormat::COMP_EMPTY, EnPixelFormat::REP_UNKNOWN, 0, 0};
constexpr Channel N(u32 meaning, u8 bits) { return Channel{meaning, EnPixelFormat::REP_NORM_INT, bits, 0}; }
constexpr Channel S(u32 meaning, u8 bits) { return Channel{meaning, EnPixelFormat::REP_NORM_INT, bits, 1}; }
constexpr Channel P(u8 bits) { return Channel{EnPixelFormat::COMP_PADDING, EnPixelFormat::REP_UNKNOWN, bits, 0}; }
constexpr Channel PN(u8 bits) { return Channel{EnPixelFormat::COMP_PADDING, EnPixelFormat::REP_NORM_INT, bits, 0}; }
constexpr u32 R = EnPixelFormat::COMP_RED, G = EnPixelFormat::COMP_GREEN, B = EnPixelFormat::COMP_BLUE,
              A = EnPixelFormat::COMP_ALPHA, L = EnPixelFormat::COMP_LUMA, Z = EnPixelFormat::COMP_DEPTH,
              ST = EnPixelFormat::COMP_STENCIL;

void Set(EnPixelFormat& out, u32 kind, u8 bits, Channel c0, Channel c1 = EMPTY, Channel c2 = EMPTY,
         Channel c3 = EMPTY)
{
    const Channel channels[4] = {c0, c1, c2, c3};
    out.Define(1, bits, 0, kind, 0, EnPixelFormat::NO_HINT, 0, channels);
}

struct Named
{
    D3DFORMAT m_eFormat;
    const char* m_pcName;
    i32 m_iBits;
};
#define ZR_ROW(f, bits) {f, #f, bits}
const Named FORMATS[] = {
    ZR_ROW(D3DFMT_R8G8B8, 24), ZR_ROW(D3DFMT_A8R8G8B8, 32), ZR_ROW(D3DFMT_X8R8G8B8, 32), ZR_ROW(D3DFMT_R5G6B5, 16),
    ZR_ROW(D3DFMT_X1R5G5B5, 16), ZR_ROW(D3DFMT_A1R5G5B5, 16), ZR_ROW(D3DFMT_A4R4G4B4, 16), ZR_ROW(D3DFMT_R3G3B2, 8),
    ZR_ROW(D3DFMT_A8, 8), ZR_ROW(D3DFMT_A8R3G3B2, 16), ZR_ROW(D3DFMT_X4R4G4B4, 16), ZR_ROW(D3DFMT_A2B10G10R10, 32),
    ZR_ROW(D3DFMT_A8B8G8R8, 32), ZR_ROW(D3DFMT_X8B8G8R8, 32), ZR_ROW(D3DFMT_G16R16, 32),
    ZR_ROW(D3DFMT_A2R10G10B10, 32), ZR_ROW(D3DFMT_A16B16G16R16, 64), ZR_ROW(D3DFMT_A8P8, 16), ZR_ROW(D3DFMT_P8, 8),
    ZR_ROW(D3DFMT_L8, 8), ZR_ROW(D3DFMT_A8L8, 16), ZR_ROW(D3DFMT_A4L4, 8), ZR_ROW(D3DFMT_V8U8, 16),
    ZR_ROW(D3DFMT_L6V5U5, 16), ZR_ROW(D3DFMT_X8L8V8U8, 32), ZR_ROW(D3DFMT_Q8W8V8U8, 32), ZR_ROW(D3DFMT_V16U16, 32),
    ZR_ROW(D3DFMT_A2W10V10U10, 32), ZR_ROW(D3DFMT_UYVY, 0), ZR_ROW(D3DFMT_R8G8_B8G8, 0), ZR_ROW(D3DFMT_YUY2, 0),
    ZR_ROW(D3DFMT_G8R8_G8B8, 0), ZR_ROW(D3DFMT_DXT1, 0), ZR_ROW(D3DFMT_DXT2, 0), ZR_ROW(D3DFMT_DXT3, 0),
    ZR_ROW(D3DFMT_DXT4, 0), ZR_ROW(D3DFMT_DXT5, 0), ZR_ROW(D3DFMT_D16_LOCKABLE, 16), ZR_ROW(D3DFMT_D32, 32),
    ZR_ROW(D3DFMT_D15S1, 16), ZR_ROW(D3DFMT_D24S8, 32), ZR_ROW(D3DFMT_D24X8, 32), ZR_ROW(D3DFMT_D24X4S4, 32),
    ZR_ROW(D3DFMT_D16, 16), ZR_ROW(D3DFMT_D32F_LOCKABLE, 32), ZR_ROW(D3DFMT_D24FS8, 32), ZR_ROW(D3DFMT_L16, 16),
    ZR_ROW(D3DFMT_VERTEXDATA, 0), ZR_ROW(D3DFMT_INDEX16, 16), ZR_ROW(D3DFMT_INDEX32, 32),
    ZR_ROW(D3DFMT_Q16W16V16U16, 64), ZR_ROW(D3DFMT_MULTI2_ARGB8, 0), ZR_ROW(D3DFMT_R16F, 16),
    ZR_ROW(D3DFMT_G16R16F, 32), ZR_ROW(D3DFMT_A16B16G16R16F, 64), ZR_ROW(D3DFMT_R32F, 32),
    ZR_ROW(D3DFMT_G32R32F, 64), ZR_ROW(D3DFMT_A32B32G32R32F, 128), ZR_ROW(D3DFMT_CxV8U8, 16),
};
#undef ZR_ROW

const Named* Find(D3DFORMAT format)
{
    for (const Named& row : FORMATS)
        if (row.m_eFormat == format)
            return &row;
    return nullptr;
}
} // namespace

D3DFORMAT EnDX9GetD3DFormat(const EnPixelFormat& f)
{
    if (f.m_iRendererHint != EnPixelFormat::NO_HINT)
        return D3DFORMAT(u32(f.m_iRendererHint));
    const u32 bits = f.m_uBitsPerPixel;
    const u32 red = f.GetMask(R);
    switch (f.m_eFormat) {
    case EnPixelFormat::FORMAT_RGB:
        if (bits == 8)
            return red == 0xE0 ? D3DFMT_R3G3B2 : (red == 0 ? D3DFMT_L8 : D3DFMT_UNKNOWN);
        if (bits == 16) {
            switch (red) {
            case 0xF800: return D3DFMT_R5G6B5;
            case 0x7C00: return D3DFMT_X1R5G5B5;
            case 0xF00: return D3DFMT_X4R4G4B4;
            case 0: return D3DFMT_L16;
            default: return D3DFMT_UNKNOWN;
            }
        }
        if (bits == 24)
            return D3DFMT_R8G8B8;
        if (bits == 32) {
            switch (red) {
            case 0xFF0000: return D3DFMT_X8R8G8B8;
            case 0xFF: return D3DFMT_X8B8G8R8;
            case 0xFFFF0000u: return D3DFMT_G16R16;
            default: return D3DFMT_UNKNOWN;
            }
        }
        return D3DFMT_UNKNOWN;
    case EnPixelFormat::FORMAT_RGBA:
        if (bits == 8) {
            const u32 luma = f.GetMask(L);
            return luma == 0 ? D3DFMT_A8 : (luma == 0xF ? D3DFMT_A4L4 : D3DFMT_UNKNOWN);
        }
        if (bits == 16) {
            switch (red) {
            case 0x7C00: return D3DFMT_A1R5G5B5;
            case 0xF00: return D3DFMT_A4R4G4B4;
            case 0xE0: return D3DFMT_A8R3G3B2;
            case 0: return D3DFMT_A8L8;
            default: return D3DFMT_UNKNOWN;
            }
        }
        if (bits == 32) {
            switch (red) {
            case 0xFF0000: return D3DFMT_A8R8G8B8;
            case 0x3FF: return D3DFMT_A2B10G10R10;
            case 0xFF: return D3DFMT_A8B8G8R8;
            case 0x3FF00000: return D3DFMT_A2R10G10B10;
            default: return D3DFMT_UNKNOWN;
            }
        }
        return bits == 64 ? D3DFMT_A16B16G16R16F : (bits == 128 ? D3DFMT_A32B32G32R32F : D3DFMT_UNKNOWN);
    case EnPixelFormat::FORMAT_PAL: return D3DFMT_P8;
    case EnPixelFormat::FORMAT_DXT1: return D3DFMT_DXT1;
    case EnPixelFormat::FORMAT_DXT3: return D3DFMT_DXT3;
    case EnPixelFormat::FORMAT_DXT5: return D3DFMT_DXT5;
    case EnPixelFormat::FORMAT_BUMP: return D3DFMT_V8U8;
    case EnPixelFormat::FORMAT_BUMPLUMA:
        return bits == 16 ? D3DFMT_L6V5U5 : (bits == 32 ? D3DFMT_X8L8V8U8 : D3DFMT_UNKNOWN);
    case EnPixelFormat::FORMAT_ONE_CHANNEL:
        if (bits == 8)
            return f.GetMask(A) != 0 ? D3DFMT_A8 : D3DFMT_L8;
        return bits == 16 ? D3DFMT_R16F : (bits == 32 ? D3DFMT_R32F : D3DFMT_UNKNOWN);
    case EnPixelFormat::FORMAT_TWO_CHANNEL:
        return bits == 16 ? D3DFMT_A8L8 : (bits == 32 ? D3DFMT_G16R16F : (bits == 64 ? D3DFMT_G32R32F : D3DFMT_UNKNOWN));
    case EnPixelFormat::FORMAT_FOUR_CHANNEL:
        return bits == 32 ? D3DFMT_A8R8G8B8
                          : (bits == 64 ? D3DFMT_A16B16G16R16F : (bits == 128 ? D3DFMT_A32B32G32R32F : D3DFMT_UNKNOWN));
    case EnPixelFormat::FORMAT_DEPTH_STENCIL:
        if (bits == 16)
            return f.GetBits(ST) == 1 ? D3DFMT_D15S1 : D3DFMT_D16;
        if (bits == 32) {
            const u32 stencil = f.GetBits(ST);
            if (stencil == 4)
                return D3DFMT_D24X4S4;
            if (stencil == 8)
                return D3DFMT_D24S8;
            return f.GetBits(Z) == 24 ? D3DFMT_D24X8 : D3DFMT_D32;
        }
        return D3DFMT_UNKNOWN;
    default:
        return D3DFMT_UNKNOWN;
    }
}

EnPixelFormat& EnDX9GetPixelFormat(D3DFORMAT format, EnPixelFormat& out)
{
    using PF = EnPixelFormat;
    switch (format) {
    case D3DFMT_R8G8B8: out = PF::BGR24; break;
    case D3DFMT_A8R8G8B8: out = PF::BGRA32; break;
    case D3DFMT_X8R8G8B8: out = PF::BGRX32; break;
    case D3DFMT_R5G6B5: out = PF::BGR565; break;
    case D3DFMT_X1R5G5B5: Set(out, PF::FORMAT_RGB, 16, N(B, 5), N(G, 5), N(R, 5), P(1)); break;
    case D3DFMT_A1R5G5B5: out = PF::BGRA5551; break;
    case D3DFMT_A4R4G4B4: out = PF::BGRA4444; break;
    case D3DFMT_R3G3B2: Set(out, PF::FORMAT_RGB, 8, N(B, 2), N(G, 3), N(R, 3)); break;
    case D3DFMT_A8: out = PF::A8; break;
    case D3DFMT_A8R3G3B2: Set(out, PF::FORMAT_RGBA, 16, N(B, 2), N(G, 3), N(R, 3), N(A, 8)); break;
    case D3DFMT_X4R4G4B4: Set(out, PF::FORMAT_RGB, 16, N(B, 4), N(G, 4), N(R, 4), PN(4)); break;
    case D3DFMT_A2B10G10R10: Set(out, PF::FORMAT_RGBA, 32, N(R, 10), N(G, 10), N(B, 10), N(A, 2)); break;
    case D3DFMT_A8B8G8R8: out = PF::RGBA32; break;
    case D3DFMT_X8B8G8R8: Set(out, PF::FORMAT_RGB, 32, N(R, 8), N(G, 8), N(B, 8), P(8)); break;
    case D3DFMT_G16R16: Set(out, PF::FORMAT_TWO_CHANNEL, 32, N(G, 16), N(R, 16)); break;
    case D3DFMT_A2R10G10B10: Set(out, PF::FORMAT_RGBA, 32, N(B, 10), N(G, 10), N(R, 10), N(A, 2)); break;
    case D3DFMT_A16B16G16R16: case D3DFMT_A16B16G16R16F: out = PF::RGBA16F; break;
    case D3DFMT_A8P8:
        Set(out, PF::FORMAT_TWO_CHANNEL, 16, Channel{PF::COMP_INDEX, PF::REP_INDEX, 8, 0}, N(A, 8));
        break;
    case D3DFMT_P8: out = PF::PAL8; break;
    case D3DFMT_L8: out = PF::L8; break;
    case D3DFMT_A8L8: Set(out, PF::FORMAT_TWO_CHANNEL, 16, N(L, 8), N(A, 8)); break;
    case D3DFMT_A4L4: Set(out, PF::FORMAT_TWO_CHANNEL, 8, N(L, 4), N(A, 4)); break;
    case D3DFMT_V8U8: out = PF::BUMP16; break;
    case D3DFMT_L6V5U5: Set(out, PF::FORMAT_BUMPLUMA, 16, S(PF::COMP_OFFSET_U, 5), S(PF::COMP_OFFSET_V, 5), N(L, 6)); break;
    case D3DFMT_X8L8V8U8: out = PF::BUMPLUMA32; break;
    case D3DFMT_Q8W8V8U8:
        Set(out, PF::FORMAT_BUMP, 32, S(PF::COMP_OFFSET_U, 8), S(PF::COMP_OFFSET_V, 8), S(PF::COMP_OFFSET_W, 8),
            S(PF::COMP_OFFSET_Q, 8));
        break;
    case D3DFMT_V16U16: Set(out, PF::FORMAT_BUMP, 32, S(PF::COMP_OFFSET_U, 16), S(PF::COMP_OFFSET_V, 16)); break;
    case D3DFMT_A2W10V10U10:
        Set(out, PF::FORMAT_BUMP, 32, S(PF::COMP_OFFSET_U, 10), S(PF::COMP_OFFSET_V, 10), S(PF::COMP_OFFSET_W, 10),
            N(A, 2));
        break;
    case D3DFMT_D16_LOCKABLE: case D3DFMT_D16: Set(out, PF::FORMAT_DEPTH_STENCIL, 16, N(Z, 16)); break;
    case D3DFMT_D32: Set(out, PF::FORMAT_DEPTH_STENCIL, 32, N(Z, 32)); break;
    case D3DFMT_D15S1: Set(out, PF::FORMAT_DEPTH_STENCIL, 16, N(ST, 1), N(Z, 15)); break;
    case D3DFMT_D24S8: Set(out, PF::FORMAT_DEPTH_STENCIL, 32, N(ST, 8), N(Z, 24)); break;
    case D3DFMT_D24X8: Set(out, PF::FORMAT_DEPTH_STENCIL, 32, PN(8), N(Z, 24)); break;
    case D3DFMT_D24X4S4: Set(out, PF::FORMAT_DEPTH_STENCIL, 32, N(ST, 4), PN(4), N(Z, 24)); break;
    case D3DFMT_L16: Set(out, PF::FORMAT_ONE_CHANNEL, 16, N(L, 16)); break;
    case D3DFMT_D32F_LOCKABLE: case D3DFMT_D24FS8: Set(out, PF::FORMAT_ONE_CHANNEL, 32, P(32)); break;
    case D3DFMT_Q16W16V16U16: Set(out, PF::FORMAT_ONE_CHANNEL, 64, P(64)); break;
    case D3DFMT_CxV8U8: Set(out, PF::FORMAT_ONE_CHANNEL, 16, P(16)); break;
    case D3DFMT_R16F: out = PF::R16F; break;
    case D3DFMT_G16R16F: out = PF::RG16F; break;
    case D3DFMT_R32F: out = PF::R32F; break;
    case D3DFMT_G32R32F: out = PF::RG32F; break;
    case D3DFMT_A32B32G32R32F: out = PF::RGBA32F; break;
    case D3DFMT_DXT1: out = PF::DXT1; break;
    case D3DFMT_DXT3: out = PF::DXT3; break;
    case D3DFMT_DXT5: out = PF::DXT5; break;
    default: Set(out, PF::FORMAT_ONE_CHANNEL, 0, P(0)); break;
    }
    out.m_iRendererHint = i32(format);
    out.m_uExtraData = 0;
    return out;
}

EnPixelFormat* EnDX9CreatePixelFormat(D3DFORMAT format)
{
    EnPixelFormat* out = new EnPixelFormat();
    EnDX9GetPixelFormat(format, *out);
    return out;
}

const char* EnDX9GetFormatName(D3DFORMAT format)
{
    const Named* row = Find(format);
    return row ? row->m_pcName : "UNKNOWN";
}

i32 EnDX9GetBitsPerPixel(D3DFORMAT format)
{
    if (format == D3DFMT_UNKNOWN)
        return 0;
    const Named* row = Find(format);
    return row ? row->m_iBits : -1;
}

u16 EnDX9PackMultisample(D3DMULTISAMPLE_TYPE type, u32 quality)
{
    const u32 indicator = type == D3DMULTISAMPLE_NONMASKABLE ? 0xFF : (type == D3DMULTISAMPLE_NONE ? 1 : u32(type));
    return u16(((indicator & 0xFF) << 8) | (quality & 0xFF));
}

void EnDX9UnpackMultisample(u16 value, D3DMULTISAMPLE_TYPE& type, u32& quality)
{
    quality = value & 0xFF;
    const u32 indicator = value < 0x200 ? 1 : u32(value >> 8);
    type = indicator == 1 ? D3DMULTISAMPLE_NONE
                          : (indicator <= 16 ? D3DMULTISAMPLE_TYPE(indicator) : D3DMULTISAMPLE_NONMASKABLE);
}

u16 EnPackSampleCount(u32 count, u32 quality)
{
    const u32 indicator = count > 1 ? count : 1;
    return u16(((indicator & 0xFF) << 8) | (quality & 0xFF));
}

const char* EnDX9GetErrorName(HRESULT result)
{
    struct Row
    {
        HRESULT m_hr;
        const char* m_pcName;
    };
#define ZR_ROW(x) {x, #x}
    static const Row ROWS[] = {
        ZR_ROW(E_OUTOFMEMORY), ZR_ROW(E_FAIL), ZR_ROW(E_INVALIDARG), ZR_ROW(D3DERR_OUTOFVIDEOMEMORY),
        ZR_ROW(D3DERR_WRONGTEXTUREFORMAT), ZR_ROW(D3DERR_UNSUPPORTEDCOLOROPERATION),
        ZR_ROW(D3DERR_UNSUPPORTEDCOLORARG), ZR_ROW(D3DERR_UNSUPPORTEDALPHAOPERATION),
        ZR_ROW(D3DERR_UNSUPPORTEDALPHAARG), ZR_ROW(D3DERR_TOOMANYOPERATIONS), ZR_ROW(D3DERR_CONFLICTINGTEXTUREFILTER),
        ZR_ROW(D3DERR_UNSUPPORTEDFACTORVALUE), ZR_ROW(D3DERR_CONFLICTINGRENDERSTATE),
        ZR_ROW(D3DERR_UNSUPPORTEDTEXTUREFILTER), ZR_ROW(D3DERR_CONFLICTINGTEXTUREPALETTE),
        ZR_ROW(D3DERR_DRIVERINTERNALERROR), ZR_ROW(D3DERR_NOTFOUND), ZR_ROW(D3DERR_MOREDATA),
        ZR_ROW(D3DERR_DEVICELOST), ZR_ROW(D3DERR_DEVICENOTRESET), ZR_ROW(D3DERR_NOTAVAILABLE),
        ZR_ROW(D3DERR_INVALIDDEVICE), ZR_ROW(D3DERR_INVALIDCALL),
    };
#undef ZR_ROW
    for (const Row& row : ROWS)
        if (row.m_hr == result)
            return row.m_pcName;
    return "UNKNOWN!";
}
