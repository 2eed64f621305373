// ZrGuiInterfaceMarket: team analysis, purchase wishes and sale marks of the club grounds' transfer market.
//
// Sections: 1. life cycle and the screen; 2. formations and the pitch panel; 3. team analysis; 4. purchase wishes;
// 5. sale list and sorting; 6. widget helpers and handlers.
#include "screens/club/ZrGuiInterfaceMarket.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "core/ZrDate.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserPlayerData.h"
#include "db/ZrIntroSort.h"
#include "game/app/ZrGameApplication.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiScrollingList.h"
#include "gui/ZrGuiSlider.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "screens/club/ZrGuiGeneric3dWindow.h"
#include "screens/club/ZrPlayerSorting.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/match/ZrMatchScreenHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceMarket, "ZrGuiInterfaceMarket", ZrGui3dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceMarket, 6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR,
                             nullptr)

namespace
{
ZrInputTriggerName s_kPadB("PAD_B");
ZrInputTriggerName s_kMarketWheel("MENU_WHEEL");

std::string Numbered(const char* pattern, u32 n)
{
    char text[64];
    std::snprintf(text, sizeof(text), pattern, n);
    return text;
}

ZrString16 Key(const char* key)
{
    return ZrSettings::GetString16Unsafe(key);
}

ZrString16 Decimal(i32 value)
{
    return ZrString16(u"%1").Arg(value);
}

ZrString16 NamePair(const char* key, const ZrPlayerData& player)
{
    return ZrString16(u"%1 - %2").Arg(Key(key)).Arg(player.GetDisplayShortName());
}

f32 RoleRating(const ZrPlayerData& player, u32 role)
{
    return player.IsNull() ? 0.0f : player.ComputeRoleRating(role, 0);
}

// The overall rating the screens show: the best of the player's role ratings.
f32 OverallRating(const ZrPlayerData& player)
{
    return player.IsNull() ? 0.0f : player.GetBestRoleRating(0);
}

// Counted UTF-16 texts unit by unit as unsigned numbers; a prefix comes first.
i32 CompareUnits(const ZrString16& a, const ZrString16& b)
{
    return std::u16string_view(a.CStr(), a.Length()).compare(std::u16string_view(b.CStr(), b.Length()));
}

bool MarkOf(const ZrPlayerData& player)
{
    return !player.IsNull() && player.GetUserPlayerRecord() && player.GetUserPlayerData().IsMarkedForSale();
}
} // namespace

//-----------------------------------------------------------------------------
// 1. Life cycle and the screen
//-----------------------------------------------------------------------------

ZrGuiInterfaceMarket::ZrGuiInterfaceMarket(ZrLevel* level)
{
    SetName(ZrString8("Market"));
    SetLevel(level);
}

ZrGuiInterfaceMarket::~ZrGuiInterfaceMarket()
{
    WaitLoadJob();
    UnsubscribeAll();
}

ZrDbRowRef ZrGuiInterfaceMarket::GetUserSquad() const
{
    if (!m_kUserSquad.IsEmpty())
        return m_kUserSquad;
    ZrGameApplication* application = ZrGameApplication::Instance();
    return application ? application->GetUserCurrentSquad() : ZrDbRowRef{0, 0};
}

bool ZrGuiInterfaceMarket::Initialise()
{
    SetStatus(ASYNCHRONOUS_LOADING);
    StartLoadJob(&m_kLoadJob);
    return true;
}

void ZrGuiInterfaceMarket::Load()
{
    m_bLoadFailed = false;
    if (!m_pRoot) {
        m_kLoaded = LoadGuiFile(ZrPath(u"Flash\\Gui\\Market\\ZrGuiMarket.xml"));
        if (m_kLoaded)
            SetRootWidget(m_kLoaded->GetWindow());
    }
    m_pWish = std::make_unique<ZrMarketWish>();
    if (!m_pRoot) {
        ZR_LOG_ERROR("ZrGuiInterfaceMarket::Load: no market layout\n");
        m_bLoadFailed = true;
        SetStatus(LOADED);
        return;
    }
    if (ZrGuiWidget* cancel = Find<ZrGuiButton>("Cancel"))
        Subscribe(cancel, 516, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnCancelPressed>::Call);
    if (ZrGuiWidget* group = FindWidget("ButtonGroup")) {
        const char* names[3] = {"TeamAnalysisTabBtn", "InboundTabBtn", "OutboundTabBtn"};
        for (i32 i = 0; i < 3; ++i) {
            m_apTabButtons[i] = FindIn<ZrGuiButton>(group, names[i]);
            if (!m_apTabButtons[i])
                continue;
            SetRowUserValue(m_apTabButtons[i], i);
            Subscribe(m_apTabButtons[i], 516, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnTabPressed>::Call);
        }
    }
    m_iEditedWish = -1;
    // A failed setup fails the load (the interface manager closes the screen); the game goes on.
    struct Setup
    {
        bool (ZrGuiInterfaceMarket::*m_pRun)();
        const char* m_pError;
    };
    static const Setup SETUPS[] = {
        {&ZrGuiInterfaceMarket::PitchPanelSetup, "Error occurred during Pitch panel setup.\n"},
        {&ZrGuiInterfaceMarket::TeamAnalysisPanelSetup, "Error occurred during Team Analysis panel setup.\n"},
        {&ZrGuiInterfaceMarket::InboundPanelSetup, "Error occurred during Inbound panel setup.\n"},
        {&ZrGuiInterfaceMarket::OutboundPanelSetup, "Error occurred during Outbound panel setup.\n"},
    };
    for (const Setup& setup : SETUPS)
        if (!(this->*setup.m_pRun)()) {
            ZR_LOG_ERROR("%s", setup.m_pError);
            m_bLoadFailed = true;
            UnsubscribeAll();
            SetStatus(LOADED);
            return;
        }
    SetStatus(LOADED);
}

void ZrGuiInterfaceMarket::OnLoadJobEnded()
{
    if (m_bLoadFailed)
        return;
    // The database is the main thread's: the worker's part of the load only built and subscribed the widgets.
    if (!ZrMarketPreferenceDataTable::GetBound()) {
        ZR_LOG_ERROR("Unable to get the market preference table.\n");
        ZR_LOG_ERROR("Error occurred during Inbound panel setup.\n");
        m_bLoadFailed = true;
        UnsubscribeAll();
        return;
    }
    ReadWishRows();
    InboundShowWishList();
    LoadScreenData();
    FillFormationsList();
    if (!m_aFormations.empty())
        SelectFormation(m_iFormation);
    SelectTab(TAB_TEAM_ANALYSIS);
}

void ZrGuiInterfaceMarket::LoadScreenData()
{
    LoadFormations();
    ReadSquad();
    ReadSaleMarks(true);
    ReadWishRows();
}

void ZrGuiInterfaceMarket::ReadWishRows()
{
    m_aWishRows.clear();
    ZrDataTable* preferences = ZrMarketPreferenceDataTable::GetBound();
    for (u32 slot = 0, n = preferences ? preferences->GetRowCount() : 0; slot < n; ++slot) {
        const ZrDbRowRef row = preferences->GetRowAt(slot);
        if (row.m_uRecord)
            m_aWishRows.push_back(row);
    }
}

void ZrGuiInterfaceMarket::MarkCompleted()
{
    if (m_bLoadFailed) {
        ZrGui3dInterface::MarkCompleted();
        if (ZrGuiManager* manager = ZrGuiManager::Get())
            manager->CloseInterface(this);
        return;
    }
    if (m_kLoaded && GetItemCount() == 0)
        AddOnPickModel(m_kLoaded.Get(), nullptr, 1);
    // CANCEL and FORCE_CLOSE_MENU reach the item's cancel delegate, which exists once the movie is on its model.
    if (m_kLoaded)
        SetCancelDelegate(m_kLoaded.Get(), &OnCloseHook, this);
    ZrGui3dInterface::MarkCompleted();
    ZrGui3dInterface::SetVisible(false);
}

void ZrGuiInterfaceMarket::SetDisplayMode(i32 mode)
{
    if (mode < 0 || mode > 2)
        return;
    SetPaused(mode != 0);
    ZrGui3dInterface::SetVisible(mode != 2);
}

void ZrGuiInterfaceMarket::Detach()
{
    WaitLoadJob();
    UnsubscribeAll();
    m_aFormations.clear();
    m_pWish.reset();
    ZrGui3dInterface::Detach();
}

void ZrGuiInterfaceMarket::ReadSquad()
{
    m_aSquadPlayers.clear();
    const ZrDbRowRef squad = GetUserSquad();
    if (!squad.IsEmpty())
        ZrSquadData(squad.m_uRecord).GetPlayers(m_aSquadPlayers);
}

void ZrGuiInterfaceMarket::ReadSaleMarks(bool all)
{
    std::unordered_map<u32, bool> baseline;
    for (const ZrPlayerData& player : m_aSquadPlayers) {
        const bool onSale = player.IsOnSale();
        const auto was = m_kMarkBaseline.find(player.GetRecord());
        // A mark the user changed since the last read stays the user's; the others follow the table.
        const bool changed = was != m_kMarkBaseline.end() && was->second != MarkOf(player);
        if (all || !changed)
            player.GetUserPlayerData().SetMarkedForSale(onSale);
        baseline[player.GetRecord()] = onSale;
    }
    m_kMarkBaseline.swap(baseline);
}

void ZrGuiInterfaceMarket::Refresh()
{
    // Mend: the season's transfers change the squad and the sale list between showings.
    ReadSquad();
    ReadSaleMarks(false);
    LoadFormations();
    FillFormationsList();
    if (!m_aFormations.empty())
        SelectFormation(m_iFormation);
    else
        OutboundUpdateList();
    SelectTab(TAB_TEAM_ANALYSIS);
}

const char* ZrGuiInterfaceMarket::StepKey(i32 step)
{
    switch (step) {
    case INBOUND_STEP_ATTRIBUTES: return "ZR_GUI_MARKET_STEP2";
    case INBOUND_STEP_CONFIRM: return "ZR_GUI_MARKET_STEP3";
    default: return "ZR_GUI_MARKET_STEP1";
    }
}

void ZrGuiInterfaceMarket::SelectTab(i32 tab)
{
    if (tab == m_iTab || tab < 0 || tab >= TAB_NONE)
        return;
    m_iTab = tab;
    SetShown(m_pPitchPanel, tab != TAB_INBOUND);
    if (m_pFormationsPanel)
        m_pFormationsPanel->PlayLabel(ZrConstString16(u"Close"));
    if (m_pRolesPanel)
        m_pRolesPanel->PlayLabel(ZrConstString16(u"Close"));
    if (m_pSelectedRoleLabel)
        m_pSelectedRoleLabel->SetText(ZrString16());
    if (m_pRolesList)
        m_pRolesList->ResetItems();
    ZrGuiPanel* panels[3] = {m_pTeamAnalysisPanel, m_pInboundPanel, m_pOutboundPanel};
    for (i32 i = 0; i < 3; ++i) {
        SetShown(panels[i], i == tab);
        if (ZrGuiButton* button = m_apTabButtons[i]) {
            button->SetFlashPropertyBool(513, i == tab);
            if (i != tab)
                button->SetPropertyString(517, ZrGuiButton::StateToFrameLabel(0));
        }
    }
    ZrGuiLabel* subtitle = Find<ZrGuiLabel>("subtitle");
    ZrGuiLabel* formation = Find<ZrGuiLabel>("formationText");
    if (tab == TAB_INBOUND) {
        m_iInboundStep = INBOUND_STEP_WISH_LIST;
        if (subtitle) {
            subtitle->SetTextId(ZrString8(StepKey(m_iInboundStep)));
            subtitle->SetVisible(true);
        }
        SetShown(formation, true);
        InboundShowWishList();
    } else if (tab == TAB_OUTBOUND) {
        if (subtitle) {
            subtitle->SetTextId(ZrString8("ZR_GUI_MARKET_OUTBOUNDTITLE"));
            subtitle->SetVisible(true);
        }
        SetShown(formation, true);
    } else {
        if (subtitle) {
            subtitle->SetTextId(ZrString8("ZR_GUI_MARKET_TEAMANALYSISTITLE"));
            subtitle->SetVisible(true);
        }
        SetShown(formation, false);
    }
}

void ZrGuiInterfaceMarket::WriteMonthTip()
{
    if (m_bMonthTipShown)
        return;
    ZrGuiWidget* label = FindWidget("TransferMarketTipMonth");
    ZrLevel* level = GetLevel();
    auto* events = level ? static_cast<ZrScheduledEventManager*>(
                               level->GetComponentByRtti(ZrScheduledEventManager::GetStaticRtti()))
                         : nullptr;
    if (!label || !events)
        return;
    ZrDate date = events->GetScheduledEventDate(ZrString16(u"TransferMarket"));
    const bool unset = date.GetYear() <= 1;
    // The first season's event (2013) and a game without one both announce January.
    if (unset || date.GetYear() == 2013) {
        if (unset)
            date = ZrDate(2013, 1, 1);
        date.SetMonth(1);
    }
    m_strMonthTip = ZrString16(u"%1").Arg(date.GetMonthName(2));
    if (ZrGuiLabel* text = ZrRttiKindCast<ZrGuiLabel>(label))
        text->SetText(m_strMonthTip);
    m_bMonthTipShown = true;
}

void ZrGuiInterfaceMarket::SetVisible(bool visible)
{
    ZrGui3dInterface::SetVisible(visible);
    if (visible) {
        Refresh();
        WriteMonthTip();
    }
    ZrGuiGeneric3dWindow::Placement placement;
    placement.m_pLevel = GetLevel();
    if (GetItemCount() > 0 && GetItem(GetItemCount() - 1).m_kModel)
        placement.m_pModel = GetItem(GetItemCount() - 1).m_kModel->GetSceneGraphRoot();
    placement.m_pVolume = "ClubInfoPanelVolume";
    placement.m_pCamera = "MarketPanelCamera";
    ZrGuiGeneric3dWindow::RunVisibilitySequence(*this, visible, placement);
}

void ZrGuiInterfaceMarket::Update()
{
    ZrGui3dInterface::Update();
    bool missing = m_bLoadFailed && !m_pRoot && !m_bLayoutTold;
    m_bLayoutTold = m_bLayoutTold || missing;
    if (ZrGuiGeneric3dWindow::RefuseWithoutLayout(*this, missing, "Flash/Gui/Market/ZrGuiMarket.xml"))
        return;
    FrameInput input;
    input.m_bPadB = s_kPadB.GetBoolValue();
    input.m_fWheel = s_kMarketWheel.GetValue();
    input.m_bKeyboardMouse = IsKeyboardMouseInputMode();
    HandleFrameInput(input);
}

void ZrGuiInterfaceMarket::HandleFrameInput(const FrameInput& input)
{
    if (IsPaused() || !IsVisible())
        return;
    // Mend: the interface manager's close would unload the screen the club grounds keep; "PAD_B" cancels.
    if (input.m_bPadB) {
        Close();
        return;
    }
    if (m_pHoveredRowButton && input.m_bKeyboardMouse)
        ScrollTable(input.m_fWheel);
}

void ZrGuiInterfaceMarket::ScrollTable(f32 wheel)
{
    if (wheel == 0.0f)
        return;
    const i32 sign = std::signbit(wheel) ? -1 : 1;
    ZrGuiSlider* slider = Find<ZrGuiSlider>("Slider");
    if (!slider)
        return;
    const i32 step = std::max<i32>(1, static_cast<i32>(slider->GetSnappingStep()));
    const i32 maximum = std::max(0, static_cast<i32>(m_aRegulars.size()) - static_cast<i32>(TABLE_ROWS));
    slider->SetValue(std::clamp(slider->GetValue() - sign * step, 0, maximum));
    OnSliderChanged();
}

void ZrGuiInterfaceMarket::Close()
{
    SetVisible(false);
    CommitSaleMarks();
}

//-----------------------------------------------------------------------------
// 2. Formations and the pitch panel
//-----------------------------------------------------------------------------

ZrFormationData ZrGuiInterfaceMarket::GetCurrentFormation() const
{
    return m_iFormation >= 0 && static_cast<size_t>(m_iFormation) < m_aFormations.size() ? m_aFormations[m_iFormation]
                                                                                         : ZrFormationData();
}

void ZrGuiInterfaceMarket::LoadFormations()
{
    m_iFormation = 0;
    m_aFormations.clear();
    ZrDataTable* table = ZrFormationsSettingsDataTable::GetBound();
    if (!table)
        return;
    for (u32 slot = table->GetRowCount(); slot-- > 0;) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (!row.m_uRecord) {
            ZR_LOG_ERROR("Unable to read a row of the database (%d)\n", static_cast<i32>(slot));
            continue;
        }
        const u32 type = static_cast<u8>(ZrFormationsSettingsDataTable::GetType(row.m_uRecord));
        if (ZrFormationsSettingsDataTable::GetTotPlayersOnField(row.m_uRecord) != 11 || (type & 0x3c) != 0)
            continue;
        if (type & 2)
            m_iFormation = static_cast<i32>(m_aFormations.size());
        m_aFormations.push_back(ZrFormationData(row.m_uRecord));
    }
}

void ZrGuiInterfaceMarket::FillFormationsList()
{
    std::vector<ZrFlashValue> items;
    for (const ZrFormationData& formation : m_aFormations) {
        ZrString16 shape;
        formation.GetLineUpText(&shape);
        std::vector<ZrFlashValue> item(1);
        item[0].SetString(shape);
        ZrFlashValue value;
        value.SetArray(item);
        items.push_back(value);
    }
    if (!m_pFormationsList)
        return;
    m_pFormationsList->SetListData(items);
    if (!m_aFormations.empty())
        m_pFormationsList->SelectItem(static_cast<u32>(m_iFormation));
}

void ZrGuiInterfaceMarket::SelectFormation(i32 index)
{
    // Mend: with no formation on offer the tables stay empty and nothing is selected.
    if (index < 0 || static_cast<size_t>(index) >= m_aFormations.size()) {
        m_aRegulars.clear();
        m_aOthers.clear();
        m_aSubstitutes.clear();
        return;
    }
    m_iFormation = index;
    const ZrFormationData formation = m_aFormations[index];
    m_aRegulars.clear();
    m_bRegularsComputed = false;
    const ZrDbRowRef squadRow = GetUserSquad();
    const ZrSquadData squad(squadRow.m_uRecord);
    if (formation.GetType() == 0 && !squadRow.IsEmpty()) {
        std::vector<ZrPlayerData> bench;
        squad.ComputeFormationRating(formation, m_aRegulars, bench, true);
        SetFormationLineUp(formation, m_aRegulars, bench);
        m_bRegularsComputed = true;
    }
    m_aOthers.clear();
    if (!squadRow.IsEmpty())
        formation.FillFromSquad(squadRow.m_uRecord);
    for (const ZrPlayerData& player : m_aSquadPlayers) {
        const u32 position = formation.GetPositionOfPlayer(player.GetRecord());
        if (position >= ZrFormationData::PITCH_POSITIONS)
            m_aOthers.push_back(player);
        else if (!m_bRegularsComputed)
            m_aRegulars.push_back(player);
    }
    TeamAnalysisBuildSubstitutes();
    ZrString16 shape;
    formation.GetLineUpText(&shape);
    if (ZrGuiLabel* label = Find<ZrGuiLabel>("formationText")) {
        if (formation.HasFixedName()) {
            ZrString8 key;
            key.FromString16(ZrFormationsSettingsDataTable::GetName(formation.GetRecord()));
            label->SetTextId(key);
        } else {
            label->SetText(shape);
        }
    }
    if (m_pSelectFormationsButton)
        m_pSelectFormationsButton->SetPropertyString(ZrGuiButton::PROPERTY_CAPTION, shape);
    TeamAnalysisResort();
    InboundFillRolesList();
    OutboundResort();
    PitchPanelUpdate(index);
}

bool ZrGuiInterfaceMarket::PitchPanelSetup()
{
    m_pPitchPanel = Find<ZrGuiPanel>("FootballPitchPanel");
    if (!m_pPitchPanel) {
        ZR_LOG_ERROR("Cannot find FootballPitchPanel.\n");
        return false;
    }
    for (u32 n = 1; n <= ZrFormationData::PITCH_POSITIONS; ++n) {
        ZrGuiPanel* player = FindIn<ZrGuiPanel>(m_pPitchPanel, Numbered("PlayerPanel%u", n).c_str());
        if (!player) {
            ZR_LOG_ERROR("Cannot find PlayerPanel%u component inside the pitch panel\n", n);
            return false;
        }
        player->SetVisible(true);
        ZrGuiLabel* text = FindIn<ZrGuiLabel>(player, Numbered("playerText%u", n).c_str());
        if (!text) {
            ZR_LOG_ERROR("Cannot find playerText%u component inside the player panel\n", n);
            return false;
        }
        text->SetVisible(true);
        if (ZrGuiMultiIcon* icon = FindIn<ZrGuiMultiIcon>(player, Numbered("Player%u", n).c_str()))
            icon->SetVisible(true);
    }
    return true;
}

void ZrGuiInterfaceMarket::PitchPanelUpdate(i32 index)
{
    if (!m_pPitchPanel || index < 0 || static_cast<size_t>(index) >= m_aFormations.size())
        return;
    const ZrFormationData formation = m_aFormations[index];
    for (u32 i = 0; i < ZrFormationData::PITCH_POSITIONS; ++i) {
        const u32 n = i + 1;
        ZrGuiPanel* panel = FindIn<ZrGuiPanel>(m_pPitchPanel, Numbered("PlayerPanel%u", n).c_str());
        if (!panel) {
            ZR_LOG_ERROR("Cannot find PlayerPanel%u component inside the pitch panel\n", n);
            return;
        }
        const ZrPlayerData player(formation.GetPlayerOfPosition(i));
        if (player.IsNull()) {
            panel->SetVisible(false);
            continue;
        }
        ZrGuiLabel* text = FindIn<ZrGuiLabel>(panel, Numbered("playerText%u", n).c_str());
        if (!text) {
            ZR_LOG_ERROR("Cannot find playerText%u component inside the player panel\n", n);
            return;
        }
        // Mend: a panel hidden for an empty position shows again once its position has a player.
        panel->SetVisible(true);
        const ZrVec2 place = formation.GetPositionCoordinates(i);
        ZrFlashValue args[3];
        args[0].SetNumber(place.m_fY);
        args[1].SetNumber(1.0f - place.m_fX);
        args[2].SetString(ZrGuiWidget::Descriptor::Widen(m_pPitchPanel->GetName()));
        panel->CallFlashMethod(258, args, 3);
        const u32 role = formation.GetRoleOfPlayer(player.GetRecord());
        text->SetText(ZrPlayerData::GetRoleLabel(role));
        if (ZrGuiMultiIcon* icon = FindIn<ZrGuiMultiIcon>(panel, Numbered("Player%u", n).c_str()))
            icon->SetIcon(GetRatingIconIndex(ToPercent(RoleRating(player, role)), false));
    }
}

void ZrGuiInterfaceMarket::PitchPanelHighlightPlayer(u32 position, bool highlighted)
{
    const ZrFormationData formation = GetCurrentFormation();
    if (position >= ZrFormationData::PITCH_POSITIONS || formation.IsNull() || !m_pPitchPanel)
        return;
    const ZrPlayerData player(formation.GetPlayerOfPosition(position));
    if (player.IsNull())
        return;
    if (ZrGuiMultiIcon* icon = FindIn<ZrGuiMultiIcon>(m_pPitchPanel, Numbered("Player%u", position + 1).c_str()))
        icon->SetIcon(GetRatingIconIndex(
            ToPercent(RoleRating(player, formation.GetRoleOfPlayer(player.GetRecord()))), highlighted));
}

i32 ZrGuiInterfaceMarket::GetRatingIconIndex(i32 percent, bool highlighted)
{
    const i32 base = percent > ZrMarketSettings::GetThresholdHigh()     ? 1
                     : percent > ZrMarketSettings::GetThresholdNormal() ? 3
                                                                         : 5;
    return highlighted ? base + 1 : base;
}

ZrColor ZrGuiInterfaceMarket::GetRatingColour(i32 percent)
{
    if (percent > ZrMarketSettings::GetThresholdHigh())
        return ZrMarketSettings::GetColourHigh();
    if (percent > ZrMarketSettings::GetThresholdNormal())
        return ZrMarketSettings::GetColourMid();
    return ZrMarketSettings::GetColourLow();
}

//-----------------------------------------------------------------------------
// 3. Team analysis
//-----------------------------------------------------------------------------

bool ZrGuiInterfaceMarket::TeamAnalysisPanelSetup()
{
    m_pTeamAnalysisPanel = Find<ZrGuiPanel>("teamAnalysisPanel");
    if (!m_pTeamAnalysisPanel) {
        ZR_LOG_ERROR("Cannot find teamAnalysisPanel\n");
        return false;
    }
    m_iTeamAnalysisSortColumn = 0;
    for (u32 n = 1; n <= 3; ++n) {
        ZrGuiIconButton* column = FindIn<ZrGuiIconButton>(m_pTeamAnalysisPanel, Numbered("Column%u", n).c_str());
        if (!column) {
            ZR_LOG_ERROR("Cannot find Column%u\n", n);
            return false;
        }
        Subscribe(column, 516, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnTeamAnalysisColumnPressed>::Call);
        SetRowUserValue(column, static_cast<i32>(n) - 1);
    }
    for (u32 n = 1; n <= TABLE_ROWS; ++n) {
        for (const char* pattern : {"roleButton%u", "regularButton%u", "subButton%u"}) {
            ZrGuiButton* button = FindIn<ZrGuiButton>(m_pTeamAnalysisPanel, Numbered(pattern, n).c_str());
            if (!button) {
                ZR_LOG_ERROR("Cannot find %s\n", Numbered(pattern, n).c_str());
                return false;
            }
            Subscribe(button, 4, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnRowOverHandler>::Call);
            Subscribe(button, 5, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnRowOutHandler>::Call);
            if (pattern[0] == 'r' && pattern[1] == 'e')
                Subscribe(button, 516, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnRegularHandler>::Call);
            else if (pattern[0] == 's')
                Subscribe(button, 516, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnSubstituteHandler>::Call);
        }
    }
    if (ZrGuiSlider* slider = FindIn<ZrGuiSlider>(m_pTeamAnalysisPanel, "Slider")) {
        slider->SetFlashPropertyInt(513, 0);
        slider->SetVisible(false);
        slider->SetValue(0);
        Subscribe(slider, 512, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnSliderHandler>::Call);
    }
    m_pSelectFormationsButton = FindIn<ZrGuiButton>(m_pTeamAnalysisPanel, "SelectFormationsButton");
    m_pFormationsList = FindIn<ZrGuiScrollingList>(m_pTeamAnalysisPanel, "FormationsScrollingList");
    m_pFormationsPanel = FindIn<ZrGuiPanel>(m_pTeamAnalysisPanel, "FormationsPanel");
    if (m_pFormationsList)
        Subscribe(m_pFormationsList, 516, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnFormationSelected>::Call);
    return true;
}

void ZrGuiInterfaceMarket::TeamAnalysisBuildSubstitutes()
{
    m_aSubstitutes.clear();
    const ZrFormationData formation = GetCurrentFormation();
    for (const ZrPlayerData& regular : m_aRegulars) {
        const u32 role = formation.GetRoleOfPlayer(regular.GetRecord());
        // Others are not used up: one may stand in for several regulars.
        m_aSubstitutes.push_back(ZrSquadData::PickPlayerForRole(m_aOthers, role, nullptr, true, false));
    }
}

void ZrGuiInterfaceMarket::TeamAnalysisUpdateTable()
{
    if (!m_pTeamAnalysisPanel)
        return;
    const i32 n = static_cast<i32>(m_aRegulars.size());
    i32 first = 0;
    if (ZrGuiSlider* slider = FindIn<ZrGuiSlider>(m_pTeamAnalysisPanel, "Slider")) {
        if (n < static_cast<i32>(TABLE_ROWS) + 1) {
            slider->SetValue(0);
            slider->SetVisible(false);
        } else {
            const i32 maximum = n - static_cast<i32>(TABLE_ROWS);
            slider->SetFlashPropertyInt(514, maximum);
            first = std::clamp(slider->GetValue(), 0, maximum);
            if (slider->GetValue() > maximum)
                slider->SetValue(maximum);
            slider->SetVisible(true);
        }
        slider->SetFlashPropertyReal(517, 1.0f);
        slider->SetFlashPropertyBool(516, true);
    }
    const i32 rows = std::min(n - first, static_cast<i32>(TABLE_ROWS));
    const ZrFormationData formation = GetCurrentFormation();
    for (i32 k = 1; k <= rows; ++k) {
        const u32 j = static_cast<u32>(first + k - 1);
        auto* role = FindIn<ZrGuiButton>(m_pTeamAnalysisPanel, Numbered("roleButton%u", k).c_str());
        auto* regular = FindIn<ZrGuiButton>(m_pTeamAnalysisPanel, Numbered("regularButton%u", k).c_str());
        auto* sub = FindIn<ZrGuiButton>(m_pTeamAnalysisPanel, Numbered("subButton%u", k).c_str());
        auto* regText = FindIn<ZrGuiLabel>(m_pTeamAnalysisPanel, Numbered("regText%u", k).c_str());
        auto* regOverall = FindIn<ZrGuiLabel>(m_pTeamAnalysisPanel, Numbered("overallReg%u", k).c_str());
        auto* subText = FindIn<ZrGuiLabel>(m_pTeamAnalysisPanel, Numbered("subText%u", k).c_str());
        auto* subOverall = FindIn<ZrGuiLabel>(m_pTeamAnalysisPanel, Numbered("overallSub%u", k).c_str());
        if (!role || !regular || !sub || !regText || !regOverall || !subText || !subOverall) {
            ZR_LOG_ERROR("ZrGuiInterfaceMarket::TeamAnalysisUpdateTable(): row %d is missing a widget\n", k);
            return;
        }
        const ZrPlayerData& player = m_aRegulars[j];
        if (player.IsNull()) {
            ZR_LOG_ERROR("ZrGuiInterfaceMarket::TeamAnalysisUpdateTable(): found invalid player data while filling "
                         "the table. Player index: %d\n the field will be left blank \n this could be due to a "
                         "formation containing players that have been sold/replaced",
                         static_cast<i32>(j));
            role->SetPropertyString(ZrGuiButton::PROPERTY_CAPTION, ZrString16());
            for (ZrGuiLabel* label : {regText, regOverall, subText, subOverall})
                label->SetText(ZrString16());
            regOverall->SetColor(GetRatingColour(0));
            continue;
        }
        const u32 r = formation.GetRoleOfPlayer(player.GetRecord());
        role->SetPropertyString(ZrGuiButton::PROPERTY_CAPTION, ZrPlayerData::GetRoleLabel(r));
        SetRowUserValue(role, static_cast<i32>(j));
        SetRowUserValue(regular, static_cast<i32>(j));
        regText->SetText(NamePair("ZR_GUI_MARKET_REG", player));
        const i32 percent = ToPercent(RoleRating(player, r));
        regOverall->SetText(Decimal(percent));
        regOverall->SetColor(GetRatingColour(percent));
        const ZrPlayerData substitute = j < m_aSubstitutes.size() ? m_aSubstitutes[j] : ZrPlayerData();
        if (!substitute.IsNull()) {
            subText->SetText(NamePair("ZR_GUI_MARKET_SUB", substitute));
            subOverall->SetText(Decimal(ToPercent(RoleRating(substitute, r))));
            SetRowUserValue(sub, static_cast<i32>(j));
        } else {
            subText->SetText(ZrString16());
            subOverall->SetText(ZrString16());
            SetRowUserValue(sub, -1);
        }
    }
}

void ZrGuiInterfaceMarket::TeamAnalysisSortByColumn(i32 column)
{
    if (column < 0 || column > 2)
        return;
    if (column != m_iTeamAnalysisSortColumn) {
        m_iTeamAnalysisSortColumn = column;
        m_bTeamAnalysisSortDescending = false;
    } else {
        m_bTeamAnalysisSortDescending = !m_bTeamAnalysisSortDescending;
    }
    for (u32 n = 1; n <= 3; ++n)
        if (auto* button = FindIn<ZrGuiIconButton>(m_pTeamAnalysisPanel, Numbered("Column%u", n).c_str()))
            button->SetIconIndex(static_cast<i32>(n) - 1 != column ? 0u : m_bTeamAnalysisSortDescending ? 2u : 1u);
    static const i32 KINDS[3] = {SORT_FORMATION_POSITION, SORT_NAME, SORT_ROLE_RATING};
    SortPlayers(m_aRegulars, KINDS[column], GetCurrentFormation(), m_bTeamAnalysisSortDescending);
    TeamAnalysisBuildSubstitutes();
    TeamAnalysisUpdateTable();
}

void ZrGuiInterfaceMarket::TeamAnalysisResort()
{
    const i32 column = m_iTeamAnalysisSortColumn;
    m_iTeamAnalysisSortColumn = 3;
    TeamAnalysisSortByColumn(column < 3 ? column : 0);
}

void ZrGuiInterfaceMarket::OnRowButtonOver(ZrGuiWidget* widget)
{
    m_pHoveredRowButton = widget;
    if (!widget || widget->GetName().CStr()[0] == 's')
        return;
    const i32 j = UserValueOf(widget);
    if (j < 0 || m_aRegulars.empty())
        return;
    const ZrFormationData formation = GetCurrentFormation();
    for (size_t i = 0; i < m_aRegulars.size(); ++i)
        PitchPanelHighlightPlayer(formation.GetPositionOfPlayer(m_aRegulars[i].GetRecord()), static_cast<i32>(i) == j);
}

void ZrGuiInterfaceMarket::OnRowButtonOut(ZrGuiWidget* widget)
{
    m_pHoveredRowButton = nullptr;
    if (!widget || widget->GetName().CStr()[0] == 's')
        return;
    const i32 j = UserValueOf(widget);
    if (j >= 0 && static_cast<size_t>(j) < m_aRegulars.size())
        PitchPanelHighlightPlayer(GetCurrentFormation().GetPositionOfPlayer(m_aRegulars[j].GetRecord()), false);
}

void ZrGuiInterfaceMarket::OnSliderChanged()
{
    ZrGuiWidget* hovered = m_pHoveredRowButton;
    if (hovered)
        OnRowButtonOut(hovered);
    TeamAnalysisUpdateTable();
    if (hovered)
        OnRowButtonOver(hovered);
}

bool ZrGuiInterfaceMarket::OnRegularPressed(i32 row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_aRegulars.size() || m_aRegulars[row].IsNull())
        return false;
    ZrLevel* level = GetLevel();
    auto* manager = level ? static_cast<ZrPlaygroundGuiManager*>(
                                level->GetComponentByRtti(ZrPlaygroundGuiManager::GetStaticRtti()))
                          : nullptr;
    if (!manager)
        return false;
    ++m_uStatsRequests;
    manager->ShowPlayerStats(this, m_aRegulars[row].GetRecord());
    return true;
}

bool ZrGuiInterfaceMarket::OnSubstitutePressed(i32 row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_aSubstitutes.size() || m_aSubstitutes[row].IsNull())
        return false;
    ZrLevel* level = GetLevel();
    auto* manager = level ? static_cast<ZrPlaygroundGuiManager*>(
                                level->GetComponentByRtti(ZrPlaygroundGuiManager::GetStaticRtti()))
                          : nullptr;
    if (!manager)
        return false;
    ++m_uStatsRequests;
    manager->ShowPlayerStats(this, m_aSubstitutes[row].GetRecord());
    return true;
}

//-----------------------------------------------------------------------------
// 4. Purchase wishes
//-----------------------------------------------------------------------------

bool ZrGuiInterfaceMarket::InboundPanelSetup()
{
    m_pInboundPanel = Find<ZrGuiPanel>("InboundPanel");
    if (!m_pInboundPanel) {
        ZR_LOG_ERROR("Cannot find InboundPanel.\n");
        return false;
    }
    m_pRolesList = FindIn<ZrGuiScrollingList>(m_pInboundPanel, "RolesScrollingList");
    m_pSelectedRoleLabel = FindIn<ZrGuiLabel>(m_pInboundPanel, "SelectedRoleLabel");
    m_pRolesPanel = FindIn<ZrGuiPanel>(m_pInboundPanel, "RolesPanel");
    if (m_pSelectedRoleLabel)
        m_pSelectedRoleLabel->SetText(ZrString16());
    if (m_pRolesList)
        Subscribe(m_pRolesList, 516, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnRoleHandler>::Call);
    ZrGuiCheckBox* buy = FindIn<ZrGuiCheckBox>(m_pInboundPanel, "buyButton");
    if (!buy) {
        ZR_LOG_ERROR("Cannot find buyButton component.\n");
        return false;
    }
    Subscribe(buy, 516, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnBuyHandler>::Call);
    buy->SetDisabled(true);
    ZrGuiRadioButton* regular = FindIn<ZrGuiRadioButton>(m_pInboundPanel, "RegularButton");
    if (!regular) {
        ZR_LOG_ERROR("Cannot find RegularButton component.\n");
        return false;
    }
    ZrGuiRadioButton* substitute = FindIn<ZrGuiRadioButton>(m_pInboundPanel, "SubstituteButton");
    if (!substitute) {
        ZR_LOG_ERROR("Cannot find Substitution component.\n");
        return false;
    }
    Subscribe(regular, 516, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnWishOptionHandler>::Call);
    Subscribe(substitute, 516, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnWishOptionHandler>::Call);
    for (u32 n = 1; n <= MAX_WISHES; ++n) {
        const struct
        {
            const char* m_pPattern;
            ZrGuiHandlerFunction m_pHandler;
        } buttons[2] = {{"cancelButton%u", &ZrGuiBinding<&ZrGuiInterfaceMarket::OnCancelWishPressed>::Call},
                        {"changeButton%u", &ZrGuiBinding<&ZrGuiInterfaceMarket::OnChangeWishPressed>::Call}};
        for (const auto& b : buttons) {
            ZrGuiButton* button = FindIn<ZrGuiButton>(m_pInboundPanel, Numbered(b.m_pPattern, n).c_str());
            if (!button) {
                ZR_LOG_ERROR("Cannot find %s component.\n", Numbered(b.m_pPattern, n).c_str());
                return false;
            }
            Subscribe(button, 516, b.m_pHandler);
            button->SetVisible(false);
            SetRowUserValue(button, static_cast<i32>(n) - 1);
        }
        ZrGuiMultiIcon* over = FindIn<ZrGuiMultiIcon>(m_pInboundPanel, Numbered("overPc%u", n).c_str());
        if (!over) {
            ZR_LOG_ERROR("Cannot find overPc%u component.\n", n);
            return false;
        }
        over->SetDisabled(true);
    }
    ZrGuiWidget* second = FindIn<ZrGuiWidget>(m_pInboundPanel, "InboundSecondStepPanel");
    for (u32 n = 1; n <= ATTRIBUTE_BOXES; ++n)
        if (ZrGuiCheckBox* box = second ? FindIn<ZrGuiCheckBox>(second, Numbered("attribute%u", n).c_str()) : nullptr)
            Subscribe(box, 516, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnAttributeHandler>::Call);
    return true;
}

void ZrGuiInterfaceMarket::InboundFillRolesList()
{
    m_kRoleOfListItem.clear();
    const ZrFormationData formation = GetCurrentFormation();
    std::set<i32> orders;
    for (u32 p = 0; p < ZrFormationData::PITCH_POSITIONS && !formation.IsNull(); ++p) {
        const u32 settings = formation.GetPositionSettings(p);
        if (settings)
            orders.insert(GetRoleSortOrder(ZrFormationsPlayerSettingsDataTable::GetRole(settings)));
    }
    std::vector<ZrFlashValue> items;
    i32 k = 0;
    for (i32 order : orders) {
        const u32 role = GetRoleFromSortOrder(order);
        if (!role)
            continue;
        m_kRoleOfListItem[k++] = static_cast<i32>(role);
        std::vector<ZrFlashValue> item(2);
        item[0].SetNumber(static_cast<f32>(GetRolePositionIcon(role)));
        item[1].SetString(ZrPlayerData::GetRoleAltLabel(role));
        ZrFlashValue value;
        value.SetArray(item);
        items.push_back(value);
    }
    if (m_pRolesList)
        m_pRolesList->SetListData(items);
}

std::vector<i32> ZrGuiInterfaceMarket::GetListedRoles() const
{
    std::vector<i32> out(m_kRoleOfListItem.size(), 0);
    for (const auto& [item, role] : m_kRoleOfListItem)
        if (item >= 0 && static_cast<size_t>(item) < out.size())
            out[item] = role;
    return out;
}

void ZrGuiInterfaceMarket::InboundShowWishList()
{
    if (!m_pInboundPanel || !m_pWish)
        return;
    if (m_pSelectedRoleLabel)
        m_pSelectedRoleLabel->SetText(ZrString16());
    if (m_pRolesList)
        m_pRolesList->ResetItems();
    m_iInboundStep = INBOUND_STEP_WISH_LIST;
    m_iEditedWish = -1;
    const bool full = m_aWishRows.size() >= MAX_WISHES;
    m_bRolesListDisabled = full;
    if (m_pRolesList)
        m_pRolesList->SetDisabled(full);
    m_bSelectRoleButtonDisabled = full;
    if (ZrGuiMovie* movie = m_pInboundPanel->GetMovie())
        if (ZrFlashMovie* flash = movie->GetFlashMovie()) {
            ZrFlashValue value;
            value.SetBool(full);
            flash->SetVariable(ZrString8("SelectRoleButton.disabled"), value);
        }
    SetShown(Find<ZrGuiLabel>("formationText"), true);
    SetShown(m_pPitchPanel, true);
    SetShown(FindIn<ZrGuiWidget>(m_pInboundPanel, "InboundSecondStepPanel"), false);
    m_pWish->Reset();
    SetTextKey("skill1", "ZR_GUI_MARKET_ATTR_DEFAULT1");
    SetTextKey("skill2", "ZR_GUI_MARKET_ATTR_DEFAULT2");
    SetTextKey("skill3", "ZR_GUI_MARKET_ATTR_DEFAULT3");
    m_bRegularChosen = m_bSubstituteChosen = false;
    for (const char* name : {"buyButton", "RegularButton", "SubstituteButton"}) {
        ZrGuiWidget* widget = FindIn<ZrGuiWidget>(m_pInboundPanel, name);
        SetChecked(widget, false);
        SetDisabled(widget, true);
    }
    for (u32 i = 0; i < MAX_WISHES; ++i) {
        const u32 n = i + 1;
        auto* over = FindIn<ZrGuiMultiIcon>(m_pInboundPanel, Numbered("overPc%u", n).c_str());
        auto* cancel = FindIn<ZrGuiWidget>(m_pInboundPanel, Numbered("cancelButton%u", n).c_str());
        auto* change = FindIn<ZrGuiWidget>(m_pInboundPanel, Numbered("changeButton%u", n).c_str());
        auto* role = FindIn<ZrGuiLabel>(m_pInboundPanel, Numbered("rolePlayer%u", n).c_str());
        auto* name = FindIn<ZrGuiLabel>(m_pInboundPanel, Numbered("namePlayer%u", n).c_str());
        if (over) {
            over->SetIcon(1);
            over->SetVisible(false);
        }
        if (i >= m_aWishRows.size()) {
            if (name)
                name->SetText(ZrString16());
            if (role)
                role->SetText(ZrString16());
            SetShown(cancel, false);
            SetShown(change, false);
            SetDisabled(over, true);
            continue;
        }
        const u32 row = m_aWishRows[i].m_uRecord;
        if (role)
            role->SetText(ZrPlayerData::GetRoleLabel(static_cast<u16>(ZrMarketPreferenceDataTable::GetRole(row))));
        if (name)
            name->SetTextId(ZrString8(ZrMarketPreferenceDataTable::GetImportance(row) == 2 ? "ZR_GUI_MARKET_OPTIONS2"
                                                                                            : "ZR_GUI_MARKET_OPTIONS4"));
        SetShown(cancel, true);
        SetShown(change, true);
        SetDisabled(over, false);
    }
    SetTextKey("subtitle", StepKey(m_iInboundStep));
}

void ZrGuiInterfaceMarket::OnRoleSelected(i32 item)
{
    const auto it = m_kRoleOfListItem.find(item);
    if (it == m_kRoleOfListItem.end() || m_bRolesListDisabled)
        return;
    m_iSelectedRole = it->second;
    if (m_pSelectedRoleLabel)
        m_pSelectedRoleLabel->SetText(ZrPlayerData::GetRoleAltLabel(static_cast<u32>(m_iSelectedRole)));
    InboundShowAttributes(-1);
    InboundUpdateBuyButton();
    if (m_pRolesPanel)
        m_pRolesPanel->PlayLabel(ZrConstString16(u"Close"));
}

void ZrGuiInterfaceMarket::InboundShowAttributes(i32 wish)
{
    if (!m_pWish)
        return;
    m_iInboundStep = INBOUND_STEP_ATTRIBUTES;
    SetShown(Find<ZrGuiLabel>("formationText"), false);
    SetShown(m_pPitchPanel, false);
    ZrGuiWidget* second = m_pInboundPanel ? FindIn<ZrGuiWidget>(m_pInboundPanel, "InboundSecondStepPanel") : nullptr;
    for (u32 n = 1; n <= ATTRIBUTE_BOXES; ++n) {
        m_abAttributeTicked[n - 1] = false;
        ZrGuiWidget* box = second ? FindIn<ZrGuiWidget>(second, Numbered("attribute%u", n).c_str()) : nullptr;
        SetChecked(box, false);
        SetDisabled(box, false);
    }
    SetShown(second, true);
    m_pWish->Reset();
    if (m_iEditedWish != -1) {
        SetShown(FindWidget(Numbered("overPc%u", static_cast<u32>(m_iEditedWish) + 1).c_str()), false);
        m_iEditedWish = -1;
    }
    ZrGuiWidget* regular = FindWidget("RegularButton");
    ZrGuiWidget* substitute = FindWidget("SubstituteButton");
    const bool editing = wish >= 0 && static_cast<size_t>(wish) < m_aWishRows.size();
    const u32 row = editing ? m_aWishRows[wish].m_uRecord : 0;
    if (!editing) {
        SetTextKey("skill1", "ZR_GUI_MARKET_ATTR_DEFAULT1");
        SetTextKey("skill2", "ZR_GUI_MARKET_ATTR_DEFAULT2");
        SetTextKey("skill3", "ZR_GUI_MARKET_ATTR_DEFAULT3");
        SetDisabled(substitute, true);
        SetDisabled(regular, true);
        m_bRegularChosen = m_bSubstituteChosen = false;
        SetChecked(substitute, false);
        SetChecked(regular, false);
    } else {
        m_iEditedWish = wish;
        const bool sub = ZrMarketPreferenceDataTable::GetImportance(row) == ZrMarketWish::IMPORTANCE_SUBSTITUTE;
        m_bRegularChosen = !sub;
        m_bSubstituteChosen = sub;
        SetChecked(regular, !sub);
        SetChecked(substitute, sub);
        SetShown(FindWidget(Numbered("overPc%u", static_cast<u32>(wish) + 1).c_str()), true);
        m_iSelectedRole = static_cast<u16>(ZrMarketPreferenceDataTable::GetRole(row));
        if (!ZrPlayerData::IsValidRole(static_cast<u32>(m_iSelectedRole)))
            m_iSelectedRole = 64;
        if (m_pSelectedRoleLabel)
            m_pSelectedRoleLabel->SetText(ZrPlayerData::GetRoleAltLabel(static_cast<u32>(m_iSelectedRole)));
        InboundSetAttributesComplete(true);
    }
    m_pWish->m_iRole = m_iSelectedRole;
    SetTextKey("subtitle", StepKey(m_iInboundStep));
    const i32 stored[3] = {editing ? ZrMarketPreferenceDataTable::GetSkill1(row) : -1,
                           editing ? ZrMarketPreferenceDataTable::GetSkill2(row) : -1,
                           editing ? ZrMarketPreferenceDataTable::GetSkill3(row) : -1};
    u32 n = 1;
    for (i32 a = 0; a < 16 && n <= ATTRIBUTE_BOXES; ++a) {
        if (a == ExcludedAttribute())
            continue;
        const i32 skill = GetAttributeSkill(a);
        m_aiAttributeOfBox[n - 1] = a;
        ZrGuiWidget* box = second ? FindIn<ZrGuiWidget>(second, Numbered("attribute%u", n).c_str()) : nullptr;
        if (box) {
            // The check box shows its text property: 512 is its checked event, so a text sent there never showed.
            box->SetPropertyString(ZrGuiCheckBox::PROPERTY_TEXT, ZrPlayerData::GetSkillLabel(static_cast<u32>(skill)));
            SetRowUserValue(box, a);
        }
        if (auto* star = second ? FindIn<ZrGuiMultiIcon>(second, Numbered("starAttribute%u", n).c_str()) : nullptr)
            star->SetIcon(ZrPlayerData::IsRoleCriterionSkill(static_cast<u32>(m_iSelectedRole), static_cast<u32>(skill))
                              ? 1
                              : 0);
        if (editing && (stored[0] == skill || stored[1] == skill || stored[2] == skill)) {
            m_abAttributeTicked[n - 1] = true;
            SetChecked(box, true);
            InboundAddSkill(a);
        } else {
            SetChecked(box, false);
        }
        ++n;
    }
}

void ZrGuiInterfaceMarket::InboundSetAttributesComplete(bool complete)
{
    ZrGuiWidget* second = m_pInboundPanel ? FindIn<ZrGuiWidget>(m_pInboundPanel, "InboundSecondStepPanel") : nullptr;
    if (complete && m_iInboundStep == INBOUND_STEP_ATTRIBUTES) {
        m_iInboundStep = INBOUND_STEP_CONFIRM;
        SetDisabled(FindWidget("RegularButton"), false);
        SetDisabled(FindWidget("SubstituteButton"), false);
        for (u32 n = 1; n <= ATTRIBUTE_BOXES; ++n)
            if (!m_abAttributeTicked[n - 1])
                SetDisabled(second ? FindIn<ZrGuiWidget>(second, Numbered("attribute%u", n).c_str()) : nullptr, true);
        InboundUpdateBuyButton();
    } else if (!complete && m_iInboundStep == INBOUND_STEP_CONFIRM) {
        m_iInboundStep = INBOUND_STEP_ATTRIBUTES;
        ZrGuiWidget* buy = FindWidget("buyButton");
        if (buy)
            buy->SetFlashPropertyInt(513, 0);
        SetDisabled(buy, true);
        SetDisabled(FindWidget("RegularButton"), true);
        SetDisabled(FindWidget("SubstituteButton"), true);
        for (u32 n = 1; n <= ATTRIBUTE_BOXES; ++n)
            SetDisabled(second ? FindIn<ZrGuiWidget>(second, Numbered("attribute%u", n).c_str()) : nullptr, false);
    }
    SetTextKey("subtitle", StepKey(m_iInboundStep));
}

void ZrGuiInterfaceMarket::InboundAddSkill(i32 attribute)
{
    if (!m_pWish)
        return;
    m_pWish->AddSkill(GetAttributeSkill(attribute));
    const u32 count = m_pWish->GetSkillCount();
    const i32 skills[3] = {m_pWish->m_iSkill1, m_pWish->m_iSkill2, m_pWish->m_iSkill3};
    const char* defaults[3] = {"ZR_GUI_MARKET_ATTR_DEFAULT1", "ZR_GUI_MARKET_ATTR_DEFAULT2",
                               "ZR_GUI_MARKET_ATTR_DEFAULT3"};
    for (u32 i = 0; i < 3; ++i) {
        const std::string name = Numbered("skill%u", i + 1);
        if (count > i)
            SetTexts(name.c_str(), ZrPlayerData::GetSkillLabel(static_cast<u32>(skills[i])));
        else
            SetTextKey(name.c_str(), defaults[i]);
    }
    InboundSetAttributesComplete(count == 3);
}

void ZrGuiInterfaceMarket::InboundRemoveSkill(i32 attribute)
{
    if (!m_pWish)
        return;
    RemoveWishSkill(GetAttributeSkill(attribute), *m_pWish);
    // The label refresh and the step are InboundAddSkill's; adding "no skill" adds nothing.
    const u32 count = m_pWish->GetSkillCount();
    const i32 skills[3] = {m_pWish->m_iSkill1, m_pWish->m_iSkill2, m_pWish->m_iSkill3};
    const char* defaults[3] = {"ZR_GUI_MARKET_ATTR_DEFAULT1", "ZR_GUI_MARKET_ATTR_DEFAULT2",
                               "ZR_GUI_MARKET_ATTR_DEFAULT3"};
    for (u32 i = 0; i < 3; ++i) {
        const std::string name = Numbered("skill%u", i + 1);
        if (count > i)
            SetTexts(name.c_str(), ZrPlayerData::GetSkillLabel(static_cast<u32>(skills[i])));
        else
            SetTextKey(name.c_str(), defaults[i]);
    }
    InboundSetAttributesComplete(count == 3);
}

void ZrGuiInterfaceMarket::OnAttributeToggled(i32 attribute, bool ticked)
{
    for (u32 n = 0; n < ATTRIBUTE_BOXES; ++n)
        if (m_aiAttributeOfBox[n] == attribute)
            m_abAttributeTicked[n] = ticked;
    if (ticked)
        InboundAddSkill(attribute);
    else
        InboundRemoveSkill(attribute);
}

void ZrGuiInterfaceMarket::OnWishOptionChanged(bool substitute)
{
    m_bSubstituteChosen = substitute;
    m_bRegularChosen = !substitute;
    InboundUpdateBuyButton();
}

void ZrGuiInterfaceMarket::InboundUpdateBuyButton()
{
    const bool ready = m_pWish && m_pWish->GetSkillCount() == 3 && (m_bRegularChosen || m_bSubstituteChosen);
    ZrGuiWidget* buy = FindWidget("buyButton");
    SetDisabled(buy, !ready);
    SetChecked(buy, false);
}

void ZrGuiInterfaceMarket::OnBuyPressed()
{
    if (InboundStoreWish())
        InboundShowWishList();
}

bool ZrGuiInterfaceMarket::InboundStoreWish()
{
    if (m_iInboundStep != INBOUND_STEP_CONFIRM || !m_pWish)
        return false;
    m_pWish->m_iImportance = IsSubstituteWidgetChecked() ? ZrMarketWish::IMPORTANCE_SUBSTITUTE
                                                         : ZrMarketWish::IMPORTANCE_REGULAR;
    const ZrMarketWish& w = *m_pWish;
    if (w.m_iRole == 0 || w.m_iPriority == 0 || w.m_iImportance == 0 || w.m_iSkill1 == ZrMarketWish::NO_SKILL ||
        w.m_iSkill2 == ZrMarketWish::NO_SKILL || w.m_iSkill3 == ZrMarketWish::NO_SKILL) {
        ZR_LOG_ERROR("Current wish data validation failed.\n");
        return false;
    }
    ZrDataTable* table = ZrMarketPreferenceDataTable::GetBound();
    u32 row = 0;
    if (m_iEditedWish >= 0 && static_cast<size_t>(m_iEditedWish) < m_aWishRows.size()) {
        row = m_aWishRows[m_iEditedWish].m_uRecord;
        m_iEditedWish = -1;
    } else if (table) {
        const ZrDbRowRef created = table->CreateRow();
        if (!created.m_uRecord) {
            ZR_LOG_ERROR("ZrGuiInterfaceMarket::InboundStoreWish: the market preference table is full\n");
            return false;
        }
        row = created.m_uRecord;
        m_aWishRows.push_back(created);
    }
    if (!row)
        return false;
    ZrMarketPreferenceDataTable::SetSkill1(row, static_cast<i8>(w.m_iSkill1 & 0xFF));
    ZrMarketPreferenceDataTable::SetSkill2(row, static_cast<i8>(w.m_iSkill2 & 0xFF));
    ZrMarketPreferenceDataTable::SetSkill3(row, static_cast<i8>(w.m_iSkill3 & 0xFF));
    ZrMarketPreferenceDataTable::SetRole(row, static_cast<i16>(w.m_iRole & 0xFFFF));
    ZrMarketPreferenceDataTable::SetImportance(row, static_cast<i8>(w.m_iImportance & 0xFF));
    ZrMarketPreferenceDataTable::SetPriority(row, static_cast<i8>(w.m_iPriority & 0xFF));
    return true;
}

void ZrGuiInterfaceMarket::InboundDeleteWish(i32 index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_aWishRows.size())
        return;
    if (ZrDataTable* table = ZrMarketPreferenceDataTable::GetBound())
        table->DeleteRow(m_aWishRows[index]);
    m_aWishRows.erase(m_aWishRows.begin() + index);
    InboundShowWishList();
}

//-----------------------------------------------------------------------------
// 5. Sale list and sorting
//-----------------------------------------------------------------------------

bool ZrGuiInterfaceMarket::OutboundPanelSetup()
{
    m_pOutboundPanel = Find<ZrGuiPanel>("OutboundPanel");
    if (!m_pOutboundPanel) {
        ZR_LOG_ERROR("Cannot find OutboundPanel\n");
        return false;
    }
    m_iOutboundSortColumn = 1;
    for (u32 n = 1; n <= 5; ++n) {
        ZrGuiIconButton* column = FindIn<ZrGuiIconButton>(m_pOutboundPanel, Numbered("Column%uOutbound", n).c_str());
        if (!column) {
            ZR_LOG_ERROR("Cannot find Column%uOutbound\n", n);
            return false;
        }
        Subscribe(column, 516, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnOutboundColumnPressed>::Call);
        SetRowUserValue(column, static_cast<i32>(n) - 1);
    }
    ZrGuiListContainer* list = FindIn<ZrGuiListContainer>(m_pOutboundPanel, "OutboundList");
    if (!list) {
        ZR_LOG_ERROR("Cannot find OutboundList\n");
        return false;
    }
    Subscribe(list, 523, &ZrGuiBinding<&ZrGuiInterfaceMarket::OnOutboundRowHandler>::Call);
    return true;
}

void ZrGuiInterfaceMarket::OutboundUpdateList()
{
    ZrGuiListContainer* list = m_pOutboundPanel ? FindIn<ZrGuiListContainer>(m_pOutboundPanel, "OutboundList") : nullptr;
    if (!list)
        return;
    list->SetRowCount(static_cast<u32>(m_aSquadPlayers.size()));
    const ZrFormationData formation = GetCurrentFormation();
    for (u32 g = 0; g < m_aSquadPlayers.size(); ++g) {
        const ZrPlayerData& player = m_aSquadPlayers[g];
        SetChecked(list->GetCellWidget(0, g), MarkOf(player));
        auto text = [&](u32 column, const ZrString16& value) {
            if (ZrGuiLabel* label = ZrRttiKindCast<ZrGuiLabel>(list->GetCellWidget(column, g)))
                label->SetText(value);
        };
        text(1, ZrPlayerData::GetRoleLabel(player.GetFirstRole()));
        const u32 position = formation.IsNull() ? ZrFormationData::NO_POSITION
                                                : formation.GetPositionOfPlayer(player.GetRecord());
        text(2, position < ZrFormationData::PITCH_POSITIONS
                    ? ZrPlayerData::GetRoleLabel(formation.GetRoleOfPlayer(player.GetRecord()))
                    : Key(position < ZrFormationData::POSITION_COUNT ? "ZR_GUI_MARKET_SUB" : "ZR_GUI_MARKET_RES"));
        text(3, player.GetDisplayShortName());
        const i32 percent = ToPercent(OverallRating(player));
        text(4, Decimal(percent));
        if (ZrGuiLabel* label = ZrRttiKindCast<ZrGuiLabel>(list->GetCellWidget(4, g)))
            label->SetColor(GetRatingColour(percent));
    }
}

void ZrGuiInterfaceMarket::OutboundToggleSaleMark(i32 row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_aSquadPlayers.size())
        return;
    // The mark is the truth the check box shows; the box takes the opposite.
    const ZrPlayerData& player = m_aSquadPlayers[row];
    const bool marked = !MarkOf(player);
    player.GetUserPlayerData().SetMarkedForSale(marked);
    if (ZrGuiListContainer* list = m_pOutboundPanel ? FindIn<ZrGuiListContainer>(m_pOutboundPanel, "OutboundList")
                                                    : nullptr)
        SetChecked(list->GetCellWidget(0, static_cast<u32>(row)), marked);
}

void ZrGuiInterfaceMarket::OutboundSortByColumn(i32 column)
{
    if (column < 0 || column > 4)
        return;
    if (column != m_iOutboundSortColumn) {
        m_iOutboundSortColumn = column;
        m_bOutboundSortDescending = false;
    } else {
        m_bOutboundSortDescending = !m_bOutboundSortDescending;
    }
    for (u32 n = 1; n <= 5; ++n)
        if (auto* button = m_pOutboundPanel ? FindIn<ZrGuiIconButton>(m_pOutboundPanel, Numbered("Column%uOutbound", n).c_str())
                                            : nullptr)
            button->SetIconIndex(static_cast<i32>(n) - 1 != column ? 0u : m_bOutboundSortDescending ? 2u : 1u);
    static const i32 KINDS[5] = {SORT_SALE_MARK, SORT_FIRST_ROLE, SORT_FORMATION_POSITION, SORT_NAME, SORT_OVERALL};
    SortPlayers(m_aSquadPlayers, KINDS[column], GetCurrentFormation(), m_bOutboundSortDescending);
    OutboundUpdateList();
}

void ZrGuiInterfaceMarket::OutboundResort()
{
    const i32 column = m_iOutboundSortColumn;
    m_iOutboundSortColumn = 5;
    OutboundSortByColumn(column < 5 ? column : 1);
}

bool ZrGuiInterfaceMarket::IsMarked(u32 player) const
{
    return MarkOf(ZrPlayerData(player));
}

void ZrGuiInterfaceMarket::CommitSaleMarks()
{
    for (const ZrPlayerData& player : m_aSquadPlayers) {
        const bool marked = MarkOf(player);
        const auto was = m_kMarkBaseline.find(player.GetRecord());
        // Mend: only marks the user changed reach the table; rows the season added since stay.
        if (was != m_kMarkBaseline.end() && was->second == marked)
            continue;
        const bool onSale = player.IsOnSale();
        if (marked && !onSale)
            player.PutOnSale();
        else if (!marked && onSale)
            player.RemoveFromSale();
        m_kMarkBaseline[player.GetRecord()] = marked;
    }
}

void ZrGuiInterfaceMarket::SortPlayers(std::vector<ZrPlayerData>& players, i32 kind,
                                       const ZrFormationData& formation, bool descending)
{
    if (kind < SORT_SALE_MARK || kind > SORT_OVERALL)
        return;
    auto roleIn = [&](const ZrPlayerData& p) {
        const u32 role = formation.IsNull() ? 0 : formation.GetRoleOfPlayer(p.GetRecord());
        return role ? role : p.GetFirstRole();
    };
    auto positionIn = [&](const ZrPlayerData& p) {
        return formation.IsNull() ? ZrFormationData::NO_POSITION
                                  : std::min(formation.GetPositionOfPlayer(p.GetRecord()), ZrFormationData::NO_POSITION);
    };
    // a goes first when key(a) > key(b).
    auto greater = [&](const ZrPlayerData& a, const ZrPlayerData& b) -> bool {
        switch (kind) {
        case SORT_SALE_MARK: return MarkOf(a) && !MarkOf(b);
        case SORT_FORMATION_POSITION: {
            const i32 ra = GetRoleSortOrder(roleIn(a)), rb = GetRoleSortOrder(roleIn(b));
            if (ra != rb)
                return ra > rb;
            return positionIn(a) > positionIn(b);
        }
        case SORT_FIRST_ROLE: return GetRoleSortOrder(a.GetFirstRole()) > GetRoleSortOrder(b.GetFirstRole());
        case SORT_NAME: {
            const i32 c = CompareUnits(a.GetNickNameOrSurname(), b.GetNickNameOrSurname());
            if (c != 0)
                return c > 0;
            return CompareUnits(a.GetFirstName(), b.GetFirstName()) > 0;
        }
        case SORT_ROLE_RATING: return RoleRating(a, roleIn(a)) > RoleRating(b, roleIn(b));
        default: return OverallRating(a) > OverallRating(b);
        }
    };
    if (descending) {
        ZrIntroSort(players.data(), static_cast<u32>(players.size()), greater);
    } else {
        // The same comparison seen from the end: smaller keys first.
        std::reverse(players.begin(), players.end());
        ZrIntroSort(players.data(), static_cast<u32>(players.size()), greater);
        std::reverse(players.begin(), players.end());
    }
}

//-----------------------------------------------------------------------------
// 6. Widget helpers and handlers
//-----------------------------------------------------------------------------

ZrGuiWidget* ZrGuiInterfaceMarket::FindWidget(const char* name) const
{
    return m_pRoot ? m_pRoot->FindChild(ZrString8(name)) : nullptr;
}

template <class T>
T* ZrGuiInterfaceMarket::Find(const char* name) const
{
    ZrGuiWidget* widget = FindWidget(name);
    return widget ? ZrRttiKindCast<T>(widget) : nullptr;
}

template <class T>
T* ZrGuiInterfaceMarket::FindIn(ZrGuiWidget* parent, const char* name) const
{
    ZrGuiWidget* widget = parent ? parent->FindChild(ZrString8(name)) : nullptr;
    return widget ? ZrRttiKindCast<T>(widget) : nullptr;
}

void ZrGuiInterfaceMarket::SetTexts(const char* name, const ZrStringBase16& text)
{
    if (ZrGuiLabel* label = Find<ZrGuiLabel>(name))
        label->SetText(text);
}

void ZrGuiInterfaceMarket::SetTextKey(const char* name, const char* key)
{
    if (ZrGuiLabel* label = Find<ZrGuiLabel>(name))
        label->SetTextId(ZrString8(key));
}

void ZrGuiInterfaceMarket::SetChecked(ZrGuiWidget* widget, bool checked)
{
    if (widget)
        widget->SetFlashPropertyBool(513, checked);
}

void ZrGuiInterfaceMarket::SetDisabled(ZrGuiWidget* widget, bool disabled)
{
    if (widget)
        widget->SetDisabled(disabled);
}

void ZrGuiInterfaceMarket::SetShown(ZrGuiWidget* widget, bool shown)
{
    if (widget)
        widget->SetVisible(shown);
}

void ZrGuiInterfaceMarket::SetRowUserValue(ZrGuiWidget* widget, i32 value)
{
    if (!widget)
        return;
    ZrRttiArg arg;
    arg.Set<i32>(ZrRttiType<i32>::Get(), value);
    widget->SetUserValue(arg);
}

i32 ZrGuiInterfaceMarket::UserValueOf(const ZrGuiWidget* widget)
{
    if (!widget || widget->GetUserValue().GetType() != ZrRttiType<i32>::Get())
        return -1;
    return static_cast<i32>(ZrRttiArg::GetIntegerValue(&widget->GetUserValue()));
}

void ZrGuiInterfaceMarket::Subscribe(ZrGuiWidget* widget, u32 code, ZrGuiHandlerFunction function)
{
    if (!widget)
        return;
    const ZrGuiHandler handler{this, function};
    if (code == 4)
        widget->AddPointerOverHandler(handler, 0xFFFFFFFFu);
    else if (code == 5)
        widget->AddPointerOutHandler(handler, 0xFFFFFFFFu);
    else if (auto* check = ZrRttiKindCast<ZrGuiCheckBox>(widget))
        check->AddCheckHandler(code, handler);
    else if (auto* radio = ZrRttiKindCast<ZrGuiRadioButton>(widget))
        radio->AddButtonHandler(code, handler);
    else if (auto* button = ZrRttiKindCast<ZrGuiButton>(widget))
        button->AddButtonHandler(code, handler);
    else if (auto* list = ZrRttiKindCast<ZrGuiScrollingList>(widget))
        list->AddListHandler(code, handler);
    else if (auto* slider = ZrRttiKindCast<ZrGuiSlider>(widget))
        slider->AddValueHandler(handler);
    else if (auto* container = ZrRttiKindCast<ZrGuiListContainer>(widget))
        container->AddContainerHandler(code, handler);
    else
        return;
    m_aSubscriptions.push_back({widget, code, handler});
}

void ZrGuiInterfaceMarket::UnsubscribeAll()
{
    for (const Subscription& s : m_aSubscriptions) {
        ZrGuiWidget* widget = s.m_pWidget;
        if (s.m_uCode == 4)
            widget->RemovePointerOverHandler(s.m_kHandler, 0xFFFFFFFFu);
        else if (s.m_uCode == 5)
            widget->RemovePointerOutHandler(s.m_kHandler, 0xFFFFFFFFu);
        else if (auto* check = ZrRttiKindCast<ZrGuiCheckBox>(widget))
            check->RemoveCheckHandler(s.m_uCode, s.m_kHandler);
        else if (auto* radio = ZrRttiKindCast<ZrGuiRadioButton>(widget))
            radio->RemoveButtonHandler(s.m_uCode, s.m_kHandler);
        else if (auto* button = ZrRttiKindCast<ZrGuiButton>(widget))
            button->RemoveButtonHandler(s.m_uCode, s.m_kHandler);
        else if (auto* list = ZrRttiKindCast<ZrGuiScrollingList>(widget))
            list->RemoveListHandler(s.m_uCode, s.m_kHandler);
        else if (auto* slider = ZrRttiKindCast<ZrGuiSlider>(widget))
            slider->RemoveValueHandler(s.m_kHandler);
        else if (auto* container = ZrRttiKindCast<ZrGuiListContainer>(widget))
            container->RemoveContainerHandler(s.m_uCode, s.m_kHandler);
    }
    m_aSubscriptions.clear();
}

namespace
{
ZrGuiInterfaceMarket* Self(void* self)
{
    return static_cast<ZrGuiInterfaceMarket*>(self);
}
} // namespace

void ZrGuiInterfaceMarket::OnCancelPressed(ZrGuiWidget*, i32)
{
    Close();
}

void ZrGuiInterfaceMarket::OnCloseHook(void* self, ZrGuiMovie*)
{
    Self(self)->Close();
}

void ZrGuiInterfaceMarket::OnTabPressed(ZrGuiWidget* widget, i32)
{
    SelectTab(UserValueOf(widget));
}

void ZrGuiInterfaceMarket::OnTeamAnalysisColumnPressed(ZrGuiWidget* widget, i32)
{
    TeamAnalysisSortByColumn(UserValueOf(widget));
}

void ZrGuiInterfaceMarket::OnRowOverHandler(ZrGuiWidget* widget, i32)
{
    OnRowButtonOver(widget);
}

void ZrGuiInterfaceMarket::OnRowOutHandler(ZrGuiWidget* widget, i32)
{
    OnRowButtonOut(widget);
}

void ZrGuiInterfaceMarket::OnRegularHandler(ZrGuiWidget* widget, i32)
{
    OnRegularPressed(UserValueOf(widget));
}

void ZrGuiInterfaceMarket::OnSubstituteHandler(ZrGuiWidget* widget, i32)
{
    OnSubstitutePressed(UserValueOf(widget));
}

void ZrGuiInterfaceMarket::OnSliderHandler(ZrGuiWidget*, i32)
{
    OnSliderChanged();
}

void ZrGuiInterfaceMarket::OnFormationSelected(ZrGuiWidget*, i32 item)
{
    ZrGuiInterfaceMarket* market = this;
    market->SelectFormation(item);
    if (market->m_pFormationsPanel)
        market->m_pFormationsPanel->PlayLabel(ZrConstString16(u"Close"));
}

void ZrGuiInterfaceMarket::OnRoleHandler(ZrGuiWidget*, i32 item)
{
    OnRoleSelected(item);
}

void ZrGuiInterfaceMarket::OnBuyHandler(ZrGuiWidget*, i32)
{
    OnBuyPressed();
}

void ZrGuiInterfaceMarket::OnWishOptionHandler(ZrGuiWidget* widget, i32)
{
    OnWishOptionChanged(widget && widget->GetName() == ZrString8("SubstituteButton"));
}

void ZrGuiInterfaceMarket::OnCancelWishPressed(ZrGuiWidget* widget, i32)
{
    InboundDeleteWish(UserValueOf(widget));
}

void ZrGuiInterfaceMarket::OnChangeWishPressed(ZrGuiWidget* widget, i32)
{
    InboundShowAttributes(UserValueOf(widget));
}

void ZrGuiInterfaceMarket::OnAttributeHandler(ZrGuiWidget* widget, i32)
{
    ZrGuiInterfaceMarket* market = this;
    const i32 attribute = UserValueOf(widget);
    // The box toggled itself in the movie: its new state is the opposite of what the screen last wrote.
    for (u32 n = 0; n < ATTRIBUTE_BOXES; ++n)
        if (market->m_aiAttributeOfBox[n] == attribute) {
            market->OnAttributeToggled(attribute, !market->m_abAttributeTicked[n]);
            return;
        }
}

void ZrGuiInterfaceMarket::OnOutboundColumnPressed(ZrGuiWidget* widget, i32)
{
    OutboundSortByColumn(UserValueOf(widget));
}

void ZrGuiInterfaceMarket::OnOutboundRowHandler(ZrGuiWidget*, i32 row)
{
    OutboundToggleSaleMark(row);
}
