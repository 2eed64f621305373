// EnDX9Formats: the format functions of the Direct3D 9 library: engine pixel formats to and from D3DFORMAT, the
// printable name and bit count of a D3DFORMAT, the 16-bit multisample value of buffer data, and result-code names.
#pragma once

#include "engine/main/EnPixelFormat.h"
#include "platform/d3d9/ZrD3D9.h"

D3DFORMAT EnDX9GetD3DFormat(const EnPixelFormat& format);
// Writes the layout of that Direct3D format (hint = the format, extra data 0) and returns the out value.
EnPixelFormat& EnDX9GetPixelFormat(D3DFORMAT format, EnPixelFormat& out);
// Owned by the caller.
EnPixelFormat* EnDX9CreatePixelFormat(D3DFORMAT format);
// "UNKNOWN" for a value outside Direct3D 9's enumeration (and for its 9Ex additions).
const char* EnDX9GetFormatName(D3DFORMAT format);
// 0 for D3DFMT_UNKNOWN, vertex data and the four-character-code formats; -1 for any other value outside the set.
i32 EnDX9GetBitsPerPixel(D3DFORMAT format);

u16 EnDX9PackMultisample(D3DMULTISAMPLE_TYPE type, u32 quality);
void EnDX9UnpackMultisample(u16 value, D3DMULTISAMPLE_TYPE& type, u32& quality);
u16 EnPackSampleCount(u32 count, u32 quality);

// The published symbolic name of a result code; "UNKNOWN!" for any other.
const char* EnDX9GetErrorName(HRESULT result);
