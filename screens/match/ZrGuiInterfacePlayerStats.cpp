// ZrGuiInterfacePlayerStats2d: the HUD's statistics overlay: its layout, tabs and the player's data sent to it.
#include "screens/match/ZrGuiInterfacePlayerStats.h"

#include "app/ZrComponentsTarget.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrSkillsManager.h"
#include "club/ZrBuildingActivityManager.h"
#include "club/squad/ZrUserSquadManager.h"
#include "club/squad/ZrVicesManager.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "data/ZrUserPersonData.h"
#include "data/ZrUserPlayerData.h"
#include "data/ZrUserSquadData.h"
#include "engine/frame/EnRenderer.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiScrollingList.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "screens/match/ZrPortraitBar.h"

#include <algorithm>
#include <utility>

namespace
{
const char* const STATS_TABS[] = {"LeftButton", "CentralButton", "RightButton"};
constexpr u32 STATS_PSYCHOLOGY_TAB = 1;
constexpr u32 STATS_HISTORY_TAB = 2;
constexpr const char* STATS_UPDATE_PLAYER_DATA = "_root.PlayerStatsManager.UpdatePlayerData";
constexpr const char* STATS_UPDATE_PLAYER_ATTRIBUTES = "_root.PlayerStatsManager.UpdatePlayerAttributes";

template <class T>
T* StatsFind(ZrGuiMovie* movie, const char* name)
{
    return ZrRttiKindCast<T>(movie->FindChildByName(ZrConstString8(name), true));
}
} // namespace

bool ZrGuiInterfacePlayerStats2d::Initialise()
{
    m_kMovie = LoadGuiFile(ZrPath(u"Flash\\Gui\\GuiPlayerStats2d.xml"));
    // Hidden until a player is shown.
    SetVisible(false);
    if (!m_kMovie)
        return true;
    for (u32 t = 0; t < 3; ++t) {
        m_apTabs[t] = StatsFind<ZrGuiButton>(m_kMovie.Get(), STATS_TABS[t]);
        if (m_apTabs[t])
            m_apTabs[t]->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfacePlayerStats2d::OnTab>(this));
    }
    m_pCancel = StatsFind<ZrGuiButton>(m_kMovie.Get(), "Cancel");
    if (m_pCancel)
        m_pCancel->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfacePlayerStats2d::OnCancel>(this));
    m_pHistory = StatsFind<ZrGuiScrollingList>(m_kMovie.Get(), "HistoryScrollingList");
    m_pMoodIcon = StatsFind<ZrGuiMultiIcon>(m_kMovie.Get(), "ZrGuiMultiIconMood");
    m_pMoodLabel = StatsFind<ZrGuiLabel>(m_kMovie.Get(), "moodLabel");
    for (u32 e = 0; e < FACTOR_COUNT; ++e)
        m_apFactors[e] = StatsFind<ZrGuiMultiIcon>(m_kMovie.Get(), ZrString8("elements%1").Arg(e + 1).CStr());
    const std::pair<const char*, u32> vices[VICE_COUNT] = {{"egotismBar", 69},  {"sexBar", 66},      {"foodBar", 64},
                                                           {"partyBar", 67},    {"gamblingBar", 68}, {"alcoholBar", 65}};
    for (u32 v = 0; v < VICE_COUNT; ++v)
        m_aVices[v] = ViceBar{StatsFind<ZrGuiStatusIndicator>(m_kMovie.Get(), vices[v].first), vices[v].second, -1};
    for (u32 i = 0; i < ZrPlayerStatsPanel::STAT_ITEM_COUNT; ++i) {
        ZrString8 name(ZrConstString8(ZrPlayerStatsPanel::StatItemName(i)));
        m_apValueLabels[i] = StatsFind<ZrGuiLabel>(m_kMovie.Get(), name.CStr());
        name.Append("2");
        m_apSecondLabels[i] = StatsFind<ZrGuiLabel>(m_kMovie.Get(), name.CStr());
    }
    if (ZrGuiLabel* finishing = StatsFind<ZrGuiLabel>(m_kMovie.Get(), "finishing"))
        finishing->SetTextId(ZrConstString8("ZR_GUI_PLAYER_STATS_FINISHING"));
    m_kPortrait.Initialize(m_kMovie->GetFlashMovie(), EnRenderer::GetRenderer());
    return true;
}

void ZrGuiInterfacePlayerStats2d::Detach()
{
    for (ZrGuiButton*& tab : m_apTabs) {
        if (tab)
            tab->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfacePlayerStats2d::OnTab>(this));
        tab = nullptr;
    }
    if (m_pCancel)
        m_pCancel->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfacePlayerStats2d::OnCancel>(this));
    m_kPortrait.Shutdown();
    m_pCancel = nullptr;
    m_pHistory = nullptr;
    for (u32 i = 0; i < ZrPlayerStatsPanel::STAT_ITEM_COUNT; ++i)
        m_apValueLabels[i] = m_apSecondLabels[i] = nullptr;
    m_kMovie = nullptr;
}

void ZrGuiInterfacePlayerStats2d::SetPlayer(u32 player)
{
    m_uPlayer = player;
    ZrUserSquadManager* squads = m_pLevel ? ZrUserSquadManager::FindInLevel(m_pLevel) : nullptr;
    m_kPortrait.SetPlayer(m_kMovie ? m_kMovie->GetFlashMovie() : nullptr, player,
                          squads && player ? squads->FindEntityOfPlayerRecord(player) : nullptr);
    // The loading panel covers the picture until this player's portrait is drawn: the texture still holds the last.
    if (ZrGuiWidget* loading = m_kMovie ? StatsFind<ZrGuiWidget>(m_kMovie.Get(), "PlayerPanelLoading") : nullptr)
        loading->SetVisible(true);
    if (m_kPortrait.PollLoad())
        OnPortraitLoaded();
    UpdatePlayerData();
}

void ZrGuiInterfacePlayerStats2d::UpdatePlayerData()
{
    const ZrPlayerData player(m_uPlayer);
    if (player.IsNull())
        return;
    ZrUserSquadManager* squads = m_pLevel ? ZrUserSquadManager::FindInLevel(m_pLevel) : nullptr;
    ZrPlayerBaseEntity* entity = squads ? squads->FindEntityOfPlayerRecord(m_uPlayer) : nullptr;
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    const u32 userSquad = user.IsNull() ? 0 : user.GetSquad().GetRecord();
    ZrPlayerStatsPanel::Context context;
    context.m_bHasEntity = entity != nullptr;
    context.m_bOtherSquad = player.GetSquad().GetRecord() != userSquad || userSquad == 0;
    if (player.IsUserPlayer()) {
        const ZrUserPersonState* mood = player.GetUserPlayerData().GetUserPerson().GetState();
        context.m_uMoodIcon = mood ? ZrGuiInterfaceGameHUD::MoodIconFrame(u32(mood->m_eVisibleMood)) : 0;
    }
    const ZrInjuryManager* injuries =
        m_pLevel ? static_cast<const ZrInjuryManager*>(m_pLevel->GetComponentByRtti(ZrInjuryManager::GetStaticRtti()))
                 : nullptr;
    context.m_uInjuryIcon = ZrPortraitBar_GetInjuryIcon(
        injuries && entity ? injuries->GetPlayerSeriousness(entity) : ZrInjuryManager::NO_SERIOUSNESS);
    context.m_uCardIcon = ZrSettings::GetUintUnsafe("ZR_GUI_MI_CARD_EMPTY");
    m_bPsychologyDisabled = context.m_bOtherSquad;
    if (ZrGuiButton* psychology = m_apTabs[STATS_PSYCHOLOGY_TAB])
        psychology->SetDisabled(m_bPsychologyDisabled);
    ZrPlayerStatsPanel::BuildPlayerData(player, context, m_kPlayerData);
    ++m_uSends;
    m_kSentAt = ZrCurrentGameDate();
    if (ZrFlashMovie* flash = m_kMovie ? m_kMovie->GetFlashMovie() : nullptr) {
        ZrFlashValue array;
        array.SetArray(m_kPlayerData);
        flash->Invoke(ZrConstString8(STATS_UPDATE_PLAYER_DATA), &array, 1);
    }
    ShowTabPanel();
    if (m_uTab == STATS_HISTORY_TAB)
        UpdateHistory();
    else if (m_uTab == STATS_PSYCHOLOGY_TAB)
        UpdatePsychology();
    else
        UpdatePlayerAttributes();
}

void ZrGuiInterfacePlayerStats2d::UpdatePlayerAttributes()
{
    const ZrPlayerData player(m_uPlayer);
    if (player.IsNull())
        return;
    ZrUserSquadManager* squads = m_pLevel ? ZrUserSquadManager::FindInLevel(m_pLevel) : nullptr;
    ZrPlayerBaseEntity* entity = squads ? squads->FindEntityOfPlayerRecord(m_uPlayer) : nullptr;
    ZrPlayerStatsPanel::Skills skills;
    if (const ZrPlayerDataComponent* data = entity ? entity->GetDataComponent() : nullptr) {
        skills.m_bHasEntity = true;
        const ZrSkillsManager* manager = entity->GetSkillsManager();
        // The entity's factors go by training skill number; the panel's by the player's skill kind.
        for (u32 t = 0; t < ZrPlayerStatsPanel::SKILL_KIND_COUNT; ++t) {
            const u32 kind = ZrPlayerDataComponent::AttributeOfSkill(t);
            if (kind >= ZrPlayerStatsPanel::SKILL_KIND_COUNT)
                continue;
            skills.m_afModifier[kind] = data->GetConditionFactor(ZrPlayerDataComponent::SlotOfSkill(t));
            skills.m_abAtMaximum[kind] = manager && manager->HasSkillMaximumValue(entity, t);
        }
    }
    ZrPlayerStatsPanel::BuildAttributes(player, skills, m_kAttributes, m_kHints);
    // The movie's function only takes the array: the labels show the effective value and the value themselves.
    for (u32 i = 0; i < ZrPlayerStatsPanel::STAT_ITEM_COUNT; ++i) {
        if (m_apValueLabels[i]) {
            m_apValueLabels[i]->SetHintText(m_kHints.m_astrValue[i]);
            m_apValueLabels[i]->SetText(m_kAttributes[i * 4].GetString());
        }
        if (m_apSecondLabels[i]) {
            m_apSecondLabels[i]->SetHintText(m_kHints.m_astrSecond[i]);
            m_apSecondLabels[i]->SetText(m_kAttributes[i * 4 + 2].GetString());
        }
    }
    if (ZrFlashMovie* flash = m_kMovie ? m_kMovie->GetFlashMovie() : nullptr) {
        ZrFlashValue array;
        array.SetArray(m_kAttributes);
        flash->Invoke(ZrConstString8(STATS_UPDATE_PLAYER_ATTRIBUTES), &array, 1);
    }
}

void ZrGuiInterfacePlayerStats2d::UpdatePsychology()
{
    const ZrPlayerData player(m_uPlayer);
    if (player.IsNull() || m_bPsychologyDisabled)
        return;
    if (!player.IsUserPlayer()) {
        m_iMoodIcon = i32(ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY"));
        if (m_pMoodIcon)
            m_pMoodIcon->SetIcon(m_iMoodIcon);
        if (m_strMoodTextId != ZrString8("ZR_GUI_EMPTY")) {
            m_strMoodTextId = ZrString8("ZR_GUI_EMPTY");
            if (m_pMoodLabel)
                m_pMoodLabel->SetTextId(m_strMoodTextId);
        }
        return;
    }
    const ZrUserPlayerData user = player.GetUserPlayerData();
    const ZrUserPersonState* person = user.GetUserPerson().GetState();
    const u32 mood = person ? u32(person->m_eVisibleMood) : 3u;
    m_iMoodIcon = i32(ZrGuiInterfaceGameHUD::MoodIconFrame(mood));
    if (m_pMoodIcon)
        m_pMoodIcon->SetIcon(m_iMoodIcon);
    const ZrString8 text(ZrConstString8(mood <= 8 ? ZrGuiInterfaceGameHUD::MoodTextId(mood) : "ZR_GUI_MI_EMPTY"));
    if (text != m_strMoodTextId) {
        m_strMoodTextId = text;
        if (m_pMoodLabel)
            m_pMoodLabel->SetTextId(text);
    }
    const f32 thresholds[3] = {ZrSettings::GetFloatUnsafe("ZR_GUI_GAME_2D_PLAYER_STATS_MOOD_SUBPANEL_FIRST_THRESHOLDS"),
                               ZrSettings::GetFloatUnsafe("ZR_GUI_GAME_2D_PLAYER_STATS_MOOD_SUBPANEL_SECOND_THRESHOLDS"),
                               ZrSettings::GetFloatUnsafe("ZR_GUI_GAME_2D_PLAYER_STATS_MOOD_SUBPANEL_THIRD_THRESHOLDS")};
    // Elements 1 to 6 show the mood factors of these indices; the seventh's value is not kept yet (0).
    const u32 factors[FACTOR_COUNT - 1] = {10, 9, 5, 3, 8, 1};
    for (u32 e = 0; e < FACTOR_COUNT; ++e) {
        const f32 value = e + 1 < FACTOR_COUNT ? user.GetMoodStateValue(factors[e]) : 0.0f;
        const i32 frame = i32(ZrPlayerStatsPanel::FactorFrame(value, thresholds));
        if (frame == m_aiFactorFrames[e])
            continue;
        m_aiFactorFrames[e] = frame;
        if (m_apFactors[e])
            m_apFactors[e]->SetIcon(frame);
    }
    ZrUserSquadManager* squads = m_pLevel ? ZrUserSquadManager::FindInLevel(m_pLevel) : nullptr;
    ZrPlayerBaseEntity* entity = squads ? squads->FindEntityOfPlayerRecord(m_uPlayer) : nullptr;
    const ZrBuildingActivityManager* activities =
        m_pLevel ? static_cast<const ZrBuildingActivityManager*>(
                       m_pLevel->GetComponentByRtti(ZrBuildingActivityManager::GetStaticRtti()))
                 : nullptr;
    const ZrVicesManager* vices =
        m_pLevel ? static_cast<const ZrVicesManager*>(m_pLevel->GetComponentByRtti(ZrVicesManager::GetStaticRtti()))
                 : nullptr;
    for (ViceBar& bar : m_aVices) {
        // A vice no enabled activity offers shows the middle of its bar.
        f32 v = 0.5f;
        if (activities && activities->IsViceAvailable(bar.m_uVice))
            v = entity && vices ? vices->GetViceIntensity(entity, bar.m_uVice) : 0.0f;
        const u32 lowest = bar.m_pBar ? u32(std::max(bar.m_pBar->GetMinimum(), 0)) : 0u;
        const u32 highest = bar.m_pBar ? u32(std::max(bar.m_pBar->GetMaximum(), 0)) : 10u;
        const i32 state = i32(ZrPlayerStatsPanel::ViceBarState(v, lowest, highest));
        if (state == bar.m_iState)
            continue;
        bar.m_iState = state;
        if (bar.m_pBar)
            bar.m_pBar->SetFlashPropertyInt(ZrGuiStatusIndicator::PROPERTY_VALUE, state);
    }
}

void ZrGuiInterfacePlayerStats2d::ShowTabPanel()
{
    if (!m_kMovie)
        return;
    const char* const PANELS[] = {"AttributesPanel", "ZrGuiPsychologyPanel", "HistoryScrollingList"};
    for (u32 t = 0; t < 3; ++t)
        if (ZrGuiWidget* panel = StatsFind<ZrGuiWidget>(m_kMovie.Get(), PANELS[t]))
            panel->SetVisible(t == m_uTab);
}

bool ZrGuiInterfacePlayerStats2d::WaitForPortrait()
{
    if (!m_kPortrait.GetLoad())
        return false;
    if (m_kPortrait.IsLoadedObjectHeld())
        return true;
    if (!m_kPortrait.WaitLoad())
        return false;
    OnPortraitLoaded();
    return true;
}

void ZrGuiInterfacePlayerStats2d::OnPortraitLoaded()
{
    // Drawn at once without a renderer manager, else by the next frame's click.
    if (m_kPortrait.Update(0.0f))
        HideLoadingPanel();
}

void ZrGuiInterfacePlayerStats2d::HideLoadingPanel()
{
    if (ZrGuiWidget* loading = m_kMovie ? StatsFind<ZrGuiWidget>(m_kMovie.Get(), "PlayerPanelLoading") : nullptr)
        if (loading->IsVisible())
            loading->SetVisible(false);
}

void ZrGuiInterfacePlayerStats2d::Update()
{
    ZrGui2dInterface::Update();
    if (m_kPortrait.GetLoad() && !m_kPortrait.IsLoadedObjectHeld() && m_kPortrait.PollLoad())
        OnPortraitLoaded();
    if (!IsVisible() || !m_uPlayer) {
        // Hidden: the portrait is not drawn behind the panel.
        m_kPortrait.Pause();
        return;
    }
    // The live portrait: its scene follows the frame and its click draws it into the picture every frame.
    if (m_kPortrait.Update(PORTRAIT_STEP))
        HideLoadingPanel();
    // Another club's player keeps what was sent: only a walking player's data changes with the day.
    ZrUserSquadManager* squads = m_pLevel ? ZrUserSquadManager::FindInLevel(m_pLevel) : nullptr;
    if (!squads || !squads->FindEntityOfPlayerRecord(m_uPlayer))
        return;
    // a.Subtract(b) is b - a: the time since the last send.
    if (m_kSentAt.Subtract(ZrCurrentGameDate()).GetSeconds() >= REFRESH_SECONDS)
        UpdatePlayerData();
}

void ZrGuiInterfacePlayerStats2d::UpdateHistory()
{
    m_kHistory = ZrPlayerStatsPanel::BuildHistory(ZrPlayerData(m_uPlayer));
    if (!m_pHistory)
        return;
    std::vector<ZrFlashValue> rows;
    rows.reserve(m_kHistory.size());
    for (const ZrPlayerStatsPanel::HistoryRow& row : m_kHistory) {
        std::vector<ZrFlashValue> columns(row.size());
        for (size_t c = 0; c < row.size(); ++c)
            columns[c].SetString(row[c]);
        rows.emplace_back();
        rows.back().SetArray(std::move(columns));
    }
    m_pHistory->SetListData(rows);
}

void ZrGuiInterfacePlayerStats2d::SelectTab(u32 tab)
{
    if (tab > STATS_HISTORY_TAB || (tab == STATS_PSYCHOLOGY_TAB && m_bPsychologyDisabled))
        return;
    m_uTab = tab;
    ShowTabPanel();
    if (tab == STATS_HISTORY_TAB)
        UpdateHistory();
    else if (tab == STATS_PSYCHOLOGY_TAB)
        UpdatePsychology();
    else
        UpdatePlayerAttributes();
}

void ZrGuiInterfacePlayerStats2d::OnTab(ZrGuiWidget* widget, i32)
{
    for (u32 t = 0; t < 3; ++t)
        if (widget == m_apTabs[t])
            SelectTab(t);
}

void ZrGuiInterfacePlayerStats2d::Clear()
{
    m_uPlayer = 0;
    m_kPortrait.LetGo();
}

void ZrGuiInterfacePlayerStats2d::OnCancel(ZrGuiWidget*, i32)
{
    ZrRefPtr<ZrGuiInterfacePlayerStats2d> hold(this);
    // Closed: no portrait is kept up to date behind the hidden panel.
    m_kPortrait.LetGo();
    m_kClosed.Invoke0();
}
