// ZrGameApplication: the layer between the engine application and the game's own application: it owns what every
// game screen relies on (the three game databases, the Flash and GUI managers, faces, baking, the simulation and
// formation configuration, the video configuration, the background preloading of scripts and resources, the user's and
// the opponent's squads) and pauses the sound categories while the window is inactive.
//
// Sections:
//   1. Start-up, per-step work and shutdown
//   2. Preloading
//   3. Game databases and squads
//   4. Video configuration
#pragma once

#include "app/ZrEngineApplication.h"
#include "core/ZrTask.h"
#include "data/ZrSquadData.h"
#include "db/ZrDbRowRef.h"

#include <string>

class ZrDb;
class ZrFlashOverlayMovie;
class ZrObject;
class ZrTaskWorkflow;

class ZrGameApplication : public ZrEngineApplication
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The video options as one value: read from and written to their settings.
    struct VideoConfiguration : public ZrRttiObject
    {
        ZR_RTTI_DECLARE_CLASS();

        enum Quality : u32
        {
            QUALITY_OFF = 0,
            QUALITY_LOW = 1,
            QUALITY_MEDIUM = 2,
            QUALITY_HIGH = 3,
        };
        // 0 to 4: a maximum anisotropy of 1, 2, 4, 8, 16.
        enum AnisotropicFilterQuality : u32
        {
            ANISOTROPIC_FILTER_1X = 0,
            ANISOTROPIC_FILTER_2X = 1,
            ANISOTROPIC_FILTER_4X = 2,
            ANISOTROPIC_FILTER_8X = 3,
            ANISOTROPIC_FILTER_16X = 4,
        };

        bool m_bFullScreen = false;
        u32 m_uScreenWidth = 0;
        u32 m_uScreenHeight = 0;
        f32 m_fAspectRatio = 1.0f;
        Quality m_eShadowQuality = QUALITY_OFF;
        Quality m_eBloomQuality = QUALITY_OFF;
        Quality m_eAntiAliasingQuality = QUALITY_OFF;
        Quality m_eVegetationQuality = QUALITY_OFF;
        Quality m_eModelsQuality = QUALITY_OFF;
        AnisotropicFilterQuality m_eAnisotropicFilterQuality = ANISOTROPIC_FILTER_1X;
        f32 m_fBrightness = 0.0f;

        void ReadFromSettings();
    };

    ZrGameApplication();
    ~ZrGameApplication() override;

    static ZrGameApplication* Instance();

    //-----------------------------------------------------------------------------
    // 1. Start-up, per-step work and shutdown
    //-----------------------------------------------------------------------------

    bool Initialize() override;
    void Shutdown() override;
    // Pauses or resumes the sound categories "master\sfx", "master\ambient" and "master\music".
    void SetPaused(bool paused) override;
    // Brings the online services up once (their state goes 0, 1, 2).
    virtual void InitializeOnlineServices();
    void PreUpdate(ZrUpdateContext& context) override;
    void PostUpdate(ZrUpdateContext& context) override;

    // The GUI sound definitions of ZR_GAME_MENU_SOUNDS_XML through the object stream; null when none loaded.
    static ZrRefPtr<ZrObject> LoadGuiSoundDocument();
    // The movie as an overlay of depth 2 over the renderer's whole screen, in scale mode mode; null (logged) without
    // a Flash manager, a movie name or a movie file. The Flash manager owns it (DestroyMovie ends it).
    static ZrFlashOverlayMovie* CreateViewport(const ZrStringBase8& movie, u32 mode);

    // Writes into an existing setting; false (logged) when the key is missing or the write is refused.
    static bool ApplySetting(const char* key, u32 value);
    static bool ApplySetting(const char* key, bool value);
    static bool ApplySetting(const char* key, f32 value);

    //-----------------------------------------------------------------------------
    // 2. Preloading
    //-----------------------------------------------------------------------------

    // Starts the two preloading tasks when ZR_GAME_PRELOAD_SCRIPTS (waiting for them when asked to).
    void StartScriptPreloading();
    void WaitScriptPreloading();
    // True without a preloading or once it has completed.
    bool IsScriptPreloadingDone() const;
    bool HasScriptPreloading() const { return m_pPreloadWorkflow != nullptr; }
    // What the scripts' preloading read, in the order it read it; empty until it has run. Read once the preloading
    // is done.
    const std::string& GetGameplayDataRead() const { return m_strGameplayDataRead; }
    // Reads a preload list ("preload" of "resource" elements with a "path"); false when any resource failed.
    static bool LoadPreloadList(const ZrPath& path);

    //-----------------------------------------------------------------------------
    // 3. Game databases and squads
    //-----------------------------------------------------------------------------

    enum EDatabase : u32
    {
        DATABASE_MAIN = 0,
        DATABASE_FORMATIONS = 1,
        DATABASE_TRAINING = 2,
    };
    // Loads the image at the path into the database, upgrading and patching images older than version 2 against the
    // shipped file, and images that lack a column of the schema against the schema; false (logged) on any failure.
    static bool LoadDatabaseFile(EDatabase database, const ZrPath& path);
    // Whether LoadDatabaseFile would take the image, read without touching the loaded database; false (logged).
    static bool CheckDatabaseFile(EDatabase database, const ZrPath& path);
    // LoadDatabaseFile of the shipped Main image, then the divisions of packs 1 and 4 become game divisions.
    bool LoadMainDatabase();
    // The same for a user's database file (a career started from it); false (logged) when it does not load.
    bool LoadUserMainDatabase(const ZrPath& path);
    // Every division whose pack number ("DLCData") is the pack becomes a game division; the count marked.
    static u32 EnablePackDivisions(u8 pack);
    bool LoadFormationsDatabase();
    bool LoadTrainingDatabase();
    bool SaveTrainingDatabase(const ZrPath& path);
    // The version-0 and version-1 changes of a Main image, against the shipped image.
    static bool PatchMainDatabase(u32 version, ZrDb* reference);

    ZrDbRowRef GetUserCurrentSquad();
    ZrDbRowRef GetUserCurrentDivision();
    ZrDbRowRef GetOpponentCurrentSquad();
    // The scripts' forms of the squads.
    ZrSquadData ScriptGetUserCurrentSquad() { return ZrSquadData(GetUserCurrentSquad().m_uRecord); }
    ZrSquadData ScriptGetOpponentCurrentSquad() { return ZrSquadData(GetOpponentCurrentSquad().m_uRecord); }
    // Forget the squads and the division; the next request resolves them again.
    void InvalidateDatabaseCaches();
    void ResetCaches();
    void ResolveUserSquad();
    // The random choice of a game division of the kind to play and of one of its active squads; false when none.
    bool ResolveRandomUserSquad(u32 toPlay);
    // A new career's squad: it becomes the one squad of the UserSquads table (rows of other squads go) and the
    // user's squad with its division; false (logged) without the Main database or a squad.
    bool TakeUserSquad(const ZrDbRowRef& squad);

    //-----------------------------------------------------------------------------
    // 4. Video configuration
    //-----------------------------------------------------------------------------

    // Applies what changed, stores every member into its setting and rebuilds the materials when the renderer or
    // the shadows changed.
    bool ApplyVideoConfiguration(const VideoConfiguration& requested);
    bool ApplyRendererConfiguration(ZrWindowWin32* window, u32 width, u32 height, f32 aspectRatio, bool fullScreen);
    static bool ApplyShadowConfiguration(u32 quality);
    static bool ApplyAnisotropicFilterConfiguration(u32 quality);
    static bool ApplyVegetationQuality(u32 quality);
    static bool ApplyModelsQuality(u32 quality);

protected:
    // The preloading tasks' jobs (worker threads).
    void PreloadScriptsJob();
    void PreloadResourcesJob();

    // Empty until resolved: a handle left uninitialised would be taken for a resolved squad.
    ZrDbRowRef m_kUserSquad{0, 0};
    ZrDbRowRef m_kUserDivision{0, 0};
    ZrDbRowRef m_kOpponentSquad{0, 0};
    ZrTaskWorkflow* m_pPreloadWorkflow = nullptr;
    ZrTaskMemberJob<ZrGameApplication> m_kScriptPreloadJob{this, &ZrGameApplication::PreloadScriptsJob};
    ZrTaskMemberJob<ZrGameApplication> m_kResourcePreloadJob{this, &ZrGameApplication::PreloadResourcesJob};
    u32 m_uOnlineServicesState = 0;
    std::string m_strGameplayDataRead;
};
