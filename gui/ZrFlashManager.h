// ZrFlashManager: the game-side owner of every Flash movie: it sets the bridge up with the game's file access and
// fonts, puts the bridge's passes into the renderer's frame, creates overlay, 3D and texture movies from the Flash
// folder, keeps them in a registry, orders the overlays by depth, destroys movies at a safe point of the step,
// advances them and feeds them input once per step, and places the 3D movies from the camera.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "engine/gfx/EnGFxManager.h"

#include <vector>

class EnGFxMovie;
class EnRenderer;
class ZrCamera;
class ZrFlashFileOpener;
class ZrFlashMovie;
class ZrFlashMovie3D;
class ZrFlashOverlayMovie;
class ZrFlashRenderedTexture;
class ZrStream;

// The game's bridge manager: the bridge with the game's file opener and the overlays added since the last ordering.
class ZrFlashBridgeManager : public EnGFxManager
{
public:
    ~ZrFlashBridgeManager() override;

    ZrFlashFileOpener* m_pkFileOpener = nullptr;  // player reference
    std::vector<EnGFxMovie*> m_kNewOverlays;     // player references
};

// Where a 3D movie's plane lies, as Update3DMovies reads it from its model: the node's local transform and the pick
// volumes of the model's collision object.
struct ZrFlashPlacement
{
    enum EPickVolumes : u8 { PICK_NONE, PICK_BOXES, PICK_OTHER };
    f32 m_afTranslate[3] = {0, 0, 0};
    f32 m_afRotate[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // rows
    f32 m_fScale = 1.0f;
    EPickVolumes m_ePick = PICK_NONE;
    f32 m_afFirstExtents[3] = {0, 0, 0};  // half extents of the first box
    f32 m_afSecondCentre[3] = {0, 0, 0};  // centre and half extents of the second box
    f32 m_afSecondExtents[3] = {0, 0, 0};
};

class ZrFlashManager
{
public:
    // Creates the singleton (true when it exists) over the engine renderer (null: the renderer manager's); false
    // when the player or the fonts configuration cannot be set up, which leaves the singleton in place.
    static bool Create(EnRenderer* engineRenderer = nullptr);
    static void Destroy();
    static ZrFlashManager* Get() { return s_pInstance; }

    // "Flash/.../X.swf" is read from "./Flash/X.gfx" when that opens, else from the path itself; null (logged).
    ZrFlashOverlayMovie* CreateOverlayMovie(const ZrPath& path, i32 depth, bool initFirstFrame = false);
    ZrFlashMovie3D* Create3DMovie(const ZrPath& path);
    ZrFlashRenderedTexture* CreateTextureMovie(const ZrPath& path, i32 width, i32 height, f32 alpha, f32 scale);
    // Queues the movie for the next step's first pass; false (logged) for a movie not registered or already queued.
    bool DestroyMovie(ZrFlashMovie* movie);
    void SetMovieDepth(ZrFlashOverlayMovie* movie, i32 depth);
    void SetEnabled(bool enabled);
    // Set-up after Create: render configuration bit 0x10, handed to the loader again.
    void ApplyRenderConfig();
    // Between screens: the movie definitions no movie uses, the player states' caches and the free chunks of the
    // player's heap go.
    void ReleaseCachedMemory();
    // Draws one movie at once (outside the frame).
    void DisplayMovieNow(ZrFlashMovie* movie);
    // Draws the movies into the frame target when that is current.
    void DisplayMovies(const std::vector<ZrFlashMovie*>& movies);
    void Update3DMovies(ZrCamera* camera);
    // The screen's overlay movie of the game application's viewports: depth 2, the given scale mode.
    ZrFlashOverlayMovie* CreateViewport(const ZrStringBase8& movie, u32 mode);

    // The step's passes, in this order; input and advance only while no screen is loading.
    void FlushDestroyedMovies();
    void ApplyOverlayOrder();
    void ProcessInput();
    void AdvanceMovies();
    void Update(bool screenLoading);

    // Names under which the player reads a game stream.
    ZrString8 RegisterStream(ZrStream* stream);
    void UnregisterStream(const ZrStringBase8& name);

    // The camera that places the world-space movies; not held: its screen clears it before the camera goes.
    void SetCamera(ZrCamera* camera) { m_pCamera = camera; }
    ZrCamera* GetCamera() const { return m_pCamera; }

    ZrFlashBridgeManager* GetBridge() const { return m_pkBridge; }
    // The bridge's recursive lock, which every pass of the step takes: a worker loading a layout holds it for the
    // whole load, so the main thread's passes never meet half-made movies. Before any movie lock.
    void Lock() { m_pkBridge->Lock(); }
    void Unlock() { m_pkBridge->Unlock(); }
    // The registry queries take the registry's own lock: a worker's layout load may be registering movies.
    bool IsRegistered(const ZrFlashMovie* movie) const;
    bool IsPendingDestruction(const ZrFlashMovie* movie) const;
    u32 GetMovieCount() const;
    // The registered movies now (a copy: a movie may go while the caller walks it).
    std::vector<ZrFlashMovie*> GetMovies() const { return CopyRegistry(); }
    u32 GetCacheReleaseCount() const { return m_uCacheReleases; }
    // Definitions the releases let go of, in total.
    u32 GetReleasedMovieCount() const { return m_uReleasedMovies; }

    // A movie's 3D view matrix (rows, M × W × view) from its placement, native size and the camera's view.
    static void ComputeMovieView(const ZrFlashPlacement& placement, u32 nativeWidth, u32 nativeHeight,
                                 const f32* view, f32* out);
    // The camera's view and projection (row vectors) for the 3D movies.
    static void ComputeCameraMatrices(ZrCamera* camera, f32* view, f32* projection);

private:
    ZrFlashManager() = default;
    ~ZrFlashManager();
    // Binds every image of the movie that names a texture ("src") to that texture when its file loads.
    static void BindImageSources(EnGFxMovie* movie);
    // Tells the user once that the movie file cannot be loaded, with the reader's reason.
    void ReportBadMovie(const ZrString8& streamName);
    EnGFxMovie* LoadBridgeMovie(const ZrPath& path, u32 kind, bool initFirstFrame, i32 width, i32 height, f32 alpha,
                                f32 scale);
    ZrFlashMovie* Register(ZrFlashMovie* movie);
    // The registry under its lock, for the passes that walk it.
    std::vector<ZrFlashMovie*> CopyRegistry() const;

    ZrFlashBridgeManager* m_pkBridge = nullptr; // engine reference
    // A leaf lock over the two lists: DestroyMovie runs inside movie callbacks, under movie locks, so it cannot take
    // the bridge lock, while Register runs under it on whichever thread loads a layout.
    mutable ZrMutex m_kRegistryLock;
    std::vector<ZrFlashMovie*> m_aRegistry;     // owning, in creation order
    std::vector<ZrFlashMovie*> m_aPending;
    bool m_bOverlayOrderDirty = false;
    ZrCamera* m_pCamera = nullptr;
    u32 m_uCacheReleases = 0;
    u32 m_uReleasedMovies = 0;

    static ZrFlashManager* s_pInstance;
};
