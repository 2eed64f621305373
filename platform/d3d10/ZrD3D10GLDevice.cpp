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

#include <cstdlib>
#include <cstring>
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
        return glGetError() == GL_NO_ERROR;
    }

    void DoClearTarget(ZrD3D10TargetView* view, const float color[4]) override
    {
        ZrD3D10Texture* t = view->Texture();
        D3D10_RENDER_TARGET_VIEW_DESC d;
        view->GetDesc(&d);
        // A view that reads the texture as another format has no GL form (no texture views in OpenGL 3.3).
        if (d.Format != t->Desc().Format || !Realize(t))
        {
            ClearTargetInMemory(view, color);
            return;
        }
        for (u32 s = view->First(); s < view->First() + view->Count(); ++s)
        {
            AttachDraw(t, view->Level(), s, GL_COLOR_ATTACHMENT0);
            glClearBufferfv(GL_COLOR, 0, color);
        }
        t->m_bGpuNewer = true;
    }
    void DoClearDepth(ZrD3D10DepthView* view, UINT flags, float depth, UINT8 stencil) override
    {
        ZrD3D10Texture* t = view->Texture();
        if (!Realize(t))
        {
            ClearDepthInMemory(view, flags, depth, stencil);
            return;
        }
        const GlFormat f = GlFormatOf(t->Desc().Format);
        const bool withStencil = f.m_uAttachment == GL_DEPTH_STENCIL_ATTACHMENT;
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

    void TextureGone(ZrD3D10Texture* t) override
    {
        if (!t->m_uGlTexture)
            return;
        // GL objects go on the context's thread only; elsewhere the name is left to the context's end.
        if (std::this_thread::get_id() == m_kThread && MakeCurrent())
            glDeleteTextures(1, &t->m_uGlTexture);
        t->m_uGlTexture = 0;
    }

    void DoPresent(ZrD3D10SwapChain* chain, UINT syncInterval) override
    {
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

protected:
    ~GLDevice() override
    {
        if (MakeCurrent())
        {
            glDeleteFramebuffers(1, &m_uDrawFbo);
            glDeleteFramebuffers(1, &m_uReadFbo);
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

    // The texture's GL form, made and filled from memory when memory is newer; false for what stays in memory.
    bool Realize(ZrD3D10Texture* t)
    {
        const D3D10_TEXTURE2D_DESC& d = t->Desc();
        const GlFormat f = GlFormatOf(d.Format);
        if (!f.m_uInternal || d.SampleDesc.Count > 1 || !(d.BindFlags & (D3D10_BIND_RENDER_TARGET | D3D10_BIND_DEPTH_STENCIL)) ||
            !MakeCurrent())
            return false;
        const GLenum target = d.ArraySize > 1 ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
        if (!t->m_uGlTexture)
        {
            glGenTextures(1, &t->m_uGlTexture);
            glBindTexture(target, t->m_uGlTexture);
            glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, GLint(d.MipLevels - 1));
            for (u32 level = 0; level < d.MipLevels; ++level)
            {
                const ZrD3D10Texture::Level* l = t->Sub(level, 0);
                if (target == GL_TEXTURE_2D)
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
                    if (target == GL_TEXTURE_2D)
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
    // One level and slice of a texture (null: none) at an attachment point of the bound framebuffer.
    static void Attach(GLenum fbo, ZrD3D10Texture* t, u32 level, u32 slice, GLenum attachment)
    {
        if (t && t->Desc().ArraySize > 1)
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
                Attach(GL_DRAW_FRAMEBUFFER, nullptr, 0, 0, point);
        if (attachment == GL_DEPTH_ATTACHMENT)
            Attach(GL_DRAW_FRAMEBUFFER, nullptr, 0, 0, GL_DEPTH_STENCIL_ATTACHMENT);
        Attach(GL_DRAW_FRAMEBUFFER, t, level, slice, attachment);
        const GLenum color = GL_COLOR_ATTACHMENT0;
        if (attachment == GL_COLOR_ATTACHMENT0)
            glDrawBuffers(1, &color);
        else
            glDrawBuffer(GL_NONE);
    }

    GlWindow m_kGl;
    std::thread::id m_kThread = std::this_thread::get_id();
    GLuint m_uDrawFbo = 0;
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
