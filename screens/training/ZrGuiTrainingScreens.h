// The training screens the club grounds open per click: ZrGuiInterfaceTrainingCommon (what every training screen
// shares: the mode, the categories, the exercise list's rows, the slots and their highlight, the keys and the
// placing and erasing through the exercise manager), ZrGuiInterfaceTrainingBase (a training building's screen) with
// the four buildings' screens and ZrGuiInterfaceTraining (the open-air pitches'); the ground rules, challenges and
// scheduler screens have their own headers. The screens' behaviour runs without movies; a building screen opened in
// the grounds adds its window side: its menus at the building's panel, a cube per slot, the pointer's slot and the
// camera's flight.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "gui/ZrGui3dInterface.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneObject.h"
#include "screens/training/ZrTrainingExerciseCube.h"
#include "screens/training/ZrTrainingSectorHighlighter.h"
#include "training/ZrTrainingExerciseManager.h"
#include "platform/ZrTypes.h"
#include "screens/training/ZrTrainingGuiDefinitions.h"
#include "screens/training/ZrGuiInterfaceChallenges.h"
#include "screens/training/ZrGuiInterfaceTrainingScheduler.h"
#include "screens/training/ZrInterfaceTrainingGroundRules.h"

#include <map>
#include <memory>
#include <vector>

class ZrBuildingEntity;
class ZrGuiButton;
class ZrGuiButtonGroup;
class ZrGuiCheckBox;
class ZrGuiRadioButton;
class ZrGuiListContainer;
class ZrGuiMovie;
class ZrColor;
class ZrGuiWidget;
class ZrLevel;
class ZrObject;
class ZrPickResults;
class ZrTrainingExerciseCube;
class ZrVec3;
class ZrTrainingExercise;
class ZrTrainingExerciseManager;

class ZrGuiInterfaceTrainingCommon : public ZrGui3dInterface, public ZrTrainingGuiDefinitions::Menu
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ETrainingMode : u32
    {
        TRAINING_MODE_BROWSE = 0,
        TRAINING_MODE_PLACE = 1,
        TRAINING_MODE_ERASE = 2,
    };
    static constexpr u8 NO_SLOT = 255;
    static constexpr u8 NO_ROW = 255;
    // The category record's flag bytes the menu owns.
    static constexpr u32 FLAG_AVAILABLE = 0;
    static constexpr u32 FLAG_NEW = 1;

    // What the slot keys read in one update.
    struct SlotKeys
    {
        bool m_bForceCloseMenu = false;
        bool m_bMenuLeft = false;
        bool m_bMenuRight = false;
        bool m_bMenuUp = false;
        bool m_bMenuDown = false;
        bool m_bSelect = false;
        bool m_bCancel = false;
        bool m_bPadY = false;
    };

    explicit ZrGuiInterfaceTrainingCommon(u32 location = 0) : m_uLocation(location) {}
    u32 GetLocation() const { return m_uLocation; }

    // The exercise manager the screen asks and places through (the level's; tests give their own).
    void SetExerciseManager(ZrTrainingExerciseManager* manager) { m_pManager = manager; }
    ZrTrainingExerciseManager* GetExerciseManager() const { return m_pManager; }

    //--- categories (the definitions loader hands them over; kept in file order until sorted)
    void FillCategoryFlags(ZrTrainingGuiCategory& category) override;
    void AddCategory(const ZrTrainingGuiCategory& category) override;
    void AddAreaDefinition(u32 area, const ZrTrainingGuiDefinitions::AreaStrings& strings) override;
    // Reads the definitions file into the categories (cleared first) and sorts them.
    bool LoadCategories(const ZrPath& path);
    // The manager offers some exercise of the category at the location (its level enabled).
    bool HasAvailableExercise(const ZrTrainingGuiCategory& category) const;
    // Some exercise of the category was made available at the location (its EnvironmentExercise row) and that row
    // is not marked shown yet.
    bool HasNewExercise(const ZrTrainingGuiCategory& category) const;
    // Marks the EnvironmentExercise row of the type at the location shown (none: nothing); the row is the career's,
    // so the mark goes with the day's save.
    void MarkExerciseShown(u32 type) const;
    // At closing: each new category whose manager offers exactly one of its exercises has that exercise marked shown
    // (the others were marked when their list opened).
    void MarkShownExercises();
    // Unavailable categories behind the available ones, each group in its order.
    void SortCategories();
    const std::vector<ZrTrainingGuiCategory>& GetCategories() const { return m_kCategories; }
    static bool IsAvailable(const ZrTrainingGuiCategory& category) { return category.m_auMenuFlags[FLAG_AVAILABLE] != 0; }
    // The category menu's movie and its button count for a number of categories: 4, 8 or 10 buttons.
    static const char16_t* MenuMoviePath(u32 categoryCount, u32* buttonCount);
    // The menu's title key: the clinic's for the physiotherapist's office and the psychology clinic.
    static const char* MenuTitleKey(u32 location);
    // Per button of the page in list order: whether its button is shown (available) and its lock shown (not); a
    // shown button's caption (the category's name), icon frame and tooltip (the description of the one exercise the
    // manager offers when it offers exactly one, else the category's hint text; empty without either).
    struct ButtonState
    {
        i32 m_iCategory = -1; // -1: a button left over
        bool m_bButtonShown = false;
        bool m_bLockShown = false;
        ZrString16 m_strCaption;
        u32 m_uIcon = 0;
        ZrString16 m_strTooltip;
        // A shown lock's: the text of the challenge whose award reaches the upgrade level unlocking the category's
        // first exercise at the location; empty when nothing names one.
        ZrString16 m_strLockTooltip;
    };
    std::vector<ButtonState> FillCategoryButtons(i32 page, u32 buttonCount);
    // The lock tooltip of a category (see ButtonState) from the level's upgrade and challenge managers.
    ZrString16 FindLockTooltip(const ZrTrainingGuiCategory& category) const;
    // The one exercise of the category the manager offers; null when it offers none or more than one.
    const ZrTrainingGuiExercise* FindOnlyOfferedExercise(const ZrTrainingGuiCategory& category) const;

    //--- the exercise list
    // Opens the page's k-th category: one row per run of offered exercises of one type; exactly one row goes
    // straight to placing it. False (open category 0) when the page has no such category.
    bool OpenCategory(i32 k);
    i32 GetOpenCategory() const { return m_iOpenCategory; }
    i32 GetPage() const { return m_iPage; }
    void SetPage(i32 page) { m_iPage = page; }
    // The rows' labels (the first offered exercise's name of each run).
    const std::vector<ZrString16>& GetRows() const { return m_kRows; }
    bool IsCategoryMenuShown() const { return m_bCategoryMenuShown; }
    // The (n+1)-th exercise of the category the manager offers; when fewer are, the n-th of the whole list; null
    // when neither exists.
    const ZrTrainingGuiExercise* GetAvailableExercise(i32 category, i32 n) const;
    void SelectExercise(i32 n);
    const ZrTrainingGuiExercise* GetChosenExercise() const { return m_pChosen; }
    void BackToCategories();
    void CloseTraining();

    //--- modes
    ETrainingMode GetMode() const { return m_eMode; }
    // Nothing for the current mode; browse clears the highlight; raises ZR_GUI_SELECT_TRAINING at once.
    void SetMode(ETrainingMode mode);
    void EnterEraseMode();
    void LeaveEraseMode();
    void ToggleEraseMode();
    // The exercise list's disabled state, remembered while erasing.
    bool IsListDisabled() const { return m_bListDisabled; }
    void SetListDisabled(bool disabled) { m_bListDisabled = disabled; }
    void SetPaused(bool paused) override;

    //--- slots (0 to count - 1 here, 1 to count in the manager)
    virtual u8 GetSlotCount() const { return m_uSlotCount; }
    void SetSlotCount(u8 count) { m_uSlotCount = count; }
    // The first manager slot whose anchor fits the exercise on a free slot; else the first slot covered at the first
    // fitting anchor; 255 when it fits nowhere.
    u8 FindFirstFreeSlot(const ZrTrainingGuiExercise& exercise) const;
    void HighlightFirstFreeSlot();
    virtual void HighlightSlot(u8 slot);
    virtual void ClearHighlight();
    u8 GetHighlightedSlot() const { return m_uHighlightedSlot; }
    u8 GetFocusedSlot() const { return m_uFocusedSlot; }
    // Place mode with a chosen exercise places it at the slot (what lies at the anchor and in the slots it covers
    // goes first); erase mode removes what lies there. An invalid slot removes and places nothing.
    virtual void ActivateSlot(u8 slot);
    // The slot keys: in keyboard-and-mouse mode only while FORCE_CLOSE_MENU reads true, with the pad always.
    virtual void HandleSlotKeys(bool joypad, const SlotKeys& keys);
    // The slot keys from the triggers and the input device, then the 3D interface's update.
    void Update() override;
    // Fills the exercise's detail rows of a movie (the exercise list's, a slot's): row i's "Skill<i+1>" label and bar
    // show only when the exercise has more than i skill records; a text effect writes its text and hides its bar, a
    // skill writes its name key and shows its level on the bar. With a skill first, "IntensityBar" shows the level
    // when the exercise data have an improvement for its type and level, else 0; with a text first it is hidden (and
    // the "Intensity" label with it when hideIntensityLabel).
    static void FillExerciseDetails(ZrGuiMovie* movie, const ZrTrainingGuiExercise& exercise, bool hideIntensityLabel);
    // The bars' fraction of an exercise level or a skill level: 0 0.3, 1 0.6, 2 and 3 1.0, anything else 0.
    static f32 LevelFraction(u32 level);
    // The definition of an exercise of the manager: the first of its type and level in the categories; null (logged)
    // when none has them.
    const ZrTrainingGuiExercise* FindExerciseDefinition(const ZrTrainingExercise& exercise) const;
    // Each slot that holds an exercise in the manager shows its definition (none: the slot box is hidden); placing and
    // erasing refresh them, so a slot whose exercise went never shows it.
    void ShowSlotExercises();
    // What the slot box shows; null for a hidden box or a slot out of range.
    const ZrTrainingGuiExercise* GetSlotExercise(u8 slot) const;
    // The pointer's slot: for the hits in order, the first slot whose node label is a collision group of the hit
    // object; NO_SLOT when none is.
    static u8 MatchPickedSlot(const ZrPickResults& hits, const std::vector<ZrLabel8>& slotNodes);
    // A click activates the slot under the pointer; a move highlights it outside browse mode. Nothing without one.
    void OnPointerSlot(u8 slot, bool click);
    // The slot of the sector the ray from the active camera through the world point meets first; NO_SLOT without
    // a camera, the sectors or a hit.
    u8 PickSlotAt(const ZrVec3& point) const;
    // The slot of the first hit whose element carries a slot's label; NO_SLOT here, each window side names its own.
    virtual u8 PickSlot(const ZrPickResults&) const { return NO_SLOT; }
    // The last sound kind played: 0 erase, 1 move, 2 place, 3 disabled; -1 none yet.
    i32 GetLastSound() const { return m_iLastSound; }
    // The sound event name of a kind: the erase, move and place settings' names, "SOUND_DISABLED"; null for others.
    static const char* TrainingSoundName(i32 kind);

    //--- the menus' window side: the category menu and the exercise list hang at the location's panel
    ZrGuiMovie* GetMenuMovie() const { return m_kMenuMovie.Get(); }
    ZrGuiMovie* GetListMovie() const { return m_kListMovie.Get(); }
    const char16_t* GetMenuMoviePath() const { return m_pMenuMovie; }
    u32 GetButtonCount() const { return m_uButtonCount; }
    // The panel volume the menus hang at and the camera point the camera flies to; none by default.
    virtual ZrString8 GetPanelName() const { return ZrString8(); }
    virtual const char* GetCameraPointName() const { return ""; }
    // The level object the screen keeps open while it is up; none by default.
    virtual ZrString8 GetBuildingName() const { return ZrString8(); }
    // The level's building entity of that name; null when the level has none or the object is no building.
    ZrBuildingEntity* FindBuilding() const;
    // True from the completion's open request until the close's request withdraws it.
    bool HasRequestedBuilding() const { return m_bBuildingRequested; }
    // Showing flies the camera to the camera point and pushes the screen modal, once per change.
    void SetVisible(bool visible) override;
    // The category buttons' clicks open their categories, the list's clicks choose, the close buttons go back and
    // close (the window binds them at completion).
    void OnCategoryButtonClicked(ZrGuiWidget* button, i32);
    void OnListItemClicked(ZrGuiWidget*, i32 row);
    void OnListClose(ZrGuiWidget*, i32);
    void OnMenuClose(ZrGuiWidget*, i32);
    // An erase box's click (keyboard-and-mouse mode): erase mode toggled.
    void OnEraseClicked(ZrGuiWidget*, i32);

protected:
    void PlayTrainingSound(i32 kind);
    // The open request at completion, the close at closing; each once, a close only after its open.
    void RequestBuilding(bool open);
    // The worker's part: the category menu by its path, then the exercise list (none for an empty path).
    void LoadMenuMovies(const ZrString16& listPath);
    // At completion: both menus join the window's items once (the list first, so the menu shows at the panel) with
    // their cancel keys, and stand at the panel volume when the level has it.
    void HangMenusAtPanel();
    // The category menu or the exercise list (another item of the window stands elsewhere).
    bool IsMenuMovie(const ZrGuiMovie* movie) const;
    // The menus' buttons, list, close and erase boxes bound (true) or let go; the title by the location.
    void BindMenuWidgets(bool bind);
    // The page's category buttons filled on the menu.
    void FillMenuButtons(i32 page);
    // In keyboard-and-mouse mode the category menu window's focused button loses its focus; nothing with the pad.
    void UnfocusMenuButton();
    // With the pad the shown movie's window takes the focus.
    void NavigateWindowByPad(ZrGuiMovie* movie);
    // At closing: the bindings, the flight back and the modal stack, then the movies let go (after the detach).
    void CloseMenus();
    void ReleaseMenuMovies();
    // The pointer's clicks and moves reach OnPointerSlot through the sectors while subscribed.
    void SubscribePointer(bool on);
    // The category menu shows (the list hides) or the list shows, swapping the two movies when they are loaded.
    virtual void ShowCategoryMenu(bool shown);
    // The slots' selection colour: choosing, or erasing; the window side colours its selection models.
    virtual void SetSlotColour(const ZrColor&) {}
    // Erase mode entered (true) or left: both movies' erase boxes checked, or unchecked and shown up.
    virtual void ShowEraseChecked(bool checked);
    // The chosen exercise's details in the exercise list's rows (the intensity label hidden with a text effect first).
    virtual void ShowExerciseDetails(const ZrTrainingGuiExercise& exercise);
    // The slot box shows the exercise (null: hidden); the window side fills the slot's movie from it.
    virtual void ShowSlotExercise(u8 slot, const ZrTrainingGuiExercise* exercise);

    std::vector<ZrTrainingGuiCategory> m_kCategories;
    // The category menu's movie path and its button count (set before the load job).
    const char16_t* m_pMenuMovie = nullptr;
    u32 m_uButtonCount = 0;
    std::map<u32, ZrTrainingGuiDefinitions::AreaStrings> m_kAreas;
    // The location's sector group, which the pointer picks.
    ZrRefPtr<ZrSceneObject> m_kSectors;

private:
    i32 FindCategoryOfPage(i32 k) const;
    bool IsOffered(const ZrTrainingGuiExercise& exercise) const;
    static void OnPointerClickEvent(void* self, ZrObject*, const ZrVec3& point, bool);
    static void OnPointerMoveEvent(void* self, ZrObject*, const ZrVec3& point, bool);
    void FillList();
    static void OnListCancel(void* self, ZrGuiMovie*);
    static void OnMenuCancel(void* self, ZrGuiMovie*);

    u32 m_uLocation;
    ETrainingMode m_eMode = TRAINING_MODE_BROWSE;
    ETrainingMode m_eSavedMode = TRAINING_MODE_BROWSE;
    bool m_bSavedListDisabled = false;
    bool m_bListDisabled = false;
    bool m_bCategoryMenuShown = true;
    bool m_bPointerSubscribed = false;
    u8 m_uListSelection = NO_ROW;
    u8 m_uHighlightedSlot = NO_SLOT;
    u8 m_uFocusedSlot = NO_SLOT;
    u8 m_uSlotCount = 0;
    i32 m_iOpenCategory = 0;
    i32 m_iPage = 0;
    i32 m_iLastSound = -1;
    const ZrTrainingGuiExercise* m_pChosen = nullptr;
    ZrTrainingExerciseManager* m_pManager = nullptr;
    std::vector<ZrString16> m_kRows;
    std::vector<const ZrTrainingGuiExercise*> m_kSlotExercises;
    ZrRefPtr<ZrGuiMovie> m_kMenuMovie;
    ZrRefPtr<ZrGuiMovie> m_kListMovie;
    // The bound widgets, their movies held by the screen.
    std::vector<ZrGuiButton*> m_kButtons;
    ZrGuiListContainer* m_pList = nullptr;
    ZrGuiButton* m_pListClose = nullptr;
    ZrGuiButton* m_pMenuClose = nullptr;
    // The erase boxes of the menu and of the list, bound in keyboard-and-mouse mode.
    ZrGuiCheckBox* m_apErase[2] = {nullptr, nullptr};
    bool m_bShown = false;
    bool m_bBuildingRequested = false;
};

class ZrGuiInterfaceTrainingBase : public ZrGuiInterfaceTrainingCommon
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    using ZrGuiInterfaceTrainingCommon::ZrGuiInterfaceTrainingCommon;

    // The definitions file holds every building's categories: a building keeps those with an exercise its location
    // defines (locked ones too), so that it shows no other building's category as a lock.
    void AddCategory(const ZrTrainingGuiCategory& category) override;

    // What a slot of the building shows, from its sector of the menu description.
    struct SlotData
    {
        ZrLabel8 m_kNode;
        ZrString16 m_strSelectedBox;
        ZrString16 m_strSelectionBox;
        ZrString8 m_strTopMeshName;
        ZrString16 m_strTopMovie;
    };

    // Reads the building's menu description: the sub-menu path, the definitions script and the building label, then
    // for the version the models, mesh names and the slots (sectors 1 to the version's count; the reading stops at
    // the first missing value, and the slots read so far are the slot count). False when the file or one of the
    // root's three values is missing.
    bool ReadBuildingDefinition(const ZrPath& path, i32 version);
    // The building's upgrade version from the level's environment upgrades; 0 (logged) without them.
    i32 FindBuildingVersion() const;
    // The exercise categories of the description's script (asked of the manager on this thread), then the menu movie
    // by their count; false with "unable to load exercise gui\n" when the definitions cannot be read.
    bool LoadExerciseGui();
    const ZrString16& GetSubmenuPath() const { return m_strSubmenuPath; }
    const ZrString16& GetScript() const { return m_strScript; }
    const ZrString8& GetBuildingLabel() const { return m_strBuildingLabel; }
    const ZrString8& GetSectorsMeshName() const { return m_strSectorsMeshName; }
    const std::vector<SlotData>& GetSlots() const { return m_kSlots; }

    // The slot of the building's sectors under the pointer's hits (their ray pick against the sectors entity).
    u8 PickSlot(const ZrPickResults& hits) const override;
    //--- the window side
    // The opening: the level's exercise manager (unless one was given), the building's description at its upgrade
    // version, the sectors entity and the categories, asked of the manager here on the main thread; then the job
    // loads the two menus. False, logged, when the description or the categories cannot be read.
    bool Initialise() override;
    // The worker's part: the category menu by the category count, then the exercise list.
    void LoadLayoutJob();
    // Both menus hang at the building's panel (the category menu shown, the list hidden), each slot's cube stands
    // on its sector showing what the manager holds there, the buttons are filled and bound, and the camera flies to
    // the building's panel camera.
    void MarkCompleted() override;
    // Closing: the shown marks, the cubes and bindings let go, the camera back, then the 3D interface's detach.
    void Detach() override;
    // The slot's cube (made at completion); null before or for a slot out of range.
    ZrTrainingExerciseCube* GetSlotCube(u8 slot) const;
    // The slot's selection frame (made at completion, shown while the slot is highlighted); null as the cube.
    ZrModel* GetSlotSelection(u8 slot) const;
    // Only the slot's selection frame shows (the common highlight first); none for no slot.
    void HighlightSlot(u8 slot) override;
    void ClearHighlight() override;
    // The building's panel volume: its label + "ActivityPanel"; its camera point by the location.
    ZrString8 GetPanelName() const override;
    const char* GetCameraPointName() const override { return CameraPointName(GetLocation()); }
    ZrString8 GetBuildingName() const override { return m_strBuildingLabel; }
    // The building screen of a building location (gymnasium, locker room, physiotherapist, clinic); null for others.
    static ZrGuiInterfaceTrainingBase* CreateForLocation(u32 location);
    // The building's 3D menu description ("Interfaces\\Gym.xml" and so on) and its camera point; null elsewhere.
    static const char16_t* BuildingDefinitionPath(u32 location);
    static const char* CameraPointName(u32 location);

protected:
    void ShowSlotExercise(u8 slot, const ZrTrainingGuiExercise* exercise) override;
    // Every selection frame's meshes take the colour.
    void SetSlotColour(const ZrColor& colour) override;
    // The level goes before the screen closes: its cubes leave it, and the sectors and the exercise manager (the
    // level's) are let go, so that the close touches none of them.
    void OnLevelGone() override;

private:
    void DetachSelections();

    ZrString16 m_strSubmenuPath;
    ZrString16 m_strScript;
    ZrString8 m_strBuildingLabel;
    ZrString16 m_strMainMenuModel;
    ZrString16 m_strSubMenuModel;
    ZrString8 m_strMainMenuMeshName;
    ZrString8 m_strSubMenuMeshName;
    ZrString8 m_strSectorsMeshName;
    std::vector<SlotData> m_kSlots;
    std::vector<std::unique_ptr<ZrTrainingExerciseCube>> m_kCubes;
    std::vector<ZrRefPtr<ZrModel>> m_kSelections;
    // The level the selections joined: a level that goes takes it away before the screen's close.
    ZrLevel* m_pSelectionsLevel = nullptr;
    ZrTaskMemberJob<ZrGuiInterfaceTrainingBase> m_kLoadJob{this, &ZrGuiInterfaceTrainingBase::LoadLayoutJob};
};

// The four training buildings' screens: each passes its location category.
class ZrGuiInterfaceGym : public ZrGuiInterfaceTrainingBase
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrGuiInterfaceGym() : ZrGuiInterfaceTrainingBase(1) {}
};

class ZrGuiInterfaceLocker : public ZrGuiInterfaceTrainingBase
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrGuiInterfaceLocker() : ZrGuiInterfaceTrainingBase(2) {}
};

class ZrGuiInterfacePhysio : public ZrGuiInterfaceTrainingBase
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrGuiInterfacePhysio() : ZrGuiInterfaceTrainingBase(4) {}
};

class ZrGuiInterfaceClinic : public ZrGuiInterfaceTrainingBase
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrGuiInterfaceClinic() : ZrGuiInterfaceTrainingBase(5) {}
};

// The open-air locations' screen (main pitch, small pitch, goalkeeper pitch, running track): the slots are a grid of
// sectors, an exercise covers its area's sectors, a cube stands on each placed exercise and a highlight of the chosen
// exercise's area follows the pointer and the keys.
class ZrGuiInterfaceTraining : public ZrGuiInterfaceTrainingCommon
{
public:
    // The directions of the keys.
    enum EDirection : u32
    {
        DIRECTION_UP = 1,
        DIRECTION_DOWN = 2,
        DIRECTION_LEFT = 4,
        DIRECTION_RIGHT = 8,
    };
    static constexpr u8 MAX_SLOTS = 12;

    // The location's slot count comes with it (no slots for a location that is no pitch).
    explicit ZrGuiInterfaceTraining(u32 location);
    ~ZrGuiInterfaceTraining() override;

    // Rows and columns of the location's grid by default (0 and 0 for a location that is no pitch).
    static void GetLocationShape(u32 location, u8* rows, u8* columns);
    // The grid (the manager's grid of the location when it has one, else the default) and the chosen exercise's
    // height and width in sectors (1 and 1 without one).
    void GetGridShape(u8* rows, u8* columns, u8* height, u8* width) const;
    // Rows times columns of the grid.
    u8 GetSlotCount() const override;
    // Columns and rows an area steers the keys by: AREA_1X2 one column two rows, AREA_2X3 two by three ...
    static void GetAreaExtent(u32 area, u8* width, u8* height);
    // Whether the exercise lies on the grid from the slot (0-based), which may move: AREA_2X3 to its column on the
    // first row, AREA_4X3 to 0; when it does not lie there, AREA_1X2 tries one row up and AREA_2X1 and AREA_2X3 one
    // column left. False for any other area or when that fails too. Rows and columns are the grid's.
    bool FitExerciseAtSlot(const ZrTrainingGuiExercise& exercise, u8* slot) const;
    // The slot the focus moves to from the slot in the direction; the slot itself when it cannot move.
    u8 MoveFocus(u8 slot, u32 direction) const;
    // The keys of one update: the four directions move the focus over the grid (the move sound and the highlight
    // follow a change), SELECT activates the focused slot, CANCEL leaves erase mode and highlights the first free
    // slot, PAD_Y erases.
    void HandleSlotKeys(bool joypad, const SlotKeys& keys) override;

    // Fitting at the slot, what lies on the sectors it covers goes with its cube, then the exercise is placed with
    // its cube; a slot where it does not fit plays the disabled sound and changes nothing. Erasing takes the
    // exercise of the slot and its cube.
    void ActivateSlot(u8 slot) override;
    // The highlight follows the slot: the fitted anchor in the exercise's area, green where it fits and red where not
    // (in erase mode the held exercise's first sector in the delete colour).
    void HighlightSlot(u8 slot) override;
    void ClearHighlight() override;

    //--- cubes: every sector an exercise covers refers to its one cube
    // One cube per placed exercise of the manager's grid, made at its first sector (those before are let go).
    void ShowPlacedExercises();
    // The cube at the slot leaves every slot and the level.
    void RemoveExerciseCube(u8 slot);
    void RemoveAllCubes();
    ZrTrainingExerciseCube* GetSlotCube(u8 slot) const;
    // The distinct cubes standing.
    u32 GetCubeCount() const;
    // The name a cube of the slot gets: the sectors entity's name and the slot joined by "_".
    ZrString8 CubeName(u8 slot) const;
    void SetSectorsEntityName(const ZrString8& name) { m_strSectorsEntity = name; }
    // The sectors movie the load reads (the location's by default, given at the opening when none was).
    void SetSectorsMoviePath(const ZrString16& path) { m_strSectorsMovie = path; }
    // The level the cubes and the highlight join (the grounds'; tests give theirs or none).
    void SetCubeLevel(ZrLevel* level);
    ZrTrainingSectorHighlighter* GetHighlighter() const { return m_pHighlighter.get(); }
    // Per area the selection and highlight models of its definitions, hidden, in the highlighter; an area whose
    // model is missing keeps none (logged).
    void BuildAreaHighlights();

    //--- the window side
    // The location's training definitions ("Scripts\GUI\Training...GuiDefinitions.xml"); null for no pitch.
    static const char16_t* DefinitionsPath(u32 location);
    // The category menu of the location for its category count (the main pitch's has the super-training tabs) and
    // its button count; the exercise list is the second menu.
    static const char16_t* PitchMenuMoviePath(u32 location, u32 categoryCount, u32* buttonCount);
    static const char16_t* SecondMenuPath();
    // The pitch's panel volume and camera point: "BigPitch", "SmallPitch", "GoalPitch" or "RunningTrack" followed
    // by "ActivityPanel" and "ActivityCamera"; empty for no pitch.
    ZrString8 GetPanelName() const override;
    const char* GetCameraPointName() const override;
    // "BigPitch", "SmallPitch", "GoaliePitch" or "RunningTrack"; empty for no pitch.
    ZrString8 GetBuildingName() const override;
    // The opening: the level's exercise manager (unless one was given), the categories of the location's
    // definitions asked of it, and the location's sector group; then the job loads the two menus. False, logged, for
    // a location that is no pitch or definitions that cannot be read.
    bool Initialise() override;
    // The location's sectors movie and the level anchor it lies on ("BigPitch_Sectors" ...); null and "" for no
    // pitch.
    static const char16_t* SectorsMoviePath(u32 location);
    static const char* SectorsAnchorName(u32 location);
    // The worker's part: both menus and the sectors movie.
    void LoadLayoutJob();
    // The sectors movie, hidden on its panel at the anchor from the completion to the closing; null before, after,
    // and when its file could not be read.
    ZrGuiMovie* GetSectorsMovie() const { return m_kSectorsMovie.Get(); }
    ZrSceneObject* GetSectorsPanel() const;
    // The menus follow the screen; the sectors movie stays hidden either way.
    void SetVisible(bool visible) override;
    // The menus hang at the pitch's panel with the category menu shown and its buttons bound, a cube stands on each
    // placed exercise, the area highlights join the level's side and the pointer picks the sectors; the camera flies
    // to the pitch's camera point.
    void MarkCompleted() override;
    // Closing: the shown marks, the pointer, the tabs, the cubes and the highlight let go, the camera back, then the
    // 3D interface's detach.
    void Detach() override;

    //--- pages: the normal trainings (0) and the three super-training tabs (1 technical, 2 physical, 3 tactical)
    // The page group's and the tabs' clicks bound (true) or let go.
    void BindTabs(bool on);
    // "normalTrainingsBtn" fills page 0; any other button of the group selects the first tab and acts as its click.
    void OnGroupButtonClicked(ZrGuiButton* button);
    // The tab's page filled (the locks of the first and fifth buttons hidden first); erase mode left, browsing.
    void OnTabClicked(ZrGuiWidget* tab, i32);
    // Opens page 1 to 3 as its tab's click does, page 0 as the normal trainings' button; false for another page.
    bool ShowPage(i32 page);
    // The slot of the first hit whose element carries the slot's label "Sector<row><column>".
    u8 PickSlot(const ZrPickResults& hits) const override;

protected:
    void SetSlotColour(const ZrColor&) override;
    void OnLevelGone() override;

private:
    // The exercise's cube on the record's sector, referred to by every slot the exercise holds; none without its
    // definition.
    void CreateExerciseCube(const ZrTrainingExerciseManager::SlotRecord* record, u8 slot,
                            const ZrTrainingExercise& exercise);
    // The common area strings of the area ("CubeMesh" ...); empty when the definitions gave none.
    ZrString16 AreaString(u32 area, const char* key) const;
    static void OnGroupChoice(void* self, ZrGuiButtonGroup*, ZrGuiButton* button);

    // At completion the sectors movie joins the window's items on a panel of its own at the anchor, hidden.
    void HangSectorsMovie();
    void HideSectorsMovie();

    ZrString8 m_strSectorsEntity;
    ZrString16 m_strSectorsMovie;
    ZrRefPtr<ZrGuiMovie> m_kSectorsMovie;
    // The bound page group and tabs (the menu movie holds them).
    ZrGuiButtonGroup* m_pPageGroup = nullptr;
    std::vector<ZrGuiRadioButton*> m_kTabs;
    ZrTaskMemberJob<ZrGuiInterfaceTraining> m_kLoadJob{this, &ZrGuiInterfaceTraining::LoadLayoutJob};
    ZrLevel* m_pCubeLevel = nullptr;
    std::vector<std::shared_ptr<ZrTrainingExerciseCube>> m_kSlotCubes;
    std::unique_ptr<ZrTrainingSectorHighlighter> m_pHighlighter;
};
