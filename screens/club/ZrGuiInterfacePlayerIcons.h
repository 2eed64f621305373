// ZrGuiInterfacePlayerIcons: the labels and icons drawn over the people of the club world, an activator interface
// whose movies ride pick models carried by icon entities that follow their person. Each person carries up to
// fourteen icons, one per slot, of which one shows: an active non-persistent icon beats every persistent one, and a
// lower slot beats a higher one. Off the screen the issue and filter icons give way to border movies. The career's
// per-player requests are also kept as a record, which the drag and drop reads its filter frames from until it
// reads them from the movies.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "gui/ZrGuiActivatorInterface.h"
#include "screens/match/ZrPlayerIconEntity.h"

#include <memory>
#include <vector>

class ZrActivity;
class ZrCamera;
class ZrEntity;
class ZrGuiMultiIcon;
class ZrGuiWidget;
class ZrLevel;

class ZrGuiInterfacePlayerIcons : public ZrGuiActivatorInterface, public ZrPlayerIconListener
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    //--- the slots of one person
    enum ESlot : u32
    {
        SLOT_DRAG_FEEDBACK = 0,
        SLOT_INJURY = 1,
        SLOT_MOOD = 2,
        SLOT_LABEL = 4,
        SLOT_MOOD_READ = 5,
        SLOT_FILTER = 6,
        SLOT_ISSUE = 7,
        SLOT_MATCH_NAME = 8,
        SLOT_SKILL_CHANGE = 10,
        SLOT_VICE_CHANGE = 11,
        SLOT_ACTIVITY_BAR = 12,
        SLOT_MATCH_COMMAND = 13,
        SLOT_COUNT = 14,
        NO_SLOT = 14,
    };
    // The border arrows' directions, in the radar settings' column order.
    enum EArrow : u32
    {
        ARROW_UP = 0,
        ARROW_UP_RIGHT = 1,
        ARROW_RIGHT = 2,
        ARROW_DOWN_RIGHT = 3,
        ARROW_DOWN = 4,
        ARROW_DOWN_LEFT = 5,
        ARROW_LEFT = 6,
        ARROW_UP_LEFT = 7,
    };
    struct PlayerIconsData
    {
        ZrEntity* m_pEntity = nullptr; // not counted: the person's entity removes its icons before it goes
        ZrRefPtr<ZrPlayerIconEntity> m_aIcons[SLOT_COUNT];
        // One bit per slot holding an icon: the per-frame passes visit only those.
        u32 m_uIconSlots = 0;
        // Each slot's movie on its pick model (null when its layout did not load) and the two border movies.
        ZrRefPtr<ZrGuiMovie> m_aMovies[SLOT_COUNT];
        ZrRefPtr<ZrGuiMovie> m_kRadarArrows;
        ZrGuiMultiIcon* m_pRadarArrowsIcon = nullptr; // "radarArrows" of the border arrow movie, once found
        ZrRefPtr<ZrGuiMovie> m_kRadarFilters;
        u32 m_uVisibleSlot = NO_SLOT;
        i32 m_eIssueKind = 0;
        // The border movies: whether each exists and is shown, and what the arrow shows where.
        bool m_bHasRadarArrows = false;
        bool m_bRadarArrowsShown = false;
        bool m_bHasRadarFilters = false;
        bool m_bRadarFiltersShown = false;
        u32 m_uArrowFrame = 0;
        i32 m_iArrowX = 0;
        i32 m_iArrowY = 0;
        // What the arrow's frame and place were last worked out from: a person standing still off the screen
        // reports the same projection every frame, and nothing of the arrow has to be worked out again.
        struct ArrowInputs
        {
            f32 m_fX = 0.0f, m_fY = 0.0f;
            u32 m_uVisibleSlot = 0;
            i32 m_eIssueKind = 0;
            i32 m_iScreenWidth = 0, m_iScreenHeight = 0;
            ZrGuiMovie* m_pMovie = nullptr;
            bool m_bValid = false;
        } m_kArrowInputs;
        // What the activity bar last showed, so that each of its widgets is written only on a change.
        i32 m_iLastProgress = -1;
        f32 m_fLastValue = -1.0f;
        i32 m_iLastIcon = -1;
    };

    ZrGuiInterfacePlayerIcons();
    ~ZrGuiInterfacePlayerIcons() override;

    // The common step of every Show: the person's data (made on first use), the slot's icon armed with the slot's
    // display time, fades, rise and height, then the visible slot chosen again. persistent: the caller's choice for
    // slots 2, 4, 10 and 11; the others are shown until removed.
    ZrPlayerIconEntity* ShowSlot(ZrEntity* person, u32 slot, bool persistent = true);
    // The issue icon (slot 7) of a kind (0 red, 1 yellow, 2 green, 3 blue, 4 blue question mark), with its border
    // arrow movie; the kind is kept from the first call.
    ZrPlayerIconEntity* ShowIssueIcon(ZrEntity* person, i32 kind);
    // The filter icon (slot 6) with its border movie.
    ZrPlayerIconEntity* ShowFilterIcon(ZrEntity* person, u32 frame);
    // The mood movie (slot 2): the mood's frame and the skill arrow (0 up, 1 down, else none).
    ZrPlayerIconEntity* ShowMoodIcon(ZrEntity* person, i32 mood, bool persistent, i32 arrow);
    ZrPlayerIconEntity* ShowMoodChangeIcon(ZrEntity* person, bool increased, bool persistent);
    // The mood movie of the injury slot (1): 0 blue, 1 yellow, any other severity red.
    ZrPlayerIconEntity* ShowInjuryIcon(ZrEntity* person, i32 severity);
    // The activity movie of the skill-change slot (10): the skill's frame and its arrow.
    ZrPlayerIconEntity* ShowSkillChangeIcon(ZrEntity* person, i32 arrow, u32 frame, bool persistent);
    // Why a carried player may not be put down here (slot 0).
    ZrPlayerIconEntity* ShowDragFeedbackIcon(ZrEntity* person, u32 frame);
    // The activity bar (slot 12): its icon, its number and its progress (percent), each written when it changed.
    ZrPlayerIconEntity* ShowActivityBar(ZrEntity* person, u32 frame, i32 number, i32 percentage);
    // The character label (slot 4): compact name, role symbol and text, status bar; filled only when made.
    ZrPlayerIconEntity* ShowCharacterLabel(ZrEntity* person, bool persistent);
    // The vice change icon (slot 11): the vice's frame and the arrow; a shown movie also gets the orange bar at the
    // percentage and the number when withBar is set.
    ZrPlayerIconEntity* ShowViceChangeIcon(ZrEntity* person, i32 arrow, i32 vice, bool persistent, i32 number,
                                           i32 percentage, bool withBar);
    // The match name label (slot 8): "<shirt number> <display name>" and the role's arrow, refilled each call.
    ZrPlayerIconEntity* ShowMatchPlayerName(ZrEntity* person);
    // The match name label's second line shows only while its player is selected; false without his label.
    bool SetMatchPlayerNameSelected(ZrEntity* person, bool selected);
    // The person whose icon movie the activator last picked; the interface itself when no icon matches.
    ZrObject* GetPickedEntity() override;
    // With fade an icon not hidden fades out; without, it hides at once. Either way it is no longer active.
    void RemoveIcon(ZrEntity* person, u32 slot, bool fade);
    void OnIconExpired(ZrPlayerIconEntity* icon) override;
    void OnIconAlphaChanged(ZrPlayerIconEntity* icon, f32 alpha) override;
    // Every icon's clocks.
    void AdvanceIcons(f32 dt);
    // Each icon at its person, facing the camera, scaled by its distance, its person's projection reported to the
    // border handlers (normalised, centred, y upwards); icons of people behind the camera count as off the screen.
    void PlaceIcons(const ZrCamera* camera);
    // The base's window size, then the icons' clocks on the GUI clock and their places with the level's camera.
    void Update() override;
    // Each pause state is applied once, to every icon movie and border movie.
    void SetPaused(bool paused) override;
    u32 GetPauseChanges() const { return m_uPauseChanges; }
    // The icons activity ("GuiIconsActivity") of the level; true.
    bool Initialise() override;
    // Every slot of every person removed, the border movies and the activity released, the movies hidden.
    void OnClose() override;
    void SetLevel(ZrLevel* level) { m_pLevel = level; }
    ZrActivity* GetIconsActivity() const { return m_pIconsActivity; }
    // Invoked with the person whose issue icon was clicked (FunctionPointers1 delegates).
    ZrDelegateList m_kIssueClicked;
    void OnIssueClicked(ZrGuiWidget* button, i32 mouseButton);
    // The slots' layouts; null for the slots without an icon kind.
    static const char16_t* GetSlotLayout(u32 slot);
    // The match command icon (slot 13): the command's frame of the command strip (its icon setting). Nothing (null)
    // unless the level has a match command manager.
    ZrPlayerIconEntity* ShowMatchCommandIcon(ZrEntity* person, const ZrString8& command);

    PlayerIconsData* FindData(const ZrEntity* person);
    // The frame the cursor shows for the person's visible icon: the mood read's, the filter's or the issue's (the
    // issue's frame moved to the cursor's row); ZR_GUI_MI_EMPTY for another slot or a person without icons. A
    // visible filter or issue icon without its movie logs its warning.
    u32 GetVisibleIcon(const ZrEntity* person);
    u32 GetDataCount() const { return u32(m_aData.size()); }
    static void ChooseVisibleSlot(PlayerIconsData& data);
    // The screen the border arrows are placed on (pixels).
    void SetScreenSize(i32 width, i32 height)
    {
        m_iScreenWidth = width;
        m_iScreenHeight = height;
    }

    //--- the border arrows
    // The red-row direction for a person projected at (x, y) (normalised, centred, y upwards), and the edge
    // intersection (x, y downwards); false when no edge is crossed.
    static bool ComputeArrowDirection(f32 x, f32 y, u32& direction, f32& ix, f32& iy);
    // The frame of the direction in the colour of the visible slot and issue kind.
    static u32 ArrowFrame(u32 direction, u32 visibleSlot, i32 issueKind);
    // The issue icon's border handler: shows, places and sets the arrow, or hides it on the screen.
    static void ManageIssueOutOfScreen(void* owner, void* data, bool outOfScreen, f32 x, f32 y);
    static void ManageFilterOutOfScreen(void* owner, void* data, bool outOfScreen, f32 x, f32 y);
    // Posts the hint beside the cursor for a person with player data: "<shirt number>  <display name>" in the hint
    // colour of his first role; false (nothing posted) for anyone else.
    static bool ShowPlayerHint(ZrEntity* person);
    static void RemovePlayerHint();
    // Mood 0..8 to the "moodIcon" frame; others show none.
    static u32 MoodFrame(i32 mood);

    enum ERequest : u32
    {
        REQUEST_MOOD_CHANGE_ICON = 0,
        REQUEST_MOOD_ICON = 1,
        REQUEST_SKILL_CHANGE_ICON = 2,
        REQUEST_INJURY_ICON = 3,
        REQUEST_MAIN_SKILL = 4,
        REQUEST_REMOVE_ICON = 5,
        REQUEST_ISSUE_ICON = 6,
        REQUEST_ACTIVITY_PROGRESS_ICON = 7,
        REQUEST_FILTER_ICON = 8,
        REQUEST_DRAG_FEEDBACK_ICON = 9,
    };
    // The icon numbers the filters of the club grounds use.
    static constexpr u32 FILTER_ICON_NUMBER = 5;
    static constexpr u32 FILTER_SECOND_ICON_NUMBER = 6;
    static constexpr u32 DRAG_FEEDBACK_ICON_NUMBER = 0;
    // One request with up to three values, as its kind gives them.
    struct Request
    {
        u32 m_eKind;
        u32 m_aValues[3];
    };
    // At most this many requests are kept; older ones go first.
    static constexpr u32 MAX_KEPT = 256;

    // The "ZrGuiPlayerMoodIcon" movie with its arrow.
    void ShowMoodChangeIcon(bool increase, bool decrease) { Keep(REQUEST_MOOD_CHANGE_ICON, increase, decrease, 0); }
    void ShowMoodIcon(u32 state, u32 direction, bool arrow) { Keep(REQUEST_MOOD_ICON, state, direction, arrow); }
    void ShowSkillChangeIcon(u32 icon, bool gain) { Keep(REQUEST_SKILL_CHANGE_ICON, icon, gain, 0); }
    void ShowInjuryIcon(u32 seriousness) { Keep(REQUEST_INJURY_ICON, seriousness, 0, 0); }
    // The player panel's main skill: the whole part, the two-digit fraction and the icon frame.
    void ShowMainSkill(u32 whole, u32 fraction, u32 frame) { Keep(REQUEST_MAIN_SKILL, whole, fraction, frame); }
    void ShowIssueIcon(u32 state) { Keep(REQUEST_ISSUE_ICON, state, 0, 0); }
    // The "ZrGuiPlayerActivity" movie's progress icon (number 11) with its rising or falling arrow.
    void ShowActivityProgressIcon(bool increase, bool decrease)
    {
        Keep(REQUEST_ACTIVITY_PROGRESS_ICON, increase, decrease, 0);
    }
    void RemoveIcon(u32 number) { Keep(REQUEST_REMOVE_ICON, number, 0, 0); }
    // The chosen filter's icon (number 5) with its multi-icon frame.
    void ShowFilterIcon(u32 frame) { Keep(REQUEST_FILTER_ICON, FILTER_ICON_NUMBER, frame, 0); }
    // Why a carried player may not be put down here: icon 0 with its multi-icon frame.
    void ShowDragFeedbackIcon(u32 frame) { Keep(REQUEST_DRAG_FEEDBACK_ICON, DRAG_FEEDBACK_ICON_NUMBER, frame, 0); }

    // The name label over a match player; the interface keeps who carries one.
    void ShowNameLabel(const void* entity)
    {
        if (!HasNameLabel(entity))
            m_kNameLabels.push_back(entity);
    }
    void RemoveNameLabel(const void* entity)
    {
        for (auto at = m_kNameLabels.begin(); at != m_kNameLabels.end(); ++at) {
            if (*at == entity) {
                m_kNameLabels.erase(at);
                return;
            }
        }
    }
    bool HasNameLabel(const void* entity) const
    {
        for (const void* labelled : m_kNameLabels) {
            if (labelled == entity)
                return true;
        }
        return false;
    }
    u32 GetNameLabelCount() const { return u32(m_kNameLabels.size()); }

    const std::vector<Request>& GetRequests() const { return m_kRequests; }
    u32 Count(u32 kind) const
    {
        u32 count = 0;
        for (const Request& request : m_kRequests)
            count += request.m_eKind == kind ? 1 : 0;
        return count;
    }
    // The last request of the kind; false when none was made.
    bool GetLast(u32 kind, Request* out) const
    {
        for (auto at = m_kRequests.rbegin(); at != m_kRequests.rend(); ++at) {
            if (at->m_eKind == kind) {
                *out = *at;
                return true;
            }
        }
        return false;
    }
    void Clear() { m_kRequests.clear(); }

private:
    void ArmIcon(ZrPlayerIconEntity* icon, u32 slot, bool persistent);
    void RemoveSlot(PlayerIconsData& data, u32 slot);
    static void ShowBorderMovie(ZrGuiMovie* movie, bool visible);
    // The 2D border movie's viewport at the pixel (size 0: its own), written only when it moves or resizes.
    void PlaceBorderMovie(ZrGuiMovie* movie, i32 x, i32 y, i32 width, i32 height) const;
    void Keep(u32 kind, u32 a, u32 b, u32 c)
    {
        if (m_kRequests.size() >= MAX_KEPT)
            m_kRequests.erase(m_kRequests.begin());
        m_kRequests.push_back(Request{kind, {a, b, c}});
    }

    std::vector<Request> m_kRequests;
    std::vector<const void*> m_kNameLabels;
    std::vector<std::unique_ptr<PlayerIconsData>> m_aData;
    i32 m_iScreenWidth = 1280;
    i32 m_iScreenHeight = 720;
    u32 m_uPauseChanges = 0;
    ZrLevel* m_pLevel = nullptr;
    ZrActivity* m_pIconsActivity = nullptr;
    f32 m_fLastGuiTime = -1.0f;
};
