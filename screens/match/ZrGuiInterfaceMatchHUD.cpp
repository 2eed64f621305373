// ZrGuiInterfaceMatchHUD: the match's overlay movies, their cached widgets and the announcements of the action log.
#include "screens/match/ZrGuiInterfaceMatchHUD.h"

#include "app/ZrGameClassIndex.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "app/ZrLevel.h"
#include "app/ZrEntity.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/progress/ZrTutorialTipManager.h"
#include "core/ZrColor.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiIcon.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "gui/ZrGuiWidget.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchPlayerRatingsManager.h"
#include "match/ZrTeamComponent.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/club/ZrGuiInterfaceGameEvents.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/match/ZrGuiInterfaceMatchResult.h"
#include "screens/match/ZrMatchPlayerLabelsManager.h"
#include "screens/match/declarations/ZrMultiIconSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceMatchHUD, "ZrGuiInterfaceMatchHUD", ZrGui2dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceMatchHUD, 6, nullptr)

namespace
{
const char16_t* const SCORE_MOVIE = u"Flash\\Gui\\MatchOverlay\\GuiMatchScoreOverlay.xml";
const char16_t* const INFO_MOVIE = u"Flash\\Gui\\MatchOverlay\\GuiMatchInfoOverlay.xml";
const char16_t* const MATCH_INFO_MOVIE = u"Flash\\Gui\\MatchOverlay\\ZrGuiMatchInfo.xml";
const char16_t* const LABEL_EVENTS_MOVIE = u"Flash\\Gui\\MatchOverlay\\ZrGuiMatchPlayerLabelEvents.xml";
const char16_t* const SUBSTITUTION_MOVIE = u"Flash\\Gui\\MatchOverlay\\ZrGuiMatchPlayerSubstitution.xml";
const char16_t* const MOOD_MOVIE = u"Flash\\Gui\\MatchOverlay\\ZrGuiMatchMoodChange.xml";

// Action kinds of the action log that the announcements read.
enum : u32
{
    ACTION_OFFSIDE = 33,
    ACTION_FOUL = 34,
    ACTION_RESTART = 35,
    ACTION_GOAL = 36,
    ACTION_YELLOW_CARD = 37,
    ACTION_RED_CARD = 38,
    // The fourth official's two halves of a substitution: the player coming on, then the one going off.
    ACTION_SUBSTITUTION_IN = 39,
    ACTION_SUBSTITUTION_OUT = 40,
    ACTION_STOP_ANNOUNCEMENTS = 42,
    ACTION_STOP_ANNOUNCEMENTS_TOO = 43,
    ACTION_SHOOTOUT_START = 44,
    ACTION_SHOOTOUT_MISSED = 45,
    ACTION_INJURY_A = 49,
    ACTION_INJURY_B = 51,
    ACTION_INJURY_C = 53,
};

struct EventRow
{
    const char* m_pTextId;
    const char* m_pIconKey;
};
// Kinds 0 to 13; a null icon key is no icon.
const EventRow EVENT_ROWS[] = {
    {"ZR_GUI_TEXT_MATCH_EVENT_GOAL", "ZR_GUI_MI_MATCH_EVENT_GOAL"},
    {"ZR_GUI_TEXT_MATCH_EVENT_OWN_GOAL", nullptr},
    {"ZR_GUI_TEXT_MATCH_EVENT_FOUL", "ZR_GUI_MI_MATCH_EVENT_FOUL"},
    {"ZR_GUI_TEXT_MATCH_EVENT_YELLOW_CARD", "ZR_GUI_MI_MATCH_EVENT_YELLOW_CARD"},
    {"ZR_GUI_TEXT_MATCH_EVENT_DOUBLE_YELLOW_CARD", "ZR_GUI_MI_MATCH_EVENT_DOUBLE_YELLOW_CARD"},
    {"ZR_GUI_TEXT_MATCH_EVENT_RED_CARD", "ZR_GUI_MI_MATCH_EVENT_RED_CARD"},
    {"ZR_GUI_TEXT_MATCH_EVENT_INJURY_HURT", "ZR_GUI_MI_MATCH_EVENT_INJURY_HURT"},
    {"ZR_GUI_TEXT_MATCH_EVENT_INJURY_SEVERE", "ZR_GUI_MI_MATCH_EVENT_INJURY_SEVERE"},
    {"ZR_GUI_TEXT_MATCH_EVENT_SHOOTOUT_PENALTY_MISSED", "ZR_GUI_MI_MATCH_EVENT_SHOOTOUT_PENALTY_MISSED"},
    {"ZR_GUI_TEXT_MATCH_EVENT_OFFSIDE", "ZR_GUI_MI_MATCH_EVENT_OFFSIDE"},
    {"ZR_GUI_TEXT_MATCH_EVENT_GOALKICK", nullptr},
    {"ZR_GUI_TEXT_MATCH_EVENT_CORNERKICK", nullptr},
    {"ZR_GUI_TEXT_MATCH_EVENT_THROWIN", nullptr},
    {"ZR_GUI_TEXT_MATCH_EVENT_PENALTY", nullptr},
};

template <class T>
T* FindTyped(ZrGuiObject* parent, const char* name, bool recursive)
{
    return parent ? ZrRttiKindCast<T>(parent->FindChildByName(ZrConstString8(name), recursive)) : nullptr;
}

// A short text built in place and written as a view, without a heap string: the clock and a rating row write one
// every update.
class HudShortText
{
public:
    HudShortText& Add(char16_t unit)
    {
        if (m_uLength + 1 < CAPACITY) {
            m_aText[m_uLength++] = unit;
            m_aText[m_uLength] = u'\0';
        }
        return *this;
    }
    HudShortText& AddDecimal(u32 value)
    {
        char16_t digits[10];
        u32 count = 0;
        do {
            digits[count++] = static_cast<char16_t>(u'0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count)
            Add(digits[--count]);
        return *this;
    }
    ZrConstString16 View() const { return ZrConstString16(m_aText, m_uLength); }

private:
    static constexpr u32 CAPACITY = 24;
    char16_t m_aText[CAPACITY] = {u'\0'};
    u32 m_uLength = 0;
};

ZrString16 Decimal(u32 value)
{
    return ZrString16(HudShortText().AddDecimal(value).View());
}

// "%1%2" with %1 the value divided by 10 and %2 the rest: 7 shows "07", 105 shows "105".
HudShortText TwoDigits(u32 value)
{
    HudShortText text;
    if (value < 10)
        text.Add(u'0');
    text.AddDecimal(value);
    return text;
}

// "%1%2.%3": a blank, the whole points and 0 or 5.
HudShortText RatingText(u16 halfPoints)
{
    HudShortText text;
    text.Add(u' ').AddDecimal(halfPoints / 2u).Add(u'.').AddDecimal((halfPoints % 2u) * 5u);
    return text;
}

ZrString16 Text16(const char16_t* text)
{
    return ZrString16(text);
}

u32 Setting(const char* key)
{
    return ZrSettings::GetUintUnsafe(key);
}

f32 Tunable(const char* key)
{
    return ZrSettings::GetFloatUnsafe(key);
}

// The player data an entity plays with: his data component's row, else the line-up's record.
ZrPlayerData PlayerOf(const ZrPlayerEntity* player)
{
    if (!player)
        return ZrPlayerData();
    const ZrPlayerDataComponent* data = player->GetDataComponent();
    if (data && !data->GetPlayerData().IsNull())
        return data->GetPlayerData();
    return player->GetPlayerRecord() ? ZrPlayerData(player->GetPlayerRecord()) : ZrPlayerData();
}

i32 ShirtOf(const ZrPlayerEntity* player, const ZrPlayerData& data)
{
    if (player && player->GetShirtNumber() > 0)
        return player->GetShirtNumber();
    return data.IsNull() ? -1 : static_cast<i32>(data.GetShirtNumber());
}
} // namespace

ZrGuiInterfaceMatchHUD::ZrGuiInterfaceMatchHUD(ZrLevel* level) : m_pLevel(level) {}

ZrGuiInterfaceMatchHUD::~ZrGuiInterfaceMatchHUD()
{
    SetActionLog(nullptr);
    if (m_kMatchActivity)
        RegisterMatchActivity(m_kMatchActivity.Get(), false);
    ReleaseFactHandlers();
}

//-----------------------------------------------------------------------------
// Loading and binding
//-----------------------------------------------------------------------------

bool ZrGuiInterfaceMatchHUD::Initialise()
{
    const char16_t* const files[] = {SCORE_MOVIE, INFO_MOVIE, MATCH_INFO_MOVIE, LABEL_EVENTS_MOVIE, SUBSTITUTION_MOVIE};
    ZrRefPtr<ZrGuiMovie>* movies[] = {&m_kScoreMovie, &m_kInfoMovie, &m_kMatchInfoMovie, &m_kLabelEventsMovie,
                                      &m_kSubstitutionMovie};
    for (u32 i = 0; i < 5; ++i) {
        *movies[i] = LoadGuiFile(ZrPath(files[i]));
        if (!*movies[i])
            return false;
    }
    for (ZrGuiMovie* movie : {m_kLabelEventsMovie.Get(), m_kSubstitutionMovie.Get()})
        if (ZrFlashMovie* flash = movie->GetFlashMovie())
            flash->AddFsCommandDelegate(ZrConstString16(u"OnEndPlayback"), this, &OnEndPlaybackCommand);
    if (ZrFlashMovie* flash = m_kScoreMovie->GetFlashMovie())
        flash->AddFsCommandDelegate(ZrConstString16(u"OnEndShow"), this, &OnEndShowCommand);
    if (ZrFlashMovie* flash = m_kMatchInfoMovie->GetFlashMovie()) {
        flash->AddFsCommandDelegate(ZrConstString16(u"OnEndSlide"), this, &OnEndSlideCommand);
        flash->SetPlaying(false);
    }
    m_akMoodSlots.resize(Setting("ZR_MATCH_HUD_MOOD_CHANGE_PANEL_NUM_SLOTS"));
    for (ZrRefPtr<ZrGuiMovie>& slot : m_akMoodSlots) {
        slot = LoadGuiFile(ZrPath(MOOD_MOVIE));
        if (!slot) {
            ZR_LOG_ERROR("Could not load mood change panel movie from \"%s\"\n",
                           "Flash\\Gui\\MatchOverlay\\ZrGuiMatchMoodChange.xml");
            return false;
        }
        // Nothing fills the mood panels yet: they stay hidden.
        if (ZrFlashMovie* flash = slot->GetFlashMovie())
            flash->SetVisible(false);
    }
    m_kFacts->clear();
    RegisterMatchActivity(ZrMatchActivity::FindInLevel(m_pLevel), true);
    BindWidgets();
    ConnectTips(true);
    // The announcements and the big score panel wait hidden for their first show.
    for (ZrGuiMovie* movie : {m_kLabelEventsMovie.Get(), m_kSubstitutionMovie.Get(), m_kScoreMovie.Get()})
        StopMovie(movie);
    SetVisible(false);
    return true;
}

void ZrGuiInterfaceMatchHUD::BindWidgets()
{
    ZrGuiObject* panel = FindTyped<ZrGuiWidget>(m_kScoreMovie.Get(), "MatchScorePanel", true);
    const char* scoreNames[2] = {"ScoreHomeTeamName", "ScoreAwayTeamName"};
    const char* scoreGoals[2] = {"ScoreHomeTeamGoals", "ScoreAwayTeamGoals"};
    const char* colourH[2] = {"HomeTeamColorH", "AwayTeamColorH"};
    const char* colourL[2] = {"HomeTeamColorL", "AwayTeamColorL"};
    const char* infoNames[2] = {"InfoHomeTeamName", "InfoAwayTeamName"};
    const char* infoGoals[2] = {"InfoHomeTeamScore", "InfoAwayTeamScore"};
    for (u32 side = 0; side < 2; ++side) {
        m_kScoreSides.m_apName[side] = FindTyped<ZrGuiLabel>(panel, scoreNames[side], false);
        m_kScoreSides.m_apGoals[side] = FindTyped<ZrGuiLabel>(panel, scoreGoals[side], false);
        m_kScoreSides.m_apColourH[side] = FindTyped<ZrGuiColorStatic>(panel, colourH[side], false);
        m_kScoreSides.m_apColourL[side] = FindTyped<ZrGuiColorStatic>(panel, colourL[side], false);
        m_kInfoSides.m_apName[side] = FindTyped<ZrGuiLabel>(m_kInfoMovie.Get(), infoNames[side], false);
        m_kInfoSides.m_apGoals[side] = FindTyped<ZrGuiLabel>(m_kInfoMovie.Get(), infoGoals[side], false);
        m_kInfoSides.m_apColourH[side] = FindTyped<ZrGuiColorStatic>(m_kInfoMovie.Get(), colourH[side], false);
        m_kInfoSides.m_apColourL[side] = FindTyped<ZrGuiColorStatic>(m_kInfoMovie.Get(), colourL[side], false);
    }
    m_apScorerPanel[1] = FindTyped<ZrGuiWidget>(panel, "scorePanelRight", false);
    m_apScorerPanel[0] = FindTyped<ZrGuiWidget>(panel, "scorePanelLeft", true);
    m_apScorerTime[0] = FindTyped<ZrGuiLabel>(m_apScorerPanel[0], "MatchScoreTimeLabelLeft", false);
    m_apScorerName[0] = FindTyped<ZrGuiLabel>(m_apScorerPanel[0], "MatchScoreNameLabelLeft", false);
    m_apScorerTime[1] = FindTyped<ZrGuiLabel>(m_apScorerPanel[1], "MatchScoreTimeLabelRight", false);
    m_apScorerName[1] = FindTyped<ZrGuiLabel>(m_apScorerPanel[1], "MatchScoreNameLabelRight", false);

    ZrGuiMovie* info = m_kInfoMovie.Get();
    m_pPeriodLabel = FindTyped<ZrGuiLabel>(info, "InfoHalfTimeLabel", false);
    m_pMinutesLabel = FindTyped<ZrGuiLabel>(info, "InfoTimeLabelMinutes", false);
    m_pSecondsLabel = FindTyped<ZrGuiLabel>(info, "InfoTimeLabelSecond", false);
    m_pRecoveryPanel = FindTyped<ZrGuiWidget>(info, "InfoRecoverTimePanel", false);
    m_pRecoveryLabel = FindTyped<ZrGuiLabel>(m_pRecoveryPanel, "InfoRecoverTimeLabel", false);
    for (u32 team = 0; team < 2; ++team)
        for (u32 kick = 0; kick < PENALTY_KICKS; ++kick) {
            const std::string name = "Team" + std::to_string(team + 1) + "Penalty" + std::to_string(kick + 1);
            m_apPenaltyIcons[team][kick] = FindTyped<ZrGuiMultiIcon>(info, name.c_str(), false);
            // The marks show from the shoot-out's first call on.
            ShowWidget(m_apPenaltyIcons[team][kick], false);
        }

    ZrGuiMovie* matchInfo = m_kMatchInfoMovie.Get();
    m_pTacticalButton = FindTyped<ZrGuiButton>(matchInfo, "tacticalEditorShortcutBtn", true);
    m_pLegendButton = FindTyped<ZrGuiButton>(matchInfo, "legendShortcutBtn", true);
    m_pNamesButton = FindTyped<ZrGuiButton>(matchInfo, "toggleNamesBtn", true);
    BindRatingRows();
    if (auto* tactical = ZrRttiKindCast<ZrGuiButton>(m_pTacticalButton))
        tactical->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, &OnTacticalClick});
    if (auto* legend = ZrRttiKindCast<ZrGuiButton>(m_pLegendButton))
        legend->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, &OnLegendClick});
    if (auto* names = ZrRttiKindCast<ZrGuiButton>(m_pNamesButton))
        names->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, &OnNamesClick});
    m_bEventBusy = false;
}

void ZrGuiInterfaceMatchHUD::UnbindWidgets()
{
    if (auto* tactical = ZrRttiKindCast<ZrGuiButton>(m_pTacticalButton))
        tactical->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, &OnTacticalClick});
    if (auto* legend = ZrRttiKindCast<ZrGuiButton>(m_pLegendButton))
        legend->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, &OnLegendClick});
    if (auto* names = ZrRttiKindCast<ZrGuiButton>(m_pNamesButton))
        names->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, &OnNamesClick});
    if (auto* inOut = ZrRttiKindCast<ZrGuiButton>(m_pInOutButton))
        inOut->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, &OnInOutClick});
    m_pTacticalButton = m_pLegendButton = m_pNamesButton = m_pInOutButton = nullptr;
    m_bRatingsAvailable = false;
}

void ZrGuiInterfaceMatchHUD::Detach()
{
    for (ZrGuiMovie* movie : {m_kLabelEventsMovie.Get(), m_kSubstitutionMovie.Get()})
        if (ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr)
            flash->RemoveFsCommandDelegate(ZrConstString16(u"OnEndPlayback"), this, &OnEndPlaybackCommand);
    if (ZrFlashMovie* flash = m_kScoreMovie ? m_kScoreMovie->GetFlashMovie() : nullptr)
        flash->RemoveFsCommandDelegate(ZrConstString16(u"OnEndShow"), this, &OnEndShowCommand);
    if (ZrFlashMovie* flash = m_kMatchInfoMovie ? m_kMatchInfoMovie->GetFlashMovie() : nullptr)
        flash->RemoveFsCommandDelegate(ZrConstString16(u"OnEndSlide"), this, &OnEndSlideCommand);
    m_kEventQueue.clear();
    m_bEventBusy = false;
    SetActionLog(nullptr);
    if (m_kMatchActivity)
        RegisterMatchActivity(m_kMatchActivity.Get(), false);
    // Players the activity no longer held when it went still have their handlers.
    ReleaseFactHandlers();
    m_kMatchActivity = nullptr;
    ConnectTips(false);
    UnbindWidgets();
    // The results go with the HUD; the match screen is already leaving and hears nothing more.
    CloseResults();
}

void ZrGuiInterfaceMatchHUD::ResetScale()
{
    ZrGui2dInterface::ResetScale();
    struct Placement
    {
        ZrGuiMovie* m_pMovie;
        u8 m_uFlags;
        const char* m_pScale;
        const char* m_pOffset;
    } placements[] = {
        {m_kScoreMovie.Get(), 36, "ZR_MATCH_HUD_SCORE_SCALE", nullptr},
        {m_kInfoMovie.Get(), 9, "ZR_MATCH_HUD_INFO_SCALE", nullptr},
        {m_kMatchInfoMovie.Get(), 17, "ZR_MATCH_HUD_RATINGS_SCALE", nullptr},
        {m_kLabelEventsMovie.Get(), 33, "ZR_MATCH_HUD_EVENTS_SCALE", "ZR_MATCH_HUD_EVENTS_REL_POSITION_Y"},
        {m_kSubstitutionMovie.Get(), 33, "ZR_MATCH_HUD_EVENTS_SCALE", "ZR_MATCH_HUD_EVENTS_REL_POSITION_Y"},
    };
    for (const Placement& p : placements)
        if (p.m_pMovie)
            p.m_pMovie->SetViewportAligned(this, p.m_uFlags, Tunable(p.m_pScale), 0.0f,
                                           p.m_pOffset ? Tunable(p.m_pOffset) : 0.0f);
    f32 offset = Tunable("ZR_MATCH_HUD_MOOD_REL_POSITION_Y");
    const f32 height = GetScreenHeight() > 0 ? static_cast<f32>(GetScreenHeight()) : 1.0f;
    for (ZrRefPtr<ZrGuiMovie>& slot : m_akMoodSlots) {
        ZrFlashMovie* flash = slot ? slot->GetFlashMovie() : nullptr;
        if (!flash)
            continue;
        slot->SetViewportAligned(this, 10, Tunable("ZR_MATCH_HUD_MOOD_SCALE"), 0.0f, offset);
        i32 x = 0, y = 0, w = 0, h = 0, bw = 0, bh = 0;
        f32 alpha = 0;
        u32 flags = 0;
        flash->GetViewport(x, y, w, h, alpha, flags, bw, bh);
        offset -= static_cast<f32>(h) / height;
    }
}

void ZrGuiInterfaceMatchHUD::Update()
{
    ZrGui2dInterface::Update();
    // The movie's end command only marks the end: the next announcement starts outside the movie's own advance.
    if (m_bPlaybackEnded) {
        m_bPlaybackEnded = false;
        OnEndPlayback();
    }
    // A slide of the ratings list ends: the movie stops and the list stands in or out.
    if (m_bSlideEnded) {
        m_bSlideEnded = false;
        if (ZrFlashMovie* flash = m_kMatchInfoMovie ? m_kMatchInfoMovie->GetFlashMovie() : nullptr)
            flash->SetPlaying(false);
        ShowWidget(m_pRatingsList, m_bListShown);
    }
    if (IsVisible() && IsAnyOverlayVisible())
        UpdatePlayerRatings();
    if (m_bScoreShowEnded) {
        m_bScoreShowEnded = false;
        m_bScoreShowing = false;
        StopMovie(m_kScoreMovie.Get());
    }
}

void ZrGuiInterfaceMatchHUD::SetVisible(bool visible)
{
    ZrGui2dInterface::SetVisible(visible);
    // The announcements and the mood panels show only while they play.
    if (visible) {
        for (ZrGuiMovie* movie : {m_kLabelEventsMovie.Get(), m_kSubstitutionMovie.Get()})
            if (ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr)
                flash->SetVisible(m_bEventBusy && flash->IsPlaying());
        if (ZrFlashMovie* flash = m_kScoreMovie ? m_kScoreMovie->GetFlashMovie() : nullptr)
            flash->SetVisible(m_bScoreShowing);
        for (ZrRefPtr<ZrGuiMovie>& slot : m_akMoodSlots)
            if (ZrFlashMovie* flash = slot ? slot->GetFlashMovie() : nullptr)
                flash->SetVisible(false);
    }
    if (GetStatus() == COMPLETED)
        for (ZrGuiWidget* button : {m_pTacticalButton, m_pLegendButton})
            if (button)
                button->SetDisabled(false);
}

//-----------------------------------------------------------------------------
// Teams, score, clock
//-----------------------------------------------------------------------------

void ZrGuiInterfaceMatchHUD::WriteText(ZrGuiLabel* label, const ZrStringBase16& text)
{
    if (!label)
        return;
    label->SetText(text);
    ++m_uLabelWrites;
}

void ZrGuiInterfaceMatchHUD::ShowWidget(ZrGuiWidget* widget, bool visible)
{
    if (widget)
        widget->SetVisible(visible);
}

void ZrGuiInterfaceMatchHUD::SetTeams(const ZrSquadData& home, const ZrSquadData& away, u32 homeKit, u32 awayKit)
{
    m_akSquads[0] = home;
    m_akSquads[1] = away;
    const ZrSquadData squads[2] = {home, away};
    ZrString16 names[2], shorts[2];
    for (u32 side = 0; side < 2; ++side) {
        if (squads[side].IsNull())
            continue;
        names[side] = squads[side].GetName();
        shorts[side] = squads[side].GetShortName();
    }
    if (!home.IsNull() && !away.IsNull() && ZrSameText(shorts[0], shorts[1])) {
        // The user's team keeps its own: with the user at home the away team's is replaced, else the home team's.
        const u32 replaced = home.IsUserSquad() ? 1 : 0;
        shorts[replaced] = squads[replaced].GetDistinctShortName(shorts[1 - replaced]);
    }
    const u32 kits[2] = {homeKit, awayKit};
    for (u32 side = 0; side < 2; ++side) {
        m_astrShortNames[side] = shorts[side];
        WriteText(m_kScoreSides.m_apName[side], names[side]);
        WriteText(m_kInfoSides.m_apName[side], shorts[side]);
        if (m_kInfoSides.m_apName[side])
            m_kInfoSides.m_apName[side]->SetHintText(names[side]);
        if (squads[side].IsNull())
            continue;
        ZrColor first, second;
        squads[side].GetKitColors(kits[side], first, second);
        for (const Sides* sides : {&m_kScoreSides, &m_kInfoSides}) {
            if (sides->m_apColourH[side])
                sides->m_apColourH[side]->SetColor(first);
            if (sides->m_apColourL[side])
                sides->m_apColourL[side]->SetColor(second);
        }
    }
}

void ZrGuiInterfaceMatchHUD::SetScore(u32 home, u32 away)
{
    const u32 goals[2] = {home, away};
    for (u32 side = 0; side < 2; ++side) {
        if (goals[side] == m_auGoals[side])
            continue;
        const ZrString16 text = Decimal(goals[side]);
        WriteText(m_kScoreSides.m_apGoals[side], text);
        WriteText(m_kInfoSides.m_apGoals[side], text);
        m_auGoals[side] = goals[side];
    }
}

void ZrGuiInterfaceMatchHUD::SetClock(u32 minutes, u32 seconds, const char* periodTextId)
{
    // The period is compared before any copy: it rarely changes and the clock is set every update.
    const char* id = periodTextId ? periodTextId : "";
    const size_t idLength = std::strlen(id);
    m_kClock.m_uMinute = minutes;
    m_kClock.m_uSecond = seconds;
    m_kClock.m_bStopped = false;
    const bool samePeriod = m_bPeriodWritten && m_strPeriodId.m_uLength == idLength &&
                            (idLength == 0 || std::memcmp(m_strPeriodId.m_pText, id, idLength) == 0);
    if (!samePeriod) {
        const ZrString8 period(id);
        m_kClock.m_strPeriodText = period;
        if (m_pPeriodLabel) {
            if (period.m_uLength)
                m_pPeriodLabel->SetTextId(period);
            else
                m_pPeriodLabel->SetText(ZrString16());
            ++m_uLabelWrites;
        }
        m_strPeriodId = period;
        m_bPeriodWritten = true;
    }
    if (minutes != m_uMinutes) {
        WriteText(m_pMinutesLabel, TwoDigits(minutes).View());
        m_uMinutes = minutes;
    }
    if (seconds != m_uSeconds) {
        WriteText(m_pSecondsLabel, TwoDigits(seconds).View());
        m_uSeconds = seconds;
    }
}

void ZrGuiInterfaceMatchHUD::ShowRecoveryTime(u32 minutes, bool replace)
{
    m_kClock.m_uAddedMinutes = minutes;
    m_kClock.m_bAddedTimeFlag = replace;
    m_kClock.m_bAddedTimeShown = true;
    if (!m_bRecoveryShown) {
        ShowWidget(m_pRecoveryPanel, true);
        m_bRecoveryShown = true;
    }
    if (minutes == m_uRecoveryMinutes)
        return;
    ZrString16 text;
    if (replace) {
        text = ZrSettings::GetString16Unsafe("ZR_GUI_MATCH_INJURYTIMEREPLACE_VARNETIME");
    } else {
        text = Text16(u"+");
        text.Append(Decimal(minutes));
    }
    WriteText(m_pRecoveryLabel, text);
    m_uRecoveryMinutes = minutes;
}

void ZrGuiInterfaceMatchHUD::HideRecoveryTime()
{
    m_kClock.m_bAddedTimeShown = false;
    if (!m_bRecoveryShown)
        return;
    ShowWidget(m_pRecoveryPanel, false);
    m_bRecoveryShown = false;
}

void ZrGuiInterfaceMatchHUD::SetPenaltyShootout(u32 homeGoals, u32 awayGoals, u32 kickIndex, bool homeKicking,
                                                bool kickEnded)
{
    const u32 empty = Setting("ZR_GUI_MI_EMPTY_PENALTY"), wrong = Setting("ZR_GUI_MI_WRONG_PENALTY"),
              right = Setting("ZR_GUI_MI_RIGHT_PENALTY"), empty6 = Setting("ZR_GUI_MI_EMPTY_PENALTY_6"),
              wrong6 = Setting("ZR_GUI_MI_WRONG_PENALTY_6"), right6 = Setting("ZR_GUI_MI_RIGHT_PENALTY_6");
    if (kickIndex == 0 && !homeKicking) {
        m_auShootoutGoals[0] = m_auShootoutGoals[1] = 0;
        m_uShootoutKick = 0;
        m_bShootoutHomeKicking = false;
        for (u32 team = 0; team < 2; ++team) {
            for (u32 kick = 0; kick + 1 < PENALTY_KICKS; ++kick)
                m_auPenaltyIcons[team][kick] = empty;
            m_auPenaltyIcons[team][PENALTY_KICKS - 1] = 0;
        }
    } else {
        const bool suddenDeath = kickIndex > 5 || (kickIndex == 5 && homeKicking);
        u32 icon[2] = {kickIndex, kickIndex == 0 ? 0 : kickIndex - 1};
        if (suddenDeath) {
            icon[0] = icon[1] = PENALTY_KICKS - 1;
            // A new sudden-death pair of kicks starts with the home team's.
            if (homeKicking && homeKicking != m_bShootoutHomeKicking)
                m_auPenaltyIcons[0][icon[0]] = m_auPenaltyIcons[1][icon[1]] = empty6;
        }
        icon[0] = icon[0] < PENALTY_KICKS ? icon[0] : PENALTY_KICKS - 1;
        icon[1] = icon[1] < PENALTY_KICKS ? icon[1] : PENALTY_KICKS - 1;
        if (kickEnded) {
            const u32 team = homeKicking ? 0 : 1;
            u32& state = m_auPenaltyIcons[team][icon[team]];
            if (state == (suddenDeath ? empty6 : empty))
                state = suddenDeath ? wrong6 : wrong;
        }
        const u32 goals[2] = {homeGoals, awayGoals};
        for (u32 team = 0; team < 2; ++team)
            if (goals[team] != m_auShootoutGoals[team])
                m_auPenaltyIcons[team][icon[team]] = suddenDeath ? right6 : right;
        m_auShootoutGoals[0] = homeGoals;
        m_auShootoutGoals[1] = awayGoals;
        m_uShootoutKick = kickIndex;
        m_bShootoutHomeKicking = homeKicking;
    }
    for (u32 team = 0; team < 2; ++team)
        for (u32 kick = 0; kick < PENALTY_KICKS; ++kick)
            if (ZrGuiMultiIcon* icon = m_apPenaltyIcons[team][kick]) {
                icon->SetIcon(static_cast<i32>(m_auPenaltyIcons[team][kick]));
                // State 0 is no mark at all, not the strip's first frame.
                icon->SetVisible(m_auPenaltyIcons[team][kick] != 0);
            }
}

void ZrGuiInterfaceMatchHUD::ShowGoalScorer(u32 side, const ZrStringBase16& name, const ZrStringBase16& minute,
                                            bool ownGoal, bool penalty)
{
    side &= 1;
    ShowWidget(m_apScorerPanel[side], true);
    ShowWidget(m_apScorerPanel[1 - side], false);
    ZrString16 time = ZrSettings::GetString16Unsafe("ZR_GUI_GOAL_TIME_FORMAT");
    const ZrString16 mark = penalty ? ZrSettings::GetString16Unsafe("ZR_GUI_PENALTY_GOAL_SHORT") : ZrString16();
    time.ReplaceAll(u"%1", 2, minute.m_pText, minute.m_uLength);
    time.ReplaceAll(u"%2", 2, mark.m_pText, mark.m_uLength);
    WriteText(m_apScorerTime[side], time);
    ZrString16 shown = ownGoal ? ZrSettings::GetString16Unsafe("ZR_GUI_OWN_GOAL_SHORT") : ZrString16();
    shown.Append(name);
    WriteText(m_apScorerName[side], shown);
}

void ZrGuiInterfaceMatchHUD::PlayScoreOverlayShow()
{
    ++m_uScoreOverlayShows;
    m_bScoreShowing = m_kScoreMovie && m_kScoreMovie->GetFlashMovie();
    PlayMovie(m_kScoreMovie.Get(), "show");
}

bool ZrGuiInterfaceMatchHUD::IsScoreOverlayPlaying() const
{
    const ZrFlashMovie* flash = m_kScoreMovie ? m_kScoreMovie->GetFlashMovie() : nullptr;
    return flash && flash->IsVisible() && flash->IsPlaying();
}

bool ZrGuiInterfaceMatchHUD::IsAnyOverlayVisible() const
{
    for (const ZrGuiMovie* movie : {m_kScoreMovie.Get(), m_kInfoMovie.Get()})
        if (const ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr)
            if (flash->IsVisible())
                return true;
    return false;
}

void ZrGuiInterfaceMatchHUD::OpenMatchResults(u32 calendarMatch)
{
    for (ZrGuiMovie* movie : {m_kInfoMovie.Get(), m_kMatchInfoMovie.Get()})
        if (ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr)
            flash->SetVisible(false);
    // Full time and the screen's result state both ask: one results interface.
    if (m_kResults)
        return;
    m_uResultMatch = calendarMatch;
    m_bResultOpen = true;
    ZrGuiManager* gui = ZrGuiManager::Get();
    m_kResults = new ZrGuiInterfaceMatchResult(calendarMatch);
    m_kResults->m_kClosed.Add(ZrDelegate{this, &OnMatchResultsClosed});
    if (!gui || !gui->OpenInterface(m_kResults.Get())) {
        ZR_LOG_WARNING("%s", "ZrGuiInterfaceMatchHUD: the match results cannot open\n");
        OnMatchResultsClosed(this);
    }
}

void ZrGuiInterfaceMatchHUD::OnMatchResultsClosed(void* object)
{
    auto* hud = static_cast<ZrGuiInterfaceMatchHUD*>(object);
    if (!hud->m_kResults)
        return;
    // The GUI manager holds the closing interface until its close ends.
    hud->m_kResults->m_kClosed.Remove(ZrDelegate{hud, &OnMatchResultsClosed});
    hud->m_kResults = nullptr;
    hud->m_bResultOpen = false;
    hud->m_kOnMatchResultsDone.Invoke0();
}

void ZrGuiInterfaceMatchHUD::CloseResults()
{
    if (!m_kResults)
        return;
    ZrRefPtr<ZrGuiInterfaceMatchResult> results = m_kResults;
    results->m_kClosed.Remove(ZrDelegate{this, &OnMatchResultsClosed});
    m_kResults = nullptr;
    m_bResultOpen = false;
    results->Close();
}

void ZrGuiInterfaceMatchHUD::PlayMovie(ZrGuiMovie* movie, const char* label)
{
    ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr;
    if (!flash)
        return;
    flash->SetVisible(true);
    flash->GotoLabeledFrame(ZrConstString8(label));
    flash->SetPlaying(true);
}

void ZrGuiInterfaceMatchHUD::StopMovie(ZrGuiMovie* movie)
{
    ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr;
    if (!flash)
        return;
    flash->SetVisible(false);
    // The player's frames count from 0 here: back to the first.
    flash->GotoFrame(0);
    flash->SetPlaying(false);
}

//-----------------------------------------------------------------------------
// Announcements
//-----------------------------------------------------------------------------

u32 ZrGuiInterfaceMatchHUD::GetMatchEventIcon(u32 kind)
{
    if (kind >= sizeof(EVENT_ROWS) / sizeof(EVENT_ROWS[0]) || !EVENT_ROWS[kind].m_pIconKey)
        return Setting("ZR_GUI_MI_EMPTY");
    return Setting(EVENT_ROWS[kind].m_pIconKey);
}

const char* ZrGuiInterfaceMatchHUD::GetMatchEventTextId(u32 kind)
{
    return kind < sizeof(EVENT_ROWS) / sizeof(EVENT_ROWS[0]) ? EVENT_ROWS[kind].m_pTextId : "";
}

//-----------------------------------------------------------------------------
// Mood facts
//-----------------------------------------------------------------------------

ZrPlayerDataComponent* ZrGuiInterfaceMatchHUD::DataComponentOf(ZrEntity* entity)
{
    if (!entity)
        return nullptr;
    if (auto* player = ZrRttiKindCast<ZrPlayerBaseEntity>(entity))
        if (ZrPlayerDataComponent* data = player->GetDataComponent())
            return data;
    return ZrRttiKindCast<ZrPlayerDataComponent>(entity->GetComponentByRtti(ZrPlayerDataComponent::GetStaticRtti()));
}

void ZrGuiInterfaceMatchHUD::FactsHandler::OnFact(void* object, u32 first, u32 second, u32 valueBits)
{
    auto* handler = static_cast<FactsHandler*>(object);
    handler->m_kFacts->push_back(
        PlayerFact{handler->m_uPlayer, first, second, ZrPlayerDataComponent::ValueOfFact(valueBits)});
}

void ZrGuiInterfaceMatchHUD::RegisterEntityMatchFacts(ZrEntity* entity)
{
    ZrPlayerDataComponent* data = DataComponentOf(entity);
    if (!data)
        return;
    auto handler = std::make_unique<FactsHandler>();
    handler->m_uPlayer = data->GetPlayerData().GetRecord();
    handler->m_kComponent = data;
    handler->m_kFacts = m_kFacts;
    data->m_kMoodFacts.Add(ZrDelegate(handler.get(), &FactsHandler::OnFact));
    m_akFactHandlers.push_back(std::move(handler));
}

void ZrGuiInterfaceMatchHUD::UnregisterEntityMatchFacts(ZrEntity* entity)
{
    ZrPlayerDataComponent* data = DataComponentOf(entity);
    if (!data)
        return;
    const u32 player = data->GetPlayerData().GetRecord();
    const auto found = std::find_if(m_akFactHandlers.begin(), m_akFactHandlers.end(),
                                    [player](const std::unique_ptr<FactsHandler>& h) { return h->m_uPlayer == player; });
    if (found == m_akFactHandlers.end()) {
        ZR_LOG_ERROR("%s", "ZrGuiInterfaceMatchHUD::UnregisterEntityMatchFacts - the player facts handler was not "
                           "found\n");
        return;
    }
    (*found)->m_kComponent->m_kMoodFacts.Remove(ZrDelegate(found->get(), &FactsHandler::OnFact));
    m_akFactHandlers.erase(found);
}

void ZrGuiInterfaceMatchHUD::OnEntityAttached(void* object, void* entity, void*)
{
    static_cast<ZrGuiInterfaceMatchHUD*>(object)->RegisterEntityMatchFacts(
        ZrRttiKindCast<ZrEntity>(static_cast<ZrObject*>(entity)));
}

void ZrGuiInterfaceMatchHUD::OnEntityDetaching(void* object, void* entity, void*)
{
    static_cast<ZrGuiInterfaceMatchHUD*>(object)->UnregisterEntityMatchFacts(
        ZrRttiKindCast<ZrEntity>(static_cast<ZrObject*>(entity)));
}

void ZrGuiInterfaceMatchHUD::RegisterMatchActivity(ZrMatchActivity* activity, bool subscribe)
{
    if (!activity || subscribe == m_bActivityRegistered)
        return;
    m_bActivityRegistered = subscribe;
    ZrPriorityCollection& entities = activity->GetEntities();
    std::vector<ZrEntity*> attached;
    for (u32 i = 0; i < entities.GetMainCount(); ++i)
        if (entities.GetMainEntry(i).IsLive())
            attached.push_back(static_cast<ZrEntity*>(entities.GetMainEntry(i).m_pObject));
    for (u32 i = 0; i < entities.GetPendingCount(); ++i)
        if (entities.GetPendingEntry(i).IsLive())
            attached.push_back(static_cast<ZrEntity*>(entities.GetPendingEntry(i).m_pObject));
    if (subscribe) {
        m_kMatchActivity = activity;
        activity->m_kEntityAttached.Add(ZrDelegate(this, &OnEntityAttached));
        activity->m_kEntityDetaching.Add(ZrDelegate(this, &OnEntityDetaching));
        for (ZrEntity* entity : attached)
            RegisterEntityMatchFacts(entity);
        return;
    }
    activity->m_kEntityAttached.Remove(ZrDelegate(this, &OnEntityAttached));
    activity->m_kEntityDetaching.Remove(ZrDelegate(this, &OnEntityDetaching));
    for (ZrEntity* entity : attached)
        UnregisterEntityMatchFacts(entity);
}

void ZrGuiInterfaceMatchHUD::ReleaseFactHandlers()
{
    for (const std::unique_ptr<FactsHandler>& handler : m_akFactHandlers)
        handler->m_kComponent->m_kMoodFacts.Remove(ZrDelegate(handler.get(), &FactsHandler::OnFact));
    m_akFactHandlers.clear();
}

void ZrGuiInterfaceMatchHUD::SetActionLog(ZrMatchActionManager* log)
{
    if (m_kActionLog)
        m_kActionLog->Unsubscribe(this, &OnMatchActionDelegate);
    m_kActionLog = log;
    if (m_kActionLog)
        m_kActionLog->Subscribe(this, &OnMatchActionDelegate);
}

void ZrGuiInterfaceMatchHUD::OnMatchActionDelegate(void* object, void*, void* action)
{
    static_cast<ZrGuiInterfaceMatchHUD*>(object)->OnMatchAction(*static_cast<const ZrMatchAction*>(action));
}

void ZrGuiInterfaceMatchHUD::OnMatchAction(const ZrMatchAction& action)
{
    const u32 kind = action.m_uKind;
    if (!m_bShootout && kind == ACTION_SHOOTOUT_START)
        m_bShootout = true;
    if (kind == ACTION_STOP_ANNOUNCEMENTS || kind == ACTION_STOP_ANNOUNCEMENTS_TOO) {
        StopMovie(m_kLabelEventsMovie.Get());
        StopMovie(m_kSubstitutionMovie.Get());
        m_kEventQueue.clear();
        m_bEventBusy = false;
        return;
    }
    const ZrPlayerEntity* player = action.m_kPlayer.Get();
    bool home = !player || player->GetTeam() == 0;
    const ZrPlayerData data = PlayerOf(player);
    const i32 shirt = ShirtOf(player, data);
    u32 event = EVENT_NONE;
    if (kind == ACTION_SUBSTITUTION_OUT) {
        m_kPendingA = data;
        m_iPendingShirtA = shirt;
        m_bPendingA = true;
        if (m_bPendingB)
            event = EVENT_SUBSTITUTION;
    } else if (kind == ACTION_SUBSTITUTION_IN) {
        m_kPendingB = data;
        m_iPendingShirtB = shirt;
        m_bPendingB = true;
        if (m_bPendingA)
            event = EVENT_SUBSTITUTION;
    } else if (m_bShootout && (kind == ACTION_SHOOTOUT_MISSED || kind == ACTION_RESTART)) {
        event = EVENT_SHOOTOUT_PENALTY_MISSED;
    } else if (kind == ACTION_OFFSIDE) {
        event = EVENT_OFFSIDE;
    } else if (kind == ACTION_YELLOW_CARD) {
        // The log holds this card already: a second one of the player is his second yellow.
        u32 cards = 0;
        if (m_kActionLog && player)
            for (const ZrMatchAction& logged : m_kActionLog->GetActions())
                cards += logged.m_uKind == ACTION_YELLOW_CARD && logged.m_kPlayer.Get() == player;
        event = cards >= 2 ? EVENT_DOUBLE_YELLOW_CARD : EVENT_YELLOW_CARD;
    } else if (kind == ACTION_RED_CARD) {
        event = EVENT_RED_CARD;
    } else if (kind == ACTION_FOUL) {
        // A foul in the fouling team's own penalty area is a penalty for the other side. The home team defends
        // the goal at negative x (pitch 105 × 68, centre at the origin).
        const f32 x = action.m_kPosition.m_fX, y = action.m_kPosition.m_fY;
        const f32 ownX = player && player->GetTeam() == 1 ? x : -x;
        if (player && ownX >= 52.5f - 16.5f && ownX <= 52.5f && y >= -20.16f && y <= 20.16f) {
            event = EVENT_PENALTY;
            home = !home;
        } else {
            event = EVENT_FOUL;
        }
    } else if (kind == ACTION_INJURY_A || kind == ACTION_INJURY_B || kind == ACTION_INJURY_C) {
        event = EVENT_INJURY_SEVERE;
    } else if (kind == ACTION_GOAL) {
        event = EVENT_GOAL;
        if (player) {
            // The goal's success flag says whether it went in for the scorer's side.
            const bool ownGoal = !action.m_bSuccessful;
            bool penalty = false;
            if (m_kActionLog && !m_kActionLog->GetActions().empty())
                penalty = m_kActionLog->IsGoalFromPenalty(static_cast<u32>(m_kActionLog->GetActions().size() - 1));
            if (ownGoal)
                event = EVENT_OWN_GOAL;
            const u32 minute = static_cast<u32>(action.m_fTime > 0 ? action.m_fTime : 0.0f) / 60;
            ShowGoalScorer(home != ownGoal ? 0 : 1, data.IsNull() ? ZrString16() : data.GetDisplayShortName(),
                           Decimal(minute), ownGoal, penalty);
        }
    }
    if (event == EVENT_NONE)
        return;
    Event record;
    record.m_uKind = event;
    record.m_bHome = home;
    if (event == EVENT_SUBSTITUTION) {
        record.m_kPlayerA = m_kPendingA;
        record.m_kPlayerB = m_kPendingB;
        record.m_iShirtA = m_iPendingShirtA;
        record.m_iShirtB = m_iPendingShirtB;
        m_kPendingA = m_kPendingB = ZrPlayerData();
        m_iPendingShirtA = m_iPendingShirtB = -1;
        m_bPendingA = m_bPendingB = false;
    } else if (event <= EVENT_OFFSIDE) {
        record.m_kPlayerA = data;
        record.m_iShirtA = shirt;
    }
    if (m_bEventBusy)
        m_kEventQueue.push_back(record);
    else
        ShowEvent(record);
}

void ZrGuiInterfaceMatchHUD::ShowEvent(const Event& event)
{
    if (event.m_uKind <= EVENT_OFFSIDE)
        ShowPlayerEvent(event, false);
    else if (event.m_uKind <= EVENT_PENALTY)
        ShowPlayerEvent(event, true);
    else if (event.m_uKind == EVENT_SUBSTITUTION)
        ShowSubstitution(event);
}

void ZrGuiInterfaceMatchHUD::ShowPlayerEvent(const Event& event, bool team)
{
    m_kLastShown = event;
    m_bEventBusy = true;
    PlayMovie(m_kLabelEventsMovie.Get(), "animation");
    ZrGuiMovie* movie = m_kLabelEventsMovie.Get();
    const ZrSquadData squad = SquadOf(event.m_bHome);
    if (team)
        WriteText(FindTyped<ZrGuiLabel>(movie, "playerNumberLabel", true), ZrString16());
    else
        WriteText(FindTyped<ZrGuiLabel>(movie, "playerNumberLabel", true),
                  event.m_iShirtA >= 0 ? Decimal(static_cast<u32>(event.m_iShirtA)) : ZrString16());
    ZrString16 name;
    if (team)
        name = squad.IsNull() ? ZrString16() : squad.GetName();
    else
        name = event.m_kPlayerA.IsNull() ? ZrString16() : event.m_kPlayerA.GetDisplayShortName();
    WriteText(FindTyped<ZrGuiLabel>(movie, "playerNameLabel", true), name);
    if (auto* logo = FindTyped<ZrGuiTeamLogoNew>(movie, "SquadLogo", true)) {
        if (!squad.IsNull()) {
            u8 data[48] = {};
            squad.GetLogo(data);
            logo->SetLogoData(data);
        }
        logo->SetVisible(true);
    }
    if (auto* text = FindTyped<ZrGuiLabel>(movie, "minuteLabel", true)) {
        text->SetTextId(ZrConstString8(GetMatchEventTextId(event.m_uKind)));
        ++m_uLabelWrites;
    }
    if (auto* icon = FindTyped<ZrGuiMultiIcon>(movie, "subInfoMultiIcon", true)) {
        icon->SetIcon(static_cast<i32>(GetMatchEventIcon(event.m_uKind)));
        icon->SetVisible(true);
    }
}

void ZrGuiInterfaceMatchHUD::ShowSubstitution(const Event& event)
{
    m_kLastShown = event;
    m_bEventBusy = true;
    ZrGuiMovie* movie = m_kSubstitutionMovie.Get();
    PlayMovie(movie, "animation");
    const struct
    {
        const ZrPlayerData* m_pPlayer;
        i32 m_iShirt;
        const char* m_pNumber;
        const char* m_pName;
        const char* m_pRole;
    } rows[] = {
        {&event.m_kPlayerB, event.m_iShirtB, "playerNumberLabel2", "playerNameLabel2", "roleLabel2"},
        {&event.m_kPlayerA, event.m_iShirtA, "playerNumberLabel1", "playerNameLabel1", "roleLabel1"},
    };
    for (const auto& row : rows) {
        const bool known = !row.m_pPlayer->IsNull();
        WriteText(FindTyped<ZrGuiLabel>(movie, row.m_pNumber, true),
                  row.m_iShirt >= 0 ? Decimal(static_cast<u32>(row.m_iShirt)) : ZrString16());
        WriteText(FindTyped<ZrGuiLabel>(movie, row.m_pName, true),
                  known ? row.m_pPlayer->GetDisplayShortName() : ZrString16());
        WriteText(FindTyped<ZrGuiLabel>(movie, row.m_pRole, true),
                  known ? ZrPlayerData::GetRoleLabel(row.m_pPlayer->GetFirstRole()) : ZrString16());
    }
    const ZrSquadData squad = SquadOf(event.m_bHome);
    WriteText(FindTyped<ZrGuiLabel>(movie, "minuteLabel", true), squad.IsNull() ? ZrString16() : squad.GetName());
    if (auto* logo = FindTyped<ZrGuiTeamLogoNew>(movie, "subInfoMultiIcon", true))
        if (!squad.IsNull()) {
            u8 data[48] = {};
            squad.GetLogo(data);
            logo->SetLogoData(data);
        }
}

void ZrGuiInterfaceMatchHUD::OnEndPlayback()
{
    m_bEventBusy = false;
    if (m_kEventQueue.empty()) {
        // Nothing waits: the finished announcement goes away.
        StopMovie(m_kLabelEventsMovie.Get());
        StopMovie(m_kSubstitutionMovie.Get());
        return;
    }
    const Event next = m_kEventQueue.front();
    m_kEventQueue.pop_front();
    StopMovie(next.m_uKind == EVENT_SUBSTITUTION ? m_kLabelEventsMovie.Get() : m_kSubstitutionMovie.Get());
    ShowEvent(next);
}

void ZrGuiInterfaceMatchHUD::OnEndPlaybackCommand(void* object, ZrFlashMovie*, const ZrString16&, const ZrString16&)
{
    static_cast<ZrGuiInterfaceMatchHUD*>(object)->m_bPlaybackEnded = true;
}

void ZrGuiInterfaceMatchHUD::OnEndShowCommand(void* object, ZrFlashMovie*, const ZrString16&, const ZrString16&)
{
    static_cast<ZrGuiInterfaceMatchHUD*>(object)->m_bScoreShowEnded = true;
}

void ZrGuiInterfaceMatchHUD::ConnectTips(bool connect)
{
    m_kTipRelay.Connect(connect ? m_pLevel : nullptr);
}

//-----------------------------------------------------------------------------
// Shortcut buttons
//-----------------------------------------------------------------------------

void ZrGuiInterfaceMatchHUD::OnTacticalClick(void* object, ZrGuiWidget*, i32)
{
    auto* hud = static_cast<ZrGuiInterfaceMatchHUD*>(object);
    // Only while the match allows it and no replay plays; the match screen opens the editor when its state does.
    ZrMatchActivity* activity = hud->m_kMatchActivity ? hud->m_kMatchActivity.Get()
                                                      : ZrMatchActivity::FindInLevel(hud->m_pLevel);
    const ZrReplayTimeLineManager* replay = ZrReplayTimeLineManager::Instance();
    if (!activity || !activity->CanOpenTacticalEditor() ||
        (replay && replay->GetMode() == ZrReplayTimeLineManager::MODE_PLAYING))
        return;
    ZrEventMessage message(&g_kEventGameMatchStartupTacticalEditor, hud);
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
    if (hud->m_pLegendButton)
        hud->m_pLegendButton->SetDisabled(true);
}

void ZrGuiInterfaceMatchHUD::OnLegendClick(void* object, ZrGuiWidget*, i32)
{
    auto* hud = static_cast<ZrGuiInterfaceMatchHUD*>(object);
    hud->m_kOnLegendRequested.Invoke0();
    if (hud->m_pTacticalButton)
        hud->m_pTacticalButton->SetDisabled(true);
}

void ZrGuiInterfaceMatchHUD::OnNamesClick(void* object, ZrGuiWidget*, i32)
{
    auto* hud = static_cast<ZrGuiInterfaceMatchHUD*>(object);
    auto* labels = hud->m_pLevel ? static_cast<ZrMatchPlayerLabelsManager*>(hud->m_pLevel->GetComponentByRtti(
                                       ZrMatchPlayerLabelsManager::GetStaticRtti()))
                                 : nullptr;
    if (!labels)
        return;
    if (labels->IsEnabled())
        labels->Disable();
    else
        labels->Enable();
}

//-----------------------------------------------------------------------------
// Player ratings
//-----------------------------------------------------------------------------

void ZrGuiInterfaceMatchHUD::BindRatingRows()
{
    m_bRatingsAvailable = false;
    ZrGuiMovie* movie = m_kMatchInfoMovie.Get();
    if (!movie)
        return;
    for (u32 i = 0; i < RATING_ROWS; ++i) {
        RatingRow& row = m_akRatingRows[i];
        const std::string n = std::to_string(i + 1);
        const auto missing = [&](const char* prefix, bool found) {
            if (!found)
                ZR_LOG_ERROR("Could not find child object with name beginning  with \"%s\" followed by number %d\n",
                             prefix, static_cast<i32>(i + 1));
            return !found;
        };
        if (missing("roleText", (row.m_pRole = FindTyped<ZrGuiLabel>(movie, ("roleText" + n).c_str(), true))) ||
            missing("textPlayer", (row.m_pText = FindTyped<ZrGuiLabel>(movie, ("textPlayer" + n).c_str(), true))) ||
            missing("indicatorPlayer", (row.m_pEnergy = FindTyped<ZrGuiStatusIndicator>(
                                            movie, ("indicatorPlayer" + n).c_str(), true))) ||
            missing("mood", (row.m_pMood = FindTyped<ZrGuiMultiIcon>(movie, ("mood" + n).c_str(), true))) ||
            missing("arrows", (row.m_pArrows = FindTyped<ZrGuiMultiIcon>(movie, ("arrows" + n).c_str(), true))) ||
            missing("performancesText",
                    (row.m_pRating = FindTyped<ZrGuiLabel>(movie, ("performancesText" + n).c_str(), true))) ||
            missing("player", (row.m_pBackground = FindTyped<ZrGuiMultiIcon>(movie, ("player" + n).c_str(), true))))
            return;
        row.m_kShown.m_bValid = false;
    }
    m_pInOutButton = FindTyped<ZrGuiButton>(movie, "inOutButton", true);
    if (!m_pInOutButton) {
        ZR_LOG_ERROR("Could not find child object by name \"%s\" in GUI object \"%s\"\n", "inOutButton",
                     "ZrGuiMatchInfo");
        return;
    }
    m_pRatingsList = FindTyped<ZrGuiWidget>(movie, "RatingsList", true);
    ShowWidget(m_pRatingsList, false);
    m_bRatingsAvailable = true;
    static_cast<ZrGuiButton*>(m_pInOutButton)->AddButtonHandler(ZrGuiButton::EVENT_CLICK,
                                                                ZrGuiHandler{this, &OnInOutClick});
    m_bListShown = false;
}

void ZrGuiInterfaceMatchHUD::OnEndSlideCommand(void* object, ZrFlashMovie*, const ZrString16&, const ZrString16&)
{
    static_cast<ZrGuiInterfaceMatchHUD*>(object)->m_bSlideEnded = true;
}

void ZrGuiInterfaceMatchHUD::OnInOutClick(void* object, ZrGuiWidget*, i32)
{
    static_cast<ZrGuiInterfaceMatchHUD*>(object)->OnInOutClicked();
}

void ZrGuiInterfaceMatchHUD::OnInOutClicked()
{
    if (m_bRatingsAvailable)
        SetListShown(!m_bListShown);
}

void ZrGuiInterfaceMatchHUD::SetListShown(bool shown)
{
    ZrFlashMovie* flash = m_kMatchInfoMovie ? m_kMatchInfoMovie->GetFlashMovie() : nullptr;
    if (!m_bRatingsAvailable || !flash || flash->IsPlaying())
        return;
    flash->GotoLabeledFrame(ZrConstString8(shown ? "inFirstPage" : "outFirstPage"));
    m_bListShown = shown;
    // Sliding in, the list is seen on its way; sliding out, it goes when the slide ends.
    if (shown)
        ShowWidget(m_pRatingsList, true);
    flash->SetPlaying(true);
}

u16 ZrGuiInterfaceMatchHUD::GetRatingHalfPoints(f32 rating)
{
    const f32 r = std::isnan(rating) ? 0.0f : std::clamp(rating, 0.0f, 10.0f);
    return static_cast<u16>(std::max(0.0f, std::ceil(2.0f * r - 0.5f)));
}

ZrString16 ZrGuiInterfaceMatchHUD::FormatRating(u16 halfPoints)
{
    return ZrString16(RatingText(halfPoints).View());
}

u32 ZrGuiInterfaceMatchHUD::GetMoodIconFromMood(u32 mood, bool log)
{
    static const char* const ICONS[] = {
        "ZR_GUI_MI_DIALOGUE_DEPRESSED", "ZR_GUI_MI_DIALOGUE_SAD",          "ZR_GUI_MI_DIALOGUE_UNMOTIVATED",
        "ZR_GUI_MI_DIALOGUE_NEUTRAL",   "ZR_GUI_MI_DIALOGUE_SERENE",       "ZR_GUI_MI_DIALOGUE_HAPPY",
        "ZR_GUI_MI_DIALOGUE_ENTHUSIASTIC", "ZR_GUI_MI_DIALOGUE_SERENE",    "ZR_GUI_MI_DIALOGUE_ANGRY",
    };
    if (mood < sizeof(ICONS) / sizeof(ICONS[0]))
        return Setting(ICONS[mood]);
    if (log)
        ZR_LOG_WARNING("GetMoodIconFromMood - no mood icon for mood %d\n", static_cast<i32>(mood));
    return Setting("ZR_GUI_MI_DIALOGUE_NEUTRAL");
}

u32 ZrGuiInterfaceMatchHUD::GetPersonMoodIcon(const ZrUserPersonData& person, bool* warned)
{
    const ZrUserPersonState* state = person.GetState();
    if (!state)
        return Setting("ZR_GUI_MI_CURSOR_MOOD_NEUTRAL");
    const bool log = !warned || !*warned;
    const u32 mood = static_cast<u32>(state->m_eVisibleMood);
    const u32 icon = GetMoodIconFromMood(mood, log);
    if (warned && mood >= 9u)
        *warned = true;
    return icon;
}

void ZrGuiInterfaceMatchHUD::UpdatePlayerRatings()
{
    if (!m_kMatchInfoMovie || !m_bRatingsAvailable || !m_pLevel)
        return;
    // Kept once found; one that came after the HUD loaded is registered for its facts then.
    if (!m_kMatchActivity)
        RegisterMatchActivity(ZrMatchActivity::FindInLevel(m_pLevel), true);
    ZrMatchActivity* activity = m_kMatchActivity.Get();
    if (!activity) {
        if (!m_bRatingsSourceWarned[0])
            ZR_LOG_WARNING("%s", "ZrGuiInterfaceMatchHUD::UpdatePlayerRatings - match activity was not found\n");
        m_bRatingsSourceWarned[0] = true;
        return;
    }
    m_bRatingsSourceWarned[0] = false;
    if (m_pTacticalButton)
        m_pTacticalButton->SetDisabled(!activity->CanOpenTacticalEditor());
    ZrTeamComponent* team = activity->GetUserTeam();
    if (!team) {
        if (!m_bRatingsSourceWarned[1])
            ZR_LOG_WARNING("%s", "ZrGuiInterfaceMatchHUD::UpdatePlayerRatings - user team component was not found\n");
        m_bRatingsSourceWarned[1] = true;
        return;
    }
    m_bRatingsSourceWarned[1] = false;
    const ZrMatchPlayerRatingsManager* ratings = ZrMatchPlayerRatingsManager::FindInLevel(m_pLevel);
    if (!ratings && !m_bRatingsSourceWarned[2])
        ZR_LOG_WARNING("%s", "ZrGuiInterfaceMatchHUD::UpdatePlayerRatings - could not find the ratings manager. All "
                             "ratings will be set to 0\n");
    m_bRatingsSourceWarned[2] = !ratings;
    std::vector<RatingSample> samples;
    for (u32 i = 0; i < team->GetPlayerCount() && samples.size() < RATING_ROWS; ++i) {
        ZrPlayerEntity* player = team->GetPlayer(i);
        if (!player || !ZrPlayerEntity::IsPlayerOnPitch(player))
            continue;
        RatingSample sample;
        sample.m_kPlayer = PlayerOf(player);
        sample.m_iShirt = ShirtOf(player, sample.m_kPlayer);
        sample.m_fEnergy = player->GetEnergy();
        // The icon follows the visible mood code; the float value (0..100) only ranks the lowest mood.
        const ZrPlayerDataComponent* data = player->GetDataComponent();
        if (data)
            sample.m_fMood = data->GetMood();
        sample.m_uMoodIcon = data ? GetPersonMoodIcon(data->GetUserPersonData(), &m_bBadMoodWarned)
                                  : Setting("ZR_GUI_MI_CURSOR_MOOD_NEUTRAL");
        sample.m_fRating = ratings ? ratings->GetPlayerRating(player) : 0.0f;
        samples.push_back(sample);
    }
    ApplyRatings(samples);
}

void ZrGuiInterfaceMatchHUD::ApplyRatings(const std::vector<RatingSample>& samples)
{
    // The first of equal players keeps the mark: a later one takes it only when strictly lower.
    u32 lowestMood = 0, lowestRating = 0;
    for (u32 i = 1; i < samples.size(); ++i) {
        if (samples[i].m_fMood < samples[lowestMood].m_fMood)
            lowestMood = i;
        if (samples[i].m_fRating < samples[lowestRating].m_fRating)
            lowestRating = i;
    }
    if (!m_bListShown)
        return;
    // The settings' own variables (a look-up by key takes the settings lock): read once an update, the rows share
    // them.
    const u32 normal = g_uGuiMiBgNormal, weakestMood = g_uGuiMiWeakestMood, weakestValue = g_uGuiMiWeakestValue,
              weakestAll = g_uGuiMiWeakestAll;
    for (u32 k = 0; k < RATING_ROWS; ++k) {
        RatingRowValues values;
        const RatingSample* sample = k < samples.size() ? &samples[k] : nullptr;
        values.m_bVisible = sample != nullptr;
        if (sample) {
            values.m_uRole = sample->m_uRole;
            values.m_uPlayer = sample->m_kPlayer.GetRecord();
            values.m_fEnergy = sample->m_fEnergy * 0.01f;
            values.m_uMoodIcon = sample->m_uMoodIcon;
            values.m_fMood = sample->m_fMood;
            values.m_uHalfPoints = GetRatingHalfPoints(sample->m_fRating);
            const bool mood = k == lowestMood, rating = k == lowestRating;
            values.m_uBackground = mood && rating ? weakestAll : rating ? weakestValue : mood ? weakestMood : normal;
        }
        ApplyRow(m_akRatingRows[k], values, sample);
    }
}

void ZrGuiInterfaceMatchHUD::ApplyRow(RatingRow& row, const RatingRowValues& values, const RatingSample* sample)
{
    const RatingRowValues& last = row.m_kShown;
    const bool all = !last.m_bValid;
    if (values.m_bVisible && sample) {
        if (all) {
            if (row.m_pArrows)
                row.m_pArrows->SetIcon(static_cast<i32>(Setting("ZR_GUI_MI_EMPTY")));
        }
        if (all || values.m_uRole != last.m_uRole)
            WriteText(row.m_pRole, ZrPlayerData::GetRoleLabel(values.m_uRole));
        if (all || values.m_uPlayer != last.m_uPlayer) {
            ZrString16 text = sample->m_iShirt >= 0 ? Decimal(static_cast<u32>(sample->m_iShirt)) : ZrString16();
            text.AppendChar(u' ');
            if (!sample->m_kPlayer.IsNull())
                text.Append(sample->m_kPlayer.GetDisplayShortName());
            WriteText(row.m_pText, text);
        }
        if (all || values.m_fEnergy != last.m_fEnergy)
            if (auto* energy = ZrRttiKindCast<ZrGuiStatusIndicator>(row.m_pEnergy))
                energy->SetValueFraction(values.m_fEnergy);
        if ((all || values.m_uMoodIcon != last.m_uMoodIcon) && row.m_pMood)
            row.m_pMood->SetIcon(static_cast<i32>(values.m_uMoodIcon));
        if (all || values.m_uHalfPoints != last.m_uHalfPoints)
            WriteText(row.m_pRating, RatingText(values.m_uHalfPoints).View());
        if ((all || values.m_uBackground != last.m_uBackground) && row.m_pBackground)
            row.m_pBackground->SetIcon(static_cast<i32>(values.m_uBackground));
    }
    if (all || values.m_bVisible != last.m_bVisible)
        for (ZrGuiWidget* widget : {static_cast<ZrGuiWidget*>(row.m_pRole), static_cast<ZrGuiWidget*>(row.m_pText),
                                    row.m_pEnergy, static_cast<ZrGuiWidget*>(row.m_pMood),
                                    static_cast<ZrGuiWidget*>(row.m_pArrows), static_cast<ZrGuiWidget*>(row.m_pRating),
                                    static_cast<ZrGuiWidget*>(row.m_pBackground)})
            ShowWidget(widget, values.m_bVisible);
    row.m_kShown = values;
    row.m_kShown.m_bValid = true;
}
