// ZrD3D10GLDevice: the Direct3D 10 device over OpenGL 3.3 core. Its context lives on a hidden window of its own
// (Direct3D 10 makes devices before any swap chain names a window) and is made current on a chain's window to
// present. Render targets and depth buffers of the formats OpenGL holds get a GL texture: clears go to it and reads
// bring its pixels back into memory; the other resources live in memory as on the recording device. Textures keep
// Direct3D's row order (row 0 on top in memory is GL's row 0), so Present blits flipped into the window. Direct3D 10
// puts pixel centres where OpenGL does: no half-pixel move.
#include "platform/ZrPlatformGL.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d10/ZrD3D10Device.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// How a DXGI format lives in OpenGL; internal 0 for formats kept in memory only.
struct GlFormat
{
    GLenum m_uInternal = 0;
    GLenum m_uFormat = 0;
    GLenum m_uType = 0;
    GLenum m_uAttachment = GL_COLOR_ATTACHMENT0;
};
GlFormat GlFormatOf(u32 format)
{
    switch (format)
    {
    case DXGI_FORMAT_R8G8B8A8_UNORM: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case DXGI_FORMAT_R8G8B8A8_UNORM_SRGB: return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case DXGI_FORMAT_B8G8R8A8_UNORM:
    case DXGI_FORMAT_B8G8R8X8_UNORM: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    case DXGI_FORMAT_R10G10B10A2_UNORM: return {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV};
    case DXGI_FORMAT_R16G16B16A16_FLOAT: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case DXGI_FORMAT_R32G32B32A32_FLOAT: return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case DXGI_FORMAT_D24_UNORM_S8_UINT:
        return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, GL_DEPTH_STENCIL_ATTACHMENT};
    case DXGI_FORMAT_D32_FLOAT: return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, GL_DEPTH_ATTACHMENT};
    case DXGI_FORMAT_D16_UNORM:
        return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, GL_DEPTH_ATTACHMENT};
    case DXGI_FORMAT_D32_FLOAT_S8X24_UINT:
        return {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, GL_DEPTH_STENCIL_ATTACHMENT};
    case DXGI_FORMAT_R8_UNORM: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case DXGI_FORMAT_R32_FLOAT: return {GL_R32F, GL_RED, GL_FLOAT};
    // Block formats (sampled only) upload their blocks as they are: no format or type.
    case DXGI_FORMAT_BC1_UNORM: return {0x83F1 /* GL_COMPRESSED_RGBA_S3TC_DXT1_EXT */, 0, 0};
    case DXGI_FORMAT_BC2_UNORM: return {0x83F2 /* GL_COMPRESSED_RGBA_S3TC_DXT3_EXT */, 0, 0};
    case DXGI_FORMAT_BC3_UNORM: return {0x83F3 /* GL_COMPRESSED_RGBA_S3TC_DXT5_EXT */, 0, 0};
    case DXGI_FORMAT_BC1_UNORM_SRGB: return {0x8C4D /* GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT */, 0, 0};
    case DXGI_FORMAT_BC2_UNORM_SRGB: return {0x8C4E /* GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT */, 0, 0};
    case DXGI_FORMAT_BC3_UNORM_SRGB: return {0x8C4F /* GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT */, 0, 0};
    default: return {};
    }
}

// DXGI's D24S8 keeps depth in the low 24 bits and stencil in the top byte; OpenGL's 24_8 the other way round.
void SwapDepthStencilWords(u8* bytes, size_t size, bool toGl)
{
    for (size_t o = 0; o + 4 <= size; o += 4)
    {
        u32 x;
        std::memcpy(&x, bytes + o, 4);
        x = toGl ? (x << 8) | (x >> 24) : (x >> 8) | (x << 24);
        std::memcpy(bytes + o, &x, 4);
    }
}

// A vertex element's format as an attribute: components, type, normalised, read as integers; 0 components for a
// format that has no attribute form.
struct GlAttribute
{
    GLint m_iComponents = 0;
    GLenum m_uType = GL_FLOAT;
    GLboolean m_bNormalized = GL_FALSE;
    bool m_bInteger = false;
};
GlAttribute GlAttributeOf(u32 format)
{
    switch (format)
    {
    case DXGI_FORMAT_R32G32B32A32_FLOAT: return {4, GL_FLOAT};
    case DXGI_FORMAT_R32G32B32_FLOAT: return {3, GL_FLOAT};
    case DXGI_FORMAT_R32G32_FLOAT: return {2, GL_FLOAT};
    case DXGI_FORMAT_R32_FLOAT: return {1, GL_FLOAT};
    case DXGI_FORMAT_R16G16B16A16_FLOAT: return {4, GL_HALF_FLOAT};
    case DXGI_FORMAT_R16G16_FLOAT: return {2, GL_HALF_FLOAT};
    case DXGI_FORMAT_R16G16B16A16_UNORM: return {4, GL_UNSIGNED_SHORT, GL_TRUE};
    case DXGI_FORMAT_R16G16B16A16_SNORM: return {4, GL_SHORT, GL_TRUE};
    case DXGI_FORMAT_R16G16_SNORM: return {2, GL_SHORT, GL_TRUE};
    case DXGI_FORMAT_R16G16_SINT: return {2, GL_SHORT, GL_FALSE, true};
    case DXGI_FORMAT_R8G8B8A8_UNORM: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case DXGI_FORMAT_R8G8B8A8_SNORM: return {4, GL_BYTE, GL_TRUE};
    case DXGI_FORMAT_R8G8B8A8_UINT: return {4, GL_UNSIGNED_BYTE, GL_FALSE, true};
    case DXGI_FORMAT_B8G8R8A8_UNORM: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    case DXGI_FORMAT_R32_UINT: return {1, GL_UNSIGNED_INT, GL_FALSE, true};
    case DXGI_FORMAT_R32G32_UINT: return {2, GL_UNSIGNED_INT, GL_FALSE, true};
    default: return {};
    }
}

GLenum GlBlend(u32 b)
{
    static const GLenum table[] = {GL_ONE, GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                                   GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR,
                                   GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE, GL_ONE, GL_ONE, GL_CONSTANT_COLOR,
                                   GL_ONE_MINUS_CONSTANT_COLOR, GL_SRC1_COLOR, GL_ONE_MINUS_SRC1_COLOR, GL_SRC1_ALPHA,
                                   GL_ONE_MINUS_SRC1_ALPHA};
    return b < sizeof table / sizeof table[0] ? table[b] : GL_ONE;
}
GLenum GlBlendOp(u32 op)
{
    static const GLenum table[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    return op < 6 ? table[op] : GL_FUNC_ADD;
}
// NEVER 1 ... ALWAYS 8, in OpenGL's order.
GLenum GlCompare(u32 f) { return f >= 1 && f <= 8 ? GL_NEVER + (f - 1) : GL_ALWAYS; }
GLenum GlStencilOp(u32 op)
{
    static const GLenum table[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP,
                                   GL_DECR_WRAP};
    return op < 9 ? table[op] : GL_KEEP;
}
GLenum GlAddress(u32 a)
{
    switch (a)
    {
    case D3D10_TEXTURE_ADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3D10_TEXTURE_ADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3D10_TEXTURE_ADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3D10_TEXTURE_ADDRESS_MIRROR_ONCE: return GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
    }
}

// The texts of one GL shader stage compiled; 0 with the log line on failure.
GLuint CompileStage(GLenum stage, const std::string& text)
{
    const GLuint id = glCreateShader(stage);
    const char* source = text.c_str();
    glShaderSource(id, 1, &source, nullptr);
    glCompileShader(id);
    GLint ok = 0;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetShaderInfoLog(id, sizeof log, nullptr, log);
        ZrD3D10Log("ID3D10Device: a translated %s program does not compile: %s",
                   stage == GL_VERTEX_SHADER ? "vertex" : "pixel", log);
        glDeleteShader(id);
        return 0;
    }
    return id;
}

// A hidden window with an OpenGL 3.3 core context on it; the video subsystem runs while it lives.
struct GlWindow
{
    bool Open()
    {
        if (!ZrPlatformVideoStart())
            return false;
        m_bVideo = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "dummy") == 0)
        {
            ZrD3D10Log("D3D10CreateDevice: no OpenGL without a display");
            return false;
        }
        m_pWindow = SDL_CreateWindow("d3d10", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_pContext = static_cast<SDL_GLContext>(ZrPlatformCreateGLContext(m_pWindow));
        if (!m_pContext)
        {
            ZrD3D10Log("D3D10CreateDevice: no OpenGL 3.3 core context: %s", ZrPlatformGLError());
            return false;
        }
        return true;
    }
    ~GlWindow()
    {
        if (m_pContext)
        {
            if (SDL_GL_GetCurrentContext() == m_pContext)
                SDL_GL_MakeCurrent(nullptr, nullptr);
            SDL_GL_DeleteContext(m_pContext);
        }
        if (m_pWindow)
            SDL_DestroyWindow(m_pWindow);
        if (m_bVideo)
            ZrPlatformVideoStop();
    }
    bool m_bVideo = false;
    SDL_Window* m_pWindow = nullptr;
    SDL_GLContext m_pContext = nullptr;
};

class GLDevice final : public ZrD3D10Device
{
public:
    explicit GLDevice(const ZrD3D10DeviceInfo& info) : ZrD3D10Device(info) {}

    bool Open()
    {
        if (!m_kGl.Open())
            return false;
        glGenFramebuffers(1, &m_uDrawFbo);
        glGenFramebuffers(1, &m_uReadFbo);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Direct3D 10 writes sRGB targets converted from linear values.
        glEnable(GL_FRAMEBUFFER_SRGB);
        // Draws land as Direct3D's: row 0 on top (the textures' row 0) and depth from 0 to 1.
        if (SDL_GL_GetProcAddress("glClipControl"))
            glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        else
            ZrD3D10Log("D3D10CreateDevice: the OpenGL driver has no glClipControl; draws come out upside down");
        glGenVertexArrays(1, &m_uVao);
        glBindVertexArray(m_uVao);
        return glGetError() == GL_NO_ERROR;
    }

    void DoClearTarget(ZrD3D10TargetView* view, const float color[4]) override
    {
        TakeReleases();
        ZrD3D10Texture* t = view->Texture();
        D3D10_RENDER_TARGET_VIEW_DESC d;
        view->GetDesc(&d);
        // A view that reads the texture as another format has no GL form (no texture views in OpenGL 3.3).
        if (d.Format != t->Desc().Format || !Realize(t))
        {
            ClearTargetInMemory(view, color);
            return;
        }
        OpenMasks();
        for (u32 s = view->First(); s < view->First() + view->Count(); ++s)
        {
            AttachDraw(t, view->Level(), s, GL_COLOR_ATTACHMENT0);
            glClearBufferfv(GL_COLOR, 0, color);
        }
        t->m_bGpuNewer = true;
    }
    void DoClearDepth(ZrD3D10DepthView* view, UINT flags, float depth, UINT8 stencil) override
    {
        TakeReleases();
        ZrD3D10Texture* t = view->Texture();
        if (!Realize(t))
        {
            ClearDepthInMemory(view, flags, depth, stencil);
            return;
        }
        const GlFormat f = GlFormatOf(t->Desc().Format);
        const bool withStencil = f.m_uAttachment == GL_DEPTH_STENCIL_ATTACHMENT;
        OpenMasks();
        for (u32 s = view->First(); s < view->First() + view->Count(); ++s)
        {
            AttachDraw(t, view->Level(), s, f.m_uAttachment);
            const GLint st = stencil;
            if ((flags & D3D10_CLEAR_DEPTH) && (flags & D3D10_CLEAR_STENCIL) && withStencil)
                glClearBufferfi(GL_DEPTH_STENCIL, 0, depth, st);
            else if (flags & D3D10_CLEAR_DEPTH)
                glClearBufferfv(GL_DEPTH, 0, &depth);
            else if ((flags & D3D10_CLEAR_STENCIL) && withStencil)
                glClearBufferiv(GL_STENCIL, 0, &st);
        }
        t->m_bGpuNewer = true;
    }

    void SyncToMemory(ZrD3D10Texture* t) override
    {
        TakeReleases();
        if (!t->m_bGpuNewer || !t->m_uGlTexture || !MakeCurrent())
            return;
        const GlFormat f = GlFormatOf(t->Desc().Format);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_uReadFbo);
        for (u32 slice = 0; slice < t->Desc().ArraySize; ++slice)
            for (u32 level = 0; level < t->Desc().MipLevels; ++level)
            {
                ZrD3D10Texture::Level* l = t->Sub(level, slice);
                Attach(GL_READ_FRAMEBUFFER, t, level, slice, f.m_uAttachment);
                glReadBuffer(f.m_uAttachment == GL_COLOR_ATTACHMENT0 ? GL_COLOR_ATTACHMENT0 : GL_NONE);
                glReadPixels(0, 0, GLsizei(l->m_uWidth), GLsizei(l->m_uHeight), f.m_uFormat, f.m_uType,
                             l->m_kBytes.data());
                if (t->Desc().Format == DXGI_FORMAT_D24_UNORM_S8_UINT)
                    SwapDepthStencilWords(l->m_kBytes.data(), l->m_kBytes.size(), false);
                Attach(GL_READ_FRAMEBUFFER, nullptr, 0, 0, f.m_uAttachment);
            }
        t->m_bGpuNewer = false;
        t->m_bMemoryNewer = false;
    }

    // GL objects and the device's own tables are touched on the context's thread only: what another thread lets go
    // waits there for the context's next clear, draw, read-back or present.
    void TextureGone(ZrD3D10Texture* t) override
    {
        if (!t->m_uGlTexture)
            return;
        if (OnThread())
            DeleteTexture(t->m_uGlTexture);
        else
            Leave(&Releases::m_kTextures, GLuint(t->m_uGlTexture));
        t->m_uGlTexture = 0;
    }

    void BufferGone(ZrD3D10Buffer* b) override
    {
        if (!b->m_uGlBuffer)
            return;
        if (OnThread())
        {
            if (MakeCurrent())
                glDeleteBuffers(1, &b->m_uGlBuffer);
        }
        else
            Leave(&Releases::m_kBuffers, GLuint(b->m_uGlBuffer));
        b->m_uGlBuffer = 0;
    }

    // Programs are keyed by the serials of their vertex and pixel shaders: a pair with a shader gone never comes
    // back, so its program would only hold its GL store.
    void ShaderGone(u32 programType, u64 serial) override
    {
        if (programType != ZR_D3DX_PROGRAM_VERTEX && programType != ZR_D3DX_PROGRAM_PIXEL)
            return;
        if (OnThread())
            DropPrograms(programType == ZR_D3DX_PROGRAM_VERTEX, serial);
        else
            Leave(&Releases::m_kShaders, std::pair<bool, u64>(programType == ZR_D3DX_PROGRAM_VERTEX, serial));
    }

    void DoPresent(ZrD3D10SwapChain* chain, UINT syncInterval) override
    {
        TakeReleases();
        HWND window = chain->Desc().OutputWindow;
        auto* sdl = window ? static_cast<SDL_Window*>(ZrPlatformGetNativeWindow(window)) : nullptr;
        ZrD3D10Texture* back = chain->Buffer();
        if (!sdl || !ZrPlatformIsOpenGLWindow(window) || !Realize(back))
            return;
        if (SDL_GL_MakeCurrent(sdl, m_kGl.m_pContext) != 0)
        {
            ZrD3D10Log("IDXGISwapChain::Present: the window takes no OpenGL context: %s", SDL_GetError());
            MakeCurrent();
            return;
        }
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(sdl, &w, &h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_uReadFbo);
        Attach(GL_READ_FRAMEBUFFER, back, 0, 0, GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDrawBuffer(GL_BACK);
        // The window's own buffer takes the pixels as they are.
        glDisable(GL_FRAMEBUFFER_SRGB);
        const GLint bw = GLint(back->Desc().Width), bh = GLint(back->Desc().Height);
        // Row 0 of the buffer is its top row; the window's row 0 is its bottom.
        glBlitFramebuffer(0, 0, bw, bh, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (std::vector<u8>* out = ZrD3D10GetHooks().m_pPresentedPixels)
        {
            // Top row first, four bytes a pixel (R, G, B, A).
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glReadBuffer(GL_BACK);
            std::vector<u8> rows(size_t(w) * size_t(h) * 4);
            glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
            out->resize(rows.size());
            for (int y = 0; y < h; ++y)
                std::memcpy(out->data() + size_t(y) * size_t(w) * 4, rows.data() + size_t(h - 1 - y) * size_t(w) * 4,
                            size_t(w) * 4);
            ZrD3D10GetHooks().m_uPresentedWidth = u32(w);
            ZrD3D10GetHooks().m_uPresentedHeight = u32(h);
        }
        glEnable(GL_FRAMEBUFFER_SRGB);
        SDL_GL_SetSwapInterval(syncInterval ? 1 : 0);
        SDL_GL_SwapWindow(sdl);
        Attach(GL_READ_FRAMEBUFFER, nullptr, 0, 0, GL_COLOR_ATTACHMENT0);
        MakeCurrent();
    }

    void DoDraw(const ZrD3D10DrawCall& draw) override
    {
        TakeReleases();
        ZrD3D10VertexShader* vs = BoundVertexShader();
        if (!vs || !MakeCurrent())
            return;
        if (BoundGeometryShader())
        {
            LogOnce(m_bToldGeometry, "ID3D10Device: geometry shaders do not draw on OpenGL; draw skipped");
            return;
        }
        const GLenum mode = ModeOf(Topology());
        if (mode == GL_NONE)
            return;
        Program* program = ProgramOf(vs, BoundPixelShader());
        if (!program || !program->m_uId || !BindTargets())
            return;
        glUseProgram(program->m_uId);
        ApplyStates();
        UploadConstants(*program);
        BindTextures(*program);
        if (!BindVertices(*program))
            return;
        DXGI_FORMAT indexFormat = DXGI_FORMAT_UNKNOWN;
        u32 indexOffset = 0;
        auto* indices = static_cast<ZrD3D10Buffer*>(BoundIndexBuffer(&indexFormat, &indexOffset));
        if (draw.m_uKind == 1 || draw.m_uKind == 3)
        {
            if (!indices)
                return;
            Upload(indices, GL_ELEMENT_ARRAY_BUFFER);
            const u32 size = indexFormat == DXGI_FORMAT_R16_UINT ? 2 : 4;
            const GLenum type = size == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
            const u64 end = u64(indexOffset) + (u64(draw.m_uStart) + draw.m_uCount) * size;
            if (end > indices->Bytes().size())
            {
                ZrD3D10Log("ID3D10Device::DrawIndexed: indices past the buffer's end; nothing drawn");
                return;
            }
            const void* at = reinterpret_cast<const void*>(uintptr_t(indexOffset + u64(draw.m_uStart) * size));
            if (draw.m_uKind == 1)
                glDrawElementsBaseVertex(mode, GLsizei(draw.m_uCount), type, at, draw.m_iBaseVertex);
            else
                glDrawElementsInstancedBaseVertex(mode, GLsizei(draw.m_uCount), type, at, GLsizei(draw.m_uInstances),
                                                  draw.m_iBaseVertex);
        }
        else if (draw.m_uKind == 0)
            glDrawArrays(mode, GLint(draw.m_uStart), GLsizei(draw.m_uCount));
        else
            glDrawArraysInstanced(mode, GLint(draw.m_uStart), GLsizei(draw.m_uCount), GLsizei(draw.m_uInstances));
        for (ZrD3D10Texture* t : m_apDrawn)
            if (t)
                t->m_bGpuNewer = true;
    }

protected:
    ~GLDevice() override
    {
        if (MakeCurrent())
        {
            glDeleteFramebuffers(1, &m_uDrawFbo);
            glDeleteFramebuffers(1, &m_uReadFbo);
            for (auto& entry : m_kPrograms)
                if (entry.second.m_uId)
                    glDeleteProgram(entry.second.m_uId);
            for (auto& entry : m_kSamplers)
                glDeleteSamplers(1, &entry.second);
            glDeleteVertexArrays(1, &m_uVao);
            // Buffers still alive keep their names to the context's end (it goes with the device).
        }
    }

private:
    bool MakeCurrent()
    {
        if (!m_kGl.m_pContext)
            return false;
        if (SDL_GL_GetCurrentContext() != m_kGl.m_pContext || SDL_GL_GetCurrentWindow() != m_kGl.m_pWindow)
            SDL_GL_MakeCurrent(m_kGl.m_pWindow, m_kGl.m_pContext);
        return true;
    }
    bool OnThread() const { return std::this_thread::get_id() == m_kThread; }

    // What other threads let go, for the context's thread to delete.
    struct Releases
    {
        std::vector<GLuint> m_kTextures, m_kBuffers;
        std::vector<std::pair<bool, u64>> m_kShaders; // (vertex, serial)
    };
    template <class T>
    void Leave(std::vector<T> Releases::*list, T what)
    {
        std::lock_guard<std::mutex> lock(m_kReleasesLock);
        (m_kReleases.*list).push_back(what);
        m_bReleasesWaiting.store(true);
    }
    // The releases other threads left, deleted here; on the context's thread, before a call looks anything up.
    void TakeReleases()
    {
        if (!m_bReleasesWaiting.load() || !OnThread())
            return;
        Releases taken;
        {
            std::lock_guard<std::mutex> lock(m_kReleasesLock);
            std::swap(taken, m_kReleases);
            m_bReleasesWaiting.store(false);
        }
        for (GLuint texture : taken.m_kTextures)
            DeleteTexture(texture);
        if (!taken.m_kBuffers.empty() && MakeCurrent())
            glDeleteBuffers(GLsizei(taken.m_kBuffers.size()), taken.m_kBuffers.data());
        for (const auto& shader : taken.m_kShaders)
            DropPrograms(shader.first, shader.second);
    }
    void DeleteTexture(GLuint texture)
    {
        // The name may come back for another texture: the draw framebuffer attaches that one anew.
        for (DrawPoint& point : m_akDrawPoints)
            if (point.m_uTexture == texture)
                point = DrawPoint{~0u, -1, -1};
        if (MakeCurrent())
            glDeleteTextures(1, &texture);
    }
    // The programs linked with the shader of this serial.
    void DropPrograms(bool vertex, u64 serial)
    {
        for (auto it = m_kPrograms.begin(); it != m_kPrograms.end();)
        {
            if ((vertex ? it->first.first : it->first.second) != serial)
            {
                ++it;
                continue;
            }
            if (it->second.m_uId && MakeCurrent())
            {
                // A program still in use would live on until the next draw; every draw names its own.
                glUseProgram(0);
                glDeleteProgram(it->second.m_uId);
            }
            it = m_kPrograms.erase(it);
        }
    }

    // The texture's GL form, made and filled from memory when memory is newer; false for what stays in memory.
    bool Realize(ZrD3D10Texture* t)
    {
        const D3D10_TEXTURE2D_DESC& d = t->Desc();
        const GlFormat f = GlFormatOf(d.Format);
        const UINT gpuBinds = D3D10_BIND_RENDER_TARGET | D3D10_BIND_DEPTH_STENCIL | D3D10_BIND_SHADER_RESOURCE;
        if (!f.m_uInternal || d.SampleDesc.Count > 1 || !(d.BindFlags & gpuBinds) || !MakeCurrent())
            return false;
        const bool cube = IsCube(t);
        const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : d.ArraySize > 1 ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
        if (f.m_uFormat == 0)
            return RealizeBlocks(t, f.m_uInternal);
        if (!t->m_uGlTexture)
        {
            glGenTextures(1, &t->m_uGlTexture);
            glBindTexture(target, t->m_uGlTexture);
            glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, GLint(d.MipLevels - 1));
            for (u32 level = 0; level < d.MipLevels; ++level)
            {
                const ZrD3D10Texture::Level* l = t->Sub(level, 0);
                if (cube)
                    for (u32 face = 0; face < 6; ++face)
                        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, GLint(level), GLint(f.m_uInternal),
                                     GLsizei(l->m_uWidth), GLsizei(l->m_uHeight), 0, f.m_uFormat, f.m_uType, nullptr);
                else if (target == GL_TEXTURE_2D)
                    glTexImage2D(target, GLint(level), GLint(f.m_uInternal), GLsizei(l->m_uWidth), GLsizei(l->m_uHeight),
                                 0, f.m_uFormat, f.m_uType, nullptr);
                else
                    glTexImage3D(target, GLint(level), GLint(f.m_uInternal), GLsizei(l->m_uWidth), GLsizei(l->m_uHeight),
                                 GLsizei(d.ArraySize), 0, f.m_uFormat, f.m_uType, nullptr);
            }
            t->m_bMemoryNewer = true;
            t->m_bGpuNewer = false;
        }
        if (t->m_bMemoryNewer)
        {
            glBindTexture(target, t->m_uGlTexture);
            std::vector<u8> converted;
            for (u32 slice = 0; slice < d.ArraySize; ++slice)
                for (u32 level = 0; level < d.MipLevels; ++level)
                {
                    const ZrD3D10Texture::Level* l = t->Sub(level, slice);
                    const u8* bytes = l->m_kBytes.data();
                    if (d.Format == DXGI_FORMAT_D24_UNORM_S8_UINT)
                    {
                        converted = l->m_kBytes;
                        SwapDepthStencilWords(converted.data(), converted.size(), true);
                        bytes = converted.data();
                    }
                    if (cube)
                        glTexSubImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice, GLint(level), 0, 0,
                                        GLsizei(l->m_uWidth), GLsizei(l->m_uHeight), f.m_uFormat, f.m_uType, bytes);
                    else if (target == GL_TEXTURE_2D)
                        glTexSubImage2D(target, GLint(level), 0, 0, GLsizei(l->m_uWidth), GLsizei(l->m_uHeight),
                                        f.m_uFormat, f.m_uType, bytes);
                    else
                        glTexSubImage3D(target, GLint(level), 0, 0, GLint(slice), GLsizei(l->m_uWidth),
                                        GLsizei(l->m_uHeight), 1, f.m_uFormat, f.m_uType, bytes);
                }
            t->m_bMemoryNewer = false;
        }
        return true;
    }
    // A cube: six slices, each a face in GL's face order (+x, -x, +y, -y, +z, -z, as Direct3D's).
    static bool IsCube(const ZrD3D10Texture* t)
    {
        return t && (t->Desc().MiscFlags & D3D10_RESOURCE_MISC_TEXTURECUBE) && t->Desc().ArraySize == 6;
    }
    // A block-format texture of one slice or a cube's six: its levels' blocks as memory holds them.
    bool RealizeBlocks(ZrD3D10Texture* t, GLenum internal)
    {
        const D3D10_TEXTURE2D_DESC& d = t->Desc();
        const bool cube = IsCube(t);
        if (d.ArraySize != 1 && !cube)
            return false;
        const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        if (!t->m_uGlTexture)
        {
            glGenTextures(1, &t->m_uGlTexture);
            glBindTexture(target, t->m_uGlTexture);
            glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, GLint(d.MipLevels - 1));
            t->m_bMemoryNewer = true;
        }
        if (t->m_bMemoryNewer)
        {
            glBindTexture(target, t->m_uGlTexture);
            for (u32 slice = 0; slice < d.ArraySize; ++slice)
                for (u32 level = 0; level < d.MipLevels; ++level)
                {
                    const ZrD3D10Texture::Level* l = t->Sub(level, slice);
                    glCompressedTexImage2D(cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice : GL_TEXTURE_2D, GLint(level),
                                           internal, GLsizei(l->m_uWidth), GLsizei(l->m_uHeight), 0,
                                           GLsizei(l->m_kBytes.size()), l->m_kBytes.data());
                }
            t->m_bMemoryNewer = false;
        }
        return true;
    }
    // One level and slice of a texture (null: none) at an attachment point of the bound framebuffer.
    static void Attach(GLenum fbo, ZrD3D10Texture* t, u32 level, u32 slice, GLenum attachment)
    {
        if (IsCube(t))
            glFramebufferTexture2D(fbo, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice, t->m_uGlTexture,
                                   GLint(level));
        else if (t && t->Desc().ArraySize > 1)
            glFramebufferTextureLayer(fbo, attachment, t->m_uGlTexture, GLint(level), GLint(slice));
        else
            glFramebufferTexture2D(fbo, attachment, GL_TEXTURE_2D, t ? t->m_uGlTexture : 0, GLint(level));
    }
    // The draw framebuffer with only this level and slice attached.
    void AttachDraw(ZrD3D10Texture* t, u32 level, u32 slice, GLenum attachment)
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uDrawFbo);
        for (GLenum point : {GLenum(GL_COLOR_ATTACHMENT0), GLenum(GL_DEPTH_STENCIL_ATTACHMENT)})
            if (point != attachment)
                AttachDrawPoint(point, nullptr, 0, 0);
        if (attachment == GL_DEPTH_ATTACHMENT)
            AttachDrawPoint(GL_STENCIL_ATTACHMENT, nullptr, 0, 0);
        AttachDrawPoint(attachment, t, level, slice);
        GLenum buffers[D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT] = {};
        for (GLenum& b : buffers)
            b = GL_NONE;
        if (attachment == GL_COLOR_ATTACHMENT0)
            buffers[0] = GL_COLOR_ATTACHMENT0;
        SetDrawBuffers(buffers);
    }
    // One attachment point of the draw framebuffer (a depth-stencil point is both the depth and the stencil point),
    // changed only when it names another level: each change of a framebuffer's attachments makes the software
    // driver finish what it queued for the framebuffer, which bound anew before every draw cost most of a frame.
    void AttachDrawPoint(GLenum attachment, ZrD3D10Texture* t, u32 level, u32 slice)
    {
        const DrawPoint want{t ? t->m_uGlTexture : 0, t ? GLint(level) : 0, t ? GLint(slice) : 0};
        u32 first = attachment - GL_COLOR_ATTACHMENT0, last = first;
        if (attachment == GL_DEPTH_STENCIL_ATTACHMENT)
            first = DEPTH_POINT, last = STENCIL_POINT;
        else if (attachment == GL_DEPTH_ATTACHMENT)
            first = last = DEPTH_POINT;
        else if (attachment == GL_STENCIL_ATTACHMENT)
            first = last = STENCIL_POINT;
        if (last >= DRAW_POINTS)
            return;
        bool same = true;
        for (u32 i = first; i <= last; ++i)
            same &= m_akDrawPoints[i] == want;
        if (same)
            return;
        Attach(GL_DRAW_FRAMEBUFFER, t, level, slice, attachment);
        for (u32 i = first; i <= last; ++i)
            m_akDrawPoints[i] = want;
    }
    // The draw framebuffer's draw buffers, set only when they change.
    void SetDrawBuffers(const GLenum (&buffers)[D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT])
    {
        if (m_bDrawBuffersKnown && std::equal(std::begin(buffers), std::end(buffers), std::begin(m_auDrawBuffers)))
            return;
        std::copy(std::begin(buffers), std::end(buffers), std::begin(m_auDrawBuffers));
        m_bDrawBuffersKnown = true;
        glDrawBuffers(D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT, buffers);
    }

    //-----------------------------------------------------------------------------
    // drawing
    //-----------------------------------------------------------------------------
    struct Constant
    {
        u32 m_uStage, m_uSlot, m_uRegisters;
        GLint m_iLocation;
    };
    struct Unit
    {
        u32 m_uStage, m_uTexture, m_uSampler, m_uDimension;
    };
    struct Attribute
    {
        std::string m_kName; // "A_TEXCOORD0"
        GLint m_iLocation;
    };
    struct Program
    {
        GLuint m_uId = 0;
        std::vector<Constant> m_kConstants;
        std::vector<Unit> m_kUnits;
        std::vector<Attribute> m_kAttributes;
    };

    static void LogOnce(bool& told, const char* line)
    {
        if (!told)
            ZrD3D10Log("%s", line);
        told = true;
    }
    static GLenum ModeOf(D3D10_PRIMITIVE_TOPOLOGY t)
    {
        switch (t)
        {
        case D3D10_PRIMITIVE_TOPOLOGY_POINTLIST: return GL_POINTS;
        case D3D10_PRIMITIVE_TOPOLOGY_LINELIST: return GL_LINES;
        case D3D10_PRIMITIVE_TOPOLOGY_LINESTRIP: return GL_LINE_STRIP;
        case D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST: return GL_TRIANGLES;
        case D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
        default: return GL_NONE;
        }
    }
    // Clears write whatever the last draw's masks were.
    void OpenMasks()
    {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glDisable(GL_SCISSOR_TEST);
    }

    // The linked pair of the two shaders, translated and linked once; a pair that fails is remembered as failed.
    Program* ProgramOf(ZrD3D10VertexShader* vs, ZrD3D10PixelShader* ps)
    {
        const std::pair<u64, u64> key(vs->Serial(), ps ? ps->Serial() : 0);
        auto found = m_kPrograms.find(key);
        if (found != m_kPrograms.end())
            return &found->second;
        Program& program = m_kPrograms[key];
        ZrD3DXGlslStageSM4 vertex, pixel;
        std::string error;
        if (!ZrD3DXTranslateSM4ToGlsl(vs->Program(), vertex, error) ||
            (ps && !ZrD3DXTranslateSM4ToGlsl(ps->Program(), pixel, error)))
        {
            ZrD3D10Log("ID3D10Device: a shader has no OpenGL form: %s", error.c_str());
            return &program;
        }
        if (!ps)
        {
            pixel.m_kStage.m_bVertex = false;
            pixel.m_kStage.m_kBody = "void zr_main()\n{\n}\n";
        }
        std::string vertexText, pixelText;
        ZrD3DXLinkGlslSM4(vertex, pixel, vertexText, pixelText);
        const GLuint v = CompileStage(GL_VERTEX_SHADER, vertexText);
        const GLuint f = v ? CompileStage(GL_FRAGMENT_SHADER, pixelText) : 0;
        if (!f)
        {
            if (v)
                glDeleteShader(v);
            return &program;
        }
        const GLuint id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok)
        {
            char log[1024] = {};
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            ZrD3D10Log("ID3D10Device: a translated shader pair does not link: %s", log);
            glDeleteProgram(id);
            return &program;
        }
        program.m_uId = id;
        glUseProgram(id);
        const ZrD3DXGlslStageSM4* stages[2] = {&vertex, &pixel};
        for (u32 stage = 0; stage < 2; ++stage)
        {
            for (const ZrD3DXGlslConstantBuffer& cb : stages[stage]->m_kConstantBuffers)
            {
                const GLint location = glGetUniformLocation(id, cb.m_kName.c_str());
                if (location >= 0)
                    program.m_kConstants.push_back({stage, cb.m_uSlot, cb.m_uRegisters, location});
            }
            for (const ZrD3DXGlslTextureSampler& ts : stages[stage]->m_kTextureSamplers)
            {
                const GLint location = glGetUniformLocation(id, ts.m_kName.c_str());
                if (location < 0)
                    continue;
                glUniform1i(location, GLint(program.m_kUnits.size()));
                program.m_kUnits.push_back({stage, ts.m_uTexture, ts.m_uSampler, ts.m_uDimension});
            }
        }
        for (const std::string& name : vertex.m_kStage.m_kAttributes)
            program.m_kAttributes.push_back({name, glGetAttribLocation(id, name.c_str())});
        return &program;
    }

    // The bound targets on the draw framebuffer; false when nothing can be drawn into.
    bool BindTargets()
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uDrawFbo);
        GLenum buffers[D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT];
        bool any = false;
        for (u32 i = 0; i < D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
        {
            auto* view = static_cast<ZrD3D10TargetView*>(BoundTarget(i));
            ZrD3D10Texture* t = view ? view->Texture() : nullptr;
            D3D10_RENDER_TARGET_VIEW_DESC d{};
            if (view)
                view->GetDesc(&d);
            if (t && (d.Format != t->Desc().Format || !Realize(t)))
                t = nullptr;
            AttachDrawPoint(GL_COLOR_ATTACHMENT0 + i, t, view ? view->Level() : 0, view ? view->First() : 0);
            buffers[i] = t ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
            m_apDrawn[i] = t;
            any |= t != nullptr;
        }
        auto* depth = static_cast<ZrD3D10DepthView*>(BoundDepth());
        ZrD3D10Texture* dt = depth && Realize(depth->Texture()) ? depth->Texture() : nullptr;
        const GLenum point = dt ? GlFormatOf(dt->Desc().Format).m_uAttachment : GLenum(GL_DEPTH_STENCIL_ATTACHMENT);
        if (point == GL_DEPTH_ATTACHMENT)
            AttachDrawPoint(GL_STENCIL_ATTACHMENT, nullptr, 0, 0);
        AttachDrawPoint(point, dt, dt ? depth->Level() : 0, dt ? depth->First() : 0);
        m_apDrawn[D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT] = dt;
        SetDrawBuffers(buffers);
        return any || dt;
    }

    void ApplyStates()
    {
        if (const D3D10_VIEWPORT* vp = BoundViewport())
        {
            glViewport(vp->TopLeftX, vp->TopLeftY, GLsizei(vp->Width), GLsizei(vp->Height));
            glDepthRange(vp->MinDepth, vp->MaxDepth);
        }
        D3D10_BLEND_DESC blend{};
        blend.SrcBlend = blend.SrcBlendAlpha = D3D10_BLEND_ONE;
        blend.DestBlend = blend.DestBlendAlpha = D3D10_BLEND_ZERO;
        blend.BlendOp = blend.BlendOpAlpha = D3D10_BLEND_OP_ADD;
        for (UINT8& mask : blend.RenderTargetWriteMask)
            mask = 0xF;
        if (ID3D10BlendState* b = BoundBlend())
            b->GetDesc(&blend);
        for (GLuint i = 0; i < D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
        {
            if (blend.BlendEnable[i])
                glEnablei(GL_BLEND, i);
            else
                glDisablei(GL_BLEND, i);
            const UINT8 m = blend.RenderTargetWriteMask[i];
            glColorMaski(i, m & 1, (m >> 1) & 1, (m >> 2) & 1, (m >> 3) & 1);
        }
        glBlendFuncSeparate(GlBlend(blend.SrcBlend), GlBlend(blend.DestBlend), GlBlend(blend.SrcBlendAlpha),
                            GlBlend(blend.DestBlendAlpha));
        glBlendEquationSeparate(GlBlendOp(blend.BlendOp), GlBlendOp(blend.BlendOpAlpha));
        const float* factor = BlendFactor();
        glBlendColor(factor[0], factor[1], factor[2], factor[3]);

        D3D10_DEPTH_STENCIL_DESC ds{};
        ds.DepthEnable = 1;
        ds.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ALL;
        ds.DepthFunc = D3D10_COMPARISON_LESS;
        ds.StencilReadMask = ds.StencilWriteMask = 0xFF;
        ds.FrontFace = ds.BackFace = {D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP,
                                      D3D10_COMPARISON_ALWAYS};
        if (ID3D10DepthStencilState* d = BoundDepthState())
            d->GetDesc(&ds);
        // Without a depth buffer nothing is tested.
        const bool depth = ds.DepthEnable && m_apDrawn[D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT];
        if (depth)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthFunc(GlCompare(ds.DepthFunc));
        glDepthMask(ds.DepthWriteMask == D3D10_DEPTH_WRITE_MASK_ALL ? GL_TRUE : GL_FALSE);
        if (ds.StencilEnable)
            glEnable(GL_STENCIL_TEST);
        else
            glDisable(GL_STENCIL_TEST);
        const GLint ref = GLint(StencilRef());
        glStencilFuncSeparate(GL_FRONT, GlCompare(ds.FrontFace.StencilFunc), ref, ds.StencilReadMask);
        glStencilFuncSeparate(GL_BACK, GlCompare(ds.BackFace.StencilFunc), ref, ds.StencilReadMask);
        glStencilOpSeparate(GL_FRONT, GlStencilOp(ds.FrontFace.StencilFailOp), GlStencilOp(ds.FrontFace.StencilDepthFailOp),
                            GlStencilOp(ds.FrontFace.StencilPassOp));
        glStencilOpSeparate(GL_BACK, GlStencilOp(ds.BackFace.StencilFailOp), GlStencilOp(ds.BackFace.StencilDepthFailOp),
                            GlStencilOp(ds.BackFace.StencilPassOp));
        glStencilMask(ds.StencilWriteMask);

        D3D10_RASTERIZER_DESC rs{};
        rs.FillMode = D3D10_FILL_SOLID;
        rs.CullMode = D3D10_CULL_BACK;
        rs.DepthClipEnable = 1;
        if (ID3D10RasterizerState* r = BoundRasterizer())
            r->GetDesc(&rs);
        glPolygonMode(GL_FRONT_AND_BACK, rs.FillMode == D3D10_FILL_WIREFRAME ? GL_LINE : GL_FILL);
        if (rs.CullMode == D3D10_CULL_NONE)
            glDisable(GL_CULL_FACE);
        else
        {
            glEnable(GL_CULL_FACE);
            glCullFace(rs.CullMode == D3D10_CULL_FRONT ? GL_FRONT : GL_BACK);
        }
        // The upper-left origin keeps Direct3D's winding as seen on screen.
        glFrontFace(rs.FrontCounterClockwise ? GL_CCW : GL_CW);
        if (rs.DepthClipEnable)
            glDisable(GL_DEPTH_CLAMP);
        else
            glEnable(GL_DEPTH_CLAMP);
        glDisable(GL_SCISSOR_TEST);
    }

    void UploadConstants(const Program& program)
    {
        for (const Constant& c : program.m_kConstants)
        {
            auto* b = static_cast<ZrD3D10Buffer*>(BoundConstants(c.m_uStage, c.m_uSlot));
            if (!b)
                continue;
            // A buffer shorter than the program's block fills what it holds.
            const u32 registers = std::min<u32>(c.m_uRegisters, u32(b->Bytes().size() / 16));
            if (registers)
                glUniform4fv(c.m_iLocation, GLsizei(registers), reinterpret_cast<const float*>(b->Bytes().data()));
        }
    }

    GLuint SamplerOf(ID3D10SamplerState* state)
    {
        D3D10_SAMPLER_DESC d{};
        d.Filter = D3D10_FILTER_MIN_MAG_MIP_LINEAR;
        d.AddressU = d.AddressV = d.AddressW = D3D10_TEXTURE_ADDRESS_CLAMP;
        d.MaxAnisotropy = 1;
        d.MaxLOD = 3.402823466e+38f;
        if (state)
            state->GetDesc(&d);
        const std::string key(reinterpret_cast<const char*>(&d), sizeof d);
        auto found = m_kSamplers.find(key);
        if (found != m_kSamplers.end())
            return found->second;
        GLuint id = 0;
        glGenSamplers(1, &id);
        const u32 f = d.Filter;
        const bool mipLinear = f & 0x1, magLinear = f & 0x4, minLinear = f & 0x10, anisotropic = (f & 0x55) == 0x55;
        glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER,
                            minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                      : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST));
        glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(id, GL_TEXTURE_WRAP_S, GLint(GlAddress(d.AddressU)));
        glSamplerParameteri(id, GL_TEXTURE_WRAP_T, GLint(GlAddress(d.AddressV)));
        glSamplerParameteri(id, GL_TEXTURE_WRAP_R, GLint(GlAddress(d.AddressW)));
        glSamplerParameterf(id, GL_TEXTURE_LOD_BIAS, d.MipLODBias);
        glSamplerParameterf(id, GL_TEXTURE_MIN_LOD, d.MinLOD);
        glSamplerParameterf(id, GL_TEXTURE_MAX_LOD, d.MaxLOD);
        glSamplerParameterfv(id, GL_TEXTURE_BORDER_COLOR, d.BorderColor);
        if (anisotropic && d.MaxAnisotropy > 1)
            glSamplerParameterf(id, 0x84FE /* GL_TEXTURE_MAX_ANISOTROPY */, float(d.MaxAnisotropy));
        if (f & 0x80)
        {
            glSamplerParameteri(id, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glSamplerParameteri(id, GL_TEXTURE_COMPARE_FUNC, GLint(GlCompare(d.ComparisonFunc)));
        }
        m_kSamplers[key] = id;
        return id;
    }

    // Each combined sampler's unit gets its texture (none when the slot is empty or the texture has no GL form).
    void BindTextures(const Program& program)
    {
        for (GLuint unit = 0; unit < program.m_kUnits.size(); ++unit)
        {
            const Unit& u = program.m_kUnits[unit];
            auto* view = u.m_uTexture < D3D10_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT
                             ? static_cast<ZrD3D10ResourceView*>(BoundResource(u.m_uStage, u.m_uTexture))
                             : nullptr;
            ZrD3D10Texture* t = view ? view->Texture() : nullptr;
            glActiveTexture(GL_TEXTURE0 + unit);
            const GLenum target = u.m_uDimension == 3 ? GL_TEXTURE_3D : u.m_uDimension == 6 ? GL_TEXTURE_CUBE_MAP
                                                                                            : GL_TEXTURE_2D;
            // A plain 2D texture for a 2D sampler, a cube for a cube sampler.
            const bool usable = t && (target == GL_TEXTURE_2D ? t->Desc().ArraySize == 1 && !IsCube(t)
                                      : target == GL_TEXTURE_CUBE_MAP ? IsCube(t)
                                                                      : false) &&
                                Realize(t);
            glBindTexture(target, usable ? t->m_uGlTexture : 0);
            ID3D10SamplerState* state = u.m_uSampler < D3D10_COMMONSHADER_SAMPLER_SLOT_COUNT
                                            ? BoundSampler(u.m_uStage, u.m_uSampler)
                                            : nullptr;
            glBindSampler(unit, SamplerOf(state));
        }
        glActiveTexture(GL_TEXTURE0);
    }

    void Upload(ZrD3D10Buffer* b, GLenum target)
    {
        if (!b->m_uGlBuffer)
            glGenBuffers(1, &b->m_uGlBuffer);
        glBindBuffer(target, b->m_uGlBuffer);
        if (b->m_uGlGeneration != b->m_uGeneration)
        {
            glBufferData(target, GLsizeiptr(b->Bytes().size()), b->Bytes().data(), GL_DYNAMIC_DRAW);
            b->m_uGlGeneration = b->m_uGeneration;
        }
    }

    // The input layout's elements on the program's attributes; false when the layout is missing.
    bool BindVertices(const Program& program)
    {
        auto* layout = static_cast<ZrD3D10InputLayout*>(BoundInputLayout());
        for (GLuint i = 0; i < 16; ++i)
            glDisableVertexAttribArray(i);
        if (!layout)
        {
            if (program.m_kAttributes.empty())
                return true;
            LogOnce(m_bToldLayout, "ID3D10Device: a draw without an input layout; nothing drawn");
            return false;
        }
        for (const ZrD3D10InputLayout::Element& e : layout->Elements())
        {
            std::string name = "A_";
            for (char c : e.m_kSemantic)
                name += char(std::toupper(static_cast<unsigned char>(c)));
            name += std::to_string(e.m_kDesc.SemanticIndex);
            GLint location = -1;
            for (const Attribute& a : program.m_kAttributes)
                if (a.m_kName == name)
                    location = a.m_iLocation;
            const GlAttribute f = GlAttributeOf(e.m_kDesc.Format);
            if (location < 0 || !f.m_iComponents)
                continue;
            u32 stride = 0, offset = 0;
            auto* b = static_cast<ZrD3D10Buffer*>(BoundVertexBuffer(e.m_kDesc.InputSlot, &stride, &offset));
            if (!b)
                continue;
            Upload(b, GL_ARRAY_BUFFER);
            const void* at = reinterpret_cast<const void*>(uintptr_t(offset) + e.m_kDesc.AlignedByteOffset);
            glEnableVertexAttribArray(GLuint(location));
            if (f.m_bInteger)
                glVertexAttribIPointer(GLuint(location), f.m_iComponents, f.m_uType, GLsizei(stride), at);
            else
                glVertexAttribPointer(GLuint(location), f.m_iComponents, f.m_uType, f.m_bNormalized, GLsizei(stride), at);
            glVertexAttribDivisor(GLuint(location),
                                  e.m_kDesc.InputSlotClass == D3D10_INPUT_PER_INSTANCE_DATA ? e.m_kDesc.InstanceDataStepRate
                                                                                            : 0);
        }
        return true;
    }

    GlWindow m_kGl;
    std::thread::id m_kThread = std::this_thread::get_id();
    std::mutex m_kReleasesLock;
    Releases m_kReleases;
    std::atomic<bool> m_bReleasesWaiting{false};
    GLuint m_uVao = 0;
    std::map<std::pair<u64, u64>, Program> m_kPrograms;
    std::map<std::string, GLuint> m_kSamplers;
    // The textures the current draw writes: the targets, then the depth buffer.
    ZrD3D10Texture* m_apDrawn[D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT + 1] = {};
    bool m_bToldGeometry = false;
    bool m_bToldLayout = false;
    GLuint m_uDrawFbo = 0;
    // What the draw framebuffer has attached: the eight colour points, then depth and stencil.
    struct DrawPoint
    {
        GLuint m_uTexture = 0;
        GLint m_iLevel = 0, m_iSlice = 0;
        bool operator==(const DrawPoint& o) const
        {
            return m_uTexture == o.m_uTexture && m_iLevel == o.m_iLevel && m_iSlice == o.m_iSlice;
        }
    };
    static constexpr u32 DEPTH_POINT = D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT, STENCIL_POINT = DEPTH_POINT + 1,
                         DRAW_POINTS = STENCIL_POINT + 1;
    DrawPoint m_akDrawPoints[DRAW_POINTS];
    GLenum m_auDrawBuffers[D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT] = {};
    bool m_bDrawBuffersKnown = false;
    GLuint m_uReadFbo = 0;
};

std::mutex s_kNameMutex;
std::string s_kRendererName;
} // namespace

ZrD3D10Device* ZrD3D10CreateGLDevice(const ZrD3D10DeviceInfo& info)
{
    auto* device = new (std::nothrow) GLDevice(info);
    if (device && !device->Open())
    {
        device->Release();
        return nullptr;
    }
    return device;
}

std::string ZrD3D10GLRendererName()
{
    std::lock_guard<std::mutex> lock(s_kNameMutex);
    if (s_kRendererName.empty())
    {
        SDL_GLContext previous = SDL_GL_GetCurrentContext();
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        {
            GlWindow probe;
            if (probe.Open())
                if (const GLubyte* name = glGetString(GL_RENDERER))
                    s_kRendererName = reinterpret_cast<const char*>(name);
        }
        if (previous)
            SDL_GL_MakeCurrent(previousWindow, previous);
        if (s_kRendererName.empty())
            return "OpenGL";
    }
    return s_kRendererName;
}
