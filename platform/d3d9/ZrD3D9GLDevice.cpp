// ZrD3D9GLDevice: the device interface over OpenGL 3.3 core in the SDL2 window. Surfaces keep Direct3D's row order
// (row 0 on top): framebuffer objects draw under an upper-left, zero-to-one clip control, Present blits flipped into
// the window, and clip positions move by half a pixel so that pixel centres fall where Direct3D 9 puts them.
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Device.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstring>
#include <map>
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

const char* const VERTEX_SOURCE = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aTexCoord;
uniform mat4 uMatrix;
uniform int uPretransformed;
uniform vec4 uViewport;
uniform int uHasColor;
out vec4 vColor;
out vec2 vTexCoord;
void main()
{
    vec4 clip;
    if (uPretransformed != 0) {
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = vec2((aPosition.x + 0.5 - uViewport.x) / uViewport.z * 2.0 - 1.0,
                        1.0 - (aPosition.y + 0.5 - uViewport.y) / uViewport.w * 2.0);
        clip = vec4(ndc * w, aPosition.z * w, w);
    } else {
        clip = uMatrix * vec4(aPosition.xyz, 1.0);
        // Direct3D 9 puts pixel centres on integer positions: half a pixel left and up of OpenGL's.
        clip.x += clip.w / uViewport.z;
        clip.y -= clip.w / uViewport.w;
    }
    gl_Position = clip;
    vColor = uHasColor != 0 ? aColor : vec4(1.0);
    vTexCoord = aTexCoord.xy;
}
)";

const char* const FRAGMENT_SOURCE = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture0;
uniform int uHasTexture;
uniform ivec3 uColorStage; // op, arg1, arg2
uniform ivec3 uAlphaStage;
uniform vec4 uFactor;
uniform int uAlphaFunc;
uniform float uAlphaRef;
out vec4 oColor;
vec4 Arg(int arg, vec4 texel)
{
    int which = arg & 15;
    vec4 v = which == 2 ? texel : (which == 3 ? uFactor : vColor);
    if ((arg & 32) != 0)
        v = vec4(v.a);
    if ((arg & 16) != 0)
        v = vec4(1.0) - v;
    return v;
}
vec4 Op(int op, vec4 a, vec4 b, vec4 current)
{
    if (op == 2) return a;
    if (op == 3) return b;
    if (op == 4) return a * b;
    if (op == 5) return clamp(a * b * 2.0, 0.0, 1.0);
    if (op == 6) return clamp(a * b * 4.0, 0.0, 1.0);
    if (op == 7) return clamp(a + b, 0.0, 1.0);
    return current;
}
bool Passes(float a)
{
    if (uAlphaFunc == 1) return false;
    if (uAlphaFunc == 2) return a < uAlphaRef;
    if (uAlphaFunc == 3) return a == uAlphaRef;
    if (uAlphaFunc == 4) return a <= uAlphaRef;
    if (uAlphaFunc == 5) return a > uAlphaRef;
    if (uAlphaFunc == 6) return a != uAlphaRef;
    if (uAlphaFunc == 7) return a >= uAlphaRef;
    return true;
}
void main()
{
    vec4 texel = uHasTexture != 0 ? texture(uTexture0, vTexCoord) : vec4(0.0, 0.0, 0.0, 1.0);
    vec4 c = Op(uColorStage.x, Arg(uColorStage.y, texel), Arg(uColorStage.z, texel), vColor);
    vec4 a = Op(uAlphaStage.x, Arg(uAlphaStage.y, texel), Arg(uAlphaStage.z, texel), vColor);
    oColor = vec4(c.rgb, a.a);
    if (!Passes(oColor.a))
        discard;
}
)";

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

// One attribute of the fixed-function program as the vertex layout gives it.
struct Attribute
{
    bool m_bPresent = false;
    GLint m_iSize = 0;
    GLenum m_eType = GL_FLOAT;
    GLboolean m_bNormalized = GL_FALSE;
    u32 m_uOffset = 0;
    u32 m_uStream = 0;
};
struct Layout
{
    Attribute m_akAttributes[3]; // position, colour, texture coordinate 0
    bool m_bPretransformed = false;
};

bool FromDeclType(u8 type, Attribute* a)
{
    switch (type) {
    case D3DDECLTYPE_FLOAT1: case D3DDECLTYPE_FLOAT2: case D3DDECLTYPE_FLOAT3: case D3DDECLTYPE_FLOAT4:
        a->m_iSize = type + 1;
        a->m_eType = GL_FLOAT;
        return true;
    case D3DDECLTYPE_D3DCOLOR:
        a->m_iSize = GL_BGRA;
        a->m_eType = GL_UNSIGNED_BYTE;
        a->m_bNormalized = GL_TRUE;
        return true;
    case D3DDECLTYPE_UBYTE4N: case D3DDECLTYPE_UBYTE4:
        a->m_iSize = 4;
        a->m_eType = GL_UNSIGNED_BYTE;
        a->m_bNormalized = type == D3DDECLTYPE_UBYTE4N;
        return true;
    case D3DDECLTYPE_SHORT2: case D3DDECLTYPE_SHORT2N: case D3DDECLTYPE_SHORT4: case D3DDECLTYPE_SHORT4N:
        a->m_iSize = (type == D3DDECLTYPE_SHORT2 || type == D3DDECLTYPE_SHORT2N) ? 2 : 4;
        a->m_eType = GL_SHORT;
        a->m_bNormalized = (type == D3DDECLTYPE_SHORT2N || type == D3DDECLTYPE_SHORT4N);
        return true;
    case D3DDECLTYPE_FLOAT16_2: case D3DDECLTYPE_FLOAT16_4:
        a->m_iSize = type == D3DDECLTYPE_FLOAT16_2 ? 2 : 4;
        a->m_eType = GL_HALF_FLOAT;
        return true;
    default:
        return false;
    }
}

Layout LayoutOfFVF(DWORD fvf)
{
    Layout l;
    u32 offset = 0;
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZRHW) {
        l.m_akAttributes[0] = {true, 4, GL_FLOAT, GL_FALSE, 0, 0};
        l.m_bPretransformed = true;
        offset = 16;
    } else if (position != 0) {
        l.m_akAttributes[0] = {true, 3, GL_FLOAT, GL_FALSE, 0, 0};
        // Blend weights follow the position (XYZB1 to XYZB5).
        offset = 12 + (position >= 6 && position <= 14 ? (position - 4) / 2 * 4 : 0);
    }
    if (fvf & D3DFVF_NORMAL)
        offset += 12;
    if (fvf & D3DFVF_PSIZE)
        offset += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        l.m_akAttributes[1] = {true, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, offset, 0};
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR)
        offset += 4;
    const u32 sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (sets > 0) {
        const u32 code = (fvf >> 16) & 3;
        const GLint size = code == 0 ? 2 : (code == 1 ? 3 : (code == 2 ? 4 : 1));
        l.m_akAttributes[2] = {true, size, GL_FLOAT, GL_FALSE, offset, 0};
    }
    return l;
}

Layout LayoutOfDeclaration(const ZrD3D9Declaration* declaration)
{
    Layout l;
    for (const D3DVERTEXELEMENT9& e : declaration->m_kElements) {
        int slot = -1;
        if ((e.Usage == D3DDECLUSAGE_POSITION || e.Usage == D3DDECLUSAGE_POSITIONT) && e.UsageIndex == 0) {
            slot = 0;
            l.m_bPretransformed = e.Usage == D3DDECLUSAGE_POSITIONT;
        } else if (e.Usage == D3DDECLUSAGE_COLOR && e.UsageIndex == 0) {
            slot = 1;
        } else if (e.Usage == D3DDECLUSAGE_TEXCOORD && e.UsageIndex == 0) {
            slot = 2;
        }
        if (slot < 0)
            continue;
        Attribute a;
        if (!FromDeclType(e.Type, &a))
            continue;
        a.m_bPresent = true;
        a.m_uOffset = e.Offset;
        a.m_uStream = e.Stream;
        l.m_akAttributes[slot] = a;
    }
    return l;
}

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
        glDeleteProgram(m_uProgram);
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
        m_pContext = SDL_GL_CreateContext(window);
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
        if (!BuildProgram())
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
        Layout layout = s.m_pDeclaration
                            ? LayoutOfDeclaration(static_cast<const ZrD3D9Declaration*>(s.m_pDeclaration))
                            : LayoutOfFVF(s.m_uFVF);
        if (!layout.m_akAttributes[0].m_bPresent)
            return;
        ApplyRasterState(layout.m_bPretransformed);
        glBindVertexArray(m_uVertexArray);
        // Vertex data: the program's memory through the streaming buffer, or the bound streams' buffers.
        for (u32 i = 0; i < 3; ++i) {
            const Attribute& a = layout.m_akAttributes[i];
            if (!a.m_bPresent) {
                glDisableVertexAttribArray(i);
                continue;
            }
            GLuint buffer = m_uStreamBuffer;
            size_t base = 0;
            GLsizei attributeStride = GLsizei(stride);
            if (fromStreams) {
                const ZrD3D9Stream& stream = s.m_akStreams[a.m_uStream];
                if (!stream.m_pBuffer) {
                    glDisableVertexAttribArray(i);
                    continue;
                }
                buffer = Upload(stream.m_pBuffer, GL_ARRAY_BUFFER);
                base = stream.m_uOffset + size_t(startVertex) * stream.m_uStride;
                attributeStride = GLsizei(stream.m_uStride);
            } else if (i == 0) {
                glBindBuffer(GL_ARRAY_BUFFER, m_uStreamBuffer);
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(vertexCount) * stride), vertices, GL_STREAM_DRAW);
            }
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, a.m_iSize, a.m_eType, a.m_bNormalized, attributeStride,
                                  reinterpret_cast<const void*>(base + a.m_uOffset));
        }
        const GLenum mode = Mode(type);
        if (indexCount > 0) {
            const GLenum indexType = indexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
            const u32 width = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
            if (fromStreams) {
                Upload(s.m_pIndices, GL_ELEMENT_ARRAY_BUFFER);
                glDrawElementsBaseVertex(mode, GLsizei(indexCount), indexType,
                                         reinterpret_cast<const void*>(size_t(startIndex) * width), baseVertex);
            } else {
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uStreamIndices);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(size_t(indexCount) * width), indices, GL_STREAM_DRAW);
                glDrawElements(mode, GLsizei(indexCount), indexType, nullptr);
            }
        } else {
            glDrawArrays(mode, 0, GLsizei(vertexCount));
        }
        MarkTargetsWritten();
    }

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
    void Delete(GLuint texture, GLuint renderbuffer, GLuint buffer)
    {
        if (!texture && !renderbuffer && !buffer)
            return;
        if (!OnThread() || !m_pContext) {
            std::lock_guard<std::mutex> lock(m_kDeleteLock);
            m_kPendingDeletes.push_back({texture, renderbuffer, buffer});
            return;
        }
        MakeCurrent();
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
        {
            std::lock_guard<std::mutex> lock(m_kDeleteLock);
            pending.swap(m_kPendingDeletes);
        }
        for (const PendingDelete& p : pending)
            Delete(p.m_uTexture, p.m_uRenderbuffer, p.m_uBuffer);
    }

    bool BuildProgram()
    {
        auto compile = [](GLenum kind, const char* source) -> GLuint {
            GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            GLint ok = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (!ok) {
                char log[1024] = {};
                glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
                ZrD3D9Log("IDirect3D9::CreateDevice> fixed-function program: %s", log);
                glDeleteShader(shader);
                return 0;
            }
            return shader;
        };
        const GLuint vs = compile(GL_VERTEX_SHADER, VERTEX_SOURCE);
        const GLuint fs = compile(GL_FRAGMENT_SHADER, FRAGMENT_SOURCE);
        if (!vs || !fs)
            return false;
        m_uProgram = glCreateProgram();
        glAttachShader(m_uProgram, vs);
        glAttachShader(m_uProgram, fs);
        glLinkProgram(m_uProgram);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(m_uProgram, GL_LINK_STATUS, &ok);
        if (!ok)
            return false;
        const char* names[] = {"uMatrix", "uPretransformed", "uViewport", "uHasColor", "uTexture0", "uHasTexture",
                               "uColorStage", "uAlphaStage", "uFactor", "uAlphaFunc", "uAlphaRef"};
        for (u32 i = 0; i < std::size(names); ++i)
            m_aiUniforms[i] = glGetUniformLocation(m_uProgram, names[i]);
        return true;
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

    void ApplyRasterState(bool pretransformed)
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
        } else {
            glDisable(GL_BLEND);
        }
        const DWORD mask = rs[D3DRS_COLORWRITEENABLE];
        glColorMask(mask & 4 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE, mask & 1 ? GL_TRUE : GL_FALSE,
                    mask & 8 ? GL_TRUE : GL_FALSE);
        glDisable(GL_SCISSOR_TEST);

        glUseProgram(m_uProgram);
        const D3DMATRIX& w = m_kState.m_akTransform[D3DTS_WORLD];
        const D3DMATRIX& v = m_kState.m_akTransform[D3DTS_VIEW];
        const D3DMATRIX& p = m_kState.m_akTransform[D3DTS_PROJECTION];
        float wv[16], wvp[16];
        Multiply(&w._11, &v._11, wv);
        Multiply(wv, &p._11, wvp);
        // Direct3D's row-vector matrix read as OpenGL's column-major one is the product OpenGL needs.
        glUniformMatrix4fv(m_aiUniforms[0], 1, GL_FALSE, wvp);
        glUniform1i(m_aiUniforms[1], pretransformed ? 1 : 0);
        const D3DVIEWPORT9& vp = m_kState.m_kViewport;
        glUniform4f(m_aiUniforms[2], float(vp.X), float(vp.Y), float(std::max(1u, vp.Width)),
                    float(std::max(1u, vp.Height)));
        const bool hasColor = m_kState.m_pDeclaration
                                  ? LayoutOfDeclaration(static_cast<const ZrD3D9Declaration*>(m_kState.m_pDeclaration))
                                        .m_akAttributes[1].m_bPresent
                                  : (m_kState.m_uFVF & D3DFVF_DIFFUSE) != 0;
        glUniform1i(m_aiUniforms[3], hasColor ? 1 : 0);
        glUniform1i(m_aiUniforms[4], 0);
        ZrD3D9Texture* texture = ZrD3D9TextureOf(m_kState.m_apTexture[0]);
        glActiveTexture(GL_TEXTURE0);
        if (texture && texture->Faces() == 1 && RealizeTexture(texture)) {
            glBindTexture(GL_TEXTURE_2D, texture->m_uGlTexture);
            const DWORD* ss = m_kState.m_auSampler[0];
            const bool mips = texture->Levels() > 1 && ss[D3DSAMP_MIPFILTER] != D3DTEXF_NONE;
            const bool linearMin = ss[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
            const bool linearMip = ss[D3DSAMP_MIPFILTER] == D3DTEXF_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            !mips ? (linearMin ? GL_LINEAR : GL_NEAREST)
                                  : (linearMin ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                               : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                            ss[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(Address(ss[D3DSAMP_ADDRESSU])));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(Address(ss[D3DSAMP_ADDRESSV])));
            glUniform1i(m_aiUniforms[5], 1);
        } else {
            glBindTexture(GL_TEXTURE_2D, 0);
            glUniform1i(m_aiUniforms[5], 0);
        }
        const DWORD* stage = m_kState.m_auStage[0];
        const bool disabled = stage[D3DTSS_COLOROP] == D3DTOP_DISABLE;
        // A disabled stage 0 passes the diffuse colour on (argument "current" is the diffuse one there).
        glUniform3i(m_aiUniforms[6], disabled ? GLint(D3DTOP_SELECTARG1) : GLint(stage[D3DTSS_COLOROP]),
                    disabled ? GLint(D3DTA_DIFFUSE) : GLint(stage[D3DTSS_COLORARG1]), GLint(stage[D3DTSS_COLORARG2]));
        glUniform3i(m_aiUniforms[7], disabled ? GLint(D3DTOP_SELECTARG1) : GLint(stage[D3DTSS_ALPHAOP]),
                    disabled ? GLint(D3DTA_DIFFUSE) : GLint(stage[D3DTSS_ALPHAARG1]), GLint(stage[D3DTSS_ALPHAARG2]));
        const DWORD factor = rs[D3DRS_TEXTUREFACTOR];
        glUniform4f(m_aiUniforms[8], float((factor >> 16) & 0xFF) / 255.0f, float((factor >> 8) & 0xFF) / 255.0f,
                    float(factor & 0xFF) / 255.0f, float(factor >> 24) / 255.0f);
        glUniform1i(m_aiUniforms[9], rs[D3DRS_ALPHATESTENABLE] ? GLint(rs[D3DRS_ALPHAFUNC]) : GLint(D3DCMP_ALWAYS));
        glUniform1f(m_aiUniforms[10], float(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
    }

    static void Multiply(const float* a, const float* b, float* out)
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += a[r * 4 + k] * b[k * 4 + c];
                out[r * 4 + c] = sum;
            }
    }

    struct PendingDelete
    {
        GLuint m_uTexture, m_uRenderbuffer, m_uBuffer;
    };
    SDL_Window* m_pWindow = nullptr;
    SDL_GLContext m_pContext = nullptr;
    GLuint m_uProgram = 0;
    GLint m_aiUniforms[11] = {};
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
