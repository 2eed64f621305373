// ZrPlayerStatsPanel: the panel object both statistics interfaces carry: its widgets, tabs, player data sent to the
// movie, psychology widgets and live portrait.
#include "screens/match/ZrPlayerStatsPanel.h"

#include "app/ZrComponentsTarget.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrSkillsManager.h"
#include "club/ZrBuildingActivityManager.h"
#include "club/squad/ZrUserSquadManager.h"
#include "club/squad/ZrVicesManager.h"
#include "core/ZrSettings.h"
#include "data/ZrUserPersonData.h"
#include "data/ZrUserPlayerData.h"
#include "data/ZrUserSquadData.h"
#include "engine/frame/EnRenderer.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiInterface.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiObject.h"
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
constexpr const char* STATS_UPDATE_PLAYER_DATA = "_root.PlayerStatsManager.UpdatePlayerData";
constexpr const char* STATS_UPDATE_PLAYER_ATTRIBUTES = "_root.PlayerStatsManager.UpdatePlayerAttributes";
} // namespace

ZrPlayerStatsPanel::~ZrPlayerStatsPanel()
{
    Shutdown();
}

template <class T>
T* ZrPlayerStatsPanel::Find(const char* name) const
{
    return m_pRoot ? ZrRttiKindCast<T>(m_pRoot->FindChildByName(ZrConstString8(name), true)) : nullptr;
}

bool ZrPlayerStatsPanel::Initialize(ZrGuiObject* root, ZrFlashMovie* flash)
{
    Shutdown();
    if (!root)
        return false;
    m_pRoot = root;
    m_pFlash = flash;
    for (u32 t = 0; t < 3; ++t) {
        m_apTabs[t] = Find<ZrGuiButton>(STATS_TABS[t]);
        if (m_apTabs[t])
            m_apTabs[t]->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrPlayerStatsPanel::OnTab>(this));
    }
    m_pCancel = Find<ZrGuiButton>("Cancel");
    if (m_pCancel)
        m_pCancel->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrPlayerStatsPanel::OnCancel>(this));
    m_pHistory = Find<ZrGuiScrollingList>("HistoryScrollingList");
    m_pMoodIcon = Find<ZrGuiMultiIcon>("ZrGuiMultiIconMood");
    m_pMoodLabel = Find<ZrGuiLabel>("moodLabel");
    for (u32 e = 0; e < FACTOR_COUNT; ++e)
        m_apFactors[e] = Find<ZrGuiMultiIcon>(ZrString8("elements%1").Arg(e + 1).CStr());
    const std::pair<const char*, u32> vices[VICE_COUNT] = {{"egotismBar", 69},  {"sexBar", 66},      {"foodBar", 64},
                                                           {"partyBar", 67},    {"gamblingBar", 68}, {"alcoholBar", 65}};
    for (u32 v = 0; v < VICE_COUNT; ++v)
        m_aVices[v] = ViceBar{Find<ZrGuiStatusIndicator>(vices[v].first), vices[v].second, -1};
    for (u32 i = 0; i < STAT_ITEM_COUNT; ++i) {
        ZrString8 name(ZrConstString8(StatItemName(i)));
        m_apValueLabels[i] = Find<ZrGuiLabel>(name.CStr());
        name.Append("2");
        m_apSecondLabels[i] = Find<ZrGuiLabel>(name.CStr());
    }
    m_pFinishingName = Find<ZrGuiLabel>("finishing");
    if (m_pFinishingName)
        m_pFinishingName->SetTextId(ZrConstString8("ZR_GUI_PLAYER_STATS_FINISHING"));
    // The selected tab's panel alone shows from the start.
    ShowTabPanel();
    m_kPortrait.Initialize(flash, EnRenderer::GetRenderer());
    return true;
}

void ZrPlayerStatsPanel::Shutdown()
{
    for (ZrGuiButton*& tab : m_apTabs) {
        if (tab)
            tab->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrPlayerStatsPanel::OnTab>(this));
        tab = nullptr;
    }
    if (m_pCancel)
        m_pCancel->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrPlayerStatsPanel::OnCancel>(this));
    m_kPortrait.Shutdown();
    m_pCancel = nullptr;
    m_pHistory = nullptr;
    m_pMoodIcon = nullptr;
    m_pMoodLabel = nullptr;
    m_pFinishingName = nullptr;
    for (ZrGuiMultiIcon*& factor : m_apFactors)
        factor = nullptr;
    for (ViceBar& bar : m_aVices)
        bar.m_pBar = nullptr;
    for (u32 i = 0; i < STAT_ITEM_COUNT; ++i)
        m_apValueLabels[i] = m_apSecondLabels[i] = nullptr;
    m_pRoot = nullptr;
    m_pFlash = nullptr;
}

void ZrPlayerStatsPanel::UpdatePlayerData(u32 player, bool showPortrait)
{
    m_uPlayer = player;
    ZrUserSquadManager* squads = m_pLevel ? ZrUserSquadManager::FindInLevel(m_pLevel) : nullptr;
    ZrPlayerBaseEntity* entity = squads && player ? squads->FindEntityOfPlayerRecord(player) : nullptr;
    if (showPortrait) {
        m_kPortrait.SetPlayer(m_pFlash, player, entity);
        // The loading panel covers the picture until this player's portrait is drawn: the texture still holds the
        // last.
        if (ZrGuiWidget* loading = Find<ZrGuiWidget>("PlayerPanelLoading"))
            loading->SetVisible(true);
        if (m_kPortrait.PollLoad())
            OnPortraitLoaded();
    }
    const ZrPlayerData data(m_uPlayer);
    if (data.IsNull())
        return;
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    const u32 userSquad = user.IsNull() ? 0 : user.GetSquad().GetRecord();
    Context context;
    context.m_bHasEntity = entity != nullptr;
    context.m_bPsychologyLocked = m_bPsychologyLocked;
    context.m_bOtherSquad = data.GetSquad().GetRecord() != userSquad || userSquad == 0;
    if (data.IsUserPlayer()) {
        const ZrUserPersonState* mood = data.GetUserPlayerData().GetUserPerson().GetState();
        context.m_uMoodIcon = mood ? ZrGuiInterfaceGameHUD::MoodIconFrame(u32(mood->m_eVisibleMood)) : 0;
    }
    const ZrInjuryManager* injuries =
        m_pLevel ? static_cast<const ZrInjuryManager*>(m_pLevel->GetComponentByRtti(ZrInjuryManager::GetStaticRtti()))
                 : nullptr;
    context.m_uInjuryIcon = ZrPortraitBar_GetInjuryIcon(
        injuries && entity ? injuries->GetPlayerSeriousness(entity) : ZrInjuryManager::NO_SERIOUSNESS);
    context.m_uCardIcon = ZrSettings::GetUintUnsafe("ZR_GUI_MI_CARD_EMPTY");
    m_bPsychologyDisabled = context.m_bOtherSquad;
    if (ZrGuiButton* psychology = m_apTabs[TAB_PSYCHOLOGY])
        psychology->SetDisabled(m_bPsychologyDisabled);
    BuildPlayerData(data, context, m_kPlayerData);
    ++m_uSends;
    m_kSentAt = ZrCurrentGameDate();
    if (m_pFlash) {
        ZrFlashValue array;
        array.SetArray(m_kPlayerData);
        m_pFlash->Invoke(ZrConstString8(STATS_UPDATE_PLAYER_DATA), &array, 1);
    }
    ShowTabPanel();
    if (m_uTab == TAB_HISTORY)
        UpdateHistory();
    else if (m_uTab == TAB_PSYCHOLOGY)
        UpdatePsychology();
    else
        UpdatePlayerAttributes();
}

void ZrPlayerStatsPanel::UpdatePlayerAttributes()
{
    const ZrPlayerData player(m_uPlayer);
    if (player.IsNull())
        return;
    ZrUserSquadManager* squads = m_pLevel ? ZrUserSquadManager::FindInLevel(m_pLevel) : nullptr;
    ZrPlayerBaseEntity* entity = squads ? squads->FindEntityOfPlayerRecord(m_uPlayer) : nullptr;
    Skills skills;
    if (const ZrPlayerDataComponent* data = entity ? entity->GetDataComponent() : nullptr) {
        skills.m_bHasEntity = true;
        const ZrSkillsManager* manager = entity->GetSkillsManager();
        // The entity's factors go by training skill number; the panel's by the player's skill kind.
        for (u32 t = 0; t < SKILL_KIND_COUNT; ++t) {
            const u32 kind = ZrPlayerDataComponent::AttributeOfSkill(t);
            if (kind >= SKILL_KIND_COUNT)
                continue;
            skills.m_afModifier[kind] = data->GetConditionFactor(ZrPlayerDataComponent::SlotOfSkill(t));
            skills.m_abAtMaximum[kind] = manager && manager->HasSkillMaximumValue(entity, t);
        }
    }
    BuildAttributes(player, skills, m_kAttributes, m_kHints);
    if (m_pFinishingName)
        m_pFinishingName->SetTextId(ZrConstString8(FinishingNameTextId(player)));
    // The movie's function only takes the array: the labels show the effective value and the value themselves.
    for (u32 i = 0; i < STAT_ITEM_COUNT; ++i) {
        if (m_apValueLabels[i]) {
            m_apValueLabels[i]->SetHintText(m_kHints.m_astrValue[i]);
            m_apValueLabels[i]->SetText(m_kAttributes[i * 4].GetString());
        }
        if (m_apSecondLabels[i]) {
            m_apSecondLabels[i]->SetHintText(m_kHints.m_astrSecond[i]);
            m_apSecondLabels[i]->SetText(m_kAttributes[i * 4 + 2].GetString());
        }
    }
    if (m_pFlash) {
        ZrFlashValue array;
        array.SetArray(m_kAttributes);
        m_pFlash->Invoke(ZrConstString8(STATS_UPDATE_PLAYER_ATTRIBUTES), &array, 1);
    }
}

void ZrPlayerStatsPanel::UpdatePsychology()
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
        const i32 frame = i32(FactorFrame(value, thresholds));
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
        const i32 state = i32(ViceBarState(v, lowest, highest));
        if (state == bar.m_iState)
            continue;
        bar.m_iState = state;
        if (bar.m_pBar)
            bar.m_pBar->SetFlashPropertyInt(ZrGuiStatusIndicator::PROPERTY_VALUE, state);
    }
}

void ZrPlayerStatsPanel::ShowTabPanel()
{
    const char* const PANELS[] = {"AttributesPanel", "ZrGuiPsychologyPanel", "HistoryScrollingList"};
    for (u32 t = 0; t < 3; ++t)
        if (ZrGuiWidget* panel = Find<ZrGuiWidget>(PANELS[t]))
            panel->SetVisible(t == m_uTab);
}

bool ZrPlayerStatsPanel::WaitForPortrait()
{
    // A walking player loads no portrait object: his entity's scene file is what is waited for, then his scene is
    // taken and drawn as the next update would.
    if (m_kPortrait.GetComponent()) {
        m_kPortrait.WaitLoad();
        if (!m_kPortrait.Update(0.0f))
            return false;
        HideLoadingPanel();
        return true;
    }
    if (!m_kPortrait.GetLoad())
        return false;
    if (m_kPortrait.IsLoadedObjectHeld())
        return true;
    if (!m_kPortrait.WaitLoad())
        return false;
    OnPortraitLoaded();
    return true;
}

void ZrPlayerStatsPanel::OnPortraitLoaded()
{
    // Drawn at once without a renderer manager, else by the next frame's click.
    if (m_kPortrait.Update(0.0f))
        HideLoadingPanel();
}

void ZrPlayerStatsPanel::HideLoadingPanel()
{
    if (ZrGuiWidget* loading = Find<ZrGuiWidget>("PlayerPanelLoading"))
        if (loading->IsVisible())
            loading->SetVisible(false);
}

void ZrPlayerStatsPanel::Update(bool visible)
{
    if (m_kPortrait.GetLoad() && !m_kPortrait.IsLoadedObjectHeld() && m_kPortrait.PollLoad())
        OnPortraitLoaded();
    if (!visible || !m_uPlayer) {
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
        UpdatePlayerData(m_uPlayer, false);
}

void ZrPlayerStatsPanel::UpdateHistory()
{
    m_kHistory = BuildHistory(ZrPlayerData(m_uPlayer));
    if (!m_pHistory)
        return;
    std::vector<ZrFlashValue> rows;
    rows.reserve(m_kHistory.size());
    for (const HistoryRow& row : m_kHistory) {
        std::vector<ZrFlashValue> columns(row.size());
        for (size_t c = 0; c < row.size(); ++c)
            columns[c].SetString(row[c]);
        rows.emplace_back();
        rows.back().SetArray(std::move(columns));
    }
    m_pHistory->SetListData(rows);
}

void ZrPlayerStatsPanel::SelectTab(u32 tab)
{
    if (tab > TAB_HISTORY || (tab == TAB_PSYCHOLOGY && m_bPsychologyDisabled))
        return;
    m_uTab = tab;
    if (m_pOwner)
        m_pOwner->SetTab(tab);
    ShowTabPanel();
    if (tab == TAB_HISTORY)
        UpdateHistory();
    else if (tab == TAB_PSYCHOLOGY)
        UpdatePsychology();
    else
        UpdatePlayerAttributes();
}

void ZrPlayerStatsPanel::OnTab(ZrGuiWidget* widget, i32)
{
    for (u32 t = 0; t < 3; ++t)
        if (widget == m_apTabs[t])
            SelectTab(t);
}

void ZrPlayerStatsPanel::Clear()
{
    m_uPlayer = 0;
    m_kPortrait.LetGo();
}

void ZrPlayerStatsPanel::Cancel()
{
    // Closed: no portrait is kept up to date behind the hidden panel.
    m_kPortrait.LetGo();
    ZrGuiManager* manager = ZrGuiManager::Get();
    if (m_bCloseOnCancel && manager && m_pOwnerInterface && manager->IsOpen(m_pOwnerInterface))
        manager->CloseInterface(m_pOwnerInterface);
    if (m_pOwner)
        m_pOwner->Close();
}

void ZrPlayerStatsPanel::OnCancel(ZrGuiWidget*, i32)
{
    Cancel();
}
