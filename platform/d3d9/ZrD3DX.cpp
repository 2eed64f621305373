// ZrD3DX: matrices, the buffer object, surface copies and screenshots (PNG through libpng, JPEG through libjpeg).
#include "platform/d3d9/ZrD3DX.h"

#include "platform/ZrPlatformFile.h"
#include "platform/d3d9/ZrD3D9Device.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <new>
#include <png.h>
#include <string>
#include <vector>

//-----------------------------------------------------------------------------
// matrices
//-----------------------------------------------------------------------------
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m)
{
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m)
{
    // Gauss-Jordan with partial pivoting in double precision.
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m->m[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    double det = 1.0;
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        if (std::fabs(a[pivot][c]) < 1e-30)
            return nullptr;
        if (pivot != c) {
            for (int j = 0; j < 8; ++j)
                std::swap(a[c][j], a[pivot][j]);
            det = -det;
        }
        det *= a[c][c];
        const double inv = 1.0 / a[c][c];
        for (int j = 0; j < 8; ++j)
            a[c][j] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == c)
                continue;
            const double f = a[r][c];
            for (int j = 0; j < 8; ++j)
                a[r][j] -= f * a[c][j];
        }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out->m[i][j] = float(a[i][j + 4]);
    if (determinant)
        *determinant = float(det);
    return out;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m)
{
    const D3DXVECTOR4 in = *v;
    out->x = in.x * m->_11 + in.y * m->_21 + in.z * m->_31 + in.w * m->_41;
    out->y = in.x * m->_12 + in.y * m->_22 + in.z * m->_32 + in.w * m->_42;
    out->z = in.x * m->_13 + in.y * m->_23 + in.z * m->_33 + in.w * m->_43;
    out->w = in.x * m->_14 + in.y * m->_24 + in.z * m->_34 + in.w * m->_44;
    return out;
}

//-----------------------------------------------------------------------------
// buffer
//-----------------------------------------------------------------------------
namespace
{
class ZrD3DXBuffer final : public ZrD3DXObject<ID3DXBuffer>
{
public:
    explicit ZrD3DXBuffer(DWORD size) : m_kBytes(size, 0) {}
    void* GetBufferPointer() override { return m_kBytes.data(); }
    DWORD GetBufferSize() override { return DWORD(m_kBytes.size()); }

private:
    std::vector<u8> m_kBytes;
};
} // namespace

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer)
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    *buffer = new (std::nothrow) ZrD3DXBuffer(size);
    return *buffer ? D3D_OK : E_OUTOFMEMORY;
}

//-----------------------------------------------------------------------------
// surfaces
//-----------------------------------------------------------------------------
namespace
{
RECT Whole(IDirect3DSurface9* surface)
{
    D3DSURFACE_DESC d;
    surface->GetDesc(&d);
    return RECT{0, 0, LONG(d.Width), LONG(d.Height)};
}

bool Inside(const RECT& r, const D3DSURFACE_DESC& d)
{
    return r.left >= 0 && r.top >= 0 && r.right > r.left && r.bottom > r.top && u32(r.right) <= d.Width &&
           u32(r.bottom) <= d.Height;
}

// The surface's pixels as A8R8G8B8 rows of the rectangle; false for a format without a conversion.
bool ReadArgb(IDirect3DSurface9* surface, const RECT& r, std::vector<u32>& out)
{
    D3DSURFACE_DESC d;
    if (FAILED(surface->GetDesc(&d)) || !Inside(r, d))
        return false;
    u32 bw, bh, bytes;
    u32 probe;
    u8 zero[16] = {};
    if (!ZrD3D9FormatBlock(d.Format, &bw, &bh, &bytes) || bw != 1 || !ZrD3D9ReadPixel(d.Format, zero, &probe))
        return false;
    D3DLOCKED_RECT locked;
    if (FAILED(surface->LockRect(&locked, &r, D3DLOCK_READONLY)))
        return false;
    const u32 w = u32(r.right - r.left), h = u32(r.bottom - r.top);
    out.resize(size_t(w) * h);
    for (u32 y = 0; y < h; ++y) {
        const u8* row = static_cast<const u8*>(locked.pBits) + size_t(y) * u32(locked.Pitch);
        for (u32 x = 0; x < w; ++x)
            ZrD3D9ReadPixel(d.Format, row + size_t(x) * bytes, &out[size_t(y) * w + x]);
    }
    surface->UnlockRect();
    return true;
}
} // namespace

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* dest, const PALETTEENTRY* destPalette, const RECT* destRect,
                                   IDirect3DSurface9* source, const PALETTEENTRY* sourcePalette,
                                   const RECT* sourceRect, DWORD, D3DCOLOR colorKey)
{
    if (!dest || !source || dest == source || destPalette || sourcePalette || colorKey != 0)
        return D3DERR_INVALIDCALL;
    const RECT sr = sourceRect ? *sourceRect : Whole(source);
    const RECT dr = destRect ? *destRect : Whole(dest);
    std::vector<u32> pixels;
    if (!ReadArgb(source, sr, pixels))
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC dd;
    dest->GetDesc(&dd);
    u32 bw, bh, bytes;
    u8 probe[16];
    if (!Inside(dr, dd) || !ZrD3D9FormatBlock(dd.Format, &bw, &bh, &bytes) || bw != 1 ||
        !ZrD3D9WritePixel(dd.Format, 0, probe))
        return D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked;
    if (FAILED(dest->LockRect(&locked, &dr, 0)))
        return D3DERR_INVALIDCALL;
    const u32 sw = u32(sr.right - sr.left), sh = u32(sr.bottom - sr.top);
    const u32 dw = u32(dr.right - dr.left), dh = u32(dr.bottom - dr.top);
    for (u32 y = 0; y < dh; ++y) {
        u8* row = static_cast<u8*>(locked.pBits) + size_t(y) * u32(locked.Pitch);
        const u32 sy = u32(u64(y) * sh / dh);
        for (u32 x = 0; x < dw; ++x)
            ZrD3D9WritePixel(dd.Format, pixels[size_t(sy) * sw + u32(u64(x) * sw / dw)], row + size_t(x) * bytes);
    }
    dest->UnlockRect();
    return D3D_OK;
}

namespace
{
void PngWrite(png_structp png, png_bytep data, png_size_t length)
{
    std::vector<u8>* out = static_cast<std::vector<u8>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void PngFlush(png_structp) {}

bool WritePng(std::vector<u8>& out, u32 w, u32 h, const std::vector<u32>& pixels)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    std::vector<u8> row(size_t(w) * 3);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (u32 y = 0; y < h; ++y) {
        for (u32 x = 0; x < w; ++x) {
            const u32 p = pixels[size_t(y) * w + x];
            row[x * 3] = u8(p >> 16);
            row[x * 3 + 1] = u8(p >> 8);
            row[x * 3 + 2] = u8(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct JpegError
{
    jpeg_error_mgr m_kManager;
    jmp_buf m_kJump;
};
void JpegFail(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->m_kJump, 1); }

bool WriteJpeg(std::vector<u8>& out, u32 w, u32 h, const std::vector<u32>& pixels)
{
    jpeg_compress_struct c;
    JpegError error;
    c.err = jpeg_std_error(&error.m_kManager);
    error.m_kManager.error_exit = JpegFail;
    std::vector<u8> row(size_t(w) * 3);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    if (setjmp(error.m_kJump)) {
        jpeg_destroy_compress(&c);
        std::free(memory);
        return false;
    }
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &memory, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    for (u32 y = 0; y < h; ++y) {
        for (u32 x = 0; x < w; ++x) {
            const u32 p = pixels[size_t(y) * w + x];
            row[x * 3] = u8(p >> 16);
            row[x * 3 + 1] = u8(p >> 8);
            row[x * 3 + 2] = u8(p);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    out.assign(memory, memory + size);
    std::free(memory);
    return true;
}
} // namespace

// Program paths (UTF-8 here, backslashes or slashes) in the platform's UTF-16 form; false for bad UTF-8.
bool ZrD3DXWidePath(const char* path, std::u16string& out)
{
    out.clear();
    const u8* p = reinterpret_cast<const u8*>(path);
    while (*p) {
        u32 c = *p++;
        u32 extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 4;
        if (extra == 4)
            return false;
        c &= extra == 0 ? 0x7F : (0x3F >> extra);
        for (u32 i = 0; i < extra; ++i) {
            if ((*p & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (*p++ & 0x3F);
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return true;
}

HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const PALETTEENTRY* palette, const RECT* rect)
{
    if (!path || !surface || palette || (format != D3DXIFF_PNG && format != D3DXIFF_JPG))
        return D3DERR_INVALIDCALL;
    const RECT r = rect ? *rect : Whole(surface);
    std::vector<u32> pixels;
    if (!ReadArgb(surface, r, pixels))
        return D3DERR_INVALIDCALL;
    const u32 w = u32(r.right - r.left), h = u32(r.bottom - r.top);
    std::vector<u8> bytes;
    if (!(format == D3DXIFF_PNG ? WritePng(bytes, w, h, pixels) : WriteJpeg(bytes, w, h, pixels)))
        return D3DERR_INVALIDCALL;
    // Written beside the target and put in its place, so a failure leaves no half image.
    std::u16string target, temp;
    if (!ZrD3DXWidePath(path, target) || target.empty()) {
        ZrD3D9Log("D3DXSaveSurfaceToFile> bad path");
        return D3DERR_INVALIDCALL;
    }
    temp = target + u".part";
    const i64 file = ZrPlatformFileOpen(temp.c_str(), ZR_PLATFORM_FILE_WRITE, ZR_PLATFORM_CREATE_ALWAYS);
    if (file == ZR_PLATFORM_INVALID_FILE) {
        ZrD3D9Log("D3DXSaveSurfaceToFile> cannot write %s", path);
        return D3DERR_INVALIDCALL;
    }
    bool ok = ZrPlatformFileWrite(file, bytes.data(), u32(bytes.size())) == bytes.size();
    ok = ZrPlatformFileFlush(file) && ok;
    ok = ZrPlatformFileClose(file) && ok;
    if (!ok || !ZrPlatformReplaceFile(temp.c_str(), target.c_str())) {
        ZrPlatformDeleteFile(temp.c_str());
        ZrD3D9Log("D3DXSaveSurfaceToFile> cannot write %s", path);
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}
