// ZrD3D9GLDevice: the device interface over OpenGL 3.3 core in the SDL2 window. Surfaces keep Direct3D's row order
// (row 0 on top): framebuffer objects draw under an upper-left, zero-to-one clip control, Present blits flipped into
// the window, and clip positions move by half a pixel so that pixel centres fall where Direct3D 9 puts them.
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Device.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#ifndef GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT1_EXT 0x83F1
#define GL_COMPRESSED_RGBA_S3TC_DXT3_EXT 0x83F2
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif

namespace
{
// How a Direct3D format lives in OpenGL; the swizzle makes the channels read as Direct3D's do.
struct GlFormat
{
    D3DFORMAT m_eFormat;
    GLenum m_eInternal, m_eFormatGl, m_eType;
    GLint m_aiSwizzle[4];
    bool m_bRenderable;
    bool m_bCompressed;
};
constexpr GLint R = GL_RED, G = GL_GREEN, B = GL_BLUE, A = GL_ALPHA, ONE = GL_ONE, ZERO = GL_ZERO;
const GlFormat GL_FORMATS[] = {
    {D3DFMT_A8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {R, G, B, A}, true, false},
    {D3DFMT_X8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {R, G, B, ONE}, true, false},
    {D3DFMT_A8B8G8R8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, {R, G, B, A}, true, false},
    {D3DFMT_X8B8G8R8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, {R, G, B, ONE}, true, false},
    {D3DFMT_R5G6B5, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {R, G, B, ONE}, true, false},
    {D3DFMT_X1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {R, G, B, ONE}, true, false},
    {D3DFMT_A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {R, G, B, A}, true, false},
    {D3DFMT_A4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {R, G, B, A}, true, false},
    {D3DFMT_X4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {R, G, B, ONE}, false, false},
    {D3DFMT_A2B10G10R10, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, {R, G, B, A}, true, false},
    {D3DFMT_A2R10G10B10, GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV, {R, G, B, A}, true, false},
    {D3DFMT_G16R16, GL_RG16, GL_RG, GL_UNSIGNED_SHORT, {R, G, ONE, ONE}, true, false},
    {D3DFMT_A16B16G16R16, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, {R, G, B, A}, true, false},
    {D3DFMT_L8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {R, R, R, ONE}, false, false},
    {D3DFMT_A8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {ZERO, ZERO, ZERO, R}, false, false},
    {D3DFMT_A8L8, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {R, R, R, G}, false, false},
    {D3DFMT_L16, GL_R16, GL_RED, GL_UNSIGNED_SHORT, {R, R, R, ONE}, false, false},
    {D3DFMT_V8U8, GL_RG8_SNORM, GL_RG, GL_BYTE, {R, G, ONE, ONE}, false, false},
    {D3DFMT_Q8W8V8U8, GL_RGBA8_SNORM, GL_RGBA, GL_BYTE, {R, G, B, A}, false, false},
    {D3DFMT_R16F, GL_R16F, GL_RED, GL_HALF_FLOAT, {R, ONE, ONE, ONE}, true, false},
    {D3DFMT_G16R16F, GL_RG16F, GL_RG, GL_HALF_FLOAT, {R, G, ONE, ONE}, true, false},
    {D3DFMT_A16B16G16R16F, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, {R, G, B, A}, true, false},
    {D3DFMT_R32F, GL_R32F, GL_RED, GL_FLOAT, {R, ONE, ONE, ONE}, true, false},
    {D3DFMT_G32R32F, GL_RG32F, GL_RG, GL_FLOAT, {R, G, ONE, ONE}, true, false},
    {D3DFMT_A32B32G32R32F, GL_RGBA32F, GL_RGBA, GL_FLOAT, {R, G, B, A}, true, false},
    {D3DFMT_DXT1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, {R, G, B, A}, false, true},
    {D3DFMT_DXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, {R, G, B, A}, false, true},
    {D3DFMT_DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, {R, G, B, A}, false, true},
    {D3DFMT_D16, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, {R, R, R, ONE}, true, false},
    {D3DFMT_D16_LOCKABLE, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, {R, R, R, ONE}, true, false},
    {D3DFMT_D24S8, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, {R, R, R, ONE}, true, false},
    {D3DFMT_D24X8, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, {R, R, R, ONE}, true, false},
    {D3DFMT_D32, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, {R, R, R, ONE}, true, false},
    {D3DFMT_D32F_LOCKABLE, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, {R, R, R, ONE}, true, false},
    {D3DFMT_D24FS8, GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, {R, R, R, ONE}, true, false},
};

const GlFormat* FindGl(D3DFORMAT format)
{
    for (const GlFormat& row : GL_FORMATS)
        if (row.m_eFormat == format)
            return &row;
    return nullptr;
}

GLenum Blend(u32 d3d)
{
    switch (d3d) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

GLenum Compare(u32 d3d)
{
    static const GLenum table[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL,
                                   GL_GEQUAL, GL_ALWAYS};
    return d3d <= 8 ? table[d3d] : GL_ALWAYS;
}

GLenum Address(u32 d3d)
{
    switch (d3d) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

GLenum Mode(D3DPRIMITIVETYPE type)
{
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// Direct3D 9's stream frequency bits.
constexpr u32 STREAM_INDEXED_DATA = 0x40000000u;
constexpr u32 STREAM_INSTANCE_DATA = 0x80000000u;

// How an element's data reaches an attribute; false for a type OpenGL cannot read.
// The value an attribute without data reads: zero, with w 1 for floats.
void DefaultAttribute(GLuint location, bool integer)
{
    if (integer)
        glVertexAttribI4i(location, 0, 0, 0, 0);
    else
        glVertexAttrib4f(location, 0.0f, 0.0f, 0.0f, 1.0f);
}

bool FromDeclType(u8 type, GLint* size, GLenum* glType, GLboolean* normalized)
{
    *normalized = GL_FALSE;
    switch (type) {
    case D3DDECLTYPE_FLOAT1: case D3DDECLTYPE_FLOAT2: case D3DDECLTYPE_FLOAT3: case D3DDECLTYPE_FLOAT4:
        *size = type + 1;
        *glType = GL_FLOAT;
        return true;
    case D3DDECLTYPE_D3DCOLOR:
        // Bytes in memory are blue, green, red, alpha.
        *size = GL_BGRA;
        *glType = GL_UNSIGNED_BYTE;
        *normalized = GL_TRUE;
        return true;
    case D3DDECLTYPE_UBYTE4N: case D3DDECLTYPE_UBYTE4:
        *size = 4;
        *glType = GL_UNSIGNED_BYTE;
        *normalized = type == D3DDECLTYPE_UBYTE4N;
        return true;
    case D3DDECLTYPE_SHORT2: case D3DDECLTYPE_SHORT2N: case D3DDECLTYPE_SHORT4: case D3DDECLTYPE_SHORT4N:
        *size = (type == D3DDECLTYPE_SHORT2 || type == D3DDECLTYPE_SHORT2N) ? 2 : 4;
        *glType = GL_SHORT;
        *normalized = (type == D3DDECLTYPE_SHORT2N || type == D3DDECLTYPE_SHORT4N);
        return true;
    case D3DDECLTYPE_USHORT2N: case D3DDECLTYPE_USHORT4N:
        *size = type == D3DDECLTYPE_USHORT2N ? 2 : 4;
        *glType = GL_UNSIGNED_SHORT;
        *normalized = GL_TRUE;
        return true;
    case D3DDECLTYPE_FLOAT16_2: case D3DDECLTYPE_FLOAT16_4:
        *size = type == D3DDECLTYPE_FLOAT16_2 ? 2 : 4;
        *glType = GL_HALF_FLOAT;
        return true;
    default:
        return false;
    }
}

// The elements an FVF code stands for, all in stream 0.
std::vector<D3DVERTEXELEMENT9> ElementsOfFVF(DWORD fvf)
{
    std::vector<D3DVERTEXELEMENT9> out;
    WORD offset = 0;
    auto add = [&](u8 type, u8 usage, u8 index, WORD bytes) {
        out.push_back({0, offset, type, 0, usage, index});
        offset = WORD(offset + bytes);
    };
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZRHW) {
        add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0, 16);
    } else if (position != 0) {
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0, 12);
        // Blend weights follow the position (XYZB1 to XYZB5).
        const u32 weights = position >= 6 && position <= 14 ? (position - 4) / 2 : 0;
        if (weights > 0)
            add(u8(D3DDECLTYPE_FLOAT1 + std::min(weights, 4u) - 1), D3DDECLUSAGE_BLENDWEIGHT, 0, WORD(weights * 4));
    }
    if (fvf & D3DFVF_NORMAL)
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0, 12);
    if (fvf & D3DFVF_PSIZE)
        add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0, 4);
    if (fvf & D3DFVF_DIFFUSE)
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0, 4);
    if (fvf & D3DFVF_SPECULAR)
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1, 4);
    const u32 sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (u32 set = 0; set < sets && set < 8; ++set) {
        const u32 code = (fvf >> (16 + set * 2)) & 3;
        const u32 floats = code == 0 ? 2 : (code == 1 ? 3 : (code == 2 ? 4 : 1));
        add(u8(D3DDECLTYPE_FLOAT1 + floats - 1), D3DDECLUSAGE_TEXCOORD, u8(set), WORD(floats * 4));
    }
    return out;
}

// The attribute name a program gives an element: pretransformed positions feed "A_POSITION" too.
std::string AttributeName(const D3DVERTEXELEMENT9& e)
{
    const u32 usage = e.Usage == D3DDECLUSAGE_POSITIONT ? u32(D3DDECLUSAGE_POSITION) : u32(e.Usage);
    return std::string("A_") + ZrD3DXUsageName(usage) + std::to_string(e.UsageIndex);
}

u32 Components(u8 type)
{
    if (type <= D3DDECLTYPE_FLOAT4)
        return type + 1u;
    if (type == D3DDECLTYPE_SHORT2 || type == D3DDECLTYPE_SHORT2N || type == D3DDECLTYPE_USHORT2N ||
        type == D3DDECLTYPE_FLOAT16_2)
        return 2;
    return 4;
}

// A linked (vertex, pixel) pair and where its uniforms are.
struct LinkedProgram
{
    bool m_bOk = false;
    GLuint m_uProgram = 0;
    bool m_bFixedVertex = false, m_bFixedPixel = false;
    GLint m_aiVertexBanks[3] = {-1, -1, -1}, m_aiPixelBanks[3] = {-1, -1, -1};
    u32 m_auVertexCounts[3] = {}, m_auPixelCounts[3] = {};
    GLint m_iFixedVertex = -1, m_iFixedPixel = -1;
    GLint m_iHalfPixel = -1, m_iAlphaFunc = -1, m_iAlphaRef = -1, m_iFogMode = -1, m_iFogColor = -1, m_iFogRange = -1;
    std::vector<std::pair<GLint, std::string>> m_kAttributes;
    // Per attribute: the program reads it as integers (blend indices), which only an integer pointer feeds.
    std::vector<bool> m_kIntegerAttributes;
    std::vector<u32> m_kVertexSamplers, m_kVertexDimensions, m_kPixelSamplers, m_kPixelDimensions;
};

class ZrD3D9GLDevice final : public ZrD3D9Device
{
public:
    ZrD3D9GLDevice(ZrD3D9Direct3D* direct3d, const D3DDEVICE_CREATION_PARAMETERS& creation, bool ex)
        : ZrD3D9Device(direct3d, creation, ex)
    {
    }
    ~ZrD3D9GLDevice() override
    {
        if (!m_pContext)
            return;
        MakeCurrent();
        if (m_pBackBuffer)
            ForgetGpuObjects(m_pBackBuffer);
        if (m_pAutoDepth)
            ForgetGpuObjects(m_pAutoDepth);
        FlushDeletions();
        for (auto& entry : m_kLinked)
            glDeleteProgram(entry.second.m_uProgram);
        glDeleteVertexArrays(1, &m_uVertexArray);
        GLuint buffers[2] = {m_uStreamBuffer, m_uStreamIndices};
        glDeleteBuffers(2, buffers);
        GLuint fbos[3] = {m_uDrawFbo, m_uReadFbo, m_uCopyFbo};
        glDeleteFramebuffers(3, fbos);
        SDL_GL_DeleteContext(m_pContext);
    }

    bool Open()
    {
        SDL_Window* window = static_cast<SDL_Window*>(ZrPlatformGetNativeWindow(m_kCreation.hFocusWindow));
        if (!window || !ZrPlatformIsOpenGLWindow(m_kCreation.hFocusWindow)) {
            ZrD3D9Log("IDirect3D9::CreateDevice> the focus window has no OpenGL flag");
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        m_pWindow = window;
        // Tests stand in for a driver without OpenGL 3.3 through this variable.
        const char* refuse = std::getenv("BTV_GL_UNAVAILABLE");
        m_pContext = refuse && *refuse && std::strcmp(refuse, "0") != 0 ? nullptr : SDL_GL_CreateContext(window);
        if (!m_pContext) {
            ZrD3D9Log("IDirect3D9::CreateDevice> no OpenGL 3.3 core context: %s", SDL_GetError());
            return false;
        }
        MakeCurrent();
        PinDriverLibraries();
        // Direct3D's orientation needs the clip control of OpenGL 4.5 (or its extension).
        if (!SDL_GL_GetProcAddress("glClipControl")) {
            ZrD3D9Log("IDirect3D9::CreateDevice> the OpenGL driver has no glClipControl");
            return false;
        }
        SDL_GL_SetSwapInterval(0);
        MeasureVideoMemory();
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        // The fixed-function pair must link, or the device draws nothing.
        if (!Linked(nullptr, nullptr).m_bOk)
            return false;
        glGenVertexArrays(1, &m_uVertexArray);
        glBindVertexArray(m_uVertexArray);
        glGenBuffers(1, &m_uStreamBuffer);
        glGenBuffers(1, &m_uStreamIndices);
        glGenFramebuffers(1, &m_uDrawFbo);
        glGenFramebuffers(1, &m_uReadFbo);
        glGenFramebuffers(1, &m_uCopyFbo);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        return glGetError() == GL_NO_ERROR;
    }

    // The window's gamma, as Direct3D's swap chain 0 has it.
    void DoSetGammaRamp(const D3DGAMMARAMP& ramp) override
    {
        if (m_pWindow && SDL_SetWindowGammaRamp(m_pWindow, ramp.red, ramp.green, ramp.blue) != 0)
            ZrD3D9Log("IDirect3DDevice9::SetGammaRamp> the window takes no gamma ramp: %s", SDL_GetError());
    }

    // Under the leak checker the driver's libraries stay mapped to the end: once unloaded, what they keep would be
    // reported without names, where no suppression reaches it.
    static void PinDriverLibraries()
    {
#if defined(__SANITIZE_ADDRESS__)
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void*) {
                const char* name = info->dlpi_name;
                if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libEGL") ||
                             std::strstr(name, "libgallium") || std::strstr(name, "libGLX") ||
                             std::strstr(name, "libglapi")))
                    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
#endif
    }

    // The drivers that tell their memory do so through one of two extensions, in KiB.
    static void MeasureVideoMemory()
    {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i) {
            const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
            GLint kib[4] = {};
            if (name && std::strcmp(name, "GL_NVX_gpu_memory_info") == 0)
                glGetIntegerv(0x9047, kib); // dedicated video memory
            else if (name && std::strcmp(name, "GL_ATI_meminfo") == 0)
                glGetIntegerv(0x87FC, kib); // texture free memory: total free first
            if (kib[0] > 0) {
                ZrD3D9SetDriverVideoMemory(u64(kib[0]) * 1024);
                break;
            }
        }
        glGetError();
    }

    // ---- memory and GPU copies ----
    void SyncToMemory(ZrD3D9Surface* surface) override
    {
        if (!surface || !surface->m_bGpuNewer)
            return;
        if (!OnThread())
            return;
        surface->m_bGpuNewer = false;
        const GlFormat* f = FindGl(surface->Desc().Format);
        if (!f || f->m_bCompressed || ZrD3D9IsDepthFormat(surface->Desc().Format))
            return;
        MakeCurrent();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_uReadFbo);
        Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, surface);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glReadPixels(0, 0, GLsizei(surface->Desc().Width), GLsizei(surface->Desc().Height), f->m_eFormatGl,
                     f->m_eType, surface->Bits());
        surface->m_bMemoryNewer = false;
    }

    void ForgetGpuObjects(ZrD3D9Surface* surface) override
    {
        ZrD3D9Device::ForgetGpuObjects(surface);
        Delete(surface->m_uGlTexture, surface->m_uGlRenderbuffer, 0);
        surface->m_uGlTexture = surface->m_uGlRenderbuffer = 0;
        m_bAttachmentsStale = true;
    }
    void ForgetGpuObjects(ZrD3D9Texture* texture) override
    {
        ZrD3D9Device::ForgetGpuObjects(texture);
        Delete(texture->m_uGlTexture, 0, 0);
        texture->m_uGlTexture = 0;
        m_bAttachmentsStale = true;
    }
    void ForgetGpuObjects(ZrD3D9Buffer* buffer) override
    {
        ZrD3D9Device::ForgetGpuObjects(buffer);
        Delete(0, 0, buffer->m_uGlBuffer);
        buffer->m_uGlBuffer = 0;
    }

protected:
    bool DoBuildBackBuffer() override
    {
        MakeCurrent();
        // Waiting for the retrace only where asked (the settings' vsync); a driver that cannot is no failure.
        const UINT interval = m_kPresent.PresentationInterval;
        SDL_GL_SetSwapInterval(interval != D3DPRESENT_INTERVAL_IMMEDIATE && interval != D3DPRESENT_INTERVAL_DEFAULT ? 1 : 0);
        m_bAttachmentsStale = true;
        if (!Realize(m_pBackBuffer) || (m_pAutoDepth && !Realize(m_pAutoDepth)))
            return false;
        return glGetError() == GL_NO_ERROR;
    }

    void DoClear(const RECT& rect, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override
    {
        MakeCurrent();
        FlushDeletions();
        if (!BindTargets())
            return;
        const D3DSURFACE_DESC& whole = m_apTargets[0]->Desc();
        const bool partial = rect.left != 0 || rect.top != 0 || u32(rect.right) != whole.Width ||
                             u32(rect.bottom) != whole.Height;
        if (partial) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        }
        GLbitfield bits = 0;
        if (flags & D3DCLEAR_TARGET) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                         float(color & 0xFF) / 255.0f, float(color >> 24) / 255.0f);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if ((flags & D3DCLEAR_ZBUFFER) && m_pDepth) {
            glDepthMask(GL_TRUE);
            glClearDepth(std::clamp(z, 0.0f, 1.0f));
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        if ((flags & D3DCLEAR_STENCIL) && m_pDepth) {
            glStencilMask(0xFF);
            glClearStencil(GLint(stencil & 0xFF));
            bits |= GL_STENCIL_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
        MarkTargetsWritten();
    }

    void DoDraw(D3DPRIMITIVETYPE type, u32, const u8* vertices, u32 vertexCount, u32 stride, const void* indices,
                D3DFORMAT indexFormat, u32 indexCount, bool fromStreams, u32 startVertex, i32 baseVertex,
                u32 startIndex) override
    {
        MakeCurrent();
        FlushDeletions();
        if (!BindTargets())
            return;
        const ZrD3D9State& s = m_kState;
        const std::vector<D3DVERTEXELEMENT9> elements =
            s.m_pDeclaration ? static_cast<const ZrD3D9Declaration*>(s.m_pDeclaration)->m_kElements
                             : ElementsOfFVF(s.m_uFVF);
        ZrD3D9ShaderBase* vs = s.m_pVertexShader ? dynamic_cast<ZrD3D9ShaderBase*>(s.m_pVertexShader) : nullptr;
        ZrD3D9ShaderBase* ps = s.m_pPixelShader ? dynamic_cast<ZrD3D9ShaderBase*>(s.m_pPixelShader) : nullptr;
        // Without a pixel program the fixed-function stage is specialised for the stages' codes of this draw.
        float fixedPixel[ZR_D3D9_FIXED_PIXEL_VECTORS * 4];
        const std::string* fixedKey = nullptr;
        if (!ps) {
            PackFixedPixel(!vs, fixedPixel);
            // A key seen before is found without making a string: draws stay free of allocations.
            ZrD3D9FixedPixelKey(fixedPixel, m_strFixedKeyScratch);
            auto found = m_kFixedPixelKeys.find(m_strFixedKeyScratch);
            if (found == m_kFixedPixelKeys.end())
                found = m_kFixedPixelKeys.insert(m_strFixedKeyScratch).first;
            fixedKey = &*found;
        }
        const LinkedProgram& program = Linked(vs, ps, fixedKey, fixedPixel);
        if (!program.m_bOk)
            return;
        ApplyRasterState();
        glUseProgram(program.m_uProgram);
        UploadUniforms(program, vs, ps, elements, ps ? nullptr : fixedPixel);
        BindTextures(program);
        glBindVertexArray(m_uVertexArray);
        if (!fromStreams) {
            glBindBuffer(GL_ARRAY_BUFFER, m_uStreamBuffer);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(vertexCount) * stride), vertices, GL_STREAM_DRAW);
        }
        // Instancing: stream 0 counts the instances, streams of instance data step once per instance.
        const u32 frequency0 = s.m_akStreams[0].m_uFrequency;
        const GLsizei instances =
            fromStreams && (frequency0 & STREAM_INDEXED_DATA) ? GLsizei(std::max(1u, frequency0 & 0x3FFFFFFFu)) : 1;
        for (size_t a = 0; a < program.m_kAttributes.size(); ++a) {
            const auto& attribute = program.m_kAttributes[a];
            const bool integer = program.m_kIntegerAttributes[a];
            const GLuint location = GLuint(attribute.first);
            const D3DVERTEXELEMENT9* element = nullptr;
            for (const D3DVERTEXELEMENT9& e : elements)
                if (AttributeName(e) == attribute.second) {
                    element = &e;
                    break;
                }
            GLint size = 0;
            GLenum glType = GL_FLOAT;
            GLboolean normalized = GL_FALSE;
            if (!element || !FromDeclType(element->Type, &size, &glType, &normalized)) {
                glDisableVertexAttribArray(location);
                DefaultAttribute(location, integer);
                continue;
            }
            size_t base = 0;
            GLsizei attributeStride = GLsizei(stride);
            GLuint divisor = 0;
            if (fromStreams) {
                const ZrD3D9Stream& stream = s.m_akStreams[element->Stream & 15];
                if (!stream.m_pBuffer) {
                    glDisableVertexAttribArray(location);
                    DefaultAttribute(location, integer);
                    continue;
                }
                Upload(stream.m_pBuffer, GL_ARRAY_BUFFER);
                const bool perInstance = instances > 1 && (stream.m_uFrequency & STREAM_INSTANCE_DATA);
                divisor = perInstance ? GLuint(std::max(1u, stream.m_uFrequency & 0x3FFFFFFFu)) : 0;
                base = stream.m_uOffset + (perInstance ? 0 : size_t(startVertex) * stream.m_uStride);
                attributeStride = GLsizei(stream.m_uStride);
            } else {
                glBindBuffer(GL_ARRAY_BUFFER, m_uStreamBuffer);
            }
            glEnableVertexAttribArray(location);
            // Integer data read as integers (Direct3D's UBYTE4 blend indices into an int4 input): a float pointer
            // would hand the program the bits of floats.
            if (integer && !normalized && glType != GL_FLOAT && glType != GL_HALF_FLOAT && size != GL_BGRA)
                glVertexAttribIPointer(location, size, glType, attributeStride,
                                       reinterpret_cast<const void*>(base + element->Offset));
            else
                glVertexAttribPointer(location, size, glType, normalized, attributeStride,
                                      reinterpret_cast<const void*>(base + element->Offset));
            glVertexAttribDivisor(location, divisor);
        }
        const GLenum mode = Mode(type);
        if (indexCount > 0) {
            const GLenum indexType = indexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
            const u32 width = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
            if (fromStreams) {
                Upload(s.m_pIndices, GL_ELEMENT_ARRAY_BUFFER);
                glDrawElementsInstancedBaseVertex(mode, GLsizei(indexCount), indexType,
                                                  reinterpret_cast<const void*>(size_t(startIndex) * width), instances,
                                                  baseVertex);
            } else {
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uStreamIndices);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(size_t(indexCount) * width), indices, GL_STREAM_DRAW);
                glDrawElements(mode, GLsizei(indexCount), indexType, nullptr);
            }
        } else {
            glDrawArraysInstanced(mode, 0, GLsizei(vertexCount), instances);
        }
        MarkTargetsWritten();
    }

    void ForgetGpuObjects(ZrD3D9ShaderBase* shader) override
    {
        ZrD3D9Device::ForgetGpuObjects(shader);
        if (!OnThread()) {
            std::lock_guard<std::mutex> lock(m_kDeleteLock);
            m_kPendingShaders.push_back(shader);
            return;
        }
        ForgetPrograms(shader);
    }
    void ForgetPrograms(const void* shader)
    {
        for (auto it = m_kLinked.begin(); it != m_kLinked.end();) {
            if (it->first.first == shader || it->first.second == shader) {
                Delete(0, 0, 0, it->second.m_uProgram);
                it = m_kLinked.erase(it);
            } else {
                ++it;
            }
        }
    }
    bool IsOpenGL() const override { return true; }

    HRESULT DoPresent() override
    {
        MakeCurrent();
        FlushDeletions();
        if (!m_pBackBuffer || !Realize(m_pBackBuffer))
            return D3DERR_INVALIDCALL;
        if (m_pBackBuffer->m_bMemoryNewer && !m_pBackBuffer->m_bGpuNewer)
            UploadSurface(m_pBackBuffer);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_uReadFbo);
        Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, m_pBackBuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        const GLint bw = GLint(m_pBackBuffer->Desc().Width), bh = GLint(m_pBackBuffer->Desc().Height);
        // Row 0 of the surface is its top row; the window's row 0 is its bottom.
        glBlitFramebuffer(0, 0, bw, bh, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(m_pWindow);
        return D3D_OK;
    }

    bool DoStretchRect(ZrD3D9Surface* source, const RECT& s, ZrD3D9Surface* dest, const RECT& d,
                       D3DTEXTUREFILTERTYPE filter) override
    {
        MakeCurrent();
        FlushDeletions();
        const bool depth = ZrD3D9IsDepthFormat(source->Desc().Format);
        if (depth != ZrD3D9IsDepthFormat(dest->Desc().Format) || !Realize(source) || !Realize(dest))
            return false;
        if (source->m_bMemoryNewer && !source->m_bGpuNewer)
            UploadSurface(source);
        const GLenum attachment = depth ? DepthAttachment(source->Desc().Format) : GL_COLOR_ATTACHMENT0;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_uReadFbo);
        Attach(GL_READ_FRAMEBUFFER, attachment, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uCopyFbo);
        Attach(GL_DRAW_FRAMEBUFFER, depth ? DepthAttachment(dest->Desc().Format) : GL_COLOR_ATTACHMENT0, dest);
        if (!depth) {
            glReadBuffer(GL_COLOR_ATTACHMENT0);
            const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
            glDrawBuffers(1, &drawBuffer);
        }
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom,
                          depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT,
                          filter == D3DTEXF_LINEAR && !depth ? GL_LINEAR : GL_NEAREST);
        dest->m_bGpuNewer = true;
        dest->m_bMemoryNewer = false;
        m_bAttachmentsStale = true;
        return true;
    }

public:
    bool PlainFrame(D3DCOLOR color)
    {
        MakeCurrent();
        glBindFramebuffer(GL_FRAMEBUFFER, m_uDrawFbo);
        Attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, m_pBackBuffer);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                     float(color & 0xFF) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_uDrawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const GLint bw = GLint(m_pBackBuffer->Desc().Width), bh = GLint(m_pBackBuffer->Desc().Height);
        glBlitFramebuffer(0, 0, bw, bh, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(m_pWindow);
        m_bAttachmentsStale = true;
        return true;
    }

private:
    bool OnThread() const { return std::this_thread::get_id() == m_kThread; }
    void MakeCurrent()
    {
        if (SDL_GL_GetCurrentContext() != m_pContext)
            SDL_GL_MakeCurrent(m_pWindow, m_pContext);
    }

    // GL objects of resources dropped on another thread wait for the device's thread.
    void Delete(GLuint texture, GLuint renderbuffer, GLuint buffer, GLuint program = 0)
    {
        if (!texture && !renderbuffer && !buffer && !program)
            return;
        if (!OnThread() || !m_pContext) {
            std::lock_guard<std::mutex> lock(m_kDeleteLock);
            m_kPendingDeletes.push_back({texture, renderbuffer, buffer, program});
            return;
        }
        MakeCurrent();
        if (program)
            glDeleteProgram(program);
        if (texture)
            glDeleteTextures(1, &texture);
        if (renderbuffer)
            glDeleteRenderbuffers(1, &renderbuffer);
        if (buffer)
            glDeleteBuffers(1, &buffer);
    }
    void FlushDeletions()
    {
        std::vector<PendingDelete> pending;
        std::vector<const void*> shaders;
        {
            std::lock_guard<std::mutex> lock(m_kDeleteLock);
            pending.swap(m_kPendingDeletes);
            shaders.swap(m_kPendingShaders);
        }
        // Before any lookup: a new shader may sit where a dropped one was.
        for (const void* shader : shaders)
            ForgetPrograms(shader);
        for (const PendingDelete& p : pending)
            Delete(p.m_uTexture, p.m_uRenderbuffer, p.m_uBuffer, p.m_uProgram);
    }

    // The packed fixed-function pixel constants of the current state.
    void PackFixedPixel(bool fixedVertex, float* packed) const
    {
        u32 dimensions[8] = {};
        for (u32 i = 0; i < 8; ++i)
            if (ZrD3D9Texture* t = ZrD3D9TextureOf(m_kState.m_apTexture[i]))
                dimensions[i] = t->Faces() == 6 ? 6 : 2;
        ZrD3D9PackFixedPixel(m_kState, fixedVertex, dimensions, packed);
    }

    // The program of a (vertex, pixel) pair, linked at its first draw; a null side is the fixed-function stage, the
    // pixel one specialised for fixedKey (its packed constants in fixedPixel) when given. A pair that fails is kept
    // as failed, so its message comes once.
    const LinkedProgram& Linked(ZrD3D9ShaderBase* vs, ZrD3D9ShaderBase* ps, const std::string* fixedKey = nullptr,
                                const float* fixedPixel = nullptr)
    {
        const void* pixelKey = ps ? static_cast<const void*>(ps) : static_cast<const void*>(fixedKey);
        const auto key = std::make_pair(static_cast<const void*>(vs), pixelKey);
        auto found = m_kLinked.find(key);
        if (found != m_kLinked.end())
            return found->second;
        LinkedProgram& program = m_kLinked[key];
        const ZrD3DXGlslStage& vertex = vs ? vs->m_kGlsl : ZrD3D9FixedVertexStage();
        ZrD3DXGlslStage specialised;
        if (!ps && fixedKey)
            specialised = ZrD3D9MakeFixedPixelStage(fixedPixel);
        const ZrD3DXGlslStage& pixel = ps ? ps->m_kGlsl : fixedKey ? specialised : ZrD3D9FixedPixelStage();
        program.m_bFixedVertex = !vs;
        program.m_bFixedPixel = !ps;
        std::string vertexText, pixelText;
        ZrD3DXLinkGlsl(vertex, pixel, vertexText, pixelText);
        auto compile = [](GLenum kind, const std::string& text) -> GLuint {
            GLuint shader = glCreateShader(kind);
            const char* source = text.c_str();
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            GLint ok = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (!ok) {
                char log[1024] = {};
                glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
                ZrD3D9Log("IDirect3DDevice9::Draw> the %s program does not compile: %s",
                          kind == GL_VERTEX_SHADER ? "vertex" : "pixel", log);
                glDeleteShader(shader);
                return 0;
            }
            return shader;
        };
        const GLuint vsObject = compile(GL_VERTEX_SHADER, vertexText);
        const GLuint psObject = compile(GL_FRAGMENT_SHADER, pixelText);
        if (!vsObject || !psObject) {
            glDeleteShader(vsObject);
            glDeleteShader(psObject);
            return program;
        }
        program.m_uProgram = glCreateProgram();
        glAttachShader(program.m_uProgram, vsObject);
        glAttachShader(program.m_uProgram, psObject);
        glLinkProgram(program.m_uProgram);
        glDeleteShader(vsObject);
        glDeleteShader(psObject);
        GLint ok = 0;
        glGetProgramiv(program.m_uProgram, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(program.m_uProgram, sizeof(log), nullptr, log);
            ZrD3D9Log("IDirect3DDevice9::Draw> the program pair does not link: %s", log);
            return program;
        }
        const GLuint id = program.m_uProgram;
        static const char* const BANKS[3] = {"Floats", "Ints", "Bools"};
        const u32 vertexCounts[3] = {vertex.m_uFloatRegisters, vertex.m_uIntRegisters, vertex.m_uBoolRegisters};
        const u32 pixelCounts[3] = {pixel.m_uFloatRegisters, pixel.m_uIntRegisters, pixel.m_uBoolRegisters};
        for (u32 b = 0; b < 3; ++b) {
            program.m_aiVertexBanks[b] = glGetUniformLocation(id, (std::string("ZrVs") + BANKS[b]).c_str());
            program.m_aiPixelBanks[b] = glGetUniformLocation(id, (std::string("ZrPs") + BANKS[b]).c_str());
            program.m_auVertexCounts[b] = vertexCounts[b];
            program.m_auPixelCounts[b] = pixelCounts[b];
        }
        program.m_iFixedVertex = glGetUniformLocation(id, "ZrFfVs");
        program.m_iFixedPixel = glGetUniformLocation(id, "ZrFfPs");
        program.m_iHalfPixel = glGetUniformLocation(id, "ZrHalfPixel");
        program.m_iAlphaFunc = glGetUniformLocation(id, "ZrAlphaFunc");
        program.m_iAlphaRef = glGetUniformLocation(id, "ZrAlphaRef");
        program.m_iFogMode = glGetUniformLocation(id, "ZrFogMode");
        program.m_iFogColor = glGetUniformLocation(id, "ZrFogColor");
        program.m_iFogRange = glGetUniformLocation(id, "ZrFogRange");
        std::set<std::string> integers;
        GLint active = 0;
        glGetProgramiv(id, GL_ACTIVE_ATTRIBUTES, &active);
        for (GLint i = 0; i < active; ++i) {
            GLchar text[128];
            GLsizei length = 0;
            GLint count = 0;
            GLenum kind = 0;
            glGetActiveAttrib(id, GLuint(i), GLsizei(sizeof(text)), &length, &count, &kind, text);
            if (kind == GL_INT || kind == GL_INT_VEC2 || kind == GL_INT_VEC3 || kind == GL_INT_VEC4 ||
                kind == GL_UNSIGNED_INT || kind == GL_UNSIGNED_INT_VEC2 || kind == GL_UNSIGNED_INT_VEC3 ||
                kind == GL_UNSIGNED_INT_VEC4)
                integers.insert(std::string(text, size_t(length)));
        }
        for (const std::string& name : vertex.m_kAttributes) {
            const GLint location = glGetAttribLocation(id, name.c_str());
            if (location >= 0) {
                program.m_kAttributes.push_back({location, name});
                program.m_kIntegerAttributes.push_back(integers.count(name) != 0);
            }
        }
        // Sampler units: pixel registers 0-15, vertex registers on 16-19, fixed-function cube stages on 20-27.
        glUseProgram(id);
        if (ps) {
            program.m_kPixelSamplers = pixel.m_kSamplers;
            program.m_kPixelDimensions = pixel.m_kSamplerDimensions;
            for (u32 r : pixel.m_kSamplers)
                glUniform1i(glGetUniformLocation(id, ("ZrPsSampler" + std::to_string(r)).c_str()), GLint(r));
        } else {
            for (u32 i = 0; i < 8; ++i) {
                glUniform1i(glGetUniformLocation(id, ("ZrPsSampler" + std::to_string(i)).c_str()), GLint(i));
                glUniform1i(glGetUniformLocation(id, ("ZrPsCube" + std::to_string(i)).c_str()), GLint(20 + i));
            }
        }
        program.m_kVertexSamplers = vertex.m_kSamplers;
        program.m_kVertexDimensions = vertex.m_kSamplerDimensions;
        for (u32 r : vertex.m_kSamplers)
            glUniform1i(glGetUniformLocation(id, ("ZrVsSampler" + std::to_string(r)).c_str()), GLint(16 + r));
        program.m_bOk = true;
        return program;
    }

    static GLenum DepthAttachment(D3DFORMAT format)
    {
        return (format == D3DFMT_D24S8 || format == D3DFMT_D24X8 || format == D3DFMT_D24FS8)
                   ? GL_DEPTH_STENCIL_ATTACHMENT
                   : GL_DEPTH_ATTACHMENT;
    }

    // Storage for a surface on the GPU: its texture's, or one of its own.
    bool Realize(ZrD3D9Surface* surface)
    {
        const GlFormat* f = FindGl(surface->Desc().Format);
        if (!f)
            return false;
        if (ZrD3D9Texture* texture = dynamic_cast<ZrD3D9Texture*>(surface->Container()))
            return RealizeTexture(texture) != 0;
        if (surface->m_uGlTexture || surface->m_uGlRenderbuffer)
            return true;
        const D3DSURFACE_DESC& d = surface->Desc();
        if (ZrD3D9IsDepthFormat(d.Format)) {
            glGenRenderbuffers(1, &surface->m_uGlRenderbuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, surface->m_uGlRenderbuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, f->m_eInternal, GLsizei(d.Width), GLsizei(d.Height));
            return true;
        }
        glGenTextures(1, &surface->m_uGlTexture);
        glBindTexture(GL_TEXTURE_2D, surface->m_uGlTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(f->m_eInternal), GLsizei(d.Width), GLsizei(d.Height), 0, f->m_eFormatGl,
                     f->m_eType, surface->Bits());
        surface->m_bMemoryNewer = false;
        return true;
    }

    GLuint RealizeTexture(ZrD3D9Texture* texture)
    {
        const GlFormat* f = FindGl(texture->Format());
        if (!f)
            return 0;
        const GLenum target = texture->Faces() == 6 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        const bool fresh = texture->m_uGlTexture == 0;
        if (fresh) {
            glGenTextures(1, &texture->m_uGlTexture);
            glBindTexture(target, texture->m_uGlTexture);
            glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, GLint(texture->Levels() - 1));
            glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, f->m_aiSwizzle);
        }
        if (!fresh && !texture->IsMemoryNewer())
            return texture->m_uGlTexture;
        glBindTexture(target, texture->m_uGlTexture);
        for (u32 face = 0; face < texture->Faces(); ++face)
            for (u32 level = 0; level < texture->Levels(); ++level) {
                ZrD3D9Surface* s = texture->Level(face, level);
                if (!fresh && (!s->m_bMemoryNewer || s->m_bGpuNewer))
                    continue;
                const GLenum faceTarget = target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face
                                                                        : GL_TEXTURE_2D;
                const GLsizei w = GLsizei(s->Desc().Width), h = GLsizei(s->Desc().Height);
                if (f->m_bCompressed)
                    glCompressedTexImage2D(faceTarget, GLint(level), f->m_eInternal, w, h, 0, GLsizei(s->Size()),
                                           s->Bits());
                else
                    glTexImage2D(faceTarget, GLint(level), GLint(f->m_eInternal), w, h, 0, f->m_eFormatGl, f->m_eType,
                                 s->Bits());
                s->m_bMemoryNewer = false;
            }
        return texture->m_uGlTexture;
    }

    void UploadSurface(ZrD3D9Surface* surface)
    {
        const GlFormat* f = FindGl(surface->Desc().Format);
        if (!f || ZrD3D9IsDepthFormat(surface->Desc().Format))
            return;
        if (ZrD3D9Texture* texture = dynamic_cast<ZrD3D9Texture*>(surface->Container())) {
            RealizeTexture(texture);
            return;
        }
        glBindTexture(GL_TEXTURE_2D, surface->m_uGlTexture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(surface->Desc().Width), GLsizei(surface->Desc().Height),
                        f->m_eFormatGl, f->m_eType, surface->Bits());
        surface->m_bMemoryNewer = false;
    }

    void Attach(GLenum framebuffer, GLenum attachment, ZrD3D9Surface* surface)
    {
        if (!surface) {
            glFramebufferTexture2D(framebuffer, attachment, GL_TEXTURE_2D, 0, 0);
            return;
        }
        Realize(surface);
        if (ZrD3D9Texture* texture = dynamic_cast<ZrD3D9Texture*>(surface->Container())) {
            const GLenum target = texture->Faces() == 6 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + surface->m_uFace
                                                        : GL_TEXTURE_2D;
            glFramebufferTexture2D(framebuffer, attachment, target, texture->m_uGlTexture, GLint(surface->m_uLevel));
        } else if (surface->m_uGlRenderbuffer) {
            glFramebufferRenderbuffer(framebuffer, attachment, GL_RENDERBUFFER, surface->m_uGlRenderbuffer);
        } else {
            glFramebufferTexture2D(framebuffer, attachment, GL_TEXTURE_2D, surface->m_uGlTexture, 0);
        }
    }

    bool BindTargets()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_uDrawFbo);
        bool changed = m_bAttachmentsStale;
        for (u32 i = 0; i < 4; ++i)
            changed = changed || m_apAttached[i] != m_apTargets[i];
        changed = changed || m_pAttachedDepth != m_pDepth;
        if (changed) {
            GLenum draw[4];
            GLsizei count = 0;
            for (u32 i = 0; i < 4; ++i) {
                Attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, m_apTargets[i]);
                m_apAttached[i] = m_apTargets[i];
                draw[i] = m_apTargets[i] ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
                if (m_apTargets[i])
                    count = GLsizei(i + 1);
            }
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
            if (m_pDepth)
                Attach(GL_FRAMEBUFFER, DepthAttachment(m_pDepth->Desc().Format), m_pDepth);
            m_pAttachedDepth = m_pDepth;
            glDrawBuffers(count, draw);
            m_bAttachmentsStale = false;
        }
        for (ZrD3D9Surface* target : m_apTargets)
            if (target && target->m_bMemoryNewer && !target->m_bGpuNewer)
                UploadSurface(target);
        // Checked when the attachments change only: the check costs a driver round trip.
        if (changed) {
            m_bComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            if (!m_bComplete)
                ZrD3D9Log("IDirect3DDevice9> the bound targets make no complete framebuffer");
        }
        if (!m_bComplete)
            return false;
        const D3DVIEWPORT9& vp = m_kState.m_kViewport;
        glViewport(GLint(vp.X), GLint(vp.Y), GLsizei(vp.Width), GLsizei(vp.Height));
        glDepthRange(vp.MinZ, vp.MaxZ);
        return true;
    }

    void MarkTargetsWritten()
    {
        for (ZrD3D9Surface* target : m_apTargets)
            if (target) {
                target->m_bGpuNewer = true;
                target->m_bMemoryNewer = false;
            }
        if (m_pDepth)
            m_pDepth->m_bGpuNewer = true;
    }

    GLuint Upload(ZrD3D9Buffer* buffer, GLenum target)
    {
        if (!buffer->m_uGlBuffer) {
            glGenBuffers(1, &buffer->m_uGlBuffer);
            buffer->m_bMemoryNewer = true;
        }
        glBindBuffer(target, buffer->m_uGlBuffer);
        if (buffer->m_bMemoryNewer) {
            glBufferData(target, GLsizeiptr(buffer->Size()), buffer->Bytes(),
                         (buffer->Usage() & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
            buffer->m_bMemoryNewer = false;
        }
        return buffer->m_uGlBuffer;
    }

    void ApplyRasterState()
    {
        const DWORD* rs = m_kState.m_auRender;
        // Culling: Direct3D names the order that is culled, as seen on screen; under the upper-left clip control
        // OpenGL's front faces are then those of the other order.
        if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_CW : GL_CCW);
        }
        glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME
                                             ? GL_LINE
                                             : (rs[D3DRS_FILLMODE] == D3DFILL_POINT ? GL_POINT : GL_FILL));
        if (m_pDepth && rs[D3DRS_ZENABLE]) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(Compare(rs[D3DRS_ZFUNC]));
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(m_pDepth && rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        if (rs[D3DRS_ALPHABLENDENABLE]) {
            glEnable(GL_BLEND);
            glBlendFunc(Blend(rs[D3DRS_SRCBLEND]), Blend(rs[D3DRS_DESTBLEND]));
            // Direct3D 9's blend operations 1-5: add, subtract, reverse subtract, min, max.
            const DWORD op = rs[D3DRS_BLENDOP];
            glBlendEquation(op == 2 ? GL_FUNC_SUBTRACT : op == 3 ? GL_FUNC_REVERSE_SUBTRACT : op == 4 ? GL_MIN
                            : op == 5 ? GL_MAX : GL_FUNC_ADD);
        } else {
            glDisable(GL_BLEND);
        }
        const DWORD mask = rs[D3DRS_COLORWRITEENABLE];
        glColorMask(mask & 4 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE, mask & 1 ? GL_TRUE : GL_FALSE,
                    mask & 8 ? GL_TRUE : GL_FALSE);
        glDisable(GL_SCISSOR_TEST);
    }

    // fixedPixel: the packed fixed-function pixel constants of this draw when it has no pixel program.
    void UploadUniforms(const LinkedProgram& program, ZrD3D9ShaderBase* vs, ZrD3D9ShaderBase* ps,
                        const std::vector<D3DVERTEXELEMENT9>& elements, const float* fixedPixel)
    {
        const ZrD3D9State& s = m_kState;
        const DWORD* rs = s.m_auRender;
        const D3DVIEWPORT9& vp = s.m_kViewport;
        glUniform2f(program.m_iHalfPixel, 1.0f / float(std::max(1u, vp.Width)), -1.0f / float(std::max(1u, vp.Height)));
        if (program.m_bFixedVertex) {
            ZrD3D9FixedInputs inputs;
            for (const D3DVERTEXELEMENT9& e : elements) {
                inputs.m_bPretransformed |= e.Usage == D3DDECLUSAGE_POSITIONT;
                inputs.m_bNormal |= e.Usage == D3DDECLUSAGE_NORMAL && e.UsageIndex == 0;
                inputs.m_bColor0 |= e.Usage == D3DDECLUSAGE_COLOR && e.UsageIndex == 0;
                inputs.m_bColor1 |= e.Usage == D3DDECLUSAGE_COLOR && e.UsageIndex == 1;
                if (e.Usage == D3DDECLUSAGE_TEXCOORD && e.UsageIndex < 8)
                    inputs.m_auTexCoordComponents[e.UsageIndex] = Components(e.Type);
            }
            float packed[ZR_D3D9_FIXED_VERTEX_VECTORS * 4];
            ZrD3D9PackFixedVertex(s, inputs, packed);
            glUniform4fv(program.m_iFixedVertex, GLsizei(ZR_D3D9_FIXED_VERTEX_VECTORS), packed);
        } else {
            UploadBanks(program.m_aiVertexBanks, program.m_auVertexCounts, s.m_afVertexF, 256, s.m_aiVertexI,
                        s.m_abVertexB);
        }
        if (program.m_bFixedPixel) {
            float packed[ZR_D3D9_FIXED_PIXEL_VECTORS * 4];
            if (!fixedPixel) {
                PackFixedPixel(program.m_bFixedVertex, packed);
                fixedPixel = packed;
            }
            glUniform4fv(program.m_iFixedPixel, GLsizei(ZR_D3D9_FIXED_PIXEL_VECTORS), fixedPixel);
        } else {
            UploadBanks(program.m_aiPixelBanks, program.m_auPixelCounts, s.m_afPixelF, 224, s.m_aiPixelI,
                        s.m_abPixelB);
        }
        (void)vs;
        (void)ps;
        glUniform1i(program.m_iAlphaFunc, rs[D3DRS_ALPHATESTENABLE] ? GLint(rs[D3DRS_ALPHAFUNC]) : GLint(D3DCMP_ALWAYS));
        glUniform1f(program.m_iAlphaRef, float(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
        // Fog: 0 off, 1 the vertex factor, 2 exp, 3 exp2, 4 linear of the depth.
        GLint fog = 0;
        if (rs[D3DRS_FOGENABLE]) {
            const DWORD table = rs[D3DRS_FOGTABLEMODE];
            fog = table == 0 ? 1 : table == 1 ? 2 : table == 2 ? 3 : 4;
        }
        glUniform1i(program.m_iFogMode, fog);
        const DWORD fc = rs[D3DRS_FOGCOLOR];
        glUniform4f(program.m_iFogColor, float((fc >> 16) & 0xFF) / 255.0f, float((fc >> 8) & 0xFF) / 255.0f,
                    float(fc & 0xFF) / 255.0f, 1.0f);
        float start, end, density;
        std::memcpy(&start, &rs[D3DRS_FOGSTART], 4);
        std::memcpy(&end, &rs[D3DRS_FOGEND], 4);
        std::memcpy(&density, &rs[D3DRS_FOGDENSITY], 4);
        glUniform3f(program.m_iFogRange, start, end, density);
    }

    // The used range of each register bank.
    static void UploadBanks(const GLint* locations, const u32* counts, const float* floats, u32 floatRegisters,
                            const int* ints, const BOOL* bools)
    {
        if (locations[0] >= 0 && counts[0])
            glUniform4fv(locations[0], GLsizei(std::min(counts[0], floatRegisters)), floats);
        if (locations[1] >= 0 && counts[1])
            glUniform4iv(locations[1], GLsizei(std::min(counts[1], 16u)), ints);
        if (locations[2] >= 0 && counts[2]) {
            GLuint values[16 * 4] = {};
            const u32 n = std::min(counts[2], 16u);
            for (u32 i = 0; i < n; ++i)
                values[i * 4] = bools[i] ? 1u : 0u;
            glUniform4uiv(locations[2], GLsizei(n), values);
        }
    }

    void BindSampler(u32 unit, u32 slot, bool cube)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        ZrD3D9Texture* texture = ZrD3D9TextureOf(m_kState.m_apTexture[slot]);
        const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        if (!texture || (texture->Faces() == 6) != cube || !RealizeTexture(texture)) {
            glBindTexture(target, 0);
            return;
        }
        glBindTexture(target, texture->m_uGlTexture);
        const DWORD* ss = m_kState.m_auSampler[slot];
        const bool mips = texture->Levels() > 1 && ss[D3DSAMP_MIPFILTER] != D3DTEXF_NONE;
        const bool linearMin = ss[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
        const bool linearMip = ss[D3DSAMP_MIPFILTER] == D3DTEXF_LINEAR;
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                        !mips ? (linearMin ? GL_LINEAR : GL_NEAREST)
                              : (linearMin ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                           : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)));
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, ss[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_WRAP_S, GLint(Address(ss[D3DSAMP_ADDRESSU])));
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GLint(Address(ss[D3DSAMP_ADDRESSV])));
        glTexParameteri(target, GL_TEXTURE_WRAP_R, GLint(Address(ss[D3DSAMP_ADDRESSW])));
    }

    void BindTextures(const LinkedProgram& program)
    {
        if (program.m_bFixedPixel) {
            for (u32 i = 0; i < 8; ++i) {
                BindSampler(i, i, false);
                BindSampler(20 + i, i, true);
            }
        } else {
            for (size_t i = 0; i < program.m_kPixelSamplers.size(); ++i) {
                const u32 r = program.m_kPixelSamplers[i];
                if (r < 16)
                    BindSampler(r, r, program.m_kPixelDimensions[i] == 6);
            }
        }
        for (size_t i = 0; i < program.m_kVertexSamplers.size(); ++i) {
            const u32 r = program.m_kVertexSamplers[i];
            if (r < 4)
                BindSampler(16 + r, 16 + r, program.m_kVertexDimensions[i] == 6);
        }
        glActiveTexture(GL_TEXTURE0);
    }

    struct PendingDelete
    {
        GLuint m_uTexture, m_uRenderbuffer, m_uBuffer, m_uProgram;
    };
    SDL_Window* m_pWindow = nullptr;
    SDL_GLContext m_pContext = nullptr;
    std::map<std::pair<const void*, const void*>, LinkedProgram> m_kLinked;
    // The keys of the specialised fixed-function pixel programs; kept for the device's life, so their addresses
    // stay valid keys of m_kLinked.
    std::set<std::string> m_kFixedPixelKeys;
    std::string m_strFixedKeyScratch;
    GLuint m_uVertexArray = 0;
    GLuint m_uStreamBuffer = 0;
    GLuint m_uStreamIndices = 0;
    GLuint m_uDrawFbo = 0, m_uReadFbo = 0, m_uCopyFbo = 0;
    ZrD3D9Surface* m_apAttached[4] = {};
    ZrD3D9Surface* m_pAttachedDepth = nullptr;
    bool m_bAttachmentsStale = true;
    bool m_bComplete = false;
    std::mutex m_kDeleteLock;
    std::vector<PendingDelete> m_kPendingDeletes;
    std::vector<const void*> m_kPendingShaders;
};
} // namespace

bool ZrD3D9GLSupportsFormat(D3DFORMAT format, DWORD usage, D3DRESOURCETYPE type)
{
    const GlFormat* f = FindGl(format);
    if (!f || type == D3DRTYPE_VOLUMETEXTURE || type == D3DRTYPE_VOLUME)
        return false;
    const bool depth = ZrD3D9IsDepthFormat(format);
    if (usage & D3DUSAGE_DEPTHSTENCIL)
        return depth && type == D3DRTYPE_SURFACE;
    if (usage & D3DUSAGE_RENDERTARGET)
        return f->m_bRenderable && !depth;
    if (depth)
        return false;
    return true;
}

ZrD3D9Device* ZrD3D9CreateGLDevice(ZrD3D9Direct3D* direct3d, const D3DDEVICE_CREATION_PARAMETERS& creation, bool ex)
{
    ZrD3D9GLDevice* device = new (std::nothrow) ZrD3D9GLDevice(direct3d, creation, ex);
    if (!device)
        return nullptr;
    if (!device->Open()) {
        device->Release();
        return nullptr;
    }
    return device;
}

bool ZrD3D9RunPlainGLFrame(IDirect3DDevice9* device, D3DCOLOR color)
{
    ZrD3D9GLDevice* gl = dynamic_cast<ZrD3D9GLDevice*>(device);
    return gl && gl->PlainFrame(color);
}
