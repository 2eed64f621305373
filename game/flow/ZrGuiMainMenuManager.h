// ZrGuiMainMenuManager: the main menu's level component. It builds what the menu shows behind its interface: one
// background scene drawn by seed from the list of "Level\MenuBackground\Settings.xml" with its orbit camera's
// settings, the kit editor's scene with its player, logo and transition-effect entities and their two lights, the
// "3d Overlay" view through its own camera, the cursor and the menu interface, and the menu music; it relays the
// menu's choices (quit, club grounds, new game, continue) through four delegate lists.
//
// Headless the interfaces have no movie: they open in the GUI manager and keep what they are handed; the
// background's orbit camera controller joins the level's camera when it has one.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "engine/frame/EnRenderFrame.h"
#include "scene/ZrComponent.h"
#include "scene/ZrParameterTable.h"

#include <vector>

class ZrAutoOrbitCameraController;
class ZrCamera;
class ZrDynamicEffect;
class ZrEntity;
class ZrGuiCursor;
class ZrGuiMainMenu;
class ZrGuiObject;
class ZrRenderClick;
class ZrScene;
class ZrScreenSpaceCameraController;
class ZrScreenTransitionLevelComponent;
class ZrXmlNode;

class ZrGuiMainMenuManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The ground orbit controllers' settings: 19 floats, then 2 bools, in the file's order.
    struct CameraSettings
    {
        static constexpr u32 FLOAT_COUNT = 19;
        static constexpr u32 BOOL_COUNT = 2;
        static const char16_t* const FLOAT_NAMES[FLOAT_COUNT];
        static const char16_t* const BOOL_NAMES[BOOL_COUNT];

        f32 m_afValues[FLOAT_COUNT] = {};
        bool m_abFlags[BOOL_COUNT] = {};

        // Every attribute must be present and parse (finite floats; "true", "false", "1" or "0").
        bool Read(const ZrXmlNode* node);
    };

    // Draws the mouse cursor's 3D screen element over the overlay. Headless no GUI renderer draws: the click keeps
    // its element list and counts what it hands over.
    class CursorViewRenderClick : public EnViewRenderClick
    {
    public:
        static const EnRTTI ms_RTTI;
        static constexpr const char* RENDER_MARKER = "CursorViewRenderClick";

        explicit CursorViewRenderClick(ZrGuiCursor* cursor);
        ~CursorViewRenderClick() override;
        const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
        u32 GetNumObjectsDrawn() const override { return m_uElementsDrawn; }
        f32 GetRenderingTime() const override { return m_fRenderingTime; }
        // Names itself to the renderer manager, takes the cursor's element (or empties the list without one), then
        // renders the list and keeps the time it took.
        void PerformRendering(u32 frameId) override;

        u32 GetElementCount() const { return u32(m_vElements.size()); }
        ZrGuiObject* GetElement(u32 index) const;
        void SetCursor(ZrGuiCursor* cursor);

    private:
        ZrRefPtr<ZrGuiCursor> m_pCursor;
        std::vector<ZrRefPtr<ZrGuiObject>> m_vElements;
        u32 m_uElementsDrawn = 0;
        f32 m_fRenderingTime = 0.0f;
    };

    struct BackgroundScene
    {
        ZrString16 m_strFileName;
        ZrVec3 m_kCameraPos;
        f32 m_fCameraRotSpeed = 0.0f;
        f32 m_fCameraStartRot = 0.0f;
        f32 m_fCameraZoomDistance = 0.0f;
        CameraSettings m_kCameraSettings;
        bool m_bHasCameraSettings = false;
    };

    // Bounds of the outside input.
    static constexpr u32 MAX_BACKGROUND_SCENES = 64;
    static constexpr u32 MAX_FILE_NAME_LENGTH = 260;
    static constexpr u32 MAX_PARAMETER_TEXT_LENGTH = 4096;

    ZrGuiMainMenuManager();
    ~ZrGuiMainMenuManager() override;

    // In order: the cursor and the menu interface, the background scene, the kit editor scene with the overlay
    // camera and view, the interfaces opened, the lens; false at the first failing step.
    bool OnTargetAttach() override;
    // Takes the scenes and the overlay back out of the level, closes the interfaces and releases everything.
    bool OnTargetDetach(bool bulk) override;
    // Once the menu's window is loaded and shown, the fade that covered the background lifts
    // (ZR_KIT_EDITOR_FIRST_FADE_IN_TIME seconds).
    void Update(ZrUpdateContext& context) override;

    // Once after attach: the kit editor objects, the logo's movie (when there is a Flash manager) and the menu
    // music; true only when all succeed.
    bool StartMenu();
    // The menu music player (ZR_MAIN_MENU_MUSIC_PLAYER), when the audio manager has one; false without the manager.
    bool PlayMenuMusic();
    // A symmetric perspective of ZR_MAIN_MENU_MANAGER_CAMERA_FOVY degrees, near and far, for the camera's viewport
    // shape times the display's aspect (1 without a renderer).
    static void ApplyCameraLens(ZrCamera* camera);

    // Replaces the seed drawn at construction; takes effect at the next attach.
    void SetBackgroundSeed(u32 seed) { m_uRandomSeed = seed; }
    u32 GetRandomSeed() const { return m_uRandomSeed; }
    // The scripts' "GetTotBackgroundScenes".
    u32 GetTotBackgroundScenes() const { return u32(m_vBackgroundScenes.size()); }
    u32 GetBackgroundSceneIndex() const { return m_uBackgroundSceneIndex; }
    const BackgroundScene* GetBackgroundScene() const;
    const std::vector<BackgroundScene>& GetBackgroundScenes() const { return m_vBackgroundScenes; }
    const CameraSettings& GetGenericCameraSettings() const { return m_kGenericCameraSettings; }
    // The chosen scene's own settings, else the generic ones.
    const CameraSettings& GetActiveCameraSettings() const;
    const ZrParameterTable& GetSceneParameters() const { return *m_kSceneParameters; }
    ZrScreenTransitionLevelComponent* GetScreenTransition() const { return m_pScreenTransition.Get(); }
    ZrEntity* GetKitPlayer() const { return m_pKitPlayer.Get(); }
    ZrEntity* GetKitLogo() const { return m_pKitLogo.Get(); }
    ZrEntity* GetKitTransition() const { return m_pKitTransition.Get(); }
    // The kit scene's stand ("KitStand"), hidden in the menu; null in a kit scene without one.
    ZrEntity* GetKitStand() const { return m_pKitStand.Get(); }
    ZrGuiMainMenu* GetMainMenu() const { return m_pMainMenu.Get(); }
    ZrGuiCursor* GetCursor() const { return m_pCursor.Get(); }
    ZrCamera* GetOverlayCamera() const { return m_pCamera.Get(); }
    ZrScreenSpaceCameraController* GetOverlayCameraController() const { return m_pOverlayCameraController.Get(); }
    ZrRenderClick* GetOverlayRenderClick() const { return m_pOverlayRenderClick.Get(); }
    // The holder of the cursor's view render click: only with the mouse cursor.
    ZrRenderClick* GetCursorRenderClick() const { return m_pCursorViewRenderClick.Get(); }
    ZrDynamicEffect* GetPlayerLight() const { return m_pPlayerLight.Get(); }
    ZrDynamicEffect* GetLogoLight() const { return m_pLogoLight.Get(); }
    // The background's orbit camera: around the scene's "cameraPos", with the active camera settings; on the level's
    // active camera when it has one.
    ZrAutoOrbitCameraController* GetOrbitCameraController() const { return m_kOrbitController.Get(); }

    // The settings document (root "config"); the scenes in the reverse of their order in the file. False (logged)
    // for a wrong root, a bad generic settings element, a child of "scenes" that is not "scene", no valid scene.
    static bool ReadBackgroundSettings(const ZrXmlNode* root, std::vector<BackgroundScene>& scenes,
                                       CameraSettings& generic);
    // "name=value" pieces joined by the separator; empty pieces are skipped, each other piece must hold the
    // assignment exactly once. False (warning) at the first bad piece.
    static bool ParseSceneParameters(const ZrStringBase16& text, const ZrStringBase16& separator,
                                     const ZrStringBase16& assignment, ZrParameterTable& out);

    // The menu's choices: quit and club grounds without argument; new game with the new-game parameters as the
    // first pointer; continue with the save slot.
    ZrDelegateList m_kQuitSelected;
    ZrDelegateList m_kPlaygroundSelected;
    ZrDelegateList m_kNewGameSelected;
    ZrDelegateList m_kContinueSelected;

    static constexpr const char* OVERLAY_RENDER_CLICK_NAME = "3d Overlay";
    static constexpr const char* CURSOR_RENDER_CLICK_NAME = "Cursor overlay render click";

private:
    bool CreateInterfaces();
    bool LoadBackgroundScene();
    bool LoadKitEditorScene();
    bool CreateOverlay();
    bool OpenInterfaces();
    bool AttachKitEditorObjects();
    // The footballer, the crest and the transition drawn through the overlay's view (place), or letting go of that
    // view before the overlay's click goes.
    void PlaceKitObjectsInOverlay(bool place);
    // Each light affects its entities' scene objects (link true) or stops affecting them.
    void LinkLights(bool link);
    void DetachScenes();
    void CloseInterfaces();
    void ConnectMenu(bool connect);

    // The menu interface's notifications.
    static void OnPlaygroundRequested(void* object);
    static void OnNewGameRequested(void* object, void* parameters, void* unused);
    static void OnLoadGameRequested(void* object, u32 slot);
    static void OnQuitRequested(void* object);
    static void OnAudioSettingsApplied(void* object);
    static void OnVideoSettingsApplied(void* object);
    // The document through the object stream with the parameters; null with the warning 'Error loading ...'.
    ZrRefPtr<ZrScene> LoadSceneDocument(const ZrString16& path);

    ZrRefPtr<ZrScreenTransitionLevelComponent> m_pScreenTransition;
    std::vector<BackgroundScene> m_vBackgroundScenes;
    CameraSettings m_kGenericCameraSettings;
    u32 m_uBackgroundSceneIndex = 0;
    ZrRefPtr<ZrParameterTable> m_kSceneParameters;
    ZrRefPtr<ZrScene> m_kBackgroundScene;
    ZrRefPtr<ZrAutoOrbitCameraController> m_kOrbitController;
    ZrRefPtr<ZrScene> m_kKitScene;
    ZrRefPtr<ZrEntity> m_pKitPlayer;
    ZrRefPtr<ZrEntity> m_pKitLogo;
    ZrRefPtr<ZrEntity> m_pKitTransition;
    ZrRefPtr<ZrEntity> m_pKitStand;
    ZrRefPtr<ZrDynamicEffect> m_pPlayerLight;
    ZrRefPtr<ZrDynamicEffect> m_pLogoLight;
    ZrRefPtr<ZrGuiMainMenu> m_pMainMenu;
    ZrRefPtr<ZrGuiCursor> m_pCursor;
    ZrRefPtr<ZrCamera> m_pCamera;
    ZrRefPtr<ZrScreenSpaceCameraController> m_pOverlayCameraController;
    ZrRefPtr<ZrRenderClick> m_pOverlayRenderClick;
    ZrRefPtr<ZrRenderClick> m_pCursorViewRenderClick;
    bool m_bOverlayClickFlag = false;
    bool m_bKitObjectsAttached = false;
    bool m_bLightsLinked = false;
    bool m_bMenuConnected = false;
    bool m_bBackgroundUncovered = false;
    u32 m_uRandomSeed = 0;
};
