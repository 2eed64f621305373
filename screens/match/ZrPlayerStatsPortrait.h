// ZrPlayerStatsPortrait: the statistics screen's live portrait picture "tempPlayerPic_01.png": a rendered texture of
// the movie's declared size of the picture, bound to it, and the portrait scene it shows: for a player who walks the
// club world his entity's portrait component, for any other a portrait object loaded for him from
// "Character\Player\Common\XML\Portrait.xml", held until the next player. Either scene file loads on a task-system
// worker when the interfaces load on workers; the main thread takes what it loaded.
// While shown, the scene is brought up to date each frame and drawn into the texture by its render click in the
// renderer manager's pre-process pass, so the picture follows the scene (without a manager, by a one-off frame).
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "engine/frame/EnRenderedTexture.h"
#include "platform/ZrTypes.h"

#include <memory>
#include <vector>

class En3DRenderView;
class EnRenderClick;
class EnRenderer;
class EnViewRenderClick;
class ZrCamera;
class ZrEntity;
class ZrFlashMovie;
class ZrPath;
class ZrPortraitComponent;
class ZrSceneFileLoadJob;
class ZrSceneObject;
class ZrTaskWorkflowGroup;

class ZrPlayerStatsPortrait
{
public:
    static constexpr const char* PICTURE = "tempPlayerPic_01.png";
    static constexpr const char* PORTRAIT_FILE = "Character\\Player\\Common\\XML\\Portrait.xml";

    ZrPlayerStatsPortrait();
    ~ZrPlayerStatsPortrait();
    ZrPlayerStatsPortrait(const ZrPlayerStatsPortrait&) = delete;
    ZrPlayerStatsPortrait& operator=(const ZrPlayerStatsPortrait&) = delete;

    // The texture of the picture's declared size (format 6, 2, 2, flag 256) on the renderer. A picture the movie does
    // not declare, or of a 0 x 0 size, is refused with one line: no texture, nothing drawn. False then.
    bool Initialize(ZrFlashMovie* movie, EnRenderer* renderer);
    // The texture of a size (as Initialize makes it); 0 x 0 is refused with one line.
    bool CreateTexture(u32 width, u32 height, EnRenderer* renderer);
    // Binds the texture to the picture, lets go of the previous player's portrait and takes the new one's: the
    // entity's portrait component (one line when it has none), whose scene, not loaded yet, starts loading for the
    // player record, else a portrait object loaded for the player record.
    void SetPlayer(ZrFlashMovie* movie, u32 player, ZrEntity* entity);
    // True once a started portrait object load has ended (at once without workers); then the loaded object is held.
    bool PollLoad();
    // The walking player's portrait component updated once (it takes his player and updates its scene).
    void UpdateOnce();
    // Blocks until a started load (the portrait object's or the walking player's scene's) has ended; then as
    // PollLoad.
    bool WaitLoad();
    // Draws the portrait scene's camera view into the texture once, at once, in a frame of its own (main thread);
    // false without a ready scene, a renderer or a texture.
    bool Draw();
    // Each frame while shown (main thread): the scene brought up to date by the time step, and its render click kept
    // in the renderer manager's pre-process pass, which draws it into the texture with every frame; without a
    // manager a one-off frame draws it here. False while there is nothing to draw (no texture, a load not ended, a
    // scene without a camera).
    bool Update(f32 seconds);
    // The click out of the frames (the panel hidden); the scene is kept.
    void Pause();
    // True while the click stands in the renderer manager's pre-process pass.
    bool IsClickInFrame() const;
    // Frames that drew the portrait (the click's own and one-off ones).
    u32 GetDrawCount() const { return m_uDraws; }
    // The scene's camera and its drawn objects (null and empty before it is ready); tests change them.
    ZrCamera* GetCamera() const;
    const std::vector<ZrRefPtr<ZrSceneObject>>& GetSceneObjects() const { return m_kSceneObjects; }
    // The player's portrait let go of (the component's use ends, a loaded object goes); the texture stays.
    void LetGo() { ReleasePortrait(); }
    // The portrait let go of, the texture too.
    void Shutdown();

    EnRenderedTexture* GetTexture() const { return m_spTexture; }
    // The texture's target group (made at the first draw).
    EnRenderTargetGroup* GetRenderTarget() const { return m_spTarget; }
    u32 GetWidth() const { return m_uWidth; }
    u32 GetHeight() const { return m_uHeight; }
    ZrPortraitComponent* GetComponent() const { return m_kComponent.Get(); }
    // The portrait object's load (null when the player walks or none was started) and the number started.
    const ZrSceneFileLoadJob* GetLoad() const { return m_kObjectLoad.m_pJob.get(); }
    bool IsLoadedObjectHeld() const { return m_kObjectLoad.m_pJob && m_kObjectLoad.m_bDone; }
    u32 GetLoadCount() const { return m_uLoads; }
    // The walking player's scene file load, from the choice of the player until the main thread took the scene it
    // loaded (null otherwise), and the number started.
    const ZrSceneFileLoadJob* GetSceneLoad() const { return m_kSceneLoad.m_pJob.get(); }
    u32 GetSceneLoadCount() const { return m_uSceneLoads; }
    // "0x" and the record in eight upper-case hexadecimal digits; "0xFFFFFFFF" for no record.
    static ZrString16 PlayerRowId(u32 player);

private:
    // One scene file loaded by a job of its own: on a task-system worker in the interfaces' workers mode (the main
    // thread polls its end), else at once on the caller's thread.
    struct Load
    {
        std::unique_ptr<ZrSceneFileLoadJob> m_pJob;
        ZrTaskWorkflowGroup* m_pGroup = nullptr;
        // Main thread only: set once the group reported the end.
        bool m_bDone = false;

        void Start(const ZrPath& path, u32 player);
        // True once ended.
        bool Poll();
        bool Wait();
        // Waits for a running job first: the worker still reads it.
        void Release();
    };

    void ReleasePortrait();
    // The walking player's scene takes what its load read, once ended; a failed load is logged and not retried.
    void TakeLoadedScene();
    // The view of the ready scene: the loaded object's camera and objects, or the walking player's portrait scene
    // (loaded at its first use); null while not ready.
    En3DRenderView* PrepareView();
    void BuildLoadedView();
    void UpdateScene(f32 seconds);
    // The click of the view, made or remade for it.
    EnViewRenderClick* ClickFor(En3DRenderView* view);
    bool DrawOneOff(En3DRenderView* view);
    static bool OnClickDrawn(EnRenderClick* click, void* portrait);

    EnPointer<EnRenderedTexture> m_spTexture;
    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    ZrRefPtr<ZrPortraitComponent> m_kComponent;
    Load m_kObjectLoad;
    Load m_kSceneLoad;
    u32 m_uLoads = 0;
    u32 m_uSceneLoads = 0;
    u32 m_uDraws = 0;
    EnPointer<EnRenderTargetGroup> m_spTarget;
    // The loaded object's view, camera and objects; the walking player's scene keeps its own.
    EnPointer<En3DRenderView> m_spView;
    ZrRefPtr<ZrCamera> m_kCamera;
    std::vector<ZrRefPtr<ZrSceneObject>> m_kSceneObjects;
    bool m_bViewBuilt = false;
    EnPointer<EnViewRenderClick> m_spClick;
};
