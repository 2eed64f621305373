// EnGFxMovie: the bridge's movie: owns the player's definition and instance, advances it on the bridge clock, draws
// it, feeds it input and dispatches its commands, external calls and events, all under its own recursive lock.
// EnGFxMovie3D adds the plane in the scene (view and projection, culling, priority); EnGFxTextureMovie draws into
// an engine rendered texture.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/gfx/EnGFxLock.h"
#include "platform/flash/ZrFxLoader.h"
#include "platform/flash/ZrFxMovieView.h"

#include <string>
#include <vector>

class EnGFxInputHandler;
class EnGFxManager;
class EnGFxRenderer;
class EnRenderTargetGroup;
class EnRenderedTexture;
class EnTexture;
class ZrFxRenderTarget;

class EnGFxMovie : public ZrFxRefCounted
{
public:
    static constexpr u32 HANDLER_BUCKETS = 37;

    explicit EnGFxMovie(EnGFxManager* manager);
    ~EnGFxMovie() override;
    EnGFxMovie(const EnGFxMovie&) = delete;
    EnGFxMovie& operator=(const EnGFxMovie&) = delete;

    // Reads the header, makes the definition and the instance and registers the three handlers; false (nothing
    // changed but the renderer and flag) when the file cannot be read.
    bool Load(EnGFxRenderer* renderer, bool initFirstFrame, const char* path, ZrFxLoader* loader);

    virtual bool ApplyViewport(i32 left, i32 top, i32 width, i32 height, f32 alpha, u32 flags, i32 bufferWidth,
                               i32 bufferHeight);
    virtual bool SetViewport(i32 left, i32 top, i32 width, i32 height, f32 alpha, u32 flags, i32 bufferWidth,
                             i32 bufferHeight);
    virtual void ResetTarget() {}
    // Time in milliseconds of the bridge clock; 0 = now.
    virtual void Advance(u32 time);
    virtual void DisplayPrePass();
    virtual void Display(bool force);
    virtual bool HandleInput();

    void SetDirty(bool dirty);
    void SetViewportFlag16(bool flag);
    // Replaces an exported image by an engine texture; false for a name that is no image, or no texture.
    bool SetImage(const char* name, EnTexture* texture);
    bool GetImageSize(const char* name, u32& width, u32& height);
    void SetInputHandler(EnGFxInputHandler* handler);

    // Named command handlers (a copy of the key is kept); the listener hears every command after the named one.
    void SetCommandHandler(const char* command, ZrFxFsCommandHandler* handler);
    ZrFxFsCommandHandler* FindCommandHandler(const char* command) const;
    void SetEventHandler(u32 kind, ZrFxUserEventHandler* handler);

    void Lock() { m_kLock.Lock(); }
    void Unlock() { m_kLock.Unlock(); }
    EnGFxLock& GetLock() { return m_kLock; }

    // What the bridge's handlers call; public for the player's handler objects.
    void OnCommand(ZrFxMovieView* view, const char* command, const char* args);
    void OnExternal(ZrFxMovieView* view, const char* method, const ZrFxValue* args, u32 count);
    void OnEvent(ZrFxMovieView* view, u32 event);

    f32 m_fMouseX = 0.0f, m_fMouseY = 0.0f;
    u32 m_uiBufferWidth = 0, m_uiBufferHeight = 0;
    bool m_bVisible = true;
    bool m_bPaused = false;
    bool m_bDirty = true;
    bool m_bInitFirstFrame = false;
    f32 m_fTimeScale = 1.0f;
    f32 m_fIntervalScale = 1.0f;
    u32 m_uiCatchUpFrames = 0;
    EnGFxRenderer* m_spRenderer = nullptr; // held with an engine reference
    u32 m_uiLastAdvanceTime = 0;
    u32 m_uiNextFrameTime = 0;
    EnGFxInputHandler* m_spInput = nullptr; // held with an engine reference
    ZrFxFsCommandHandler* m_pkCommandListener = nullptr;
    ZrFxExternalInterface* m_pkExternalListener = nullptr;
    ZrFxMovieInfo m_kInfo;
    ZrFxMovieDef* m_pkMovieDef = nullptr;
    ZrFxMovieView* m_pkView = nullptr;
    EnGFxManager* m_pkManager;
    bool m_bViewportFlag16 = false;

protected:
    struct Image
    {
        EnTexture* m_pkTexture;
        std::string m_strResource;
        ZrFxTexture* m_pkPlayerTexture;
    };
    struct Named
    {
        std::string m_strKey;
        ZrFxFsCommandHandler* m_pkHandler;
    };
    static u32 HashKey(const char* key);
    void RefreshImages();

    EnGFxLock m_kLock;
    std::vector<std::vector<Named>> m_kCommandHandlers;
    std::vector<std::vector<std::pair<u32, ZrFxUserEventHandler*>>> m_kEventHandlers;
    std::vector<Image> m_kImages;
};

class EnGFxMovie3D : public EnGFxMovie
{
public:
    enum ECullFlag : u8 { CULL_ADVANCE = 1, CULL_DISPLAY = 2, CULL_INPUT = 4 };

    explicit EnGFxMovie3D(EnGFxManager* manager) : EnGFxMovie(manager) {}

    void Advance(u32 time) override;
    void Display(bool force) override;
    bool HandleInput() override;
    void SetView3D(const f32* matrix);
    void SetProjection3D(const f32* matrix);
    // Runs the test while culling is on; the last result otherwise.
    bool IsCulled();

    u8 m_ucCullFlags = CULL_DISPLAY;
    bool m_bCullingEnabled = true;
    bool m_bCulled = false;
    f32 m_kView3D[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    f32 m_kProjection3D[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    i32 m_iPriority = 0;
};

class EnGFxTextureMovie : public EnGFxMovie
{
public:
    // Pixel layout, alpha format and mipmap flag of the texture; a transparent movie takes alpha format 2.
    struct FormatPreferences
    {
        u32 m_uPixelLayout = 6, m_uAlphaFormat = 3, m_uMipMapped = 2;
    };

    explicit EnGFxTextureMovie(EnGFxManager* manager) : EnGFxMovie(manager) {}
    ~EnGFxTextureMovie() override;

    // Loads the movie (without its first frame run), then a texture of width × scale by height × scale (sizes 0:
    // the movie's), truncated, with its own depth buffer; false when any part cannot be made.
    bool Create(EnGFxRenderer* renderer, const char* path, ZrFxLoader* loader, u32 width, u32 height, f32 alpha,
                f32 scale, const FormatPreferences* preferences, void* owner);
    // Draws into the texture when dirty and visible (and the player says it changed), or when forced.
    void Display(bool force) override;
    // Draws into the texture now, outside the manager's texture step (a bake's render step), with the device state
    // captured around it as that step does.
    void DisplayNow();
    void ResetTarget() override;

    ZrFxRenderTarget* m_pkTarget = nullptr;
    EnRenderedTexture* m_spTexture = nullptr;    // engine reference
    EnRenderTargetGroup* m_spTargetGroup = nullptr; // engine reference
    void* m_pvOwner = nullptr;
    bool m_bTransparent = false;
    u32 m_uDraws = 0; // how often it drew into its texture
};
