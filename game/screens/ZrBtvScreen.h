// ZrBtvScreen: the base of every game screen (club grounds, match, main menu, players presentation). The screen
// switch treats it apart: a switch to a game screen waits frames behind the loading interface. It carries the save
// slot the screen continues from, the logic pause, the game clock's own save part, the night-time query and the
// level loader's table that turns a club, a ground, a weather, a season and an hour into a level document and its
// parameters.
#pragma once

#include "core/ZrTask.h"
#include "game/screens/ZrLevelScreen.h"
#include "gui/ZrGuiInterfaceLegend.h"
#include "rtti/ZrTaskContext.h"

#include <utility>
#include <vector>

class ZrGameTimer;
class ZrParameterTable;
class ZrSquadData;

class ZrBtvScreen : public ZrLevelScreen
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr i32 NO_SAVE_SLOT = -1;

    enum Playground : u32
    {
        PLAYGROUND_SMALL_STADIUM = 1,
        PLAYGROUND_MEDIUM_OVAL_STADIUM = 2,
        PLAYGROUND_MEDIUM_RECT_STADIUM = 3,
        PLAYGROUND_LARGE_OVAL_STADIUM = 4,
        PLAYGROUND_LARGE_RECT_STADIUM = 5,
        PLAYGROUND_HUGE_OVAL_STADIUM = 6,
        PLAYGROUND_HUGE_RECT_STADIUM = 7,
    };
    // The day's automatic save. A failed save in a game a person plays (no career run) is said in one "btv: " line
    // and in a message box; the slots keep the previous save. False when the save failed.
    static bool SaveDay(ZrLevelScreen* owner);

    // LoadLevel's flags.
    static constexpr u32 LEVEL_FOLLOWABLE_BUILDINGS = 1u << 0;
    static constexpr u32 LEVEL_DROP_SHADOW_GENERATORS = 1u << 1;

    // What a squad gives the level document: its buildings style, logo code and first kit's two colours.
    struct SquadLook
    {
        u32 m_uBuildingsStyle = 0;
        // The squad's row index in its table, which the club's items in its colours name; 0 without a squad.
        u32 m_uSquadRow = 0;
        ZrString8 m_strLogoCode;
        bool m_bHasColors = false;
        f32 m_aColor01[3] = {1.0f, 1.0f, 1.0f};
        f32 m_aColor02[3] = {1.0f, 1.0f, 1.0f};
    };
    // The level loader's decisions, before any document is read.
    struct LevelRequest
    {
        const char16_t* m_pDocument = nullptr;
        // The stream parameters, in the loader's order.
        std::vector<std::pair<ZrString8, ZrString16>> m_kParameters;
        u32 m_uFlags = 0;
        bool m_bDropShadowGenerators = false;
        bool m_bFollowableBuildings = false;
        // "/%1-%2-%3-%4-%5/" of the screen's class name and the four numbers.
        ZrString16 m_strShaderDirectory;
        const char16_t* m_pPreloadList = nullptr;
    };

    // What the squad's rows give the level: the buildings style of its town's nation and its first kit's two
    // colours (the second replaced when it barely shows); a null squad keeps the defaults.
    static SquadLook MakeSquadLook(const ZrSquadData& squad);
    // Steps 2 to 6 of the level loader.
    static LevelRequest MakeLevelRequest(const SquadLook& squad, const char* screenClass, u32 flags, u32 playground,
                                         u32 weather, u32 season, u32 hour);
    static const char16_t* GetPlaygroundDocument(u32 playground);
    // Three decimal components 0..255 joined by commas: "255,127,0".
    static ZrString16 FormatColor(const f32 (&color)[3]);
    // The text code of a logo that has none.
    static const char* DEFAULT_LOGO_CODE;

    // LOADED only once the interface manager has no interface waiting to open; until then LOADING.
    ScreenState GetState() const override;
    // When the load context fills a workflow, the environment task joins it (after the context's prerequisite task,
    // before its current task) and the screen's own load context begins a workflow; then the level is made.
    bool Load(ZrTaskContext* context) override;
    // The context the environment maps load through: derived screens order their own tasks around it.
    ZrTaskContext* GetLoadContext() const { return m_kLoadContext.Get(); }
    // Stores the screen's pause and the level clock's.
    void SetLogicPause(bool pause) override;
    // The hour of the level clock's date is below 6 or above 18.
    bool IsNightTime();
    static bool IsNightHour(u32 hour) { return hour < 6 || hour > 18; }
    // Accepted from scripts and ignored.
    void EnableDebugPanel(bool) {}
    // The level's game clock (its time management component's); null without one.
    ZrGameTimer* GetGameTimer() const;

    bool IsNewGame() override { return m_iSaveSlot == NO_SAVE_SLOT; }
    i32 GetSaveSlot() const { return m_iSaveSlot; }
    // The game clock as the save part "GameTimer" of the folder, listed in the save's footer.
    bool SaveGame(const ZrPath& folder) override;
    // The game clock read back from the folder; false (clock unchanged) without one.
    bool LoadGame(const ZrPath& folder) override;
    // Whether the folder's game clock reads whole, nothing applied; refused receives the file when it does not.
    static bool CheckSavedGame(const ZrPath& folder, ZrPath* refused);
    // A new game starts; a saved one is restored from m_iSaveSlot.
    bool InitializeFromSaveSlot();

    // The save slot the screen loads its game from; NO_SAVE_SLOT for a new game or none.
    i32 m_iSaveSlot = NO_SAVE_SLOT;

private:
    // The environment task's job: the level's environment manager adds the loads of its cached maps through the
    // screen's load context, whose workflow then ends (and is submitted).
    void LoadEnvironmentJob();

    ZrRefPtr<ZrGuiInterfaceLegend> m_kLegend;
    ZrRefPtr<ZrTaskContext> m_kLoadContext;
    ZrTaskMemberJob<ZrBtvScreen> m_kLoadJob{this, &ZrBtvScreen::LoadEnvironmentJob};

public:

    //-----------------------------------------------------------------------------
    // The level loader and the game screens' hooks around it
    //-----------------------------------------------------------------------------

    // Reads the playground's level document with the request's parameters and attaches its objects to the screen's
    // level through the attach helpers; then OnLevelLoaded, the level's loaded delegates and the preload list, and
    // the level camera waits for the end of the screen switch. False (one line) when the document cannot be read.
    static bool LoadLevel(const SquadLook& squad, ZrBtvScreen* screen, u32 flags, u32 playground, u32 weather,
                          u32 season, u32 hour);
    // The user's club item on the grounds (the clothing rack in the squad's colours, of the parameters'
    // "SquadRowId"), attached at its spot in the lockers room; false without the database or when it cannot load.
    static bool AttachClubItem(ZrLevel* level, const ZrParameterTable* parameters);
    static constexpr const char* CLUB_ITEM_NAME = "UserClubItem";
    static constexpr const char16_t* CLUB_ITEM_FILE = u"Object\\Common\\ClubItems\\XML\\ClubItem.xml";
    static constexpr f32 CLUB_ITEM_SPOT[3] = {-48.0f, -60.5f, 0.0f};
    // The building the item stands in, whose lights light it.
    static constexpr const char* CLUB_ITEM_HOUSE = "Clubhouse";
    // The attach helpers of a request, in the loader's order.
    static void MakeAttachHelpers(const LevelRequest& request, ZrBtvScreen* screen, ZrLevel::AttachHelpers& out);
    // Called by the level loader right after the document's objects joined the level; its answer is not used.
    virtual bool OnLevelLoaded() { return true; }
    // The result of Initialize once the level screen's own initialisation succeeded.
    virtual bool InitializeGame() { return true; }
    virtual void ToggleGameHud() {}
    bool Initialize() override;
    // Closes the legend, then the level screen's unload.
    bool Unload(bool all) override;
    // The two HUD switches: the game HUD, then every interface pass.
    void HandleInput(ZrInputManager* input) override;
    // Nothing while a penalty kickers' choice shows; the first call opens the legend, later ones flip its visibility
    // once it is open.
    void ToggleLegend();
    ZrGuiInterfaceLegend* GetLegend() const { return m_kLegend.Get(); }
    // The end of a game screen's load: LOADED when its level holds a game director, else FAILED with one line (such
    // a level never gets ready for its day).
    bool CompleteLevelLoad();
    // The level camera runs again and the logic pause ends.
    void OnSwitchCompleted() override;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrBtvScreen::Playground);
