// ZrGuiInterfaceClubInfo: one club's data and sortable squad list, any club reached by country and squad.
#include "screens/club/ZrGuiInterfaceClubInfo.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "data/ZrDataDatabase.h"
#include "gui/ZrFlashMovie3D.h"
#include "scene/ZrParameterTable.h"
#include "screens/club/ZrShirtRenderRecord.h"
#include "app/ZrCamera.h"
#include "core/ZrMat3.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrRowWrappers.h"
#include "data/ZrSquadData.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiClubInfoItem.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWindow.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiScrollingList.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiGeneric3dWindow.h"
#include "screens/club/ZrGuiCameraController.h"
#include "screens/club/ZrGuiInterfaceCompetition.h"
#include "screens/club/ZrPlayerSorting.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/club/ZrGuiWidgetHelpers.h"

#include <cstring>
#include <utility>

namespace
{
ZrInputTriggerName s_kInfoPadB("PAD_B");
ZrInputTriggerName s_kInfoForceClose("FORCE_CLOSE_MENU");
ZrInputTriggerName s_kInfoPadR2("PAD_R2");
ZrInputTriggerName s_kInfoMenuRight("MENU_RIGHT");
ZrInputTriggerName s_kInfoPadL2("PAD_L2");
ZrInputTriggerName s_kInfoMenuLeft("MENU_LEFT");

const char* const COLUMN_NAMES[ZrGuiInterfaceClubInfo::COLUMN_COUNT] = {"Column0", "Column1", "Column2", "Column3",
                                                                         "Column4"};

template <class T>
T* AsWidget(ZrGuiWidget* widget)
{
    return widget ? ZrRttiKindCast<T>(widget) : nullptr;
}

void SetClubLabel(ZrGuiWidget* widget, const ZrStringBase16& text)
{
    if (ZrGuiLabel* label = AsWidget<ZrGuiLabel>(widget))
        label->SetText(text);
}

ZrString16 NationInterfaceName(const ZrDbRowRef& nation)
{
    return nation.IsEmpty() ? ZrString16() : LocalizeText(ZrNationsDataTable::GetInterfaceName(nation.m_uRecord));
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceClubInfo, "ZrGuiInterfaceClubInfo", ZrGui3dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceClubInfo, 6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR,
                             nullptr)

ZrGuiInterfaceClubInfo::ZrGuiInterfaceClubInfo(ZrLevel* level, const ZrDbRowRef& squad) : m_kSquad(squad)
{
    SetName(ZrString8("ClubInfo"));
    SetLevel(level);
}

ZrGuiInterfaceClubInfo::~ZrGuiInterfaceClubInfo()
{
    WaitLoadJob();
    Subscribe(false);
    if (m_pShirtGroup) {
        m_pShirtGroup->WaitAll();
        m_pShirtGroup->Clear();
        m_pShirtGroup->Release();
        m_pShirtGroup = nullptr;
    }
}

bool ZrGuiInterfaceClubInfo::Initialise()
{
    SetStatus(ASYNCHRONOUS_LOADING);
    if (ZrLevel* level = GetLevel())
        if (auto* simulation = static_cast<ZrSimulationComponent*>(
                level->GetComponentByRtti(ZrSimulationComponent::GetStaticRtti())))
            m_pDivisionManager = simulation->GetCompetitionManager();
    StartLoadJob(&m_kLoadJob);
    StartShirts();
    return true;
}

void ZrGuiInterfaceClubInfo::LoadLayoutJob()
{
    m_kLoaded = LoadGuiFile(ZrPath(u"Flash\\Gui\\GuiClubInformation.xml"));
    m_bLayoutMissing = !m_kLoaded;
    if (m_kLoaded) {
        SetRootWidget(m_kLoaded->GetWindow());
        Subscribe(true);
    }
    SetStatus(LOADED);
}

void ZrGuiInterfaceClubInfo::MarkCompleted()
{
    if (m_kLoaded && GetItemCount() == 0)
        AddOnPickModel(m_kLoaded.Get(), nullptr, 1);
    // Escape (the cancel) closes the screen as its Close button does: without a mouse there is no other way out.
    if (m_kLoaded)
        SetCancelDelegate(
            m_kLoaded.Get(), [](void* self, ZrGuiMovie*) { static_cast<ZrGuiInterfaceClubInfo*>(self)->OnCancelClicked(nullptr, 0); },
            this);
    Prepare();
    ZrGui3dInterface::MarkCompleted();
    ZrGui3dInterface::SetVisible(false);
}

void ZrGuiInterfaceClubInfo::Detach()
{
    WaitLoadJob();
    Subscribe(false);
    m_bModalShown = false;
    ZrGui3dInterface::Detach();
}

void ZrGuiInterfaceClubInfo::Subscribe(bool on)
{
    if (on == m_bSubscribed || !m_pRoot)
        return;
    m_bSubscribed = on;
    const ZrGuiHandler header = ZrBind<&ZrGuiInterfaceClubInfo::OnHeader>(this),
    cancel = ZrBind<&ZrGuiInterfaceClubInfo::OnCancelClicked>(this), row = ZrBind<&ZrGuiInterfaceClubInfo::OnRow>(this);
    auto button = [on](ZrGuiWidget* widget, const ZrGuiHandler& handler) {
        if (auto* b = AsWidget<ZrGuiButton>(widget)) {
            if (on)
                b->AddButtonHandler(516, handler);
            else
                b->RemoveButtonHandler(516, handler);
        }
    };
    for (const char* name : COLUMN_NAMES)
        button(Find(name), header);
    button(Find("Cancel"), cancel);
    if (auto* list = AsWidget<ZrGuiScrollingList>(Find("PlayersScrollingList"))) {
        if (on)
            list->AddListHandler(516, row);
        else
            list->RemoveListHandler(516, row);
    }
    m_pCountryDropDown = AsWidget<ZrGuiDropdownMenu>(Find("CountryDropDown"));
    m_pTeamDropDown = AsWidget<ZrGuiDropdownMenu>(Find("CompetitionsDropDown"));
    const ZrGuiHandler country = ZrBind<&ZrGuiInterfaceClubInfo::OnCountrySelected>(this),
    team = ZrBind<&ZrGuiInterfaceClubInfo::OnTeamChosen>(this),
    event = ZrBind<&ZrGuiInterfaceClubInfo::OnDropDownEvent>(this);
    if (m_pCountryDropDown)
        on ? m_pCountryDropDown->AddSelectionHandler(country) : m_pCountryDropDown->RemoveSelectionHandler(country);
    if (m_pTeamDropDown)
        on ? m_pTeamDropDown->AddSelectionHandler(team) : m_pTeamDropDown->RemoveSelectionHandler(team);
    for (ZrGuiDropdownMenu* dropdown : {m_pCountryDropDown, m_pTeamDropDown})
        if (dropdown)
            on ? dropdown->AddContainerHandler(516, event) : dropdown->RemoveContainerHandler(516, event);
    if (!on)
        m_pCountryDropDown = m_pTeamDropDown = nullptr;
    if (auto* group = AsWidget<ZrGuiButtonGroup>(Find("ButtonGroup"))) {
        const ZrGuiGroupHandler tab{this, &OnTabSelected};
        if (on)
            group->AddChoiceHandler(tab);
        else
            group->RemoveChoiceHandler(tab);
    }
}

void ZrGuiInterfaceClubInfo::OnHeader(ZrGuiWidget* widget, i32)
{
    // The header's index is its name's number ("Column0" .. "Column4").
    const char* name = widget ? widget->GetName().CStr() : "";
    for (u32 i = 0; i < COLUMN_COUNT; ++i)
        if (std::strcmp(name, COLUMN_NAMES[i]) == 0)
            OnColumnClicked(i);
}

void ZrGuiInterfaceClubInfo::OnCancelClicked(ZrGuiWidget*, i32)
{
    SetVisible(false);
}

void ZrGuiInterfaceClubInfo::OnRow(ZrGuiWidget*, i32 row)
{
    OnPlayerClicked(row);
}

void ZrGuiInterfaceClubInfo::OnTabSelected(void* self, ZrGuiButtonGroup*, ZrGuiButton* button)
{
    const ZrString8 name = button ? button->GetName() : ZrString8();
    if (name == ZrString8("PlayerListTabBtn"))
        static_cast<ZrGuiInterfaceClubInfo*>(self)->SetTab(TAB_PLAYERS);
    else if (name == ZrString8("AwardsWonTabBtn"))
        static_cast<ZrGuiInterfaceClubInfo*>(self)->SetTab(TAB_HONOURS);
}

void ZrGuiInterfaceClubInfo::OnCountrySelected(ZrGuiWidget*, i32)
{
    ZrGuiDropdownMenu* dropdown = m_pCountryDropDown;
    if (!dropdown)
        return;
    const i32 index = dropdown->GetSelectedIndex();
    ZrDbRowRef nation = index >= 0 ? GetWidgetRowValue(dropdown->GetCellWidget(0, u32(index))) : ZrDbRowRef{0, 0};
    if (nation.IsEmpty() && index >= 0 && u32(index) < m_aCountries.size())
        nation = m_aCountries[u32(index)];
    FillTeamDropDown(nation);
}

void ZrGuiInterfaceClubInfo::EnableListWidgets(ZrGuiWidget* root, bool enable)
{
    if (!root)
        return;
    static const char* const NAMES[] = {"PlayersScrollingList", "Column0", "Column1", "Column2", "Column3",
                                        "Column4", "AwardsWonTabBtn", "PlayerListTabBtn"};
    for (const char* name : NAMES)
        if (ZrGuiWidget* widget = root->FindChild(ZrString8(name)))
            widget->SetDisabled(!enable);
}

void ZrGuiInterfaceClubInfo::OnDropDownEvent(ZrGuiWidget* widget, i32)
{
    // What 768 means is the movie's; the screen forwards it to the drop-down's neighbours.
    auto* dropdown = AsWidget<ZrGuiDropdownMenu>(widget);
    if (!dropdown)
        return;
    bool value = false;
    dropdown->GetFlashPropertyBool(value, ZrGuiDropdownMenu::PROPERTY_OPEN);
    EnableListWidgets(ZrRttiKindCast<ZrGuiWidget>(dropdown->GetParent()), value);
}

void ZrGuiInterfaceClubInfo::OnTeamChosen(ZrGuiWidget*, i32)
{
    ZrGuiDropdownMenu* dropdown = m_pTeamDropDown;
    if (!dropdown)
        return;
    EnableListWidgets(ZrRttiKindCast<ZrGuiWidget>(dropdown->GetParent()), true);
    const i32 index = dropdown->GetSelectedIndex();
    ZrDbRowRef squad = index >= 0 ? GetWidgetRowValue(dropdown->GetCellWidget(0, u32(index))) : ZrDbRowRef{0, 0};
    if (squad.IsEmpty() && index >= 0 && u32(index) < m_aSquadList.size())
        squad = m_aSquadList[u32(index)];
    if (!squad.IsEmpty())
        OnTeamSelected(squad);
}

ZrGuiWidget* ZrGuiInterfaceClubInfo::Find(const char* name) const
{
    return m_pRoot ? m_pRoot->FindChild(ZrString8(name)) : nullptr;
}

u32 ZrGuiInterfaceClubInfo::GetColumnSortKind(u32 column)
{
    static const u32 KINDS[COLUMN_COUNT] = {PLAYER_SORT_SHIRT_NUMBER, PLAYER_SORT_NAME, PLAYER_SORT_ROLE,
                                            PLAYER_SORT_RATING, PLAYER_SORT_NATION};
    return column < COLUMN_COUNT ? KINDS[column] : PLAYER_SORT_NAME;
}

ZrString16 ZrGuiInterfaceClubInfo::ShortenStadiumName(const ZrStringBase16& text)
{
    std::vector<std::u16string> words;
    std::u16string word;
    for (u32 i = 0; i < text.Length(); ++i) {
        const char16_t c = text.CStr()[i];
        if (c == u' ') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    if (words.size() < 3)
        return ZrString16(text);
    std::u16string out = words.front() + u' ';
    for (size_t i = 1; i + 1 < words.size(); ++i) {
        out += words[i][0];
        out += u". ";
    }
    out += words.back();
    return ZrString16(out.c_str());
}

void ZrGuiInterfaceClubInfo::GetNationSquads(const ZrDbRowRef& nation, std::vector<ZrDbRowRef>* out)
{
    out->clear();
    if (nation.IsEmpty())
        return;
    ZrDbRowVector divisions;
    ZrDivisionsDataTable::SelectByNation(nation, &divisions);
    if (divisions.size() == 1 && ZrDivisionsDataTable::GetDivisionType(divisions[0].m_uRecord) == 3) {
        std::vector<ZrSquadData> squads;
        ZrDivisionData::CollectFilteredRows(ZrDivisionData(divisions[0].m_uRecord), &squads);
        for (const ZrSquadData& s : squads)
            out->push_back(s.GetRow());
        SortSquadsByName(*out);
        return;
    }
    ZrDbRowVector squads;
    ZrDataQuery(ZrSquadsDataTable::GetBound())
        .Equal(ZrSquadsDataTable::COLUMN_NATION, nation)
        .OrderBy(ZrSquadsDataTable::COLUMN_NAME, false)
        .Select(&squads);
    for (const ZrDbRowRef& s : squads) {
        const u32 league = ZrSquadData::FindLeagueRecord(s.m_uRecord);
        if (league && ZrDivisionsDataTable::GetGameDivision(league) == 1)
            out->push_back(s);
    }
}

void ZrGuiInterfaceClubInfo::Prepare()
{
    WriteHeaderIcons();
    SetTab(TAB_PLAYERS);
    const ZrDbRowRef nation = m_kSquad.IsEmpty() ? ZrDbRowRef{0, 0} : ZrSquadsDataTable::GetNation(m_kSquad.m_uRecord);
    // Nations show their names beside their flags: the closed drop-down draws its entry's text alone, and a box
    // of flags only stood empty.
    ZrGuiInterfaceCompetition::FillCountryDropDown(m_pDivisionManager, m_pCountryDropDown, nation, true,
                                                   &m_aCountries);
    SelectCountry(nation);
    m_bForceRefresh = false;
}

//-----------------------------------------------------------------------------
// The shirts
//-----------------------------------------------------------------------------

ZrString16 ZrGuiInterfaceClubInfo::FormatCaptainRowId(const ZrDbRowRef& squad)
{
    i32 row = -1;
    if (!squad.IsEmpty()) {
        const ZrPlayerData captain = ZrSquadData(squad.m_uRecord).GetCaptain();
        if (!captain.IsNull())
            row = ZrDataTable::GetRecordIndex(captain.GetRecord());
    }
    return ZrString16(u"0x%1").Arg(u32(row), 8, 16, u'0');
}

void ZrGuiInterfaceClubInfo::StartShirts()
{
    for (std::unique_ptr<ZrShirtRenderRecord>& record : m_akShirtRenders)
        if (!record)
            record.reset(new ZrShirtRenderRecord(this, SHIRT_SIZE, SHIRT_SIZE));
    if (m_pShirtGroup) {
        m_pShirtGroup->WaitAll();
        m_pShirtGroup->Clear();
        m_pShirtGroup->Release();
    }
    m_pShirtGroup = ZrTaskWorkflowGroup::Create(true);
    m_kShirtSquad = m_kSquad;
    if (!ZrTaskScheduler::Get()) {
        // No workers: the loads run here.
        for (u32 kit = 0; kit < 2; ++kit) {
            StartShirtJob(kit, nullptr);
            m_akShirtRenders[kit]->GetLoadJob().Run();
        }
        return;
    }
    ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
    if (!workflow)
        return;
    StartShirtJob(0, workflow);
    StartShirtJob(1, workflow);
    if (m_pShirtGroup)
        m_pShirtGroup->AddWorkflow(workflow);
    workflow->Release();
}

void ZrGuiInterfaceClubInfo::StartShirtJob(u32 kit, ZrTaskWorkflow* workflow)
{
    ZrShirtRenderRecord* record = GetShirtRecord(kit);
    if (!record)
        return;
    // The shirt wears the squad's outfield kit.
    if (m_kShirtSquad.IsEmpty()) {
        record->ClearKitColours();
    } else {
        const ZrSquadData squad(m_kShirtSquad.m_uRecord);
        ZrColor primary, secondary;
        squad.GetKitColour(&primary, kit, false, 0);
        squad.GetKitColour(&secondary, kit, false, 1);
        record->SetKitColours(primary, secondary);
    }
    ZrSceneFileLoadJob& job = record->GetLoadJob();
    job.SetPath(ZrPath(u"Character\\Player\\Common\\XML\\Shirt.xml"));
    ZrParameterTable* parameters = job.GetParameters();
    if (!parameters)
        return;
    parameters->SetParam(ZrString8("teamKit"), ZrString16(u"%1").Arg(kit));
    parameters->SetParam(ZrString8("playerRowId"), FormatCaptainRowId(m_kShirtSquad));
    if (!workflow)
        return;
    ZrTask* task = ZrTask::Create();
    if (!task)
        return;
    task->SetJob(&job);
    task->SetAffinityMask(ZrTask::AFFINITY_WORKERS);
    workflow->AddTask(task);
    task->Release();
}

void ZrGuiInterfaceClubInfo::CheckShirtsReady()
{
    if (m_eShirtState == SHIRTS_SHOWN)
        return;
    if (m_pShirtGroup && !m_pShirtGroup->Poll())
        return;
    if (m_pShirtGroup)
        m_pShirtGroup->Clear();
    if (m_eShirtState == SHIRTS_LOADING)
        SetVisible(false);
    ZrFlashMovie* movie = nullptr;
    if (GetItemCount() > 0 && GetItem(0).m_kMovie)
        movie = GetItem(0).m_kMovie->GetFlashMovie();
    if (dynamic_cast<ZrFlashMovie3D*>(movie)) {
        for (u32 kit = 0; kit < 2; ++kit)
            if (ZrShirtRenderRecord* record = GetShirtRecord(kit))
                record->Render(movie, ZrString8(kit == 0 ? "HomeTeamShirt.png" : "AwayTeamShirt.png"));
    }
    if (ZrGuiWidget* loading = Find("shirtLoadingPanel"))
        loading->SetVisible(false);
    m_eShirtState = SHIRTS_SHOWN;
    // Another club chosen while these loaded: its own shirts now.
    if (m_bShirtSquadPending) {
        m_bShirtSquadPending = false;
        QueueShirtsOf(m_kPendingShirtSquad);
    }
}

void ZrGuiInterfaceClubInfo::QueueShirtsOf(const ZrDbRowRef& squad)
{
    if (!m_akShirtRenders[0])
        return;
    if (m_eShirtState != SHIRTS_SHOWN) {
        m_kPendingShirtSquad = squad;
        m_bShirtSquadPending = true;
        return;
    }
    StartShirts();
    m_eShirtState = SHIRTS_RELOADING;
}

void ZrGuiInterfaceClubInfo::ResetScale()
{
    const ZrDbRowRef squad = m_kSquad;
    // Both records call this after one reset: shirts already loading for the squad are drawn after it anyway.
    if (m_eShirtState != SHIRTS_SHOWN && m_kShirtSquad == squad && !m_bShirtSquadPending)
        return;
    m_akPlayers.clear();
    // No squad's shirts are shown now, so that selecting the squad loads them again.
    m_kShirtSquad = ZrDbRowRef{~0u, ~0u};
    if (squad.IsEmpty())
        QueueShirtsOf(squad);
    else
        OnTeamSelected(squad);
}

bool ZrGuiInterfaceClubInfo::AreShirtsLoaded()
{
    return !m_pShirtGroup || m_pShirtGroup->Poll();
}

void ZrGuiInterfaceClubInfo::Update()
{
    ZrGui3dInterface::Update();
    if (ZrGuiGeneric3dWindow::RefuseWithoutLayout(*this, m_bLayoutMissing, "Flash/Gui/GuiClubInformation.xml"))
        return;
    CheckShirtsReady();
    PadInput input;
    input.m_bPadB = s_kInfoPadB.GetBoolValue();
    input.m_bForceClose = s_kInfoForceClose.GetBoolValue();
    input.m_bPadR2 = s_kInfoPadR2.GetBoolValue();
    input.m_bMenuRight = s_kInfoMenuRight.GetBoolValue();
    input.m_bPadL2 = s_kInfoPadL2.GetBoolValue();
    input.m_bMenuLeft = s_kInfoMenuLeft.GetBoolValue();
    HandlePadInput(input, !IsKeyboardMouseInputMode());
}

void ZrGuiInterfaceClubInfo::HandlePadInput(const PadInput& input, bool joypad)
{
    if (IsPaused() || (!joypad && !input.m_bForceClose) || GetItemCount() == 0)
        return;
    ZrGuiWindow* window = GetItem(GetItemCount() - 1).m_kWindow.Get();
    if (!window || window->ReadDisabled())
        return;
    if (input.m_bPadB || input.m_bForceClose)
        SetVisible(false);
    else if (input.m_bPadR2 || input.m_bMenuRight)
        OnTabTrigger(true);
    else if (input.m_bPadL2 || input.m_bMenuLeft)
        OnTabTrigger(false);
}

void ZrGuiInterfaceClubInfo::SelectCountry(const ZrDbRowRef& nation)
{
    if (m_pCountryDropDown)
        for (u32 i = 0; i < m_aCountries.size(); ++i)
            if (m_aCountries[i] == nation)
                m_pCountryDropDown->SetSelectedIndex(static_cast<i32>(i));
    FillTeamDropDown(nation);
}

void ZrGuiInterfaceClubInfo::FillTeamDropDown(const ZrDbRowRef& nation)
{
    m_kCountry = nation;
    GetNationSquads(nation, &m_aSquadList);
    if (m_pTeamDropDown) {
        m_pTeamDropDown->Clear();
        m_pTeamDropDown->SetRowCount(static_cast<u32>(m_aSquadList.size()));
    }
    i32 selected = 0;
    bool matched = false;
    for (u32 i = 0; i < m_aSquadList.size(); ++i) {
        const ZrDbRowRef& squad = m_aSquadList[i];
        if (!matched && squad == m_kSquad) {
            selected = static_cast<i32>(i);
            matched = true;
        }
        ZrGuiWidget* cell = m_pTeamDropDown ? m_pTeamDropDown->GetCellWidget(0, i) : nullptr;
        if (!cell)
            continue;
        if (auto* item = ZrRttiKindCast<ZrGuiClubInfoItem>(cell)) {
            item->SetEntry(ZrSquadsDataTable::GetName(squad.m_uRecord), ZrSquadData(squad.m_uRecord).GetStars());
        } else {
            cell->SetPropertyString(ZrGuiWidget::PROPERTY_TEXT, ZrSquadsDataTable::GetName(squad.m_uRecord));
        }
        SetWidgetRowValue(cell, squad);
    }
    if (m_pTeamDropDown)
        m_pTeamDropDown->SetSelectedIndex(selected);
    if (!m_aSquadList.empty())
        OnTeamSelected(m_aSquadList[u32(selected)]);
}

void ZrGuiInterfaceClubInfo::RefreshDropDowns()
{
    for (ZrGuiDropdownMenu* dropdown : {m_pCountryDropDown, m_pTeamDropDown})
        if (dropdown)
            dropdown->CallFlashMethod(ZrGuiDropdownMenu::METHOD_REFRESH, nullptr, 0);
}

void ZrGuiInterfaceClubInfo::OnTeamSelected(const ZrDbRowRef& squad)
{
    if (!m_bForceRefresh && squad == m_kSquad && !m_akPlayers.empty())
        return;
    ShowSquad(squad);
    if (!(squad == m_kShirtSquad) || m_bShirtSquadPending)
        QueueShirtsOf(squad);
}

void ZrGuiInterfaceClubInfo::SetSquad(const ZrDbRowRef& squad)
{
    if (squad == m_kSquad)
        return;
    m_bForceRefresh = true;
    m_kSquad = squad;
    SelectCountry(squad.IsEmpty() ? ZrDbRowRef{0, 0} : ZrSquadsDataTable::GetNation(squad.m_uRecord));
    m_bForceRefresh = false;
}

void ZrGuiInterfaceClubInfo::ShowSquad(const ZrDbRowRef& squad)
{
    m_kSquad = squad;
    const ZrSquadData data(squad.m_uRecord);
    if (ZrGuiTeamLogoNew* logo = AsWidget<ZrGuiTeamLogoNew>(Find("SquadLogo"))) {
        u8 bytes[ZrGuiTeamLogoNew::LOGO_BYTES] = {};
        data.GetLogo(bytes);
        logo->SetLogoData(bytes);
    }
    const ZrDbRowRef town = data.GetTown(), stadium = data.GetStadium();
    m_strCity = town.IsEmpty() ? ZrString16() : ZrTownsDataTable::GetName(town.m_uRecord);
    m_strStadium = stadium.IsEmpty() ? ZrString16() : ShortenStadiumName(ZrStadiumsDataTable::GetName(stadium.m_uRecord));
    m_strNation = NationInterfaceName(data.GetNation());
    SetClubLabel(Find("CityTextLabel"), m_strCity);
    SetClubLabel(Find("StadiumTextLabel"), m_strStadium);
    SetClubLabel(Find("NationTextLabel"), m_strNation);
    m_akPlayers.clear();
    if (!squad.IsEmpty())
        data.GetPlayers(m_akPlayers);
    SortPlayers();
    FillPlayerList();
    RefreshDropDowns();
}

void ZrGuiInterfaceClubInfo::SortPlayers()
{
    SortPlayerList(m_akPlayers, GetColumnSortKind(m_uSortColumn), m_bSortFlag);
}

void ZrGuiInterfaceClubInfo::FillPlayerList()
{
    m_aRows.clear();
    std::vector<ZrFlashValue> rows;
    for (const ZrPlayerData& player : m_akPlayers) {
        const u32 role = player.GetFirstRole();
        Row row{ZrString16(u"%1").Arg(u32(player.GetShirtNumber())), player.GetDisplayName(),
                GetRolePositionIcon(role), ZrPlayerData::GetRoleLabel(role), player.GetBestRoleRating(0),
                NationInterfaceName(player.GetNationality().GetRow())};
        std::vector<ZrFlashValue> cells(6);
        cells[0].SetString(row.m_strShirt);
        cells[1].SetString(row.m_strName);
        cells[2].SetNumber(f32(row.m_uPositionIcon));
        cells[3].SetString(row.m_strRole);
        cells[4].SetNumber(row.m_fRating);
        cells[5].SetString(row.m_strNation);
        ZrFlashValue value;
        value.SetArray(std::move(cells));
        rows.push_back(std::move(value));
        m_aRows.push_back(row);
    }
    if (ZrGuiScrollingList* list = AsWidget<ZrGuiScrollingList>(Find("PlayersScrollingList")))
        list->SetListData(rows);
}

void ZrGuiInterfaceClubInfo::WriteHeaderIcons()
{
    for (u32 i = 0; i < COLUMN_COUNT; ++i) {
        m_auHeaderIcons[i] = i != m_uSortColumn ? 0u : m_bSortFlag ? 2u : 1u;
        if (ZrGuiIconButton* header = AsWidget<ZrGuiIconButton>(Find(COLUMN_NAMES[i])))
            header->SetIconIndex(m_auHeaderIcons[i]);
    }
}

void ZrGuiInterfaceClubInfo::OnColumnClicked(u32 column)
{
    if (column >= COLUMN_COUNT)
        return;
    if (column != m_uSortColumn) {
        m_uSortColumn = column;
        m_bSortFlag = false;
    } else {
        m_bSortFlag = !m_bSortFlag;
    }
    WriteHeaderIcons();
    SortPlayers();
    FillPlayerList();
}

void ZrGuiInterfaceClubInfo::SetTab(u32 tab)
{
    if (ZrGuiWidget* players = Find("PlayerListPanel"))
        players->SetVisible(tab == TAB_PLAYERS);
    if (ZrGuiWidget* honours = Find("HonoursPanel"))
        honours->SetVisible(tab == TAB_HONOURS);
    if (tab == TAB_HONOURS)
        if (ZrGuiWidget* warning = Find("AwardWarningPanel"))
            warning->SetVisible(true);
    m_uTab = tab;
}

void ZrGuiInterfaceClubInfo::OnTabTrigger(bool right)
{
    if (right && m_uTab + 1 < 2)
        SetTab(m_uTab + 1);
    else if (!right && m_uTab > 0 && m_uTab < TAB_NONE)
        SetTab(m_uTab - 1);
}

bool ZrGuiInterfaceClubInfo::OnPlayerClicked(i32 row)
{
    if (m_bPlayersInert || row < 0 || static_cast<size_t>(row) >= m_akPlayers.size())
        return false;
    ++m_uStatsRequests;
    ZrLevel* level = GetLevel();
    auto* manager = level ? static_cast<ZrPlaygroundGuiManager*>(
                                level->GetComponentByRtti(ZrPlaygroundGuiManager::GetStaticRtti()))
                          : nullptr;
    if (manager)
        manager->ShowPlayerStats(this, m_akPlayers[static_cast<size_t>(row)].GetRecord());
    return true;
}

void ZrGuiInterfaceClubInfo::SetVisible(bool visible)
{
    ZrGui3dInterface::SetVisible(visible);
    if (HasScaleOverride())
        return;
    ZrLevel* level = GetLevel();
    ZrSceneObject* volume = level ? level->FindEntityByName(ZrString8("ClubInfoPanelVolume")) : nullptr;
    ZrSceneGraphNode* model = nullptr;
    if (GetItemCount() > 0 && GetItem(GetItemCount() - 1).m_kModel)
        model = GetItem(GetItemCount() - 1).m_kModel->GetSceneGraphRoot();
    const bool called = GetCallingInterface() != nullptr;
    auto* controller = ZrRttiKindCast<ZrGuiCameraController>(GetCameraController());
    ZrGuiManager* manager = ZrGuiManager::Get();
    // The panel stands 0.1 off the volume along its negative local Y while another screen called it.
    auto place = [&](f32 offset) {
        if (!volume || !model)
            return;
        ZrVec3 translation = volume->Prop_GetTranslation();
        const ZrMat3 rotation = volume->Prop_GetRotation();
        if (called)
            translation = ZrVec3(translation.m_fX + rotation[1] * offset, translation.m_fY + rotation[4] * offset,
                                 translation.m_fZ + rotation[7] * offset);
        model->SetLocalTranslation(translation);
        model->SetLocalRotation(rotation);
    };
    if (visible) {
        // Uncovered by the modal above it (the manager shows it again), it is already placed and modal.
        if (m_bModalShown)
            return;
        place(-0.1f);
        if (controller && !called && level) {
            ZrVec3 position, target;
            ZrCamera* camera = level->GetActiveCamera();
            if (camera && GetAnchorPoints(ZrString8("ClubInfoPanelCamera"), position, target)) {
                ZrCameraController* previous = camera->GetActiveController();
                if (camera->SetActiveController(controller)) {
                    controller->StartMoveLookAt(target, position, 0.0f);
                    controller->TakeOverFrom(previous);
                }
            }
        }
        if (manager) {
            m_bModalShown = true;
            manager->SetModal(this, true);
        }
        return;
    }
    if (!manager || manager->GetTopModal() != this)
        return;
    place(0.1f);
    m_bModalShown = false;
    manager->SetModal(this, false);
    if (controller && !called)
        controller->StartMoveToCameraPoint();
    SetCameraController(nullptr);
    for (ZrGuiDropdownMenu* dropdown : {m_pCountryDropDown, m_pTeamDropDown})
        if (dropdown)
            dropdown->Close();
    EnableListWidgets(m_pRoot, true);
}
