// ZrD3D9GLDevice: the device interface over OpenGL 3.3 core in the SDL2 window. Surfaces keep Direct3D's row order
// (row 0 on top): framebuffer objects draw under an upper-left, zero-to-one clip control, Present blits flipped into
// the window, and clip positions move by half a pixel so that pixel centres fall where Direct3D 9 puts them.
#include "platform/ZrPlatformGL.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Device.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <new>


#ifndef GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT1_EXT 0x83F1
#define GL_COMPRESSED_RGBA_S3TC_DXT3_EXT 0x83F2
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif

//-----------------------------------------------------------------------------
// call counts
//-----------------------------------------------------------------------------
// Builds with BTV_GL_CALL_COUNTS count every GL call by function; while a test turns the check on, each state call
// also asks GL whether it already held the value, so that a call the shadow should have saved shows as redundant.
#if defined(ZR_D3D9_GL_COUNTS)
namespace
{
constexpr u32 GL_COUNTED_KINDS = 128;
struct GlCallCounts
{
    const char* m_apNames[GL_COUNTED_KINDS] = {};
    u32 m_auCalls[GL_COUNTED_KINDS] = {};
    u32 m_auRedundant[GL_COUNTED_KINDS] = {};
    u32 m_uKinds = 0;
    bool m_bCheck = false;
    std::mutex m_kLock;
};
GlCallCounts& Counts()
{
    static GlCallCounts counts;
    return counts;
}
// Once per call site: the kind of a function name (the last slot takes any beyond the table).
u32 GlKindOf(const char* name)
{
    GlCallCounts& c = Counts();
    std::lock_guard<std::mutex> lock(c.m_kLock);
    for (u32 i = 0; i < c.m_uKinds; ++i)
        if (std::strcmp(c.m_apNames[i], name) == 0)
            return i;
    if (c.m_uKinds == GL_COUNTED_KINDS - 1) {
        c.m_apNames[c.m_uKinds] = "other";
        return c.m_uKinds;
    }
    c.m_apNames[c.m_uKinds] = name;
    return c.m_uKinds++;
}
inline void CountGlCall(u32 kind) { ++Counts().m_auCalls[kind]; }
template <class Held>
inline void CountGlState(u32 kind, Held held)
{
    CountGlCall(kind);
    if (Counts().m_bCheck && held())
        ++Counts().m_auRedundant[kind];
}
} // namespace
#define ZR_GL_KIND(fn) ([] { static const u32 kind = GlKindOf(#fn); return kind; }())
#define ZR_GL(fn) (CountGlCall(ZR_GL_KIND(fn)), fn)
// A state call; the expression after it is true when GL already holds what the call sets.
#define ZR_GL_STATE(fn, ...) (CountGlState(ZR_GL_KIND(fn), [&]() -> bool { return __VA_ARGS__; }), fn)

bool ZrD3D9GLCountsCalls() { return true; }
u32 ZrD3D9GetGLCallCounts(ZrD3D9GLCallCount* out, u32 capacity)
{
    GlCallCounts& c = Counts();
    std::lock_guard<std::mutex> lock(c.m_kLock);
    u32 n = 0;
    for (u32 i = 0; i < c.m_uKinds && n < capacity; ++i)
        if (c.m_auCalls[i])
            out[n++] = {c.m_apNames[i], c.m_auCalls[i], c.m_auRedundant[i]};
    return n;
}
void ZrD3D9ClearGLCallCounts()
{
    GlCallCounts& c = Counts();
    std::lock_guard<std::mutex> lock(c.m_kLock);
    std::memset(c.m_auCalls, 0, sizeof(c.m_auCalls));
    std::memset(c.m_auRedundant, 0, sizeof(c.m_auRedundant));
}
void ZrD3D9CheckGLRedundancy(bool on) { Counts().m_bCheck = on; }
#else
#define ZR_GL(fn) fn
#define ZR_GL_STATE(fn, ...) fn
bool ZrD3D9GLCountsCalls() { return false; }
u32 ZrD3D9GetGLCallCounts(ZrD3D9GLCallCount*, u32) { return 0; }
void ZrD3D9ClearGLCallCounts() {}
void ZrD3D9CheckGLRedundancy(bool) {}
#endif

namespace
{
// Whether OpenGL devices made from now on record their calls (test binaries ask; the game never does).
std::atomic<bool> s_bRecordGLCalls{false};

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

// A GL name or value nobody knows (after an invalidation): the next setter issues its call.
constexpr u32 UNKNOWN = 0xFFFFFFFFu;
constexpr u32 TEXTURE_UNITS = 28; // pixel samplers 0-15, vertex samplers 16-19, fixed-function cubes 20-27
constexpr u32 CURRENT_ATTRIBUTES = 32;

// One register bank's uniform array and what the program last received in it.
template <class T>
struct UniformBank
{
    GLint m_iLocation = -1;
    u32 m_uCount = 0;
    // Elements of the array sit at consecutive locations, so a changed range can be sent alone.
    bool m_bConsecutive = false;
    bool m_bKnown = false;
    std::vector<T> m_kHeld; // four per register
};

// What a vertex array object holds for one program attribute, and where the attribute's data comes from.
struct LayoutAttribute
{
    GLuint m_uLocation = 0;
    bool m_bIntegerInput = false; // the program reads integers (blend indices)
    bool m_bReadable = false;     // an element feeds it with a type OpenGL reads
    bool m_bIntegerPointer = false;
    GLint m_iSize = 0;
    GLenum m_eType = GL_FLOAT;
    GLboolean m_bNormalized = GL_FALSE;
    u32 m_uStream = 0;
    u32 m_uOffset = 0;
    // The vertex array object's own state.
    u32 m_uEnabled = 0;
    u32 m_uBuffer = UNKNOWN;
    uintptr_t m_uPointer = 0;
    GLsizei m_iStride = 0;
    u32 m_uDivisor = 0;
};
// A vertex array object per (program, vertex declaration): attribute locations are resolved once, and pointers are
// set again only when a stream's buffer, offset or stride changes.
struct VertexLayout
{
    u32 m_uDeclaration = 0; // the declaration's serial; 0 for an FVF code
    DWORD m_uFVF = 0;
    GLuint m_uVertexArray = 0;
    u32 m_uElementBuffer = 0;
    std::vector<LayoutAttribute> m_kAttributes;
};

// A linked (vertex, pixel) pair, where its uniforms are and what it last received.
struct LinkedProgram
{
    bool m_bOk = false;
    GLuint m_uProgram = 0;
    bool m_bFixedVertex = false, m_bFixedPixel = false;
    UniformBank<float> m_kVertexFloats, m_kPixelFloats, m_kFixedVertex, m_kFixedPixel;
    UniformBank<GLint> m_kVertexInts, m_kPixelInts;
    UniformBank<GLuint> m_kVertexBools, m_kPixelBools;
    GLint m_iHalfPixel = -1, m_iAlphaFunc = -1, m_iAlphaRef = -1, m_iFogMode = -1, m_iFogColor = -1, m_iFogRange = -1;
    // The scalar uniforms as last sent: half pixel (2), alpha reference, fog colour (4), fog range (3); then the
    // alpha function and fog mode. NaN and UNKNOWN until the first draw.
    float m_afScalars[10];
    u32 m_uAlphaFunc = UNKNOWN, m_uFogMode = UNKNOWN;
    std::vector<std::pair<GLint, std::string>> m_kAttributes;
    // Per attribute: the program reads it as integers (blend indices), which only an integer pointer feeds.
    std::vector<bool> m_kIntegerAttributes;
    std::vector<u32> m_kVertexSamplers, m_kVertexDimensions, m_kPixelSamplers, m_kPixelDimensions;
    std::vector<VertexLayout> m_kLayouts;
    u32 m_uLastLayout = 0;
    LinkedProgram() { std::fill(std::begin(m_afScalars), std::end(m_afScalars), std::numeric_limits<float>::quiet_NaN()); }
};

// A sampler object per distinct sampling state, found by its values.
struct SamplerKey
{
    GLint m_aiValues[5]; // min filter, mag filter, wrap s, t, r
    bool operator==(const SamplerKey& other) const
    {
        return std::memcmp(m_aiValues, other.m_aiValues, sizeof(m_aiValues)) == 0;
    }
};

enum ECap : u32
{
    CAP_CULL,
    CAP_DEPTH,
    CAP_BLEND,
    CAP_SCISSOR,
    CAP_COUNT
};
const GLenum CAPS[CAP_COUNT] = {GL_CULL_FACE, GL_DEPTH_TEST, GL_BLEND, GL_SCISSOR_TEST};

// What the context holds as this device last set it. Every state call of the device goes through its setters, so
// a draw issues only changes; code that changes GL behind it calls Invalidate.
struct GlShadow
{
    u32 m_auCap[CAP_COUNT];
    u32 m_uCullFace, m_uFrontFace, m_uPolygonMode, m_uDepthFunc, m_uDepthMask, m_uBlendSrc, m_uBlendDst;
    u32 m_uBlendEquation, m_uColorMask, m_uStencilMask;
    u32 m_auViewport[4], m_auScissor[4];
    float m_afDepthRange[2], m_afClearColor[4], m_fClearDepth;
    u32 m_uClearStencil;
    u32 m_uProgram, m_uActiveUnit, m_uVertexArray, m_uArrayBuffer, m_uDrawFramebuffer, m_uReadFramebuffer;
    u32 m_uRenderbuffer;
    u32 m_auTexture2D[TEXTURE_UNITS], m_auTextureCube[TEXTURE_UNITS], m_auSampler[TEXTURE_UNITS];
    // The current values of attributes without an array: 1 zero with w one (floats), 2 integer zero.
    u32 m_auCurrent[CURRENT_ATTRIBUTES];

    void Invalidate()
    {
        // Every member is a u32 or a float: all bits set is UNKNOWN for the first and a NaN for the second, which
        // compares unequal to every value.
        std::memset(static_cast<void*>(this), 0xFF, sizeof(*this));
    }
    // A new context holds GL's initial values: no texture or sampler on any unit, unit 0 active, every attribute's
    // current value zero with w one, the capabilities off, back faces culled with counter-clockwise fronts, filled
    // polygons, the depth and blend defaults, all masks open, nothing bound. Left unknown, the first unbind or
    // default of each would be a call that changes nothing, in whichever frame first needs it. The viewport and
    // scissor start as the window's size, which the device does not know here: they stay unknown.
    void AssumeNewContext()
    {
        Invalidate();
        for (u32& cap : m_auCap)
            cap = 0;
        m_uCullFace = GL_BACK;
        m_uFrontFace = GL_CCW;
        m_uPolygonMode = GL_FILL;
        m_uDepthFunc = GL_LESS;
        m_uDepthMask = 1;
        m_uBlendSrc = GL_ONE;
        m_uBlendDst = GL_ZERO;
        m_uBlendEquation = GL_FUNC_ADD;
        m_uColorMask = 0xF;
        m_uStencilMask = ~0u;
        m_afDepthRange[0] = 0.0f;
        m_afDepthRange[1] = 1.0f;
        for (float& c : m_afClearColor)
            c = 0.0f;
        m_fClearDepth = 1.0f;
        m_uClearStencil = 0;
        m_uProgram = m_uVertexArray = m_uArrayBuffer = m_uDrawFramebuffer = m_uReadFramebuffer = m_uRenderbuffer = 0;
        m_uActiveUnit = 0;
        for (u32 unit = 0; unit < TEXTURE_UNITS; ++unit)
            m_auTexture2D[unit] = m_auTextureCube[unit] = m_auSampler[unit] = 0;
        for (u32& current : m_auCurrent)
            current = 1;
    }
};
static_assert(std::is_trivially_copyable<GlShadow>::value, "the shadow is filled bytewise");

// What one of the device's own framebuffers has attached at its colour, depth and depth-stencil points.
struct FboAttachments
{
    ZrD3D9Surface* m_apSlot[3] = {};
    bool m_bKnown = false;
    bool m_bReadBufferSet = false;
    bool m_bDrawBufferSet = false;
    void Forget() { *this = FboAttachments(); }
};

bool FloatsEqual(const float* a, const float* b, u32 n) { return std::memcmp(a, b, n * sizeof(float)) == 0; }

class ZrD3D9GLDevice final : public ZrD3D9Device
{
public:
    ZrD3D9GLDevice(ZrD3D9Direct3D* direct3d, const D3DDEVICE_CREATION_PARAMETERS& creation, bool ex)
        : ZrD3D9Device(direct3d, creation, ex)
    {
        m_kGl.AssumeNewContext();
        m_bRecording = s_bRecordGLCalls.load();
    }
    ~ZrD3D9GLDevice() override
    {
        if (m_pWatchedWindow)
            ZrPlatformUnwatchWindowGone(m_pWatchedWindow, this);
        DropContext();
    }

    // The device's GL objects and context go (its window is going, or the device is): the context that was current
    // stays so when it was another's.
    void DropContext()
    {
        if (!m_pContext)
            return;
        SDL_GLContext previous = SDL_GL_GetCurrentContext();
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        MakeCurrent();
        if (m_pBackBuffer)
            ForgetGpuObjects(m_pBackBuffer);
        if (m_pAutoDepth)
            ForgetGpuObjects(m_pAutoDepth);
        FlushDeletions();
        for (auto& entry : m_kLinked) {
            DeleteLayouts(entry.second, 0, true);
            ZR_GL(glDeleteProgram)(entry.second.m_uProgram);
        }
        for (const auto& sampler : m_kSamplers)
            ZR_GL(glDeleteSamplers)(1, &sampler.second);
        GLuint buffers[2] = {m_uStreamBuffer, m_uStreamIndices};
        ZR_GL(glDeleteBuffers)(2, buffers);
        GLuint fbos[3] = {m_uDrawFbo, m_uReadFbo, m_uCopyFbo};
        ZR_GL(glDeleteFramebuffers)(3, fbos);
        SDL_GLContext own = m_pContext;
        m_bContextGone.store(true, std::memory_order_release);
        SDL_GL_DeleteContext(own);
        m_pContext = nullptr;
        m_pWindow = nullptr;
        if (previous && previous != own)
            SDL_GL_MakeCurrent(previousWindow, previous);
    }

    // A window destroyed before the device takes the device's context with it, so that no later call of the device
    // (a resource the program dropped late) makes a context of a window that is gone current.
    static void WindowGone(void* user)
    {
        auto* device = static_cast<ZrD3D9GLDevice*>(user);
        device->m_pWatchedWindow = nullptr;
        device->DropContext();
    }

    bool Open()
    {
        SDL_Window* window = static_cast<SDL_Window*>(ZrPlatformGetNativeWindow(m_kCreation.hFocusWindow));
        if (!window || !ZrPlatformIsOpenGLWindow(m_kCreation.hFocusWindow)) {
            ZrD3D9Log("IDirect3D9::CreateDevice> the focus window has no OpenGL flag");
            return false;
        }
        m_pWindow = window;
        m_pContext = static_cast<SDL_GLContext>(ZrPlatformCreateGLContext(window));
        if (!m_pContext) {
            ZrD3D9Log("IDirect3D9::CreateDevice> no OpenGL 3.3 core context: %s", ZrPlatformGLError());
            return false;
        }
        m_pWatchedWindow = m_kCreation.hFocusWindow;
        ZrPlatformWatchWindowGone(m_pWatchedWindow, &WindowGone, this);
        MakeCurrent();
        // Direct3D's orientation needs the clip control of OpenGL 4.5 (or its extension).
        if (!SDL_GL_GetProcAddress("glClipControl")) {
            ZrD3D9Log("IDirect3D9::CreateDevice> the OpenGL driver has no glClipControl");
            return false;
        }
        SDL_GL_SetSwapInterval(0);
        MeasureVideoMemory();
        ZR_GL(glClipControl)(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        // The fixed-function pair must link, or the device draws nothing.
        if (!Linked(nullptr, nullptr).m_bOk)
            return false;
        ZR_GL(glGenBuffers)(1, &m_uStreamBuffer);
        ZR_GL(glGenBuffers)(1, &m_uStreamIndices);
        ZR_GL(glGenFramebuffers)(1, &m_uDrawFbo);
        ZR_GL(glGenFramebuffers)(1, &m_uReadFbo);
        ZR_GL(glGenFramebuffers)(1, &m_uCopyFbo);
        ZR_GL(glPixelStorei)(GL_UNPACK_ALIGNMENT, 1);
        ZR_GL(glPixelStorei)(GL_PACK_ALIGNMENT, 1);
        return ZR_GL(glGetError)() == GL_NO_ERROR;
    }

    // The window's gamma, as Direct3D's swap chain 0 has it.
    void DoSetGammaRamp(const D3DGAMMARAMP& ramp) override
    {
        if (m_pWindow && SDL_SetWindowGammaRamp(m_pWindow, ramp.red, ramp.green, ramp.blue) != 0)
            ZrD3D9Log("IDirect3DDevice9::SetGammaRamp> the window takes no gamma ramp: %s", SDL_GetError());
    }

    // The drivers that tell their memory do so through one of two extensions, in KiB.
    static void MeasureVideoMemory()
    {
        GLint count = 0;
        ZR_GL(glGetIntegerv)(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i) {
            const char* name = reinterpret_cast<const char*>(ZR_GL(glGetStringi)(GL_EXTENSIONS, GLuint(i)));
            GLint kib[4] = {};
            if (name && std::strcmp(name, "GL_NVX_gpu_memory_info") == 0)
                ZR_GL(glGetIntegerv)(0x9047, kib); // dedicated video memory
            else if (name && std::strcmp(name, "GL_ATI_meminfo") == 0)
                ZR_GL(glGetIntegerv)(0x87FC, kib); // texture free memory: total free first
            if (kib[0] > 0) {
                ZrD3D9SetDriverVideoMemory(u64(kib[0]) * 1024);
                break;
            }
        }
        ZR_GL(glGetError)();
    }

    //-----------------------------------------------------------------------------
    // the shadow's setters: each issues its call only when GL holds another value
    //-----------------------------------------------------------------------------
    void SetCap(ECap cap, bool on)
    {
        if (m_kGl.m_auCap[cap] == u32(on))
            return;
        m_kGl.m_auCap[cap] = on;
        if (on)
            ZR_GL_STATE(glEnable, glIsEnabled(CAPS[cap]))(CAPS[cap]);
        else
            ZR_GL_STATE(glDisable, !glIsEnabled(CAPS[cap]))(CAPS[cap]);
    }
    static GLint GlInteger(GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }
    void SetCullFace(GLenum face)
    {
        if (m_kGl.m_uCullFace == face)
            return;
        m_kGl.m_uCullFace = face;
        ZR_GL_STATE(glCullFace, GlInteger(GL_CULL_FACE_MODE) == GLint(face))(face);
    }
    void SetFrontFace(GLenum order)
    {
        if (m_kGl.m_uFrontFace == order)
            return;
        m_kGl.m_uFrontFace = order;
        ZR_GL_STATE(glFrontFace, GlInteger(GL_FRONT_FACE) == GLint(order))(order);
    }
    void SetPolygonMode(GLenum mode)
    {
        if (m_kGl.m_uPolygonMode == mode)
            return;
        m_kGl.m_uPolygonMode = mode;
        ZR_GL_STATE(glPolygonMode, GlInteger(GL_POLYGON_MODE) == GLint(mode))(GL_FRONT_AND_BACK, mode);
    }
    void SetDepthFunc(GLenum func)
    {
        if (m_kGl.m_uDepthFunc == func)
            return;
        m_kGl.m_uDepthFunc = func;
        ZR_GL_STATE(glDepthFunc, GlInteger(GL_DEPTH_FUNC) == GLint(func))(func);
    }
    void SetDepthMask(bool on)
    {
        if (m_kGl.m_uDepthMask == u32(on))
            return;
        m_kGl.m_uDepthMask = on;
        ZR_GL_STATE(glDepthMask, (GlInteger(GL_DEPTH_WRITEMASK) != 0) == on)(on ? GL_TRUE : GL_FALSE);
    }
    void SetBlendFunc(GLenum source, GLenum dest)
    {
        if (m_kGl.m_uBlendSrc == source && m_kGl.m_uBlendDst == dest)
            return;
        m_kGl.m_uBlendSrc = source;
        m_kGl.m_uBlendDst = dest;
        ZR_GL_STATE(glBlendFunc, GlInteger(GL_BLEND_SRC_RGB) == GLint(source) &&
                                     GlInteger(GL_BLEND_SRC_ALPHA) == GLint(source) &&
                                     GlInteger(GL_BLEND_DST_RGB) == GLint(dest) &&
                                     GlInteger(GL_BLEND_DST_ALPHA) == GLint(dest))(source, dest);
    }
    void SetBlendEquation(GLenum equation)
    {
        if (m_kGl.m_uBlendEquation == equation)
            return;
        m_kGl.m_uBlendEquation = equation;
        ZR_GL_STATE(glBlendEquation, GlInteger(GL_BLEND_EQUATION_RGB) == GLint(equation) &&
                                         GlInteger(GL_BLEND_EQUATION_ALPHA) == GLint(equation))(equation);
    }
    // mask: red 1, green 2, blue 4, alpha 8.
    void SetColorMask(u32 mask)
    {
        if (m_kGl.m_uColorMask == mask)
            return;
        m_kGl.m_uColorMask = mask;
        ZR_GL_STATE(glColorMask, [] {
            GLboolean held[4] = {};
            glGetBooleanv(GL_COLOR_WRITEMASK, held);
            return u32((held[0] ? 1 : 0) | (held[1] ? 2 : 0) | (held[2] ? 4 : 0) | (held[3] ? 8 : 0));
        }() == mask)(mask & 1 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE, mask & 4 ? GL_TRUE : GL_FALSE,
                     mask & 8 ? GL_TRUE : GL_FALSE);
    }
    void SetStencilMask(u32 mask)
    {
        if (m_kGl.m_uStencilMask == mask)
            return;
        m_kGl.m_uStencilMask = mask;
        ZR_GL_STATE(glStencilMask, u32(GlInteger(GL_STENCIL_WRITEMASK)) == mask &&
                                       u32(GlInteger(GL_STENCIL_BACK_WRITEMASK)) == mask)(mask);
    }
    static bool HeldRect(GLenum name, const u32* rect)
    {
        GLint held[4] = {};
        glGetIntegerv(name, held);
        return u32(held[0]) == rect[0] && u32(held[1]) == rect[1] && u32(held[2]) == rect[2] && u32(held[3]) == rect[3];
    }
    using ZrD3D9Device::SetViewport;
    void SetViewport(GLint x, GLint y, GLsizei w, GLsizei h)
    {
        const u32 rect[4] = {u32(x), u32(y), u32(w), u32(h)};
        if (std::memcmp(rect, m_kGl.m_auViewport, sizeof(rect)) == 0)
            return;
        std::memcpy(m_kGl.m_auViewport, rect, sizeof(rect));
        ZR_GL_STATE(glViewport, HeldRect(GL_VIEWPORT, rect))(x, y, w, h);
    }
    void SetScissor(GLint x, GLint y, GLsizei w, GLsizei h)
    {
        const u32 rect[4] = {u32(x), u32(y), u32(w), u32(h)};
        if (std::memcmp(rect, m_kGl.m_auScissor, sizeof(rect)) == 0)
            return;
        std::memcpy(m_kGl.m_auScissor, rect, sizeof(rect));
        ZR_GL_STATE(glScissor, HeldRect(GL_SCISSOR_BOX, rect))(x, y, w, h);
    }
    static bool HeldFloats(GLenum name, const float* values, u32 n)
    {
        float held[4] = {};
        glGetFloatv(name, held);
        return FloatsEqual(held, values, n);
    }
    void SetDepthRange(float nearZ, float farZ)
    {
        const float range[2] = {nearZ, farZ};
        if (FloatsEqual(range, m_kGl.m_afDepthRange, 2))
            return;
        std::memcpy(m_kGl.m_afDepthRange, range, sizeof(range));
        ZR_GL_STATE(glDepthRange, HeldFloats(GL_DEPTH_RANGE, range, 2))(nearZ, farZ);
    }
    void SetClearColor(const float* rgba)
    {
        if (FloatsEqual(rgba, m_kGl.m_afClearColor, 4))
            return;
        std::memcpy(m_kGl.m_afClearColor, rgba, 4 * sizeof(float));
        ZR_GL_STATE(glClearColor, HeldFloats(GL_COLOR_CLEAR_VALUE, rgba, 4))(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    void SetClearDepth(float z)
    {
        if (FloatsEqual(&z, &m_kGl.m_fClearDepth, 1))
            return;
        m_kGl.m_fClearDepth = z;
        ZR_GL_STATE(glClearDepth, HeldFloats(GL_DEPTH_CLEAR_VALUE, &z, 1))(z);
    }
    void SetClearStencil(u32 value)
    {
        if (m_kGl.m_uClearStencil == value)
            return;
        m_kGl.m_uClearStencil = value;
        ZR_GL_STATE(glClearStencil, u32(GlInteger(GL_STENCIL_CLEAR_VALUE)) == value)(GLint(value));
    }
    void UseProgram(GLuint program)
    {
        if (m_kGl.m_uProgram == program)
            return;
        m_kGl.m_uProgram = program;
        ZR_GL_STATE(glUseProgram, GLuint(GlInteger(GL_CURRENT_PROGRAM)) == program)(program);
    }
    void ActiveUnit(u32 unit)
    {
        if (m_kGl.m_uActiveUnit == unit)
            return;
        m_kGl.m_uActiveUnit = unit;
        ZR_GL_STATE(glActiveTexture, GlInteger(GL_ACTIVE_TEXTURE) == GLint(GL_TEXTURE0 + unit))(GL_TEXTURE0 + unit);
    }
    // Binds on the active unit (unit 0 when nobody knows which is active): uploads and realisations use this.
    void BindTexture(GLenum target, GLuint texture)
    {
        if (m_kGl.m_uActiveUnit >= TEXTURE_UNITS)
            ActiveUnit(0);
        u32& held = (target == GL_TEXTURE_CUBE_MAP ? m_kGl.m_auTextureCube : m_kGl.m_auTexture2D)[m_kGl.m_uActiveUnit];
        if (held == texture)
            return;
        held = texture;
        ZR_GL_STATE(glBindTexture, GLuint(GlInteger(target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_BINDING_CUBE_MAP
                                                                                   : GL_TEXTURE_BINDING_2D)) == texture)(
            target, texture);
    }
    void BindTextureOn(u32 unit, GLenum target, GLuint texture)
    {
        const u32 held = (target == GL_TEXTURE_CUBE_MAP ? m_kGl.m_auTextureCube : m_kGl.m_auTexture2D)[unit];
        if (held == texture)
            return;
        ActiveUnit(unit);
        BindTexture(target, texture);
    }
    void BindSamplerOn(u32 unit, GLuint sampler)
    {
        if (m_kGl.m_auSampler[unit] == sampler)
            return;
        m_kGl.m_auSampler[unit] = sampler;
        ZR_GL_STATE(glBindSampler, [&] {
            GLint active = GlInteger(GL_ACTIVE_TEXTURE);
            glActiveTexture(GL_TEXTURE0 + unit);
            const GLuint held = GLuint(GlInteger(GL_SAMPLER_BINDING));
            glActiveTexture(GLenum(active));
            return held == sampler;
        }())(unit, sampler);
    }
    void BindVertexArray(GLuint vertexArray)
    {
        if (m_kGl.m_uVertexArray == vertexArray)
            return;
        m_kGl.m_uVertexArray = vertexArray;
        ZR_GL_STATE(glBindVertexArray, GLuint(GlInteger(GL_VERTEX_ARRAY_BINDING)) == vertexArray)(vertexArray);
    }
    void BindArrayBuffer(GLuint buffer)
    {
        if (m_kGl.m_uArrayBuffer == buffer)
            return;
        m_kGl.m_uArrayBuffer = buffer;
        ZR_GL_STATE(glBindBuffer, GLuint(GlInteger(GL_ARRAY_BUFFER_BINDING)) == buffer)(GL_ARRAY_BUFFER, buffer);
    }
    // The element buffer is the bound vertex array's state.
    void BindElementBuffer(VertexLayout& layout, GLuint buffer)
    {
        if (layout.m_uElementBuffer == buffer)
            return;
        layout.m_uElementBuffer = buffer;
        ZR_GL_STATE(glBindBuffer, GLuint(GlInteger(GL_ELEMENT_ARRAY_BUFFER_BINDING)) == buffer)(GL_ELEMENT_ARRAY_BUFFER,
                                                                                               buffer);
    }
    // GL_FRAMEBUFFER binds both the draw and the read framebuffer.
    void BindFramebuffer(GLenum target, GLuint framebuffer)
    {
        const bool draw = target != GL_READ_FRAMEBUFFER, read = target != GL_DRAW_FRAMEBUFFER;
        if ((!draw || m_kGl.m_uDrawFramebuffer == framebuffer) && (!read || m_kGl.m_uReadFramebuffer == framebuffer))
            return;
        if (draw)
            m_kGl.m_uDrawFramebuffer = framebuffer;
        if (read)
            m_kGl.m_uReadFramebuffer = framebuffer;
        ZR_GL_STATE(glBindFramebuffer,
                    (!draw || GLuint(GlInteger(GL_DRAW_FRAMEBUFFER_BINDING)) == framebuffer) &&
                        (!read || GLuint(GlInteger(GL_READ_FRAMEBUFFER_BINDING)) == framebuffer))(target, framebuffer);
    }
    void BindRenderbuffer(GLuint renderbuffer)
    {
        if (m_kGl.m_uRenderbuffer == renderbuffer)
            return;
        m_kGl.m_uRenderbuffer = renderbuffer;
        ZR_GL_STATE(glBindRenderbuffer, GLuint(GlInteger(GL_RENDERBUFFER_BINDING)) == renderbuffer)(GL_RENDERBUFFER,
                                                                                                   renderbuffer);
    }
    // The value an attribute without data reads: zero, with w one for floats. Drawing with arrays leaves the
    // current values as they were (Mesa and the common drivers keep them), so each is set once.
    void DefaultAttribute(GLuint location, bool integer)
    {
        const u32 want = integer ? 2 : 1;
        if (location < CURRENT_ATTRIBUTES && m_kGl.m_auCurrent[location] == want)
            return;
        if (location < CURRENT_ATTRIBUTES)
            m_kGl.m_auCurrent[location] = want;
        if (integer) {
            ZR_GL_STATE(glVertexAttribI4i, [&] {
                GLint held[4] = {1, 1, 1, 1};
                glGetVertexAttribIiv(location, GL_CURRENT_VERTEX_ATTRIB, held);
                return held[0] == 0 && held[1] == 0 && held[2] == 0 && held[3] == 0;
            }())(location, 0, 0, 0, 0);
        } else {
            ZR_GL_STATE(glVertexAttrib4f, [&] {
                float held[4] = {1, 1, 1, 0};
                glGetVertexAttribfv(location, GL_CURRENT_VERTEX_ATTRIB, held);
                return held[0] == 0.0f && held[1] == 0.0f && held[2] == 0.0f && held[3] == 1.0f;
            }())(location, 0.0f, 0.0f, 0.0f, 1.0f);
        }
    }
    void EnableAttribute(LayoutAttribute& a, bool on)
    {
        if (a.m_uEnabled == u32(on))
            return;
        a.m_uEnabled = on;
        [[maybe_unused]] auto held = [&] {
            GLint enabled = 0;
            glGetVertexAttribiv(a.m_uLocation, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            return (enabled != 0) == on;
        };
        if (on)
            ZR_GL_STATE(glEnableVertexAttribArray, held())(a.m_uLocation);
        else
            ZR_GL_STATE(glDisableVertexAttribArray, held())(a.m_uLocation);
    }
    // The bound vertex array's pointer of an attribute: set again only when buffer, offset or stride change.
    void PointAttribute(LayoutAttribute& a, GLuint buffer, uintptr_t pointer, GLsizei stride)
    {
        if (a.m_uBuffer == buffer && a.m_uPointer == pointer && a.m_iStride == stride)
            return;
        BindArrayBuffer(buffer);
        a.m_uBuffer = buffer;
        a.m_uPointer = pointer;
        a.m_iStride = stride;
        [[maybe_unused]] auto held = [&] {
            GLint heldBuffer = 0, heldStride = 0;
            void* heldPointer = nullptr;
            glGetVertexAttribiv(a.m_uLocation, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &heldBuffer);
            glGetVertexAttribiv(a.m_uLocation, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &heldStride);
            glGetVertexAttribPointerv(a.m_uLocation, GL_VERTEX_ATTRIB_ARRAY_POINTER, &heldPointer);
            return GLuint(heldBuffer) == buffer && heldStride == stride &&
                   reinterpret_cast<uintptr_t>(heldPointer) == pointer;
        };
        const void* at = reinterpret_cast<const void*>(pointer);
        if (a.m_bIntegerPointer)
            ZR_GL_STATE(glVertexAttribIPointer, held())(a.m_uLocation, a.m_iSize, a.m_eType, stride, at);
        else
            ZR_GL_STATE(glVertexAttribPointer, held())(a.m_uLocation, a.m_iSize, a.m_eType, a.m_bNormalized, stride, at);
    }
    void SetAttributeDivisor(LayoutAttribute& a, GLuint divisor)
    {
        if (a.m_uDivisor == divisor)
            return;
        a.m_uDivisor = divisor;
        ZR_GL_STATE(glVertexAttribDivisor, [&] {
            GLint held = 0;
            glGetVertexAttribiv(a.m_uLocation, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &held);
            return GLuint(held) == divisor;
        }())(a.m_uLocation, divisor);
    }
    // A GL object went away: bindings that named it revert to zero, and its name may come back for a new object.
    void ForgetName(GLuint texture, GLuint renderbuffer, GLuint buffer, GLuint program)
    {
        for (u32 unit = 0; unit < TEXTURE_UNITS; ++unit) {
            if (texture && m_kGl.m_auTexture2D[unit] == texture)
                m_kGl.m_auTexture2D[unit] = 0;
            if (texture && m_kGl.m_auTextureCube[unit] == texture)
                m_kGl.m_auTextureCube[unit] = 0;
        }
        if (renderbuffer && m_kGl.m_uRenderbuffer == renderbuffer)
            m_kGl.m_uRenderbuffer = 0;
        if (buffer) {
            if (m_kGl.m_uArrayBuffer == buffer)
                m_kGl.m_uArrayBuffer = 0;
            // Other vertex arrays keep the dead buffer until their pointer changes: point them again.
            for (auto& entry : m_kLinked)
                for (VertexLayout& layout : entry.second.m_kLayouts) {
                    if (layout.m_uElementBuffer == buffer)
                        layout.m_uElementBuffer = UNKNOWN;
                    for (LayoutAttribute& a : layout.m_kAttributes)
                        if (a.m_uBuffer == buffer)
                            a.m_uBuffer = UNKNOWN;
                }
        }
        if (program && m_kGl.m_uProgram == program)
            m_kGl.m_uProgram = UNKNOWN;
    }
    // Anything that changed GL behind the shadow (another context's work on this one) calls this.
    void Invalidate()
    {
        m_kGl.Invalidate();
        for (auto& entry : m_kLinked)
            for (VertexLayout& layout : entry.second.m_kLayouts) {
                layout.m_uElementBuffer = UNKNOWN;
                for (LayoutAttribute& a : layout.m_kAttributes) {
                    a.m_uEnabled = a.m_uDivisor = a.m_uBuffer = UNKNOWN;
                }
            }
        m_kReadAttached.Forget();
        m_kCopyAttached.Forget();
        m_bAttachmentsStale = true;
    }

    //-----------------------------------------------------------------------------
    // memory and GPU copies
    //-----------------------------------------------------------------------------
    void SyncToMemory(ZrD3D9Surface* surface) override
    {
        if (!surface || !surface->m_bGpuNewer)
            return;
        if (!OnThread())
            return;
        surface->m_bGpuNewer = false;
        const GlFormat* f = FindGl(surface->Desc().Format);
        if (!f || f->m_bCompressed || ZrD3D9IsDepthFormat(surface->Desc().Format) || !MakeCurrent())
            return;
        u8* bits = surface->WritableBits(false);
        if (!bits)
            return;
        BindFramebuffer(GL_READ_FRAMEBUFFER, m_uReadFbo);
        AttachOnce(m_kReadAttached, GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, surface);
        if (!m_kReadAttached.m_bReadBufferSet) {
            ZR_GL(glReadBuffer)(GL_COLOR_ATTACHMENT0);
            m_kReadAttached.m_bReadBufferSet = true;
        }
        ZR_GL(glReadPixels)(0, 0, GLsizei(surface->Desc().Width), GLsizei(surface->Desc().Height), f->m_eFormatGl,
                            f->m_eType, bits);
        surface->m_bMemoryNewer = false;
    }

    void ForgetGpuObjects(ZrD3D9Surface* surface) override
    {
        ZrD3D9Device::ForgetGpuObjects(surface);
        Delete(surface->m_uGlTexture, surface->m_uGlRenderbuffer, 0);
        surface->m_uGlTexture = surface->m_uGlRenderbuffer = 0;
        ForgetAttachments();
    }
    void ForgetGpuObjects(ZrD3D9Texture* texture) override
    {
        ZrD3D9Device::ForgetGpuObjects(texture);
        Delete(texture->m_uGlTexture, 0, 0);
        texture->m_uGlTexture = 0;
        ForgetAttachments();
    }
    void ForgetGpuObjects(ZrD3D9Buffer* buffer) override
    {
        ZrD3D9Device::ForgetGpuObjects(buffer);
        Delete(0, 0, buffer->m_uGlBuffer);
        buffer->m_uGlBuffer = 0;
    }
    // The vertex arrays made for a declaration go with it (on the device's thread).
    void ForgetGpuObjects(ZrD3D9Declaration* declaration) override
    {
        ZrD3D9Device::ForgetGpuObjects(declaration);
        std::lock_guard<std::mutex> lock(m_kDeleteLock);
        m_kPendingDeclarations.push_back(declaration->m_uSerial);
        m_bPending = true;
    }

protected:
    bool DoBuildBackBuffer() override
    {
        if (!MakeCurrent())
            return false;
        // Waiting for the retrace only where asked (the settings' vsync); a driver that cannot is no failure.
        const UINT interval = m_kPresent.PresentationInterval;
        SDL_GL_SetSwapInterval(interval != D3DPRESENT_INTERVAL_IMMEDIATE && interval != D3DPRESENT_INTERVAL_DEFAULT ? 1 : 0);
        ForgetAttachments();
        if (!Realize(m_pBackBuffer) || (m_pAutoDepth && !Realize(m_pAutoDepth)))
            return false;
        return ZR_GL(glGetError)() == GL_NO_ERROR;
    }

    void DoClear(const RECT& rect, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override
    {
        if (!MakeCurrent())
            return;
        FlushDeletions();
        if (!BindTargets())
            return;
        const D3DSURFACE_DESC& whole = m_apTargets[0]->Desc();
        const bool partial = rect.left != 0 || rect.top != 0 || u32(rect.right) != whole.Width ||
                             u32(rect.bottom) != whole.Height;
        // The scissor stays as the clear left it: every draw, copy and present sets the one it needs.
        SetCap(CAP_SCISSOR, partial);
        if (partial)
            SetScissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        GLbitfield bits = 0;
        if (flags & D3DCLEAR_TARGET) {
            SetColorMask(15);
            const float rgba[4] = {float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                                   float(color & 0xFF) / 255.0f, float(color >> 24) / 255.0f};
            SetClearColor(rgba);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if ((flags & D3DCLEAR_ZBUFFER) && m_pDepth) {
            SetDepthMask(true);
            SetClearDepth(std::clamp(z, 0.0f, 1.0f));
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        if ((flags & D3DCLEAR_STENCIL) && m_pDepth) {
            SetStencilMask(0xFF);
            SetClearStencil(stencil & 0xFF);
            bits |= GL_STENCIL_BUFFER_BIT;
        }
        if (bits)
            ZR_GL(glClear)(bits);
        MarkTargetsWritten();
    }

    void DoDraw(const ZrD3D9DrawPacket& packet) override
    {
        const bool fromStreams = packet.m_bFromStreams;
        const u32 stride = packet.m_uStride, indexCount = packet.m_uIndexCount;
        if (!MakeCurrent())
            return;
        FlushDeletions();
        ++m_uFrameDraws;
        if (!BindTargets())
            return;
        const ZrD3D9State& s = m_kState;
        const ZrD3D9Declaration* declaration = static_cast<const ZrD3D9Declaration*>(s.m_pDeclaration);
        const std::vector<D3DVERTEXELEMENT9>& elements = declaration ? declaration->m_kElements : FvfElements(s.m_uFVF);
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
        LinkedProgram& program = Linked(vs, ps, fixedKey, fixedPixel);
        if (!program.m_bOk)
            return;
        ApplyRasterState();
        UseProgram(program.m_uProgram);
        UploadUniforms(program, elements, ps ? nullptr : fixedPixel);
        BindTextures(program);
        VertexLayout& layout = LayoutOf(program, declaration ? declaration->m_uSerial : 0, declaration ? 0 : s.m_uFVF,
                                        elements);
        BindVertexArray(layout.m_uVertexArray);
        if (!fromStreams) {
            BindArrayBuffer(m_uStreamBuffer);
            ZR_GL(glBufferData)(GL_ARRAY_BUFFER, GLsizeiptr(size_t(packet.m_uVertexCount) * stride), packet.m_pVertices,
                                GL_STREAM_DRAW);
        }
        // Instancing: stream 0 counts the instances, streams of instance data step once per instance.
        const u32 frequency0 = s.m_akStreams[0].m_uFrequency;
        const GLsizei instances =
            fromStreams && (frequency0 & STREAM_INDEXED_DATA) ? GLsizei(std::max(1u, frequency0 & 0x3FFFFFFFu)) : 1;
        for (LayoutAttribute& a : layout.m_kAttributes) {
            const ZrD3D9Stream* stream = fromStreams && a.m_bReadable ? &s.m_akStreams[a.m_uStream] : nullptr;
            if (!a.m_bReadable || (stream && !stream->m_pBuffer)) {
                EnableAttribute(a, false);
                DefaultAttribute(a.m_uLocation, a.m_bIntegerInput);
                continue;
            }
            if (stream) {
                const GLuint buffer = Upload(stream->m_pBuffer, GL_ARRAY_BUFFER);
                const bool perInstance = instances > 1 && (stream->m_uFrequency & STREAM_INSTANCE_DATA);
                const size_t base =
                    stream->m_uOffset + (perInstance ? 0 : size_t(packet.m_uStartVertex) * stream->m_uStride);
                PointAttribute(a, buffer, base + a.m_uOffset, GLsizei(stream->m_uStride));
                SetAttributeDivisor(a, perInstance ? GLuint(std::max(1u, stream->m_uFrequency & 0x3FFFFFFFu)) : 0);
            } else {
                PointAttribute(a, m_uStreamBuffer, a.m_uOffset, GLsizei(stride));
                SetAttributeDivisor(a, 0);
            }
            EnableAttribute(a, true);
        }
        const GLenum mode = Mode(packet.m_eType);
        if (indexCount > 0) {
            const GLenum indexType = packet.m_eIndexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
            const u32 width = packet.m_eIndexFormat == D3DFMT_INDEX32 ? 4 : 2;
            if (fromStreams) {
                UploadIndices(layout, s.m_pIndices);
                ZR_GL(glDrawElementsInstancedBaseVertex)(mode, GLsizei(indexCount), indexType,
                                                         reinterpret_cast<const void*>(size_t(packet.m_uStartIndex) *
                                                                                       width),
                                                         instances, packet.m_iBaseVertex);
            } else {
                BindElementBuffer(layout, m_uStreamIndices);
                ZR_GL(glBufferData)(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(size_t(indexCount) * width), packet.m_pIndices,
                                    GL_STREAM_DRAW);
                ZR_GL(glDrawElements)(mode, GLsizei(indexCount), indexType, nullptr);
            }
        } else {
            ZR_GL(glDrawArraysInstanced)(mode, 0, GLsizei(packet.m_uVertexCount), instances);
        }
        MarkTargetsWritten();
    }

    void ForgetGpuObjects(ZrD3D9ShaderBase* shader) override
    {
        ZrD3D9Device::ForgetGpuObjects(shader);
        if (!OnThread()) {
            std::lock_guard<std::mutex> lock(m_kDeleteLock);
            m_kPendingShaders.push_back(shader);
            m_bPending = true;
            return;
        }
        // The programs' vertex arrays are this device's names, whichever device is drawing now.
        if (m_bContextGone.load(std::memory_order_acquire)) {
            for (auto it = m_kLinked.begin(); it != m_kLinked.end();)
                it = it->first.first == shader || it->first.second == shader ? m_kLinked.erase(it) : std::next(it);
            return;
        }
        const OwnContext own(*this);
        ForgetPrograms(shader);
    }
    void ForgetPrograms(const void* shader)
    {
        for (auto it = m_kLinked.begin(); it != m_kLinked.end();) {
            if (it->first.first == shader || it->first.second == shader) {
                DeleteLayouts(it->second, 0, true);
                Delete(0, 0, 0, it->second.m_uProgram);
                it = m_kLinked.erase(it);
            } else {
                ++it;
            }
        }
    }
    bool RunsAssembledPrograms() const override { return false; }
    HRESULT CooperativeLevel() const override { return D3D_OK; }

    HRESULT DoPresent() override
    {
        if (!MakeCurrent())
            return D3DERR_INVALIDCALL;
        FlushDeletions();
        if (!m_pBackBuffer || !Realize(m_pBackBuffer))
            return D3DERR_INVALIDCALL;
        if (m_pBackBuffer->m_bMemoryNewer && !m_pBackBuffer->m_bGpuNewer)
            UploadSurface(m_pBackBuffer);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
        BindFramebuffer(GL_READ_FRAMEBUFFER, m_uReadFbo);
        AttachOnce(m_kReadAttached, GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, m_pBackBuffer);
        BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        SetCap(CAP_SCISSOR, false);
        const GLint bw = GLint(m_pBackBuffer->Desc().Width), bh = GLint(m_pBackBuffer->Desc().Height);
        // Row 0 of the surface is its top row; the window's row 0 is its bottom.
        ZR_GL(glBlitFramebuffer)(0, 0, bw, bh, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(m_pWindow);
        ReportFrame();
        return D3D_OK;
    }

    // A test hook of counting builds: with BTV_GL_CALL_REPORT=N, every Nth frame logs its draws, GL calls and the
    // redundant state calls among them (the check stays on for the process).
    void ReportFrame()
    {
#if defined(ZR_D3D9_GL_COUNTS)
        static const u32 every = [] {
            const char* text = std::getenv("BTV_GL_CALL_REPORT");
            const long n = text ? std::strtol(text, nullptr, 10) : 0;
            return n > 0 ? u32(n) : 0u;
        }();
        if (every == 0)
            return;
        ZrD3D9CheckGLRedundancy(true);
        ++m_uReportFrames;
        if (m_uReportFrames % every == 0) {
            ZrD3D9GLCallCount counts[GL_COUNTED_KINDS];
            const u32 kinds = ZrD3D9GetGLCallCounts(counts, GL_COUNTED_KINDS);
            u32 calls = 0, redundant = 0;
            char names[256] = {};
            for (u32 i = 0; i < kinds; ++i) {
                calls += counts[i].m_uCalls;
                redundant += counts[i].m_uRedundant;
                if (counts[i].m_uRedundant && std::strlen(names) + std::strlen(counts[i].m_pName) + 2 < sizeof(names)) {
                    std::strcat(names, " ");
                    std::strcat(names, counts[i].m_pName);
                }
            }
            // Straight to the error stream: the engine keeps the device's lines in its rings only.
            std::fprintf(stderr, "gl calls: frame %u: %u draws, %u GL calls (%.1f a draw), %u redundant state calls%s\n",
                         m_uReportFrames, m_uFrameDraws, calls, m_uFrameDraws ? double(calls) / m_uFrameDraws : 0.0,
                         redundant, names);
        }
        ZrD3D9ClearGLCallCounts();
        m_uFrameDraws = 0;
#endif
    }

    bool DoStretchRect(ZrD3D9Surface* source, const RECT& s, ZrD3D9Surface* dest, const RECT& d,
                       D3DTEXTUREFILTERTYPE filter) override
    {
        if (!MakeCurrent())
            return false;
        FlushDeletions();
        const bool depth = ZrD3D9IsDepthFormat(source->Desc().Format);
        if (depth != ZrD3D9IsDepthFormat(dest->Desc().Format) || !Realize(source) || !Realize(dest))
            return false;
        if (source->m_bMemoryNewer && !source->m_bGpuNewer)
            UploadSurface(source);
        const GLenum attachment = depth ? DepthAttachment(source->Desc().Format) : GL_COLOR_ATTACHMENT0;
        BindFramebuffer(GL_READ_FRAMEBUFFER, m_uReadFbo);
        AttachOnce(m_kReadAttached, GL_READ_FRAMEBUFFER, attachment, source);
        BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uCopyFbo);
        AttachOnce(m_kCopyAttached, GL_DRAW_FRAMEBUFFER, depth ? DepthAttachment(dest->Desc().Format)
                                                               : GL_COLOR_ATTACHMENT0, dest);
        if (!depth) {
            if (!m_kReadAttached.m_bReadBufferSet) {
                ZR_GL(glReadBuffer)(GL_COLOR_ATTACHMENT0);
                m_kReadAttached.m_bReadBufferSet = true;
            }
            if (!m_kCopyAttached.m_bDrawBufferSet) {
                const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
                ZR_GL(glDrawBuffers)(1, &drawBuffer);
                m_kCopyAttached.m_bDrawBufferSet = true;
            }
        }
        SetCap(CAP_SCISSOR, false);
        ZR_GL(glBlitFramebuffer)(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom,
                                 depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT,
                                 filter == D3DTEXF_LINEAR && !depth ? GL_LINEAR : GL_NEAREST);
        dest->m_bGpuNewer = true;
        dest->m_bMemoryNewer = false;
        return true;
    }

public:
    bool PlainFrame(D3DCOLOR color)
    {
        if (!MakeCurrent())
            return false;
        BindFramebuffer(GL_FRAMEBUFFER, m_uDrawFbo);
        ZR_GL(glFramebufferTexture2D)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pBackBuffer->m_uGlTexture,
                                      0);
        SetCap(CAP_SCISSOR, false);
        SetColorMask(15);
        const float rgba[4] = {float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                               float(color & 0xFF) / 255.0f, 1.0f};
        SetClearColor(rgba);
        ZR_GL(glClear)(GL_COLOR_BUFFER_BIT);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
        BindFramebuffer(GL_READ_FRAMEBUFFER, m_uDrawFbo);
        BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const GLint bw = GLint(m_pBackBuffer->Desc().Width), bh = GLint(m_pBackBuffer->Desc().Height);
        ZR_GL(glBlitFramebuffer)(0, 0, bw, bh, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(m_pWindow);
        m_bAttachmentsStale = true;
        return true;
    }

private:
    bool OnThread() const { return std::this_thread::get_id() == m_kThread; }
    // This device's context current for a scope, the one current before made current again at its end.
    class OwnContext
    {
    public:
        explicit OwnContext(ZrD3D9GLDevice& device)
            : m_pPrevious(SDL_GL_GetCurrentContext()), m_pPreviousWindow(SDL_GL_GetCurrentWindow()), m_kDevice(device)
        {
            device.MakeCurrent();
        }
        ~OwnContext()
        {
            if (m_pPrevious && m_pPrevious != m_kDevice.m_pContext)
                SDL_GL_MakeCurrent(m_pPreviousWindow, m_pPrevious);
        }
        OwnContext(const OwnContext&) = delete;
        OwnContext& operator=(const OwnContext&) = delete;

    private:
        SDL_GLContext m_pPrevious;
        SDL_Window* m_pPreviousWindow;
        ZrD3D9GLDevice& m_kDevice;
    };

    // False once the device's window took its context: nothing is drawn then, into no other device's context.
    bool MakeCurrent()
    {
        if (!m_pContext)
            return false;
        if (SDL_GL_GetCurrentContext() != m_pContext)
            SDL_GL_MakeCurrent(m_pWindow, m_pContext);
        return true;
    }
    void ForgetAttachments()
    {
        m_bAttachmentsStale = true;
        m_kReadAttached.Forget();
        m_kCopyAttached.Forget();
    }

    // GL objects of resources dropped on another thread wait for the device's thread.
    void Delete(GLuint texture, GLuint renderbuffer, GLuint buffer, GLuint program = 0)
    {
        if (!texture && !renderbuffer && !buffer && !program)
            return;
        // A context that went took its names with it.
        if (m_bContextGone.load(std::memory_order_acquire))
            return;
        if (!OnThread() || !m_pContext) {
            std::lock_guard<std::mutex> lock(m_kDeleteLock);
            m_kPendingDeletes.push_back({texture, renderbuffer, buffer, program});
            m_bPending = true;
            return;
        }
        // A resource of this device dropped while another device draws leaves that device's context current.
        const OwnContext own(*this);
        if (program)
            ZR_GL(glDeleteProgram)(program);
        if (texture)
            ZR_GL(glDeleteTextures)(1, &texture);
        if (renderbuffer)
            ZR_GL(glDeleteRenderbuffers)(1, &renderbuffer);
        if (buffer)
            ZR_GL(glDeleteBuffers)(1, &buffer);
        ForgetName(texture, renderbuffer, buffer, program);
    }
    void FlushDeletions()
    {
        // Most draws find nothing waiting: no lock then.
        if (!m_bPending.load(std::memory_order_acquire))
            return;
        std::vector<PendingDelete> pending;
        std::vector<const void*> shaders;
        std::vector<u32> declarations;
        {
            std::lock_guard<std::mutex> lock(m_kDeleteLock);
            pending.swap(m_kPendingDeletes);
            shaders.swap(m_kPendingShaders);
            declarations.swap(m_kPendingDeclarations);
            m_bPending = false;
        }
        // Before any lookup: a new shader may sit where a dropped one was.
        for (const void* shader : shaders)
            ForgetPrograms(shader);
        for (const PendingDelete& p : pending)
            Delete(p.m_uTexture, p.m_uRenderbuffer, p.m_uBuffer, p.m_uProgram);
        for (u32 serial : declarations)
            for (auto& entry : m_kLinked)
                DeleteLayouts(entry.second, serial, false);
    }
    // A program's vertex arrays: those of one declaration, or all.
    void DeleteLayouts(LinkedProgram& program, u32 declaration, bool all)
    {
        for (size_t i = 0; i < program.m_kLayouts.size();) {
            VertexLayout& layout = program.m_kLayouts[i];
            if (!all && (layout.m_uDeclaration != declaration || declaration == 0)) {
                ++i;
                continue;
            }
            if (m_kGl.m_uVertexArray == layout.m_uVertexArray)
                m_kGl.m_uVertexArray = UNKNOWN;
            ZR_GL(glDeleteVertexArrays)(1, &layout.m_uVertexArray);
            program.m_kLayouts[i] = std::move(program.m_kLayouts.back());
            program.m_kLayouts.pop_back();
        }
        program.m_uLastLayout = 0;
    }

    // The elements an FVF code stands for, made once per code.
    const std::vector<D3DVERTEXELEMENT9>& FvfElements(DWORD fvf)
    {
        if (m_uLastFvf < m_kFvfElements.size() && m_kFvfElements[m_uLastFvf].first == fvf)
            return m_kFvfElements[m_uLastFvf].second;
        for (size_t i = 0; i < m_kFvfElements.size(); ++i)
            if (m_kFvfElements[i].first == fvf) {
                m_uLastFvf = u32(i);
                return m_kFvfElements[i].second;
            }
        m_kFvfElements.emplace_back(fvf, ElementsOfFVF(fvf));
        m_uLastFvf = u32(m_kFvfElements.size() - 1);
        return m_kFvfElements.back().second;
    }

    // The vertex array of a (program, declaration) pair, its attributes resolved at its first draw.
    VertexLayout& LayoutOf(LinkedProgram& program, u32 declaration, DWORD fvf,
                           const std::vector<D3DVERTEXELEMENT9>& elements)
    {
        auto same = [&](const VertexLayout& layout) {
            return layout.m_uDeclaration == declaration && layout.m_uFVF == fvf;
        };
        if (program.m_uLastLayout < program.m_kLayouts.size() && same(program.m_kLayouts[program.m_uLastLayout]))
            return program.m_kLayouts[program.m_uLastLayout];
        for (size_t i = 0; i < program.m_kLayouts.size(); ++i)
            if (same(program.m_kLayouts[i])) {
                program.m_uLastLayout = u32(i);
                return program.m_kLayouts[i];
            }
        VertexLayout layout;
        layout.m_uDeclaration = declaration;
        layout.m_uFVF = fvf;
        ZR_GL(glGenVertexArrays)(1, &layout.m_uVertexArray);
        for (size_t i = 0; i < program.m_kAttributes.size(); ++i) {
            LayoutAttribute a;
            a.m_uLocation = GLuint(program.m_kAttributes[i].first);
            a.m_bIntegerInput = program.m_kIntegerAttributes[i];
            for (const D3DVERTEXELEMENT9& e : elements) {
                if (AttributeName(e) != program.m_kAttributes[i].second)
                    continue;
                a.m_bReadable = FromDeclType(e.Type, &a.m_iSize, &a.m_eType, &a.m_bNormalized);
                a.m_uStream = e.Stream & 15u;
                a.m_uOffset = e.Offset;
                // Integer data read as integers (Direct3D's UBYTE4 blend indices into an int4 input): a float
                // pointer would hand the program the bits of floats.
                a.m_bIntegerPointer = a.m_bIntegerInput && !a.m_bNormalized && a.m_eType != GL_FLOAT &&
                                      a.m_eType != GL_HALF_FLOAT && a.m_iSize != GL_BGRA;
                break;
            }
            layout.m_kAttributes.push_back(a);
        }
        program.m_kLayouts.push_back(std::move(layout));
        program.m_uLastLayout = u32(program.m_kLayouts.size() - 1);
        return program.m_kLayouts.back();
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
    LinkedProgram& Linked(ZrD3D9ShaderBase* vs, ZrD3D9ShaderBase* ps, const std::string* fixedKey = nullptr,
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
            GLuint shader = ZR_GL(glCreateShader)(kind);
            const char* source = text.c_str();
            ZR_GL(glShaderSource)(shader, 1, &source, nullptr);
            ZR_GL(glCompileShader)(shader);
            GLint ok = 0;
            ZR_GL(glGetShaderiv)(shader, GL_COMPILE_STATUS, &ok);
            if (!ok) {
                char log[1024] = {};
                ZR_GL(glGetShaderInfoLog)(shader, sizeof(log), nullptr, log);
                ZrD3D9Log("IDirect3DDevice9::Draw> the %s program does not compile: %s",
                          kind == GL_VERTEX_SHADER ? "vertex" : "pixel", log);
                ZR_GL(glDeleteShader)(shader);
                return 0;
            }
            return shader;
        };
        const GLuint vsObject = compile(GL_VERTEX_SHADER, vertexText);
        const GLuint psObject = compile(GL_FRAGMENT_SHADER, pixelText);
        if (!vsObject || !psObject) {
            ZR_GL(glDeleteShader)(vsObject);
            ZR_GL(glDeleteShader)(psObject);
            return program;
        }
        program.m_uProgram = ZR_GL(glCreateProgram)();
        ZR_GL(glAttachShader)(program.m_uProgram, vsObject);
        ZR_GL(glAttachShader)(program.m_uProgram, psObject);
        ZR_GL(glLinkProgram)(program.m_uProgram);
        ZR_GL(glDeleteShader)(vsObject);
        ZR_GL(glDeleteShader)(psObject);
        GLint ok = 0;
        ZR_GL(glGetProgramiv)(program.m_uProgram, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            ZR_GL(glGetProgramInfoLog)(program.m_uProgram, sizeof(log), nullptr, log);
            ZrD3D9Log("IDirect3DDevice9::Draw> the program pair does not link: %s", log);
            return program;
        }
        const GLuint id = program.m_uProgram;
        FindBank(id, "ZrVsFloats", std::min(vertex.m_uFloatRegisters, 256u), program.m_kVertexFloats);
        FindBank(id, "ZrVsInts", std::min(vertex.m_uIntRegisters, 16u), program.m_kVertexInts);
        FindBank(id, "ZrVsBools", std::min(vertex.m_uBoolRegisters, 16u), program.m_kVertexBools);
        FindBank(id, "ZrPsFloats", std::min(pixel.m_uFloatRegisters, 224u), program.m_kPixelFloats);
        FindBank(id, "ZrPsInts", std::min(pixel.m_uIntRegisters, 16u), program.m_kPixelInts);
        FindBank(id, "ZrPsBools", std::min(pixel.m_uBoolRegisters, 16u), program.m_kPixelBools);
        FindBank(id, "ZrFfVs", ZR_D3D9_FIXED_VERTEX_VECTORS, program.m_kFixedVertex);
        FindBank(id, "ZrFfPs", ZR_D3D9_FIXED_PIXEL_VECTORS, program.m_kFixedPixel);
        program.m_iHalfPixel = ZR_GL(glGetUniformLocation)(id, "ZrHalfPixel");
        program.m_iAlphaFunc = ZR_GL(glGetUniformLocation)(id, "ZrAlphaFunc");
        program.m_iAlphaRef = ZR_GL(glGetUniformLocation)(id, "ZrAlphaRef");
        program.m_iFogMode = ZR_GL(glGetUniformLocation)(id, "ZrFogMode");
        program.m_iFogColor = ZR_GL(glGetUniformLocation)(id, "ZrFogColor");
        program.m_iFogRange = ZR_GL(glGetUniformLocation)(id, "ZrFogRange");
        std::set<std::string> integers;
        GLint active = 0;
        ZR_GL(glGetProgramiv)(id, GL_ACTIVE_ATTRIBUTES, &active);
        for (GLint i = 0; i < active; ++i) {
            GLchar text[128];
            GLsizei length = 0;
            GLint count = 0;
            GLenum kind = 0;
            ZR_GL(glGetActiveAttrib)(id, GLuint(i), GLsizei(sizeof(text)), &length, &count, &kind, text);
            if (kind == GL_INT || kind == GL_INT_VEC2 || kind == GL_INT_VEC3 || kind == GL_INT_VEC4 ||
                kind == GL_UNSIGNED_INT || kind == GL_UNSIGNED_INT_VEC2 || kind == GL_UNSIGNED_INT_VEC3 ||
                kind == GL_UNSIGNED_INT_VEC4)
                integers.insert(std::string(text, size_t(length)));
        }
        for (const std::string& name : vertex.m_kAttributes) {
            const GLint location = ZR_GL(glGetAttribLocation)(id, name.c_str());
            if (location >= 0) {
                program.m_kAttributes.push_back({location, name});
                program.m_kIntegerAttributes.push_back(integers.count(name) != 0);
            }
        }
        // Sampler units: pixel registers 0-15, vertex registers on 16-19, fixed-function cube stages on 20-27.
        UseProgram(id);
        if (ps) {
            program.m_kPixelSamplers = pixel.m_kSamplers;
            program.m_kPixelDimensions = pixel.m_kSamplerDimensions;
            for (u32 r : pixel.m_kSamplers)
                ZR_GL(glUniform1i)(ZR_GL(glGetUniformLocation)(id, ("ZrPsSampler" + std::to_string(r)).c_str()), GLint(r));
        } else {
            for (u32 i = 0; i < 8; ++i) {
                ZR_GL(glUniform1i)(ZR_GL(glGetUniformLocation)(id, ("ZrPsSampler" + std::to_string(i)).c_str()), GLint(i));
                ZR_GL(glUniform1i)(ZR_GL(glGetUniformLocation)(id, ("ZrPsCube" + std::to_string(i)).c_str()), GLint(20 + i));
            }
        }
        program.m_kVertexSamplers = vertex.m_kSamplers;
        program.m_kVertexDimensions = vertex.m_kSamplerDimensions;
        for (u32 r : vertex.m_kSamplers)
            ZR_GL(glUniform1i)(ZR_GL(glGetUniformLocation)(id, ("ZrVsSampler" + std::to_string(r)).c_str()), GLint(16 + r));
        program.m_bOk = true;
        return program;
    }

    // A register bank's uniform array: its location, active size and whether its elements sit side by side.
    template <class T>
    static void FindBank(GLuint id, const char* name, u32 count, UniformBank<T>& bank)
    {
        bank.m_iLocation = ZR_GL(glGetUniformLocation)(id, name);
        bank.m_uCount = 0;
        bank.m_bKnown = false;
        if (bank.m_iLocation < 0 || count == 0)
            return;
        // The linker may keep fewer elements than declared; what lies beyond them is never read.
        GLuint index = GL_INVALID_INDEX;
        ZR_GL(glGetUniformIndices)(id, 1, &name, &index);
        GLint active = GLint(count);
        if (index != GL_INVALID_INDEX)
            ZR_GL(glGetActiveUniformsiv)(id, 1, &index, GL_UNIFORM_SIZE, &active);
        bank.m_uCount = std::min(count, u32(std::max(active, 1)));
        bank.m_kHeld.assign(size_t(bank.m_uCount) * 4, T());
        char element[64];
        std::snprintf(element, sizeof(element), "%s[%u]", name, bank.m_uCount - 1);
        const GLint last = ZR_GL(glGetUniformLocation)(id, element);
        std::snprintf(element, sizeof(element), "%s[1]", name);
        const GLint second = bank.m_uCount > 1 ? ZR_GL(glGetUniformLocation)(id, element) : bank.m_iLocation + 1;
        bank.m_bConsecutive = second == bank.m_iLocation + 1 && last == bank.m_iLocation + GLint(bank.m_uCount) - 1;
    }

    // Sends the registers of a bank that differ from what the program last received: one call for the changed
    // range (from the first register where the elements do not sit side by side).
    template <class T, class Send>
    static void UploadBank(UniformBank<T>& bank, const T* want, Send send)
    {
        if (bank.m_uCount == 0)
            return;
        u32 first = 0, last = bank.m_uCount;
        if (bank.m_bKnown) {
            const size_t vector = 4 * sizeof(T);
            while (first < bank.m_uCount && std::memcmp(&bank.m_kHeld[first * 4], want + first * 4, vector) == 0)
                ++first;
            if (first == bank.m_uCount)
                return;
            while (last > first && std::memcmp(&bank.m_kHeld[(last - 1) * 4], want + (last - 1) * 4, vector) == 0)
                --last;
            if (!bank.m_bConsecutive)
                first = 0;
        }
        send(bank.m_iLocation + GLint(first), GLsizei(last - first), want + first * 4);
        std::memcpy(&bank.m_kHeld[first * 4], want + first * 4, size_t(last - first) * 4 * sizeof(T));
        bank.m_bKnown = true;
    }
    static void UploadFloats(UniformBank<float>& bank, const float* want)
    {
        UploadBank(bank, want, [](GLint at, GLsizei n, const float* v) { ZR_GL(glUniform4fv)(at, n, v); });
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
            ZR_GL(glGenRenderbuffers)(1, &surface->m_uGlRenderbuffer);
            BindRenderbuffer(surface->m_uGlRenderbuffer);
            ZR_GL(glRenderbufferStorage)(GL_RENDERBUFFER, f->m_eInternal, GLsizei(d.Width), GLsizei(d.Height));
            return true;
        }
        ZR_GL(glGenTextures)(1, &surface->m_uGlTexture);
        BindTexture(GL_TEXTURE_2D, surface->m_uGlTexture);
        ZR_GL(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        ZR_GL(glTexImage2D)(GL_TEXTURE_2D, 0, GLint(f->m_eInternal), GLsizei(d.Width), GLsizei(d.Height), 0,
                            f->m_eFormatGl, f->m_eType, surface->Bits());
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
            ZR_GL(glGenTextures)(1, &texture->m_uGlTexture);
            BindTexture(target, texture->m_uGlTexture);
            ZR_GL(glTexParameteri)(target, GL_TEXTURE_MAX_LEVEL, GLint(texture->Levels() - 1));
            ZR_GL(glTexParameteriv)(target, GL_TEXTURE_SWIZZLE_RGBA, f->m_aiSwizzle);
        }
        if (!fresh && !texture->IsMemoryNewer())
            return texture->m_uGlTexture;
        BindTexture(target, texture->m_uGlTexture);
        for (u32 face = 0; face < texture->Faces(); ++face)
            for (u32 level = 0; level < texture->Levels(); ++level) {
                ZrD3D9Surface* s = texture->Level(face, level);
                if (!fresh && (!s->m_bMemoryNewer || s->m_bGpuNewer))
                    continue;
                const GLenum faceTarget = target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face
                                                                        : GL_TEXTURE_2D;
                const GLsizei w = GLsizei(s->Desc().Width), h = GLsizei(s->Desc().Height);
                u32 bw = 1, bh = 1, bytes = 0;
                if (!fresh && s->m_bPartNewer && !f->m_bCompressed &&
                    ZrD3D9FormatBlock(s->Desc().Format, &bw, &bh, &bytes) && bw == 1 && bh == 1 && bytes) {
                    // Only the part written since the last upload (a glyph added to an atlas: its rectangle).
                    const RECT& r = s->m_kNewerPart;
                    ZR_GL(glPixelStorei)(GL_UNPACK_ROW_LENGTH, GLint(s->Pitch() / bytes));
                    ZR_GL(glTexSubImage2D)(faceTarget, GLint(level), GLint(r.left), GLint(r.top),
                                           GLsizei(r.right - r.left), GLsizei(r.bottom - r.top), f->m_eFormatGl,
                                           f->m_eType,
                                           s->Bits() + size_t(r.top) * s->Pitch() + size_t(r.left) * bytes);
                    ZR_GL(glPixelStorei)(GL_UNPACK_ROW_LENGTH, 0);
                } else if (f->m_bCompressed)
                    ZR_GL(glCompressedTexImage2D)(faceTarget, GLint(level), f->m_eInternal, w, h, 0,
                                                  GLsizei(s->Size()), s->Bits());
                else
                    ZR_GL(glTexImage2D)(faceTarget, GLint(level), GLint(f->m_eInternal), w, h, 0, f->m_eFormatGl,
                                        f->m_eType, s->Bits());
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
        BindTexture(GL_TEXTURE_2D, surface->m_uGlTexture);
        ZR_GL(glTexSubImage2D)(GL_TEXTURE_2D, 0, 0, 0, GLsizei(surface->Desc().Width),
                               GLsizei(surface->Desc().Height), f->m_eFormatGl, f->m_eType, surface->Bits());
        surface->m_bMemoryNewer = false;
    }

    void Attach(GLenum framebuffer, GLenum attachment, ZrD3D9Surface* surface)
    {
        if (!surface) {
            ZR_GL(glFramebufferTexture2D)(framebuffer, attachment, GL_TEXTURE_2D, 0, 0);
            return;
        }
        Realize(surface);
        if (ZrD3D9Texture* texture = dynamic_cast<ZrD3D9Texture*>(surface->Container())) {
            const GLenum target = texture->Faces() == 6 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + surface->m_uFace
                                                        : GL_TEXTURE_2D;
            ZR_GL(glFramebufferTexture2D)(framebuffer, attachment, target, texture->m_uGlTexture,
                                          GLint(surface->m_uLevel));
        } else if (surface->m_uGlRenderbuffer) {
            ZR_GL(glFramebufferRenderbuffer)(framebuffer, attachment, GL_RENDERBUFFER, surface->m_uGlRenderbuffer);
        } else {
            ZR_GL(glFramebufferTexture2D)(framebuffer, attachment, GL_TEXTURE_2D, surface->m_uGlTexture, 0);
        }
    }
    // The read and copy framebuffers attach again only what changed at one of their points.
    void AttachOnce(FboAttachments& held, GLenum framebuffer, GLenum attachment, ZrD3D9Surface* surface)
    {
        const u32 slot = attachment == GL_COLOR_ATTACHMENT0 ? 0 : attachment == GL_DEPTH_ATTACHMENT ? 1 : 2;
        if (held.m_bKnown && held.m_apSlot[slot] == surface) {
            Realize(surface);
            return;
        }
        if (!held.m_bKnown) {
            std::fill(std::begin(held.m_apSlot), std::end(held.m_apSlot), nullptr);
            held.m_bKnown = true;
        }
        held.m_apSlot[slot] = surface;
        Attach(framebuffer, attachment, surface);
    }

    bool BindTargets()
    {
        BindFramebuffer(GL_FRAMEBUFFER, m_uDrawFbo);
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
            ZR_GL(glFramebufferTexture2D)(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
            if (m_pDepth)
                Attach(GL_FRAMEBUFFER, DepthAttachment(m_pDepth->Desc().Format), m_pDepth);
            m_pAttachedDepth = m_pDepth;
            ZR_GL(glDrawBuffers)(count, draw);
            m_bAttachmentsStale = false;
        }
        for (ZrD3D9Surface* target : m_apTargets)
            if (target && target->m_bMemoryNewer && !target->m_bGpuNewer)
                UploadSurface(target);
        // Checked when the attachments change only: the check costs a driver round trip.
        if (changed) {
            m_bComplete = ZR_GL(glCheckFramebufferStatus)(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            if (!m_bComplete)
                ZrD3D9Log("IDirect3DDevice9> the bound targets make no complete framebuffer");
        }
        if (!m_bComplete)
            return false;
        const D3DVIEWPORT9& vp = m_kState.m_kViewport;
        SetViewport(GLint(vp.X), GLint(vp.Y), GLsizei(vp.Width), GLsizei(vp.Height));
        SetDepthRange(vp.MinZ, vp.MaxZ);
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

    // A vertex buffer's GL copy, uploaded when its memory is newer (bound then only).
    GLuint Upload(ZrD3D9Buffer* buffer, GLenum target)
    {
        if (!buffer->m_uGlBuffer) {
            ZR_GL(glGenBuffers)(1, &buffer->m_uGlBuffer);
            buffer->m_bMemoryNewer = true;
        }
        if (buffer->m_bMemoryNewer) {
            BindArrayBuffer(buffer->m_uGlBuffer);
            ZR_GL(glBufferData)(target, GLsizeiptr(buffer->Size()), buffer->Bytes(),
                                (buffer->Usage() & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
            buffer->m_bMemoryNewer = false;
        }
        return buffer->m_uGlBuffer;
    }
    // The index buffer, bound to the vertex array (which holds the element binding) and uploaded when newer.
    void UploadIndices(VertexLayout& layout, ZrD3D9Buffer* buffer)
    {
        if (!buffer->m_uGlBuffer) {
            ZR_GL(glGenBuffers)(1, &buffer->m_uGlBuffer);
            buffer->m_bMemoryNewer = true;
        }
        BindElementBuffer(layout, buffer->m_uGlBuffer);
        if (buffer->m_bMemoryNewer) {
            ZR_GL(glBufferData)(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(buffer->Size()), buffer->Bytes(),
                                (buffer->Usage() & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
            buffer->m_bMemoryNewer = false;
        }
    }

    void ApplyRasterState()
    {
        const DWORD* rs = m_kState.m_auRender;
        // Culling: Direct3D names the order that is culled, as seen on screen; under the upper-left clip control
        // OpenGL's front faces are then those of the other order.
        if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
            SetCap(CAP_CULL, false);
        } else {
            SetCap(CAP_CULL, true);
            SetCullFace(GL_BACK);
            SetFrontFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_CW : GL_CCW);
        }
        SetPolygonMode(rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                       : rs[D3DRS_FILLMODE] == D3DFILL_POINT   ? GL_POINT
                                                                : GL_FILL);
        if (m_pDepth && rs[D3DRS_ZENABLE]) {
            SetCap(CAP_DEPTH, true);
            SetDepthFunc(Compare(rs[D3DRS_ZFUNC]));
        } else {
            SetCap(CAP_DEPTH, false);
        }
        SetDepthMask(m_pDepth && rs[D3DRS_ZWRITEENABLE]);
        if (rs[D3DRS_ALPHABLENDENABLE]) {
            SetCap(CAP_BLEND, true);
            SetBlendFunc(Blend(rs[D3DRS_SRCBLEND]), Blend(rs[D3DRS_DESTBLEND]));
            // Direct3D 9's blend operations 1-5: add, subtract, reverse subtract, min, max.
            const DWORD op = rs[D3DRS_BLENDOP];
            SetBlendEquation(op == 2 ? GL_FUNC_SUBTRACT : op == 3 ? GL_FUNC_REVERSE_SUBTRACT : op == 4 ? GL_MIN
                             : op == 5 ? GL_MAX : GL_FUNC_ADD);
        } else {
            SetCap(CAP_BLEND, false);
        }
        // Direct3D's write bits are red 1, green 2, blue 4, alpha 8 as the setter's.
        SetColorMask(rs[D3DRS_COLORWRITEENABLE] & 15);
        SetCap(CAP_SCISSOR, false);
    }

    // fixedPixel: the packed fixed-function pixel constants of this draw when it has no pixel program. Each uniform
    // goes out only when it differs from what the program last received.
    void UploadUniforms(LinkedProgram& program, const std::vector<D3DVERTEXELEMENT9>& elements,
                        const float* fixedPixel)
    {
        const ZrD3D9State& s = m_kState;
        const DWORD* rs = s.m_auRender;
        const D3DVIEWPORT9& vp = s.m_kViewport;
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
            UploadFloats(program.m_kFixedVertex, packed);
        } else {
            UploadFloats(program.m_kVertexFloats, s.m_afVertexF);
            UploadBank(program.m_kVertexInts, s.m_aiVertexI,
                       [](GLint at, GLsizei n, const GLint* v) { ZR_GL(glUniform4iv)(at, n, v); });
            UploadBools(program.m_kVertexBools, s.m_abVertexB);
        }
        if (program.m_bFixedPixel) {
            float packed[ZR_D3D9_FIXED_PIXEL_VECTORS * 4];
            if (!fixedPixel) {
                PackFixedPixel(program.m_bFixedVertex, packed);
                fixedPixel = packed;
            }
            UploadFloats(program.m_kFixedPixel, fixedPixel);
        } else {
            UploadFloats(program.m_kPixelFloats, s.m_afPixelF);
            UploadBank(program.m_kPixelInts, s.m_aiPixelI,
                       [](GLint at, GLsizei n, const GLint* v) { ZR_GL(glUniform4iv)(at, n, v); });
            UploadBools(program.m_kPixelBools, s.m_abPixelB);
        }
        float* held = program.m_afScalars;
        const float halfPixel[2] = {1.0f / float(std::max(1u, vp.Width)), -1.0f / float(std::max(1u, vp.Height))};
        if (program.m_iHalfPixel >= 0 && !FloatsEqual(held, halfPixel, 2)) {
            std::memcpy(held, halfPixel, sizeof(halfPixel));
            ZR_GL(glUniform2f)(program.m_iHalfPixel, halfPixel[0], halfPixel[1]);
        }
        const u32 alphaFunc = rs[D3DRS_ALPHATESTENABLE] ? u32(rs[D3DRS_ALPHAFUNC]) : u32(D3DCMP_ALWAYS);
        if (program.m_iAlphaFunc >= 0 && program.m_uAlphaFunc != alphaFunc) {
            program.m_uAlphaFunc = alphaFunc;
            ZR_GL(glUniform1i)(program.m_iAlphaFunc, GLint(alphaFunc));
        }
        const float alphaRef = float(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f;
        if (program.m_iAlphaRef >= 0 && !FloatsEqual(held + 2, &alphaRef, 1)) {
            held[2] = alphaRef;
            ZR_GL(glUniform1f)(program.m_iAlphaRef, alphaRef);
        }
        // Fog: 0 off, 1 the vertex factor, 2 exp, 3 exp2, 4 linear of the depth.
        u32 fog = 0;
        if (rs[D3DRS_FOGENABLE]) {
            const DWORD table = rs[D3DRS_FOGTABLEMODE];
            fog = table == 0 ? 1 : table == 1 ? 2 : table == 2 ? 3 : 4;
        }
        if (program.m_iFogMode >= 0 && program.m_uFogMode != fog) {
            program.m_uFogMode = fog;
            ZR_GL(glUniform1i)(program.m_iFogMode, GLint(fog));
        }
        const DWORD fc = rs[D3DRS_FOGCOLOR];
        const float fogColor[4] = {float((fc >> 16) & 0xFF) / 255.0f, float((fc >> 8) & 0xFF) / 255.0f,
                                   float(fc & 0xFF) / 255.0f, 1.0f};
        if (program.m_iFogColor >= 0 && !FloatsEqual(held + 3, fogColor, 4)) {
            std::memcpy(held + 3, fogColor, sizeof(fogColor));
            ZR_GL(glUniform4f)(program.m_iFogColor, fogColor[0], fogColor[1], fogColor[2], fogColor[3]);
        }
        float range[3];
        std::memcpy(&range[0], &rs[D3DRS_FOGSTART], 4);
        std::memcpy(&range[1], &rs[D3DRS_FOGEND], 4);
        std::memcpy(&range[2], &rs[D3DRS_FOGDENSITY], 4);
        if (program.m_iFogRange >= 0 && !FloatsEqual(held + 7, range, 3)) {
            std::memcpy(held + 7, range, sizeof(range));
            ZR_GL(glUniform3f)(program.m_iFogRange, range[0], range[1], range[2]);
        }
    }
    // Direct3D's boolean registers reach the program as the first component of unsigned vectors.
    static void UploadBools(UniformBank<GLuint>& bank, const BOOL* bools)
    {
        GLuint values[16 * 4] = {};
        for (u32 i = 0; i < bank.m_uCount; ++i)
            values[i * 4] = bools[i] ? 1u : 0u;
        UploadBank(bank, values, [](GLint at, GLsizei n, const GLuint* v) { ZR_GL(glUniform4uiv)(at, n, v); });
    }

    // The sampler object of a sampling state, made at its first use.
    GLuint SamplerOf(const SamplerKey& key)
    {
        for (const auto& entry : m_kSamplers)
            if (entry.first == key)
                return entry.second;
        GLuint sampler = 0;
        ZR_GL(glGenSamplers)(1, &sampler);
        static const GLenum NAMES[5] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,
                                        GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R};
        for (u32 i = 0; i < 5; ++i)
            ZR_GL(glSamplerParameteri)(sampler, NAMES[i], key.m_aiValues[i]);
        m_kSamplers.push_back({key, sampler});
        return sampler;
    }

    void BindSampler(u32 unit, u32 slot, bool cube)
    {
        ZrD3D9Texture* texture = ZrD3D9TextureOf(m_kState.m_apTexture[slot]);
        const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        // A texture made or uploaded now is bound on the active unit: that is its own unit, never one an earlier
        // sampler of this draw has just bound (a shirt's decal uploaded on the base map's unit drew the decal twice).
        // A steady draw switches no unit.
        if (texture && (texture->m_uGlTexture == 0 || texture->IsMemoryNewer()))
            ActiveUnit(unit);
        if (!texture || (texture->Faces() == 6) != cube || !RealizeTexture(texture)) {
            BindTextureOn(unit, target, 0);
            return;
        }
        BindTextureOn(unit, target, texture->m_uGlTexture);
        const DWORD* ss = m_kState.m_auSampler[slot];
        const bool mips = texture->Levels() > 1 && ss[D3DSAMP_MIPFILTER] != D3DTEXF_NONE;
        const bool linearMin = ss[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
        const bool linearMip = ss[D3DSAMP_MIPFILTER] == D3DTEXF_LINEAR;
        const SamplerKey key{{GLint(!mips ? (linearMin ? GL_LINEAR : GL_NEAREST)
                                          : (linearMin ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                                       : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST))),
                              GLint(ss[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST),
                              GLint(Address(ss[D3DSAMP_ADDRESSU])), GLint(Address(ss[D3DSAMP_ADDRESSV])),
                              GLint(Address(ss[D3DSAMP_ADDRESSW]))}};
        BindSamplerOn(unit, SamplerOf(key));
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
    }

    struct PendingDelete
    {
        GLuint m_uTexture, m_uRenderbuffer, m_uBuffer, m_uProgram;
    };
    SDL_Window* m_pWindow = nullptr;
    SDL_GLContext m_pContext = nullptr;
    // The window whose going takes the context (null once gone, or before the context is made).
    HWND m_pWatchedWindow = nullptr;
    std::atomic<bool> m_bContextGone{false};
    GlShadow m_kGl;
    std::map<std::pair<const void*, const void*>, LinkedProgram> m_kLinked;
    // The keys of the specialised fixed-function pixel programs; kept for the device's life, so their addresses
    // stay valid keys of m_kLinked.
    std::set<std::string> m_kFixedPixelKeys;
    std::string m_strFixedKeyScratch;
    std::vector<std::pair<DWORD, std::vector<D3DVERTEXELEMENT9>>> m_kFvfElements;
    u32 m_uLastFvf = 0;
    std::vector<std::pair<SamplerKey, GLuint>> m_kSamplers;
    GLuint m_uStreamBuffer = 0;
    GLuint m_uStreamIndices = 0;
    GLuint m_uDrawFbo = 0, m_uReadFbo = 0, m_uCopyFbo = 0;
    ZrD3D9Surface* m_apAttached[4] = {};
    ZrD3D9Surface* m_pAttachedDepth = nullptr;
    FboAttachments m_kReadAttached, m_kCopyAttached;
    bool m_bAttachmentsStale = true;
    bool m_bComplete = false;
    std::mutex m_kDeleteLock;
    std::atomic<bool> m_bPending{false};
    std::vector<PendingDelete> m_kPendingDeletes;
    std::vector<const void*> m_kPendingShaders;
    std::vector<u32> m_kPendingDeclarations;
    u32 m_uFrameDraws = 0, m_uReportFrames = 0;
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

void ZrD3D9SetGLCallRecording(bool on) { s_bRecordGLCalls = on; }
