// ZrGuiTrainingTips: the small panels beside the training exercises of the club grounds (name, intensity buttons,
// erase button, role counters). It builds one tip per placed outdoor exercise and follows the exercise manager's
// events, keeps whether the input is free (no tip control is hovered or held, so a press on the tips may put carried
// people down) and fills a tip's counter panels: per role of an exercise a panel of nine, eleven or twenty-four icons
// showing how many players the role takes, needs and has, and the silhouette of what the exercise trains, green once
// the role has enough. Its buttons collapse the tip, change the exercise's intensity, preview another area's level and
// erase the exercise by a hold on the GUI clock; its entities run in "GuiTipsActivity".
#pragma once

#include "gui/ZrGui3dInterface.h"
#include "platform/ZrTypes.h"

#include "app/ZrEntity.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "gui/ZrGuiMovie.h"
#include "scene/ZrActivity.h"
#include "scene/ZrTransform.h"
#include "screens/training/ZrTrainingExerciseGuiParser.h"
#include "screens/training/ZrTrainingGuiDefinitions.h"
#include "screens/training/ZrTrainingMiniGameHand.h"
#include "training/ZrTrainingExercise.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ZrBuildingEntity;
class ZrEventMessage;
class ZrPlayerBaseEntity;
class ZrTrainingExerciseManager;
class ZrTutorialTipManager;
class ZrUserSquadManager;

class ZrGuiTrainingTips : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrGuiTrainingTips() = default;

    // The object when it is the tips interface, else null.
    static ZrGuiTrainingTips* DynamicCast(ZrObject* object);

    // Leaving the tips frees the input.
    void SetPointerActive(bool active);
    // A tip control hovered or held takes the input.
    void SetControlEngaged(bool engaged) { m_bInputFree = !engaged; }
    bool IsInputFree() const { return m_bInputFree; }

    // The level's exercise manager: the roles' counts and the intensity buttons ask it; without one the roles count
    // nothing and the intensity buttons stay as they are.
    void SetExerciseManager(ZrTrainingExerciseManager* manager) { m_pExerciseManager = manager; }
    ZrTrainingExerciseManager* GetExerciseManager() const { return m_pExerciseManager; }

    //--- the interface's life: the manager's opening and closing steps
    // Finds the level's exercise, squad and tutorial tip managers (each may be missing), adds "GuiTipsActivity" at
    // ZR_GUI_TIPS_ACTIVITY_PRIORITY and subscribes to the exercises' and the tips' events.
    bool Initialise() override;
    // Takes the activity out of the level and unsubscribes.
    void Detach() override;
    ZrActivity* GetTipsActivity() const { return m_kTipsActivity.Get(); }
    void SetSquadManager(ZrUserSquadManager* squad) { m_pSquadManager = squad; }
    void SetTutorialTipManager(ZrTutorialTipManager* tips) { m_pTutorialTips = tips; }
    // Every tip shown or hidden; hiding removes every tip's participant icons (the records stay expanded, so the
    // icons come back with the tips).
    void ShowAllTips(bool show);
    bool AreTipsVisible() const { return m_bTipsVisible; }
    // The hidden tips' hover: nothing picked.
    u32 GetPickedTipMovie() const { return m_uPickedTip; }
    void SetPickedTipMovie(u32 id) { m_uPickedTip = id; }

    //--- building the outdoor tips
    // The four outdoor locations in their order (main pitch, small pitch, goalkeeper pitch, running track) and their
    // definitions files.
    static constexpr u32 OUTDOOR_COUNT = 4;
    static u32 OutdoorCategory(u32 index);
    static const char16_t* OutdoorDefinitionsPath(u32 index);
    // The outdoor index of a location category; OUTDOOR_COUNT for an indoor one.
    static u32 OutdoorIndex(u32 category);
    // The definitions the outdoor tips of the index use (Initialise reads the files; a test may set its own).
    void SetOutdoorDefinitions(u32 index, std::shared_ptr<const ZrTrainingGuiDefinitions> definitions);
    // Every outdoor exercise gets one tip at its first slot (an exercise over several slots once); the tips before
    // go first.
    void BuildAllTips();
    // The exercise's tip from its location's definitions: its movie by the first slot's quadrant, on its model at
    // the slot raised by ZR_GUI_TRAINING_TIPS_Z_OFFSET and turned by the tips' fixed rotation, its panels filled;
    // false (nothing made) without a definition, a mesh name, a movie or the exercise's place.
    bool CreateOutdoorTip(ZrTrainingExercise* exercise);
    // A tip movie of the definitions' type and level at the slot: the movie of the slot's quadrant from the
    // definition's area, loaded on its model at the slot raised by ZR_GUI_TRAINING_TIPS_Z_OFFSET and turned by the
    // fixed rotation; null without the definition, its mesh name, a movie or the slot's record.
    ZrGuiMovie* CreateTipMovie(const ZrTrainingGuiDefinitions& definitions, u32 type, u32 level, u32 slot,
                               u32 category);
    // The tips' fixed rotation, 90 degrees about X: rows (1, 0, 0), (0, 0, 1), (0, -1, 0).
    static ZrMat3 TipRotation();
    //--- building the indoor tips
    // The four buildings in their order (gymnasium, psychology clinic, locker room, physiotherapist's office) and
    // their interface files, which name each building's definitions file and its tip movies per version and slot.
    static constexpr u32 INDOOR_COUNT = 4;
    static u32 IndoorCategory(u32 index);
    static const char16_t* IndoorInterfacePath(u32 index);
    // The indoor index of a location category; INDOOR_COUNT for an outdoor one.
    static u32 IndoorIndex(u32 category);
    // A building's interface and definitions (Initialise reads the files for an empty slot; they stay over a
    // Detach and serve the next opening; a test may set its own).
    void SetIndoorSource(u32 index, std::shared_ptr<const ZrTrainingExerciseGuiParser> parser,
                         std::shared_ptr<const ZrTrainingGuiDefinitions> definitions);
    // The exercise's tip in its building: the building's version (its upgrade's) and first slot name either one
    // ground tip movie, laid at the slot like an outdoor tip, or two movies that stand on the sides of a rectangle
    // around the slot, the one farthest from the camera showing; both hide while the building is closed. False
    // (nothing made) without the building's interface or definitions, a definition, the slot or a movie.
    bool CreateIndoorTip(ZrTrainingExercise* exercise);
    // The four poses of a two-movie tip of widths a (first movie) and b (second): the first movie's sides at
    // first (turned by 0 and by a half turn at (a, -b)), the second's at second (turned by a quarter turn back at
    // (0, -b) and forward at (a, 0)); and each side's middle point, where the camera's distance is measured.
    static void TwoMoviePoses(const ZrTransform& first, const ZrTransform& second, f32 a, f32 b,
                              ZrTransform poses[4], ZrVec3 points[4]);
    // The side whose point is strictly farthest from the camera; -1 when two share the largest distance.
    static i32 FarthestPose(const ZrVec3& camera, const ZrVec3 points[4]);
    // A model's width and height: its first collision box's x and z extents; 0 without one.
    static void MeasureTipModel(ZrSceneObject* model, f32& width, f32& height);

    // The entities of the indoor tips, run by "GuiTipsActivity": each shows its movies only while the tips show
    // and its building (if any) is open.
    class TipsGroundEntity : public ZrEntity
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        TipsGroundEntity() = default;
        TipsGroundEntity(ZrGuiTrainingTips* tips, const ZrTransform& pose, ZrGuiMovie* movie, ZrSceneObject* model,
                         f32 width, f32 height, ZrBuildingEntity* building);
        void OnUpdate(ZrUpdateContext& context) override;
        // The step without an update context.
        void Refresh();
        ZrGuiMovie* GetMovie() const { return m_kMovie.Get(); }
        ZrSceneObject* GetModel() const { return m_kModel.Get(); }
        const ZrTransform& GetPose() const { return m_kPose; }
        f32 GetWidth() const { return m_fWidth; }
        f32 GetHeight() const { return m_fHeight; }
        void ForgetTips() { m_pTips = nullptr; }

    private:
        ZrGuiTrainingTips* m_pTips = nullptr;
        ZrTransform m_kPose;
        ZrRefPtr<ZrGuiMovie> m_kMovie;
        ZrRefPtr<ZrSceneObject> m_kModel;
        f32 m_fWidth = 0.0f;
        f32 m_fHeight = 0.0f;
        ZrRefPtr<ZrBuildingEntity> m_kBuilding;
    };
    class TipsEntity : public ZrEntity
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        TipsEntity() = default;
        TipsEntity(ZrGuiTrainingTips* tips, const ZrTransform& first, ZrGuiMovie* firstMovie,
                   ZrSceneObject* firstModel, ZrGuiMovie* secondMovie, ZrSceneObject* secondModel, f32 a, f32 b,
                   const ZrTransform& second, ZrBuildingEntity* building);
        void OnUpdate(ZrUpdateContext& context) override;
        // The step for a camera at the position (the level's render camera in the update).
        void Refresh(const ZrVec3* camera);
        // The side last taken; -1 before any.
        i32 GetPose() const { return m_iPose; }
        const ZrTransform& GetPoseTransform(u32 i) const { return m_akPoses[i < 4 ? i : 0]; }
        const ZrVec3& GetPoint(u32 i) const { return m_avPoints[i < 4 ? i : 0]; }
        bool HasMovie(const ZrGuiMovie* movie) const
        {
            return movie && (m_kFirstMovie.Get() == movie || m_kSecondMovie.Get() == movie);
        }
        void ForgetTips() { m_pTips = nullptr; }

    private:
        ZrGuiTrainingTips* m_pTips = nullptr;
        ZrRefPtr<ZrGuiMovie> m_kFirstMovie;
        ZrRefPtr<ZrSceneObject> m_kFirstModel;
        ZrRefPtr<ZrGuiMovie> m_kSecondMovie;
        ZrRefPtr<ZrSceneObject> m_kSecondModel;
        ZrRefPtr<ZrBuildingEntity> m_kBuilding;
        ZrTransform m_akPoses[4];
        ZrVec3 m_avPoints[4];
        i32 m_iPose = -1;
    };
    // The indoor tips' entities, in their making order.
    const std::vector<ZrRefPtr<ZrEntity>>& GetTipEntities() const { return m_kTipEntities; }

    // The update: the 3D interface's, then while the tips show the erase hold on the GUI clock and the dirty
    // tips' refill.
    void Update() override;
    // The GUI clock the erase hold reads; a test may set it.
    void SetClock(f32 clock) { m_fClock = clock; }
    // The person's hand on the playable exercise the level's camera frames among the tips' exercises: each update
    // it reads the frame's mini-game triggers; closing the tips gives the held player back.
    ZrTrainingMiniGameHand& GetMiniGameHand() { return m_kHand; }
    void UpdateMiniGameHand(const ZrTrainingMiniGameHand::Input& input);
    // The exercise whose tip offers its "Play" button: the framed playable one while the hand holds nobody; null
    // for none. Its tip's "PlayButton" shows, the others' are hidden.
    const ZrTrainingExercise* GetPlayOffered() const;
    // The "Play" button of the exercise's tip pressed: the next hand update takes a player of it, as the take
    // trigger does. False (nothing asked) for an exercise whose tip offers no "Play".
    bool AskPlay(const ZrTrainingExercise* exercise);

    //--- the tips' records
    // One tip movie of an exercise: the definitions it was made from, whether its panels must be filled again and
    // whether its participants' icons show.
    struct TipRecord
    {
        std::shared_ptr<const ZrTrainingGuiDefinitions> m_pDefinitions;
        ZrRefPtr<ZrTrainingExercise> m_kExercise;
        ZrRefPtr<ZrGuiMovie> m_kMovie;
        bool m_bDirty = false;
        bool m_bExpanded = true;
        // One of the two movies of a building's tip: filled by the indoor panels.
        bool m_bTwoMovie = false;
        // A record whose definition is missing is told of once.
        bool m_bMissingLogged = false;
    };
    void AddTip(const TipRecord& record) { m_kTips.push_back(record); }
    const std::vector<TipRecord>& GetTips() const { return m_kTips; }
    // The first record of the exercise; null for none.
    TipRecord* FindTip(const ZrTrainingExercise* exercise);
    // The exercise's participants changed: its tip fills its panels again at the next pass.
    void MarkDirty(const ZrTrainingExercise* exercise);
    // The update's pass: every dirty record whose definition (its exercise's type and level) is found fills its
    // panels again and is clean; one whose definition is missing is logged once, stays dirty and is skipped, so the
    // records after it still fill.
    void RefillDirtyTips();

    // The tip goes with its record (its exercise stays: the caller removes it when the erase asks).
    bool EraseTip(const ZrTrainingExercise* exercise);

    //--- the erase hold, on the GUI clock
    // A press on a tip's erase button starts the hold (the input taken).
    void PressErase(const ZrTrainingExercise* exercise, f32 clock);
    // A release or click before the end: the bar goes back to 0 and the input is free. Nothing without a hold.
    void ReleaseErase();
    // The bar's fill at the clock: the start value plus the time held over the filling time; -1 without a hold.
    // When it reaches 1 the hold ends, the held exercise's tip goes and the exercise is given back in erased (null
    // otherwise) for its removal.
    f32 AdvanceErase(f32 clock, const ZrTrainingExercise** erased);
    // The bar value the last release gave; -1 before any.
    f32 GetReleasedBarValue() const { return m_fReleasedBar; }
    const ZrTrainingExercise* GetErasing() const { return m_pErasing; }

    //--- where a tip stands
    // The quadrant of a slot (from 1) of a grid of rows and columns: 1 for the right half of the columns, plus 2
    // for the lower half of the rows.
    static u32 TipQuadrant(u32 slot, u32 rows, u32 columns);
    // The tip movie of the area's definition values for the quadrant: the quadrant's key, falling back towards
    // "TipsMovie" (3: "TipsMovieDownRight", "TipsMovieRight", "TipsMovie"; 2: "TipsMovieDown", "TipsMovie"; 1:
    // "TipsMovieRight", "TipsMovie"; 0: "TipsMovie"); empty when none of them has a value. The key taken is
    // written when asked.
    static ZrString16 ChooseTipMovie(const std::map<std::string, ZrString16>& area, u32 quadrant,
                                     std::string* key = nullptr);

    //--- the counter panels
    enum ECounter : u8
    {
        COUNTER_HIDDEN = 0, // hidden, its frame kept
        COUNTER_WHITE = 1,
        COUNTER_RED = 2,
        COUNTER_SELECTED = 3,
    };
    enum EPanel : u8
    {
        PANEL_NINE = 0,
        PANEL_ELEVEN = 1,
        PANEL_TWENTY_FOUR = 2,
    };
    // What one role's counters show for a capacity c, a minimum m and n assigned.
    struct CounterPlan
    {
        EPanel m_ePanel = PANEL_NINE;
        ECounter m_eBigCounter = COUNTER_HIDDEN; // the nine panel's, for a capacity of one
        std::vector<ECounter> m_kElements;      // every element of the panel, in order
    };
    // The twenty-four panel when asked for (the default layout with c of 12 or more); else the nine panel for c below
    // 4 or from 7 to 9, the eleven panel otherwise. Below 7 the elements from the fourth show, from 7 the first c; a
    // shown element j of the range is SELECTED below n, RED below m, else WHITE. A capacity of one shows only the
    // big counter.
    static CounterPlan PlanCounters(u32 assigned, u32 capacity, u32 minimum, bool twentyFour);
    // The multi-icon frame a counter shows (the counter frame settings); 0 for a hidden one.
    static u32 CounterFrame(ECounter counter);
    // The silhouette's icon frame (the training icon settings) for what the exercise type trains, the role kind
    // choosing among some; the green variant when the role has enough players.
    static u32 GetTrainingIconFrame(bool green, u32 roleKind, u32 exerciseType);
    // Widget names of one role's counters in a tip movie; "%1" stands for the element number from 1.
    struct PanelNames
    {
        std::string m_strEleven;
        std::string m_strNine;
        std::string m_strElevenElement;
        std::string m_strNineElement;
        std::string m_strBigCounter;
        std::string m_strSilhouette;
    };
    // The default layout's names.
    static PanelNames DefaultPanelNames();
    // Shows the plan on the tip movie's panels of the names (the twenty-four panel under its own names); widgets the
    // movie lacks are skipped.
    static void FillCounters(ZrGuiMovie* movie, const PanelNames& names, const CounterPlan& plan);

    //--- participants
    // The player entities of the exercise's active rows at its level, by the squad manager; none without it.
    std::vector<ZrPlayerBaseEntity*> GetParticipants(const ZrTrainingExercise& exercise) const;
    // The icon a tip's participants carry: 11 (the vice change) when the type's record names a vice, else 12 (the
    // activity bar).
    u32 ParticipantIconSlot(const ZrTrainingExercise& exercise) const;
    void HideParticipantIcons(const TipRecord& record);
    // Each participant's icon over his head: the treatment's days and percent of the current injury (the units per
    // day at least 1), the relationship talk's bar, the massage's energy, a vice exercise's vice change with its
    // value; another exercise's skill progress is its component's and shows nothing here.
    void ShowParticipantIcons(const TipRecord& record);
    // The treatment's activity bar values of u units left at d units a day (d below 1 counts as 1): days rounded up
    // and the percent (u mod d) x 95 / d, 95 when the day is whole.
    static void TreatmentBar(u32 unitsLeft, u32 unitsPerDay, u32& days, u32& percent);

    //--- the tip's buttons
    enum ESound : i32
    {
        SOUND_NONE = -1,
        SOUND_ERASE = 0,
        SOUND_DISABLED = 3,
    };
    // The last sound a tip's button played; SOUND_NONE before any.
    i32 GetLastSound() const { return m_iLastSound; }
    // "StatusIconButton" clicked with the value: 0 collapses an expanded tip (its icons go first) or expands it; 1
    // flips the button's property 513 and opens the "TrainingTipsButton" tutorial tip. Other values do nothing.
    void OnStatusClicked(const ZrTrainingExercise* exercise, i32 value, ZrGuiWidget* button);
    // An intensity button (level 0 to 2) clicked: the exercise becomes the type of its definitions row at the level
    // through the manager (the path obstacles refreshed around it), whose events rebuild the tip. A locked
    // intensity, the super level, the own level or a level the row lacks plays SOUND_DISABLED and changes
    // nothing. The new exercise; null when refused.
    ZrTrainingExercise* ChangeTipLevel(ZrTrainingExercise* exercise, u32 level);
    // Subscribes (or removes) the tip's button handlers: the status button's hover, leave and click, the erase
    // button's press and release on the GUI clock, the intensity buttons' click and hover. The intensity buttons are
    // skipped when the movie has no "Intensity1Button".
    void BindTipButtons(ZrGuiMovie* movie, bool bind);
    // What a hover of the level's button previews: the type and level's definition when its area (its category
    // index) differs from the current one's; false for the own level, a tip without definitions, or the same area.
    bool FindLevelPreview(const ZrTrainingExercise* exercise, u32 level, ZrTrainingGuiExercise& preview) const;
    // The hover of the level's button: the input taken, and when FindLevelPreview answers, the level's tip movie (no
    // record, no panels) at the slot the exercise would take there in place of an earlier preview. True when made.
    bool ShowLevelPreview(const ZrTrainingExercise* exercise, u32 level);
    // The tip's exercise's description shown as the pointer's hint (its definition's text, a language key after
    // "@" read in the language); false, with one log line, without a definition, and false for an empty text.
    bool ShowExerciseDescription(const TipRecord& record);
    // The preview goes (a roll out, a click, the pointer leaving, the closing).
    void RemovePreview();
    ZrGuiMovie* GetPreview() const { return m_kPreview.Get(); }

    //--- filling a tip
    // One role of an exercise as its tip counts it: its kind (the role number), how many players it takes at most,
    // needs at least and has.
    struct RoleCount
    {
        u32 m_uKind = 0;
        u32 m_uCapacity = 0;
        u32 m_uMinimum = 0;
        u32 m_uAssigned = 0;
    };
    // The exercise's roles in its role order, by the eligibility rules at the definition's type and level and the
    // players the manager has in each; empty without a manager.
    static std::vector<RoleCount> CountRoles(const ZrTrainingExercise& exercise,
                                             const ZrTrainingGuiExercise& definition,
                                             const ZrTrainingExerciseManager* manager);
    // The panel layouts: the definition's category index picks one; the indoor one serves both movies of a two-movie
    // building tip.
    static constexpr u32 LAYOUT_LAST = 6;
    static constexpr u32 LAYOUT_INDOOR = 255;
    // The widget names of a layout for a role kind; false when the layout does not serve the kind.
    static bool LayoutPanelNames(u32 layout, u32 kind, PanelNames& out);
    // Every role's counters and silhouette by the layout. The default layout (0 and 6) puts a role of twelve or more
    // on the twenty-four panel and sets its one silhouette for every role (the last decides), the indoor one too; the
    // others only for the kinds they serve, each on its own; a silhouette set shows. A layout past the last fills
    // nothing.
    static void FillRolePanels(ZrGuiMovie* movie, u32 layout, u32 exerciseType, const std::vector<RoleCount>& roles);
    // The status button's text: the super level's skill name, else the short name or the name; the intensity buttons
    // hidden when the type keeps its intensity or in the clinic and the physiotherapist's, else the own level's
    // and the unavailable ones disabled and the second and third showing the current intensity's bars (property 513).
    // A super exercise's intensity buttons are left as they are.
    static void RefreshStatusAndIntensity(ZrGuiMovie* movie, const ZrTrainingGuiExercise& definition,
                                          const ZrTrainingExercise& exercise,
                                          const ZrTrainingExerciseManager* manager);
    // The whole fill of a tip: the layout by the definition's category index (its area, whose data definitions name
    // the tip movies), the roles' panels, then the status and intensity; an index past the last fills nothing.
    static void RefreshTipPanels(const ZrTrainingGuiExercise& definition, const ZrTrainingExercise& exercise,
                                 const ZrTrainingExerciseManager* manager, ZrGuiMovie* movie);
    // The fill of either movie of a two-movie building tip: the indoor names for the roles without a name (one
    // silhouette for every role, the last deciding), then the status and intensity.
    static void FillIndoorPanels(const ZrTrainingGuiExercise& definition, const ZrTrainingExercise& exercise,
                                 const ZrTrainingExerciseManager* manager, ZrGuiMovie* movie);

protected:
    // Fills the record's movie from its definition (the counters and the status); the pass calls it.
    virtual void FillTipPanels(TipRecord& record, const ZrTrainingGuiExercise& definition);

private:
    bool m_bInputFree = true;
    ZrTrainingExerciseManager* m_pExerciseManager = nullptr;
    ZrUserSquadManager* m_pSquadManager = nullptr;
    ZrTutorialTipManager* m_pTutorialTips = nullptr;
    ZrRefPtr<ZrActivity> m_kTipsActivity;
    std::shared_ptr<const ZrTrainingGuiDefinitions> m_apOutdoor[OUTDOOR_COUNT];
    std::shared_ptr<const ZrTrainingExerciseGuiParser> m_apIndoorParsers[INDOOR_COUNT];
    std::shared_ptr<const ZrTrainingGuiDefinitions> m_apIndoor[INDOOR_COUNT];
    std::vector<ZrRefPtr<ZrEntity>> m_kTipEntities;
    // A new tip made from the exercise's location: outdoor or indoor.
    bool CreateTip(ZrTrainingExercise* exercise);
    // The tip movie's entity leaves the activity; every entity when movie is null.
    void RemoveTipEntities(const ZrGuiMovie* movie);
    // A tip movie loaded on its own model, with no root panel; null (logged) when it fails.
    ZrGuiMovie* LoadIndoorMovie(const ZrString16& path, ZrSceneObject** model);
    // A new record of an exercise's tip movie: its status checked, its buttons bound.
    void AddTipRecord(ZrTrainingExercise* exercise, ZrGuiMovie* movie,
                      const std::shared_ptr<const ZrTrainingGuiDefinitions>& definitions, bool twoMovie);
    f32 m_fClock = -1.0f;
    // The tip's movie and its model go from the interface and the level.
    void RemoveTipItem(ZrGuiMovie* movie);
    bool m_bSubscribed = false;
    bool m_bTipsVisible = true;
    u32 m_uPickedTip = 0;
    i32 m_iLastSound = SOUND_NONE;

    static void OnTipsEvent(void* self, const ZrEventMessage& message);
    // The record of the widget's tip movie; null for none.
    TipRecord* FindTipOfWidget(const ZrGuiWidget* widget);
    f32 GuiClock() const;
    void OnStatusOver(ZrGuiWidget* widget, i32 value);
    void OnStatusOut(ZrGuiWidget* widget, i32 value);
    void OnStatusClick(ZrGuiWidget* widget, i32 value);
    void OnErasePress(ZrGuiWidget* widget, i32 value);
    void OnEraseRelease(ZrGuiWidget* widget, i32 value);
    void OnControlOver(ZrGuiWidget* widget, i32 value);
    void OnControlOut(ZrGuiWidget* widget, i32 value);
    void OnPlayClick(ZrGuiWidget* widget, i32 value);
    // Each tip's "PlayButton" shown while its exercise is the one offered.
    void ShowPlayButtons();
    void OnIntensityClick(ZrGuiWidget* widget, i32 value);
    void OnIntensityOver(ZrGuiWidget* widget, i32 value);
    void OnIntensityOut(ZrGuiWidget* widget, i32 value);
    // The level an intensity button stands for; EXERCISE_LEVEL_INVALID for another widget.
    static u32 IntensityLevel(const ZrGuiWidget* widget);
    ZrRefPtr<ZrGuiMovie> m_kPreview;
    std::vector<TipRecord> m_kTips;
    const ZrTrainingExercise* m_pErasing = nullptr;
    f32 m_fEraseStart = 0.0f;
    f32 m_fReleasedBar = -1.0f;
    ZrTrainingMiniGameHand m_kHand;
    // A "Play" pressed since the last hand update.
    bool m_bPlayAsked = false;
};
