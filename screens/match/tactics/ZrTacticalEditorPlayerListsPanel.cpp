// ZrTacticalEditorPlayerListsPanel: the player lists, the selections and the comparison of two players; the
// substitutions menu's rules.
#include "screens/match/tactics/ZrTacticalEditorPlayerListsPanel.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrFormationData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiGenericType.h"
#include "club/squad/ZrUserSquadManager.h"
#include "club/squad/ZrVicesManager.h"
#include "club/ZrVice.h"
#include "data/ZrPersonData.h"
#include "data/ZrUserPersonData.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "screens/match/ZrGuiInterfaceMatchHUD.h"
#include "screens/match/ZrGuiInterfacePreMatch.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/tactics/ZrMovableObject.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorPanelUtilities.h"
#include "screens/match/tactics/ZrTacticalEditorPitch.h"
#include "screens/match/tactics/ZrTacticalLineupRules.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using Editor = ZrGuiInterfaceTacticalEditor;
// FindListOfPlayer answers one of these two pointers, compared as pointers.
constexpr const char* LISTS_FIELD = "MatchPlayersList";
constexpr const char* LISTS_SUBSTITUTES = "SubstitutesList";
// A match time that means "not set".
constexpr f32 LISTS_NO_TIME = 720000.0f;
// The pending pairs' colours, cycled.
const ZrColor LISTS_PAIR_COLOURS[3] = {ZrColor(1.0f, 0.54f, 0.0f), ZrColor(0.96f, 0.92f, 0.01f),
                                       ZrColor(0.61f, 0.44f, 0.89f)};
constexpr const char* LISTS_SKILL_KEYS[16] = {
    "ZR_PLAYER_SKILL_SPEED",        "ZR_PLAYER_SKILL_STAMINA",     "ZR_PLAYER_SKILL_AERIAL_ABILITY",
    "ZR_PLAYER_SKILL_STRENGTH",     "ZR_PLAYER_SKILL_INTEGRITY",   "ZR_PLAYER_SKILL_HANDLING",
    "ZR_PLAYER_SKILL_FINISHING",    "ZR_PLAYER_SKILL_FREE_KICKS",  "ZR_PLAYER_SKILL_PASSING",
    "ZR_PLAYER_SKILL_MARKING",      "ZR_PLAYER_SKILL_DRIBBLING",   "ZR_PLAYER_SKILL_POSITIONING",
    "ZR_PLAYER_SKILL_CREATIVITY",   "ZR_PLAYER_SKILL_LEADERSHIP",  "ZR_PLAYER_SKILL_DETERMINATION",
    "ZR_PLAYER_SKILL_TEAM_WORK"};

ZrColor ListsColour(const char* key)
{
    ZrColor colour(1.0f, 1.0f, 1.0f);
    ZrSettings::GetRgb(key, ZrSettings::RIGHTS_MASK, &colour);
    return colour;
}

ZrString16 ListsNumber(i32 value)
{
    const std::string text = std::to_string(value);
    return ZrString16(std::u16string(text.begin(), text.end()).c_str());
}

void ListsSetPlayer(ZrGuiWidget* widget, u32 player)
{
    ZrRttiArg arg;
    arg.Set<u32>(ZrRttiType<u32>::Get(), player);
    widget->SetUserValue(arg);
}

ZrGuiLabel* ListsLabel(const ZrGuiListContainer* list, u32 column, u32 row)
{
    ZrGuiWidget* cell = list ? list->GetCellWidget(column, row) : nullptr;
    return cell ? ZrRttiKindCast<ZrGuiLabel>(cell) : nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
// The rules on their own
//-----------------------------------------------------------------------------

i32 ZrTacticalEditorPlayerListsPanel::ChangeMinute(f32 seconds)
{
    return static_cast<i32>(std::ceil(seconds / 60.0f));
}

i32 ZrTacticalEditorPlayerListsPanel::DisplayRound(f32 value)
{
    // In float on purpose: the shown number follows the 32-bit value.
    return static_cast<i32>(std::ceil(value - 0.5f));
}

ZrTacticalEditorPlayerListsPanel::EComparison ZrTacticalEditorPlayerListsPanel::Compare(f32 own, f32 other)
{
    if (own == MISSING || other == MISSING)
        return COMPARE_EVEN;
    const i32 a = DisplayRound(own), b = DisplayRound(other);
    return a > b ? COMPARE_BETTER : a < b ? COMPARE_WORSE : COMPARE_EVEN;
}

void ZrTacticalEditorPlayerListsPanel::ColorByComparison(ZrGuiLabel* label, f32 own, f32 other)
{
    if (!label)
        return;
    const EComparison c = Compare(own, other);
    label->SetColor(c == COMPARE_BETTER  ? ListsColour("ZR_GAME_TACTICAL_EDITOR_BETTER_ATTRIBUTE_COLOR")
                    : c == COMPARE_WORSE ? ListsColour("ZR_GAME_TACTICAL_EDITOR_WORSE_ATTRIBUTE_COLOR")
                                         : ListsColour("ZR_GAME_TACTICAL_EDITOR_EVEN_ATTRIBUTE_COLOR"));
}

u32 ZrTacticalEditorPlayerListsPanel::ChooseNeedVice(const f32 values[6], f32 threshold)
{
    u32 strongest = 0, weakest = 0;
    for (u32 i = 1; i < 6; ++i) {
        if (values[i] > values[strongest])
            strongest = i;
        if (values[i] < values[weakest])
            weakest = i;
    }
    if (values[strongest] > threshold)
        return 64 + strongest;
    return 64 + (std::fabs(values[weakest]) > std::fabs(values[strongest]) ? weakest : strongest);
}

void ZrTacticalEditorPlayerListsPanel::MarkerIcons(u32 first, u32 side1, u32 side2, u32* left, u32* right)
{
    *left = 0;
    *right = 0;
    if (first == NO_SELECTION)
        return;
    if (first == side1) {
        *left = 1;
        *right = side2 != NO_SELECTION ? 2 : 0;
    } else if (first == side2) {
        *left = side1 != NO_SELECTION ? 2 : 0;
        *right = 1;
    }
}

void ZrTacticalEditorPlayerListsPanel::ChooseCompared(u32 m, u32 s, u32 hoverM, u32 hoverS, u32* left, u32* right)
{
    const u32 hovered = hoverM != NO_SELECTION ? hoverM : hoverS;
    if (m != NO_SELECTION && s != NO_SELECTION) {
        *left = m;
        *right = s;
    } else if (m != NO_SELECTION) {
        *left = m;
        *right = hovered;
    } else if (s != NO_SELECTION) {
        *left = hovered;
        *right = s;
    } else {
        *left = hoverM;
        *right = hoverS;
    }
}

//-----------------------------------------------------------------------------
// The panel
//-----------------------------------------------------------------------------

ZrTacticalEditorPlayerListsPanel::~ZrTacticalEditorPlayerListsPanel()
{
    BindHandlers(false);
}

void ZrTacticalEditorPlayerListsPanel::FindChildren()
{
    // The detailed comparison's names, once: energy, then the sixteen skills.
    auto* details = FindQuiet<ZrGuiListContainer>("AttributesDetailsList");
    if (!details)
        return;
    details->SetRowCount(17);
    for (u32 row = 0; row < 17; ++row)
        if (ZrGuiLabel* name = ListsLabel(details, 1, row)) {
            if (row == 0)
                name->SetTextId(ZrConstString8("ZR_GUI_PLAYER_STATS_ENERGY"));
            else
                name->SetText(ZrSettings::GetString16Unsafe(LISTS_SKILL_KEYS[row - 1]));
        }
}

void ZrTacticalEditorPlayerListsPanel::BindHandlers(bool bind)
{
    if (bind == m_bBound)
        return;
    m_bBound = bind;
    namespace U = ZrTacticalEditorPanelUtilities;
    U::BindButtonHandler(ZrConstString8("back"), GetLayout(), ZrBind<&ZrTacticalEditorPlayerListsPanel::OnBackClicked>(this),
                         bind);
    for (const char* stepper : {"LeftStepper", "RightStepper"})
        U::BindButtonHandler(ZrConstString8(stepper), GetLayout(), ZrBind<&ZrTacticalEditorPlayerListsPanel::OnStepper>(this),
                             bind);
    for (const char* name : {LISTS_FIELD, LISTS_SUBSTITUTES})
        U::BindRowHandlers(FindQuiet<ZrGuiListContainer>(name), ZrBind<&ZrTacticalEditorPlayerListsPanel::OnListRowOver>(this),
                           ZrBind<&ZrTacticalEditorPlayerListsPanel::OnListRowOut>(this),
                           ZrBind<&ZrTacticalEditorPlayerListsPanel::OnListRowClicked>(this), bind);
}

void ZrTacticalEditorPlayerListsPanel::Open()
{
    if (GetEditor())
        GetEditor()->ResetSubPanels();
    SetVisible(true);
    Show();
}

void ZrTacticalEditorPlayerListsPanel::Show()
{
    HideOtherModeWidgets();
    DeselectAll();
}

void ZrTacticalEditorPlayerListsPanel::OnBackClicked()
{
    if (ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr)
        ZrTacticalLineupRules::ApplyLineup(records->GetWorkingTactic(), records->GetFieldPlayers(),
                                           records->GetBenchPlayers());
    OnBack();
}

void ZrTacticalEditorPlayerListsPanel::OnStepper()
{
    ToggleComparisonMode();
}

void ZrTacticalEditorPlayerListsPanel::ToggleComparisonMode()
{
    m_iMode = (m_iMode + 1) % 2;
    RefreshComparison();
}

void ZrTacticalEditorPlayerListsPanel::OnListRowClicked(ZrGuiWidget* list, i32 row)
{
    OnRowClicked(list ? ZrRttiKindCast<ZrGuiListContainer>(list) : nullptr, row);
}

void ZrTacticalEditorPlayerListsPanel::OnListRowOver(ZrGuiWidget* list, i32 row)
{
    // Only one list shows a hovered row.
    const bool field = list && list->GetName() == ZrString8(LISTS_FIELD);
    m_aiHighlighted[field ? 0 : 1] = row;
    m_aiHighlighted[field ? 1 : 0] = -1;
    RefreshComparison();
}

void ZrTacticalEditorPlayerListsPanel::OnListRowOut(ZrGuiWidget* list, i32)
{
    m_aiHighlighted[list && list->GetName() == ZrString8(LISTS_FIELD) ? 0 : 1] = -1;
    RefreshComparison();
}

void ZrTacticalEditorPlayerListsPanel::SetHighlightedRow(const char* listName, i32 row)
{
    m_aiHighlighted[std::string(listName) == LISTS_FIELD ? 0 : 1] = row;
}

u32 ZrTacticalEditorPlayerListsPanel::PositionOf(u32 player) const
{
    const ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    return records && player ? records->GetWorkingTactic().GetPositionOfPlayer(player) : ZrFormationData::NO_POSITION;
}

u32 ZrTacticalEditorPlayerListsPanel::PlayerOfRow(const ZrGuiListContainer* list, i32 row)
{
    const ZrGuiWidget* cell = list && row >= 0 ? list->GetCellWidget(2, u32(row)) : nullptr;
    if (!cell || cell->GetUserValue().GetType() != ZrRttiType<u32>::Get())
        return NO_SELECTION;
    return static_cast<u32>(ZrRttiArg::GetIntegerValue(&cell->GetUserValue()));
}

i32 ZrTacticalEditorPlayerListsPanel::FindRowOfPlayer(const ZrGuiListContainer* list, u32 player)
{
    for (u32 row = 0; list && player && row < list->GetRowCount(); ++row)
        if (PlayerOfRow(list, i32(row)) == player)
            return i32(row);
    return -1;
}

const char* ZrTacticalEditorPlayerListsPanel::FindListOfPlayer(u32 player) const
{
    for (const char* name : {LISTS_FIELD, LISTS_SUBSTITUTES})
        if (FindRowOfPlayer(FindQuiet<ZrGuiListContainer>(name), player) >= 0)
            return name;
    return nullptr;
}

u32 ZrTacticalEditorPlayerListsPanel::GetHighlightedPlayer(const char* listName) const
{
    const auto* list = FindQuiet<ZrGuiListContainer>(listName);
    return list ? PlayerOfRow(list, m_aiHighlighted[std::string(listName) == LISTS_FIELD ? 0 : 1]) : NO_SELECTION;
}

void ZrTacticalEditorPlayerListsPanel::FillLists()
{
    // Each fill colours the pairs from the first colour: a pair keeps its colour however often the lists refill.
    m_uColourCursor = 0;
    FillPlayerList(LISTS_FIELD, 1);
    const bool match = GetEditor() && GetEditor()->GetSituation() == 2;
    FillPlayerList(LISTS_SUBSTITUTES, match ? 2 : 2 | 4);
}

void ZrTacticalEditorPlayerListsPanel::FillPlayerList(const char* listName, u32 kinds)
{
    auto* list = FindQuiet<ZrGuiListContainer>(listName);
    if (!list) {
        ZR_LOG_ERROR("Failed to find list %s", listName);
        return;
    }
    list->SetRowCount(0);
    const ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    if (!records)
        return;
    std::vector<u32> field, bench, reserves;
    for (const ZrPlayerData& p : records->GetFieldPlayers())
        if (!p.IsNull())
            field.push_back(p.GetRecord());
    for (const ZrPlayerData& p : records->GetBenchPlayers())
        if (!p.IsNull())
            bench.push_back(p.GetRecord());
    ZrPlayerList squad;
    records->GetSquad().GetPlayers(squad);
    for (const ZrPlayerData& p : squad)
        if (!p.IsNull() && std::find(field.begin(), field.end(), p.GetRecord()) == field.end() &&
            std::find(bench.begin(), bench.end(), p.GetRecord()) == bench.end())
            reserves.push_back(p.GetRecord());
    if (kinds & 1)
        AddPlayerRows(list, field, "ZR_COLOUR_TEAM_PLAYERS");
    if (kinds & 2)
        AddPlayerRows(list, bench, "ZR_COLOUR_BENCH_PLAYERS");
    if (kinds & 4)
        AddPlayerRows(list, reserves, "ZR_COLOUR_OTHER_PLAYERS");
    MarkRow(m_uFirst, true);
    MarkRow(m_uSecond, true);
}

void ZrTacticalEditorPlayerListsPanel::AddPlayerRows(ZrGuiListContainer* list, const std::vector<u32>& players,
                                                     const char* colourKey)
{
    const u32 first = list->GetRowCount();
    list->SetRowCount(first + static_cast<u32>(players.size()));
    const ZrColor colour = ListsColour(colourKey);
    const ZrTacticRecords* records = GetEditor()->GetRecords();
    for (u32 i = 0; i < players.size(); ++i) {
        const u32 row = first + i;
        const ZrPlayerData player(players[i]);
        const u32 position = PositionOf(players[i]);
        ZrString16 name = player.GetDisplayShortName();
        u32 role = player.GetFirstRole();
        if (position < 11) {
            role = records->GetWorkingTactic().GetRoleOfPosition(position);
            name = ZrString16((std::u16string(name.CStr()) + u" (" +
                               ZrPlayerData::GetRoleLabel(player.GetFirstRole()).CStr() + u")").c_str());
        }
        const ZrString16 texts[3] = {ZrPlayerData::GetRoleLabel(role), ListsNumber(player.GetShirtNumber()), name};
        for (u32 column = 1; column <= 3; ++column)
            if (ZrGuiLabel* label = ListsLabel(list, column, row)) {
                label->SetText(texts[column - 1]);
                label->SetColor(colour);
                if (column >= 2)
                    ListsSetPlayer(label, players[i]);
            }
        FillStatusCell(ListsLabel(list, 4, row), players[i]);
    }
}

void ZrTacticalEditorPlayerListsPanel::FillStatusCell(ZrGuiLabel* label, u32 player)
{
    ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    if (!label || !records)
        return;
    if (GetEditor()->GetSituation() != 2) {
        label->SetText(ZrString16());
        return;
    }
    f32 entry = 0.0f, exit = 0.0f;
    const bool timed = records->GetMatchTimes(player, &entry, &exit);
    ZrFlashValue mode;
    if (timed && entry > 0.0f && entry != LISTS_NO_TIME) {
        label->SetText(ListsNumber(ChangeMinute(entry)));
        mode.SetNumber(1.0f);
        label->CallFlashMethod(512, &mode, 1);
        return;
    }
    if (timed && exit > 0.0f && exit != LISTS_NO_TIME) {
        label->SetText(ListsNumber(ChangeMinute(exit)));
        mode.SetNumber(2.0f);
        label->CallFlashMethod(512, &mode, 1);
        return;
    }
    // Pending: on the field in exactly one of the edited formation and the one in force.
    const u32 edited = PositionOf(player);
    const u32 inForce = records->GetCurrentTacticRecord().GetPositionOfPlayer(player);
    if ((edited <= 10) == (inForce <= 10)) {
        label->SetText(ZrString16());
        return;
    }
    label->SetTextId(ZrConstString8("ZR_GUI_SUBSTITUTIONS_HAPPENING_NOW"));
    const bool comingOn = edited <= 10;
    mode.SetNumber(comingOn ? 1.0f : 2.0f);
    label->CallFlashMethod(512, &mode, 1);
    if (comingOn) {
        label->SetColor(LISTS_PAIR_COLOURS[m_uColourCursor]);
        if (inForce < POSITIONS)
            m_auColours[inForce] = static_cast<u8>(m_uColourCursor);
        m_uColourCursor = (m_uColourCursor + 1) % 3;
    } else if (edited < POSITIONS) {
        label->SetColor(LISTS_PAIR_COLOURS[m_auColours[edited] % 3]);
    }
}

void ZrTacticalEditorPlayerListsPanel::MarkRow(u32 player, bool selected)
{
    if (!player)
        return;
    ZrString8 label = ZrSettings::GetString8Unsafe("ZR_GUI_MI_TACTICAL_EDITOR_PLAYERS_LIST_NOT_SELECTED");
    if (selected)
        label = ZrString8((std::string(label.CStr()) +
                           ZrSettings::GetString8Unsafe(player == m_uFirst
                                                            ? "ZR_GUI_MI_TACTICAL_EDITOR_PLAYERS_LIST_MAIN_SELECTED"
                                                            : "ZR_GUI_MI_TACTICAL_EDITOR_PLAYERS_LIST_SECONDARY_SELECTED")
                               .CStr())
                              .c_str());
    const ZrString16 wide = ZrGuiWidget::Descriptor::Widen(label);
    for (const char* name : {LISTS_FIELD, LISTS_SUBSTITUTES}) {
        auto* list = FindQuiet<ZrGuiListContainer>(name);
        const i32 row = FindRowOfPlayer(list, player);
        for (u32 column : {0u, 7u})
            if (ZrGuiWidget* frame = row >= 0 ? list->GetCellWidget(column, u32(row)) : nullptr) {
                ZrFlashValue text;
                text.SetString(wide);
                frame->CallFlashMethod(257, &text, 1);
            }
    }
}

void ZrTacticalEditorPlayerListsPanel::HighlightPiece(u32 player, bool on, bool first)
{
    ZrTacticalEditorPitch* pitch = GetEditor() ? GetEditor()->GetPitch() : nullptr;
    for (u32 i = 0; pitch && i < ZrTacticalEditorPitch::PIECES; ++i)
        if (ZrMovableObject* piece = pitch->GetPiece(i); piece && piece->GetPlayer() == player) {
            // Highlighted (4: its symbol selected), or back to the plain highlight.
            piece->SetHighlight(on ? 4 : 1);
            piece->SetRingColour(!on      ? ZrColor(1.0f, 1.0f, 1.0f)
                                 : first ? ListsColour("ZR_GAME_MOVABLE_OBJECT_MAIN_SELECTED_COLOR")
                                         : ListsColour("ZR_GAME_MOVABLE_OBJECT_SECONDARY_SELECTED_COLOR"));
        }
}

void ZrTacticalEditorPlayerListsPanel::EnableChange(bool enabled)
{
    if (auto* change = FindQuiet<ZrGuiButton>("ChangeButton")) {
        change->SetDisabled(!enabled);
        UpdateSubstitutionsLabel(change);
    }
}

void ZrTacticalEditorPlayerListsPanel::UpdateSubstitutionsLabel(ZrGuiWidget* button)
{
    ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    if (!button || !records)
        return;
    ZrString16 text;
    ZrDivisionData division;
    records->GetSquad().GetDivisionOfNextMatch(&division);
    if (GetEditor()->GetSituation() == 2 && !division.IsNull()) {
        text = ZrGuiInterfacePreMatch::Substitute(ZrSettings::GetString16Unsafe("ZR_GUI_TACTICAL_EDITOR_SUB_MADE"),
                                                  ListsNumber(i32(ZrTacticalLineupRules::CountSubstitutionsMade(
                                                      records->GetWorkingTactic()))));
        text.ReplaceAll(u"%2", ListsNumber(i32(ZrDivisionsDataTable::GetTotSubstitution(division.GetRecord()))).CStr());
    }
    button->SetHintText(text);
}

void ZrTacticalEditorPlayerListsPanel::SelectPlayer(u32 player, bool highlightPiece, bool notify)
{
    if (!player)
        return;
    if (m_uFirst == NO_SELECTION) {
        m_uFirst = player;
    } else {
        if (m_uSecond != NO_SELECTION)
            DeselectPlayer(1, false);
        m_uSecond = player;
    }
    if (highlightPiece)
        HighlightPiece(player, true, player == m_uFirst);
    MarkRow(player, true);
    if (notify)
        RefreshComparison();
    if (m_uFirst != NO_SELECTION && m_uSecond != NO_SELECTION) {
        const ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
        EnableChange(records && records->CanSwap(m_uFirst, m_uSecond));
    }
}

void ZrTacticalEditorPlayerListsPanel::DeselectPlayer(u32 which, bool notify)
{
    const u32 player = which == 0 ? m_uFirst : m_uSecond;
    if (player == NO_SELECTION)
        return;
    HighlightPiece(player, false, false);
    MarkRow(player, false);
    if (which == 0) {
        const u32 second = m_uSecond;
        m_uFirst = NO_SELECTION;
        m_uSecond = NO_SELECTION;
        if (second != NO_SELECTION)
            SelectPlayer(second, true, false);
    } else {
        m_uSecond = NO_SELECTION;
    }
    if (notify)
        RefreshComparison();
    EnableChange(false);
}

void ZrTacticalEditorPlayerListsPanel::DeselectAll()
{
    DeselectPlayer(1, false);
    DeselectPlayer(0, true);
}

//-----------------------------------------------------------------------------
// The comparison
//-----------------------------------------------------------------------------

void ZrTacticalEditorPlayerListsPanel::ShowComparison(u32 side1, u32 side2)
{
    auto* overall = FindQuiet<ZrGuiWidget>("AttributesOverallPanel");
    auto* details = FindQuiet<ZrGuiWidget>("AttributesDetailsPanel");
    if (overall)
        overall->SetVisible(m_iMode == MODE_OVERALL);
    if (details)
        details->SetVisible(m_iMode == MODE_DETAILED);
    auto* title = FindQuiet<ZrGuiLabel>("AttributesTitle");
    if (m_iMode == MODE_OVERALL) {
        if (title)
            title->SetTextId(ZrConstString8("ZR_GUI_TACTICAL_EDITOR_SUBSTITUTIONS_OVERALL_COMPARISON"));
        FillOverallSide("1", side1, side2);
        FillOverallSide("2", side2, side1);
    } else {
        if (title)
            title->SetTextId(ZrConstString8("ZR_GUI_TACTICAL_EDITOR_SUBSTITUTIONS_DETAILED_COMPARISON"));
        FillDetailedComparison(side1, side2);
    }
    u32 markers[2];
    MarkerIcons(m_uFirst, side1, side2, &markers[0], &markers[1]);
    const char* names[2] = {"SkillHighlightLeft", "SkillHighlightRight"};
    for (u32 i = 0; i < 2; ++i)
        if (markers[i] != m_auMarkers[i]) {
            m_auMarkers[i] = markers[i];
            if (auto* icon = FindQuiet<ZrGuiMultiIcon>(names[i]))
                icon->SetIcon(static_cast<i32>(markers[i]));
        }
}

void ZrTacticalEditorPlayerListsPanel::FillOverallSide(const char* suffix, u32 player, u32 other)
{
    const char* stems[5] = {"EnergySkillLabel", "OverallSkillLabel", "TechnicalSkillLabel", "PhysicalSkillLabel",
                            "TacticalSkillLabel"};
    const ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    const auto values = [records](u32 p, f32 out[5]) {
        const ZrPlayerData data(p);
        out[0] = records ? records->GetPlayerEnergy(p) : 0.0f;
        out[1] = data.GetBestRoleRating(0) * 100.0f;
        out[2] = data.GetTechnicalAverage(false) * 100.0f;
        out[3] = data.GetPhysicalAverage(false) * 100.0f;
        out[4] = data.GetMentalAverage(false) * 100.0f;
    };
    f32 own[5] = {}, theirs[5] = {};
    if (player)
        values(player, own);
    if (other)
        values(other, theirs);
    for (u32 i = 0; i < 5; ++i) {
        auto* label = FindQuiet<ZrGuiLabel>((std::string(stems[i]) + suffix).c_str());
        if (!label)
            continue;
        label->SetText(player ? ListsNumber(DisplayRound(own[i])) : ZrString16());
        ColorByComparison(label, player && other ? own[i] : MISSING, theirs[i]);
    }
    if (auto* mood = FindQuiet<ZrGuiMultiIcon>((std::string("MoodIcon") + suffix).c_str()))
        mood->SetIcon(player ? static_cast<i32>(ZrGuiInterfaceMatchHUD::GetPersonMoodIcon(
                                   ZrUserPersonData(ZrPlayerData(player).GetPerson().FindUserPerson())))
                             : 0);
    if (auto* need = FindQuiet<ZrGuiMultiIcon>((std::string("NeedIcon") + suffix).c_str()))
        need->SetIcon(player ? static_cast<i32>(NeedIcon(player))
                             : static_cast<i32>(ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY")));
}

u32 ZrTacticalEditorPlayerListsPanel::NeedIcon(u32 player) const
{
    const ZrComponentsTarget* level = GetEditor() ? GetEditor()->GetLevel() : nullptr;
    const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ZrPlayerBaseEntity* entity = squad ? squad->FindEntityOfPlayerRecord(player) : nullptr;
    const ZrVicesManager* vices = entity ? ZrVicesManager::FindInLevel(level) : nullptr;
    // The entity's value runs on from the stored one; without an entity the stored one is all there is.
    const u32 stored = ZrPlayerData(player).GetUserPlayerRecord();
    f32 values[6];
    for (u32 i = 0; i < 6; ++i)
        values[i] = vices ? vices->GetViceValue(entity, ZrVice(64 + i)) : ZrVicesManager::ReadBaseVice(stored, 64 + i);
    const u32 vice = ChooseNeedVice(values, f32(ZrSettings::GetIntUnsafe("ZR_VICES_ADDICTION_THRESHOLD")));
    return ZrGuiInterfaceGameHUD::ViceFilterIcon(vice, i32(values[vice - 64]));
}

void ZrTacticalEditorPlayerListsPanel::FillDetailedComparison(u32 side1, u32 side2)
{
    auto* details = FindQuiet<ZrGuiListContainer>("AttributesDetailsList");
    if (!details)
        return;
    const ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    const auto value = [records](u32 player, u32 row) {
        if (!player)
            return MISSING;
        if (row == 0)
            return records ? records->GetPlayerEnergy(player) : MISSING;
        return ZrPlayerData(player).GetAttribute(i32(row - 1), false, true) * 100.0f;
    };
    for (u32 row = 0; row < 17 && row < details->GetRowCount(); ++row) {
        const f32 a = value(side1, row), b = value(side2, row);
        for (u32 column : {0u, 2u}) {
            ZrGuiLabel* label = ListsLabel(details, column, row);
            if (!label)
                continue;
            const f32 own = column == 0 ? a : b, other = column == 0 ? b : a;
            label->SetText(own == MISSING ? ZrString16() : ListsNumber(DisplayRound(own)));
            ColorByComparison(label, own, other);
        }
    }
}

//-----------------------------------------------------------------------------
// The substitutions menu
//-----------------------------------------------------------------------------

ZrTacticalEditorSubstitutionsMenu::~ZrTacticalEditorSubstitutionsMenu()
{
    BindHandlers(false);
}

void ZrTacticalEditorSubstitutionsMenu::BindHandlers(bool bind)
{
    ZrTacticalEditorPlayerListsPanel::BindHandlers(bind);
    if (bind == m_bBoundOwn)
        return;
    m_bBoundOwn = bind;
    namespace U = ZrTacticalEditorPanelUtilities;
    U::BindButtonHandler(ZrConstString8("AutoPick"), GetLayout(), ZrBind<&ZrTacticalEditorSubstitutionsMenu::AutoPick>(this),
                         bind);
    U::BindButtonHandler(ZrConstString8("ChangeButton"), GetLayout(), ZrBind<&ZrTacticalEditorSubstitutionsMenu::Swap>(this),
                         bind);
}

void ZrTacticalEditorSubstitutionsMenu::OnBack()
{
    if (GetEditor())
        GetEditor()->ChangeState(Editor::STATE_FORMATION);
}

void ZrTacticalEditorSubstitutionsMenu::HideOtherModeWidgets()
{
    if (auto* panel = FindQuiet<ZrGuiWidget>("SetPiecesPanel"))
        panel->SetVisible(false);
}

void ZrTacticalEditorSubstitutionsMenu::Show()
{
    ZrTacticalEditorPlayerListsPanel::Show();
    if (auto* title = FindQuiet<ZrGuiLabel>("MatchPlayersTitle"))
        title->SetTextId(ZrConstString8("ZR_GUI_TACTICAL_EDITOR_SUBSTITUTIONS_MATCH_PLAYERS"));
    if (auto* title = FindQuiet<ZrGuiLabel>("SubstitutesTitle"))
        title->SetTextId(ZrConstString8("ZR_GUI_TACTICAL_EDITOR_SUBSTITUTIONS_SUBSTITUTES"));
    m_uColourCursor = 0;
    FillLists();
    RefreshComparison();
    if (auto* pick = FindQuiet<ZrGuiButton>("AutoPick"))
        pick->SetDisabled(GetEditor() && GetEditor()->GetSituation() == 2);
    EnableChange(false);
    if (auto* tip = FindQuiet<ZrGuiLabel>("SpecialTipLabel"))
        tip->SetTextId(ZrConstString8("ZR_GUI_SUBSTITUTION_SUBSTITUTION_HELP_TEXT"));
}

void ZrTacticalEditorSubstitutionsMenu::RestoreHighlights()
{
    if (GetSecondSelection())
        HighlightPiece(GetSecondSelection(), true, false);
    if (GetFirstSelection())
        HighlightPiece(GetFirstSelection(), true, true);
}

void ZrTacticalEditorSubstitutionsMenu::RefreshComparison()
{
    const bool firstOnField = FindListOfPlayer(GetFirstSelection()) == LISTS_FIELD;
    const u32 m = firstOnField ? GetFirstSelection() : GetSecondSelection();
    const u32 s = firstOnField ? GetSecondSelection() : GetFirstSelection();
    u32 left = NO_SELECTION, right = NO_SELECTION;
    ChooseCompared(m, s, GetHighlightedPlayer(LISTS_FIELD), GetHighlightedPlayer(LISTS_SUBSTITUTES), &left, &right);
    ShowComparison(left, right);
}

void ZrTacticalEditorSubstitutionsMenu::OnRowClicked(ZrGuiListContainer* list, i32 row)
{
    ClickPlayer(PlayerOfRow(list, row), list && list->GetName() == ZrString8(LISTS_SUBSTITUTES));
}

void ZrTacticalEditorSubstitutionsMenu::ClickPlayer(u32 player, bool substitutesList)
{
    if (!player)
        return;
    if (player == GetFirstSelection() || player == GetSecondSelection()) {
        DeselectPlayer(player == GetFirstSelection() ? 0 : 1, true);
        return;
    }
    ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    if (!records || !records->CanUsePlayer(player))
        return;
    if (GetEditor()->GetSituation() == 2 && substitutesList) {
        // At most one selection from the substitutes' side during a match.
        const auto fromSubstitutes = [this](u32 p) { return p && FindListOfPlayer(p) == LISTS_SUBSTITUTES; };
        if (fromSubstitutes(GetSecondSelection()))
            DeselectPlayer(1, false);
        else if (fromSubstitutes(GetFirstSelection()))
            DeselectPlayer(0, false);
    }
    SelectPlayer(player, true, true);
}

void ZrTacticalEditorSubstitutionsMenu::Swap()
{
    ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    const u32 a = GetFirstSelection(), b = GetSecondSelection();
    if (!records || !a || !b || !records->CanSwap(a, b))
        return;
    records->SwapPlayers(a, b);
    DeselectPlayer(1, false);
    DeselectPlayer(0, false);
    m_uColourCursor = 0;
    FillLists();
    RefreshComparison();
    GetEditor()->RefreshTokens();
}

void ZrTacticalEditorSubstitutionsMenu::AutoPick()
{
    ZrGuiInterfaceTacticalEditor* editor = GetEditor();
    if (!editor || !editor->GetRecords())
        return;
    editor->GetRecords()->ApplyFormation(ZrTacticRecords::APPLY_AUTOMATIC);
    if (editor->GetPitch())
        editor->GetPitch()->PlacePieces();
    DeselectAll();
    Show();
}
