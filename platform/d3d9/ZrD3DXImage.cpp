// ZrD3DXImage: DDS files from memory: their information and 2D, cube and volume textures, every size bounded by the
// bytes present; any other file kind is D3DXERR_INVALIDDATA.
#include "platform/ZrPlatformFile.h"
#include "platform/d3d9/ZrD3D9Device.h"
#include "platform/d3d9/ZrD3DX.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr u32 DDS_MAGIC = ZrMakeFourCC('D', 'D', 'S', ' ');
constexpr u32 DDSD_MIPMAPCOUNT = 0x20000;
constexpr u32 DDSD_DEPTH = 0x800000;
constexpr u32 DDPF_ALPHAPIXELS = 0x1;
constexpr u32 DDPF_ALPHA = 0x2;
constexpr u32 DDPF_FOURCC = 0x4;
constexpr u32 DDPF_RGB = 0x40;
constexpr u32 DDPF_LUMINANCE = 0x20000;
constexpr u32 DDSCAPS2_CUBEMAP = 0x200;
constexpr u32 DDSCAPS2_CUBEMAP_ALLFACES = 0xFC00;
constexpr u32 DDSCAPS2_VOLUME = 0x200000;
constexpr u32 MAX_SIDE = 16384;

struct Dds
{
    D3DXIMAGE_INFO m_kInfo{};
    u32 m_uFaces = 1;
    const u8* m_pData = nullptr; // the first level's bytes
    size_t m_uSize = 0;
};

u32 Read32(const u8* p)
{
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}

D3DFORMAT FormatOf(const u8* pf)
{
    const u32 flags = Read32(pf + 4), fourCC = Read32(pf + 8), bits = Read32(pf + 12);
    const u32 r = Read32(pf + 16), g = Read32(pf + 20), b = Read32(pf + 24), a = Read32(pf + 28);
    if (flags & DDPF_FOURCC) {
        switch (fourCC) {
        case D3DFMT_DXT1: case D3DFMT_DXT3: case D3DFMT_DXT5: return D3DFORMAT(fourCC);
        case 113: case 114: case 116: case 111: case 112: case 115: return D3DFORMAT(fourCC); // float formats by number
        default: return D3DFMT_UNKNOWN;
        }
    }
    const bool alpha = (flags & DDPF_ALPHAPIXELS) != 0;
    if (flags & DDPF_RGB) {
        if (bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF)
            return alpha && a == 0xFF000000u ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        if (bits == 32 && r == 0xFF && g == 0xFF00 && b == 0xFF0000)
            return alpha && a == 0xFF000000u ? D3DFMT_A8B8G8R8 : D3DFMT_X8B8G8R8;
        if (bits == 24 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF)
            return D3DFMT_R8G8B8;
        if (bits == 16 && r == 0xF800 && g == 0x7E0 && b == 0x1F)
            return D3DFMT_R5G6B5;
        if (bits == 16 && r == 0x7C00 && g == 0x3E0 && b == 0x1F)
            return alpha && a == 0x8000 ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
        if (bits == 16 && r == 0xF00 && g == 0xF0 && b == 0xF)
            return alpha && a == 0xF000 ? D3DFMT_A4R4G4B4 : D3DFMT_X4R4G4B4;
        return D3DFMT_UNKNOWN;
    }
    if ((flags & DDPF_LUMINANCE) && bits == 8 && r == 0xFF)
        return D3DFMT_L8;
    if ((flags & DDPF_LUMINANCE) && bits == 16 && r == 0xFF && alpha && a == 0xFF00)
        return D3DFMT_A8L8;
    if ((flags & DDPF_ALPHA) && bits == 8 && a == 0xFF)
        return D3DFMT_A8;
    return D3DFMT_UNKNOWN;
}

// Bytes of one face (all levels) of a w x h x d image; 0 when it would pass the limit.
size_t ChainBytes(D3DFORMAT format, u32 w, u32 h, u32 d, u32 levels, size_t limit)
{
    size_t total = 0;
    for (u32 i = 0; i < levels; ++i) {
        const size_t level = size_t(ZrD3D9FormatPitch(format, w)) * ZrD3D9FormatRows(format, h) * d;
        if (level == 0 || level > limit || total > limit - level)
            return 0;
        total += level;
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        d = std::max(1u, d / 2);
    }
    return total;
}

HRESULT Parse(const void* data, UINT size, Dds* out)
{
    const u8* p = static_cast<const u8*>(data);
    if (!p || size < 128 || Read32(p) != DDS_MAGIC || Read32(p + 4) != 124 || Read32(p + 76) != 32)
        return D3DXERR_INVALIDDATA;
    const u32 flags = Read32(p + 8), height = Read32(p + 12), width = Read32(p + 16);
    const u32 depth = (flags & DDSD_DEPTH) ? Read32(p + 24) : 1;
    u32 levels = (flags & DDSD_MIPMAPCOUNT) ? Read32(p + 28) : 1;
    const u32 caps2 = Read32(p + 112);
    const D3DFORMAT format = FormatOf(p + 76);
    if (width == 0 || height == 0 || depth == 0 || width > MAX_SIDE || height > MAX_SIDE || depth > 2048 ||
        format == D3DFMT_UNKNOWN)
        return D3DXERR_INVALIDDATA;
    levels = std::max(1u, levels);
    u32 chain = 1;
    for (u32 w = width, h = height, d = depth; w > 1 || h > 1 || d > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2),
             d = std::max(1u, d / 2))
        ++chain;
    if (levels > chain)
        return D3DXERR_INVALIDDATA;
    Dds dds;
    dds.m_kInfo = {width, height, depth, levels, format, D3DRTYPE_TEXTURE, D3DXIFF_DDS};
    if (caps2 & DDSCAPS2_CUBEMAP) {
        if ((caps2 & DDSCAPS2_CUBEMAP_ALLFACES) != DDSCAPS2_CUBEMAP_ALLFACES || width != height || depth != 1)
            return D3DXERR_INVALIDDATA;
        dds.m_kInfo.ResourceType = D3DRTYPE_CUBETEXTURE;
        dds.m_uFaces = 6;
    } else if ((caps2 & DDSCAPS2_VOLUME) && depth > 1) {
        dds.m_kInfo.ResourceType = D3DRTYPE_VOLUMETEXTURE;
    } else if (depth != 1) {
        return D3DXERR_INVALIDDATA;
    }
    const size_t available = size - 128;
    const size_t face = ChainBytes(format, width, height, dds.m_kInfo.ResourceType == D3DRTYPE_VOLUMETEXTURE ? depth : 1,
                                   levels, available);
    if (face == 0 || face * dds.m_uFaces > available)
        return D3DXERR_INVALIDDATA;
    dds.m_pData = p + 128;
    dds.m_uSize = face * dds.m_uFaces;
    *out = dds;
    return D3D_OK;
}

bool Accepts(UINT asked, UINT file) { return asked == 0 || asked == D3DX_DEFAULT || asked == D3DX_FROM_FILE || asked == file; }

// Copies the file's levels into a locked level, row by row of blocks.
void FillLevel(u8* bits, u32 pitch, const u8*& source, D3DFORMAT format, u32 w, u32 h)
{
    const u32 rowBytes = ZrD3D9FormatPitch(format, w), rows = ZrD3D9FormatRows(format, h);
    for (u32 r = 0; r < rows; ++r) {
        std::memcpy(bits + size_t(r) * pitch, source, rowBytes);
        source += rowBytes;
    }
}

// A volume texture of D3DX: levels in memory only.
class ZrD3DXVolumeTexture final : public ZrD3DXObject<IDirect3DVolumeTexture9>
{
public:
    ZrD3DXVolumeTexture(IDirect3DDevice9* device, const D3DXIMAGE_INFO& info, const u8* data, size_t size)
        : m_pDevice(device), m_kInfo(info), m_kBytes(data, data + size)
    {
        m_pDevice->AddRef();
        ZrD3D9CountObject(ZR_D3D9_OBJECT_TEXTURE, 1);
    }
    ~ZrD3DXVolumeTexture() override
    {
        ZrD3D9CountObject(ZR_D3D9_OBJECT_TEXTURE, -1);
        m_pDevice->Release();
    }
    bool Answers(REFIID riid) const override
    {
        return riid == IID_IUnknown || riid == IID_IDirect3DResource9 || riid == IID_IDirect3DBaseTexture9 ||
               riid == IID_IDirect3DVolumeTexture9;
    }
    HRESULT GetDevice(IDirect3DDevice9** device) override
    {
        if (!device)
            return D3DERR_INVALIDCALL;
        m_pDevice->AddRef();
        *device = m_pDevice;
        return D3D_OK;
    }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VOLUMETEXTURE; }
    DWORD GetLevelCount() override { return m_kInfo.MipLevels; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override
    {
        if (!desc || level >= m_kInfo.MipLevels)
            return D3DERR_INVALIDCALL;
        *desc = {m_kInfo.Format, D3DRTYPE_VOLUME, 0, D3DPOOL_SYSTEMMEM, D3DMULTISAMPLE_NONE, 0,
                 std::max(1u, m_kInfo.Width >> level), std::max(1u, m_kInfo.Height >> level)};
        return D3D_OK;
    }

private:
    IDirect3DDevice9* m_pDevice;
    D3DXIMAGE_INFO m_kInfo;
    std::vector<u8> m_kBytes;
};

bool ReadWholeFile(const char* path, std::vector<u8>& out)
{
    std::u16string wide;
    if (!path || !ZrD3DXWidePath(path, wide))
        return false;
    const i64 file = ZrPlatformFileOpen(wide.c_str(), ZR_PLATFORM_FILE_READ, ZR_PLATFORM_OPEN_EXISTING);
    if (file == ZR_PLATFORM_INVALID_FILE)
        return false;
    u64 size = 0;
    bool ok = ZrPlatformFileGetSize(file, &size) && size <= (256u << 20);
    if (ok) {
        out.resize(size_t(size));
        ok = size == 0 || ZrPlatformFileRead(file, out.data(), u32(size)) == size;
    }
    ZrPlatformFileClose(file);
    return ok;
}
} // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info)
{
    if (!info)
        return D3DERR_INVALIDCALL;
    Dds dds;
    const HRESULT hr = Parse(data, size, &dds);
    if (SUCCEEDED(hr))
        *info = dds.m_kInfo;
    return hr;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD, DWORD, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                            PALETTEENTRY* palette, IDirect3DTexture9** texture)
{
    if (!device || !texture || colorKey != 0 || palette)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    Dds dds;
    HRESULT hr = Parse(data, size, &dds);
    if (FAILED(hr))
        return hr;
    const D3DXIMAGE_INFO& i = dds.m_kInfo;
    if (i.ResourceType != D3DRTYPE_TEXTURE || !Accepts(width, i.Width) || !Accepts(height, i.Height) ||
        !Accepts(levels, i.MipLevels) || (format != D3DFMT_UNKNOWN && format != D3DFORMAT(D3DX_DEFAULT) &&
                                          format != D3DFORMAT(D3DX_FROM_FILE) && format != i.Format))
        return D3DXERR_INVALIDDATA;
    IDirect3DTexture9* made = nullptr;
    hr = device->CreateTexture(i.Width, i.Height, i.MipLevels, usage, i.Format, pool, &made, nullptr);
    if (FAILED(hr))
        return hr;
    const u8* source = dds.m_pData;
    for (u32 level = 0; level < i.MipLevels; ++level) {
        D3DLOCKED_RECT locked;
        if (FAILED(made->LockRect(level, &locked, nullptr, 0))) {
            made->Release();
            return D3DERR_INVALIDCALL;
        }
        FillLevel(static_cast<u8*>(locked.pBits), u32(locked.Pitch), source, i.Format, std::max(1u, i.Width >> level),
                  std::max(1u, i.Height >> level));
        made->UnlockRect(level);
    }
    if (info)
        *info = i;
    *texture = made;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                          IDirect3DTexture9** texture)
{
    return D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                               nullptr, texture);
}

HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT edge,
                                                UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD,
                                                DWORD, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                                PALETTEENTRY* palette, IDirect3DCubeTexture9** texture)
{
    if (!device || !texture || colorKey != 0 || palette)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    Dds dds;
    HRESULT hr = Parse(data, size, &dds);
    if (FAILED(hr))
        return hr;
    const D3DXIMAGE_INFO& i = dds.m_kInfo;
    if (i.ResourceType != D3DRTYPE_CUBETEXTURE || !Accepts(edge, i.Width) || !Accepts(levels, i.MipLevels) ||
        (format != D3DFMT_UNKNOWN && format != D3DFORMAT(D3DX_DEFAULT) && format != D3DFORMAT(D3DX_FROM_FILE) &&
         format != i.Format))
        return D3DXERR_INVALIDDATA;
    IDirect3DCubeTexture9* made = nullptr;
    hr = device->CreateCubeTexture(i.Width, i.MipLevels, usage, i.Format, pool, &made, nullptr);
    if (FAILED(hr))
        return hr;
    const u8* source = dds.m_pData;
    for (u32 face = 0; face < 6; ++face)
        for (u32 level = 0; level < i.MipLevels; ++level) {
            D3DLOCKED_RECT locked;
            if (FAILED(made->LockRect(D3DCUBEMAP_FACES(face), level, &locked, nullptr, 0))) {
                made->Release();
                return D3DERR_INVALIDCALL;
            }
            const u32 side = std::max(1u, i.Width >> level);
            FillLevel(static_cast<u8*>(locked.pBits), u32(locked.Pitch), source, i.Format, side, side);
            made->UnlockRect(D3DCUBEMAP_FACES(face), level);
        }
    if (info)
        *info = i;
    *texture = made;
    return D3D_OK;
}

HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                              IDirect3DCubeTexture9** texture)
{
    return D3DXCreateCubeTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                                   D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                   texture);
}

HRESULT D3DXCreateVolumeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                                  UINT height, UINT depth, UINT levels, DWORD, D3DFORMAT format,
                                                  D3DPOOL, DWORD, DWORD, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                                  PALETTEENTRY* palette, IDirect3DVolumeTexture9** texture)
{
    if (!device || !texture || colorKey != 0 || palette)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    Dds dds;
    HRESULT hr = Parse(data, size, &dds);
    if (FAILED(hr))
        return hr;
    const D3DXIMAGE_INFO& i = dds.m_kInfo;
    // Fewer levels than the file holds keep the largest ones.
    const bool bFewerLevels = levels != 0 && levels < i.MipLevels;
    if (i.ResourceType != D3DRTYPE_VOLUMETEXTURE || !Accepts(width, i.Width) || !Accepts(height, i.Height) ||
        !Accepts(depth, i.Depth) || (!bFewerLevels && !Accepts(levels, i.MipLevels)) ||
        (format != D3DFMT_UNKNOWN && format != D3DFORMAT(D3DX_DEFAULT) && format != D3DFORMAT(D3DX_FROM_FILE) &&
         format != i.Format))
        return D3DXERR_INVALIDDATA;
    D3DXIMAGE_INFO kept = i;
    if (bFewerLevels)
        kept.MipLevels = levels;
    *texture = new (std::nothrow) ZrD3DXVolumeTexture(device, kept, dds.m_pData, dds.m_uSize);
    if (!*texture)
        return E_OUTOFMEMORY;
    if (info)
        *info = kept;
    return D3D_OK;
}

HRESULT D3DXCreateVolumeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                                IDirect3DVolumeTexture9** texture)
{
    return D3DXCreateVolumeTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                                     D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                     D3DX_DEFAULT, 0, nullptr, nullptr, texture);
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT width, UINT height, UINT levels,
                                     DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                     IDirect3DTexture9** texture)
{
    std::vector<u8> bytes;
    if (!ReadWholeFile(path, bytes))
        return D3DERR_NOTFOUND;
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), width, height, levels, usage,
                                               format, pool, filter, mipFilter, colorKey, info, palette, texture);
}

HRESULT D3DXCreateCubeTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT edge, UINT levels,
                                         DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                         D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                         IDirect3DCubeTexture9** texture)
{
    std::vector<u8> bytes;
    if (!ReadWholeFile(path, bytes))
        return D3DERR_NOTFOUND;
    return D3DXCreateCubeTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), edge, levels, usage,
                                                   format, pool, filter, mipFilter, colorKey, info, palette, texture);
}

HRESULT D3DXCreateVolumeTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT width, UINT height,
                                           UINT depth, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                           DWORD filter, DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                           PALETTEENTRY* palette, IDirect3DVolumeTexture9** texture)
{
    std::vector<u8> bytes;
    if (!ReadWholeFile(path, bytes))
        return D3DERR_NOTFOUND;
    return D3DXCreateVolumeTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), width, height, depth,
                                                     levels, usage, format, pool, filter, mipFilter, colorKey, info,
                                                     palette, texture);
}
