// ZrTacticalEditorOpponentAnalysis: the opponent analysis's fills and handlers, and its rules.
#include "screens/match/tactics/ZrTacticalEditorOpponentAnalysis.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserSquadData.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiGenericType.h"
#include "screens/club/ZrGuiInterfaceCompetition.h"
#include "screens/match/ZrGuiInterfacePreMatch.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorPanelUtilities.h"
#include "screens/match/tactics/ZrTacticalEditorPlayerListsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using Lists = ZrTacticalEditorPlayerListsPanel;
constexpr const char* ANALYSIS_LISTS[2] = {"UserTeamList", "OpponentTeamList"};
// The seven figures' labels, in the order of ComputeFigures.
constexpr const char* ANALYSIS_FIGURES[7] = {"OverallSkillLabel",  "AttackSkillLabel",    "MidfieldSkillLabel",
                                             "DefendingSkillLabel", "PhysicalSkillLabel", "TecnicalSkillLabel",
                                             "TacticalSkillLabel"};
constexpr const char* ANALYSIS_SKILL_KEYS[16] = {
    "ZR_PLAYER_SKILL_SPEED",      "ZR_PLAYER_SKILL_STAMINA",    "ZR_PLAYER_SKILL_AERIAL_ABILITY",
    "ZR_PLAYER_SKILL_STRENGTH",   "ZR_PLAYER_SKILL_INTEGRITY",  "ZR_PLAYER_SKILL_HANDLING",
    "ZR_PLAYER_SKILL_FINISHING",  "ZR_PLAYER_SKILL_FREE_KICKS", "ZR_PLAYER_SKILL_PASSING",
    "ZR_PLAYER_SKILL_MARKING",    "ZR_PLAYER_SKILL_DRIBBLING",  "ZR_PLAYER_SKILL_POSITIONING",
    "ZR_PLAYER_SKILL_CREATIVITY", "ZR_PLAYER_SKILL_LEADERSHIP", "ZR_PLAYER_SKILL_DETERMINATION",
    "ZR_PLAYER_SKILL_TEAM_WORK"};
// The formation of the coming opponent, shared by every squad the user meets.
constexpr u32 ANALYSIS_OPPONENT_TYPE = 0x10;

ZrString16 AnalysisNumber(i32 value)
{
    const std::string text = std::to_string(value);
    return ZrString16(std::u16string(text.begin(), text.end()).c_str());
}

std::string AnalysisName(const char* stem, u32 side)
{
    return std::string(stem) + char('1' + side);
}

ZrGuiLabel* AnalysisCell(const ZrGuiListContainer* list, u32 column, u32 row)
{
    ZrGuiWidget* cell = list ? list->GetCellWidget(column, row) : nullptr;
    return cell ? ZrRttiKindCast<ZrGuiLabel>(cell) : nullptr;
}

void AnalysisSetInteger(ZrGuiWidget* widget, i32 value)
{
    ZrRttiArg arg;
    arg.Set<i32>(ZrRttiType<i32>::Get(), value);
    widget->SetUserValue(arg);
}

i32 AnalysisInteger(const ZrGuiWidget* widget, i32 fallback)
{
    if (!widget || widget->GetUserValue().GetType() != ZrRttiType<i32>::Get())
        return fallback;
    return static_cast<i32>(ZrRttiArg::GetIntegerValue(&widget->GetUserValue()));
}

// The player a list's row carries, none for -1 or a row without one.
u32 AnalysisPlayerOfRow(const ZrGuiListContainer* list, i32 row)
{
    const ZrGuiWidget* cell = list && row >= 0 ? list->GetCellWidget(1, u32(row)) : nullptr;
    if (!cell || cell->GetUserValue().GetType() != ZrRttiType<u32>::Get())
        return 0;
    return static_cast<u32>(ZrRttiArg::GetIntegerValue(&cell->GetUserValue()));
}

ZrString16 AnalysisRoleAndName(const ZrPlayerData& player)
{
    return ZrString16((std::u16string(ZrPlayerData::GetRoleLabel(player.GetFirstRole()).CStr()) + u" " +
                       player.GetDisplayShortName().CStr())
                          .c_str());
}
} // namespace

ZrTacticalEditorOpponentAnalysis::~ZrTacticalEditorOpponentAnalysis()
{
    BindHandlers(false);
}

//-----------------------------------------------------------------------------
// Opening
//-----------------------------------------------------------------------------

void ZrTacticalEditorOpponentAnalysis::FindChildren()
{
    if (auto* toggle = FindQuiet<ZrGuiWidget>("switchButton"))
        AnalysisSetInteger(toggle, 1);
    ToggleView();
    ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    const ZrSquadData squad = records ? records->GetSquad() : ZrSquadData();
    if (auto* logo = FindQuiet<ZrGuiTeamLogoNew>("UserTeamLogo"); logo && !squad.IsNull()) {
        u8 data[48] = {};
        squad.GetLogo(data);
        logo->SetLogoData(data);
    }
    if (auto* name = FindQuiet<ZrGuiLabel>("UserTeamName"))
        name->SetText(squad.IsNull() ? ZrString16() : squad.GetName());
    m_iOpponent = 0;
    m_vMatches.clear();
    const ZrUserSquadData user = !squad.IsNull() && squad.IsUserSquad() ? squad.GetUserSquadData() : ZrUserSquadData();
    if (!user.IsNull()) {
        const u32 year = u32(GetCurrentSeasonYear());
        u8 day = 0;
        bool home = false;
        ZrDivisionData division;
        ZrDate date;
        ZrDbRowRef next;
        if (user.GetNextMatch(year, &day, &home, &division, &date, &next))
            user.GetMatchesFromDate(year, &m_vMatches, date);
    }
    if (auto* details = FindQuiet<ZrGuiListContainer>("AttributesDetailsList")) {
        details->SetRowCount(SKILLS);
        for (u32 row = 0; row < SKILLS; ++row) {
            if (ZrGuiLabel* name = AnalysisCell(details, 1, row))
                name->SetText(ZrSettings::GetString16Unsafe(ANALYSIS_SKILL_KEYS[row]));
            for (u32 column : {0u, 2u})
                if (ZrGuiLabel* value = AnalysisCell(details, column, row))
                    value->SetText(ZrString16());
        }
    }
    for (const char* name : ANALYSIS_LISTS)
        if (auto* list = FindQuiet<ZrGuiListContainer>(name))
            AnalysisSetInteger(list, NO_ROW);
    FillOpponentSide();
    const bool arrows = GetEditor() && GetEditor()->GetSituation() == 0 && m_vMatches.size() > 1;
    for (const char* name : {"LeftArrowButton", "RightArrowButton"})
        if (auto* arrow = FindQuiet<ZrGuiWidget>(name))
            arrow->SetVisible(arrows);
}

void ZrTacticalEditorOpponentAnalysis::BindHandlers(bool bind)
{
    if (bind == m_bBound)
        return;
    m_bBound = bind;
    namespace U = ZrTacticalEditorPanelUtilities;
    const struct
    {
        const char* m_pName;
        ZrGuiHandler m_kHandler;
    } buttons[] = {{"back", ZrBind<&ZrTacticalEditorOpponentAnalysis::OnBack>(this)},
                   {"switchButton", ZrBind<&ZrTacticalEditorOpponentAnalysis::ToggleView>(this)},
                   {"LeftArrowButton", ZrBind<&ZrTacticalEditorOpponentAnalysis::OnLeft>(this)},
                   {"RightArrowButton", ZrBind<&ZrTacticalEditorOpponentAnalysis::OnRight>(this)}};
    for (const auto& b : buttons)
        U::BindButtonHandler(ZrConstString8(b.m_pName), GetLayout(), b.m_kHandler, bind);
    for (const char* name : ANALYSIS_LISTS)
        U::BindRowHandlers(FindQuiet<ZrGuiListContainer>(name), ZrBind<&ZrTacticalEditorOpponentAnalysis::OnRowOver>(this),
                           ZrBind<&ZrTacticalEditorOpponentAnalysis::OnRowOut>(this),
                           ZrBind<&ZrTacticalEditorOpponentAnalysis::OnRowClicked>(this), bind);
}

void ZrTacticalEditorOpponentAnalysis::Show()
{
    if (GetEditor())
        GetEditor()->ResetSubPanels();
    FillUserSide();
    SetVisible(true);
}

//-----------------------------------------------------------------------------
// The two sides
//-----------------------------------------------------------------------------

void ZrTacticalEditorOpponentAnalysis::ComputeFigures(const ZrPlayerList& players, const ZrFormationData& formation,
                                                      f32 out[FIGURES])
{
    f32 strengths[7];
    ZrSquadData::ComputeTeamStrengths(strengths, players, formation.IsNull() ? nullptr : &formation);
    const u32 order[FIGURES] = {6, 5, 4, 3, 0, 1, 2};
    for (u32 i = 0; i < FIGURES; ++i)
        out[i] = strengths[order[i]];
}

void ZrTacticalEditorOpponentAnalysis::UserLineUp(ZrPlayerList* players, ZrFormationData* formation)
{
    *formation = ZrFormationData::FindFirstOfType(ZrFormationData::TYPE_DEFAULT);
    players->clear();
    for (u32 position = 0; !formation->IsNull() && position < ZrFormationData::PITCH_POSITIONS; ++position)
        if (const u32 player = formation->GetPlayerOfPosition(position))
            players->push_back(ZrPlayerData(player));
}

void ZrTacticalEditorOpponentAnalysis::FillFigures(u32 side, const f32 own[FIGURES], const f32* other)
{
    for (u32 i = 0; i < FIGURES; ++i) {
        auto* label = FindQuiet<ZrGuiSkillLabel>(AnalysisName(ANALYSIS_FIGURES[i], side).c_str());
        if (!label)
            continue;
        label->SetText(AnalysisNumber(i32(std::trunc(own[i]))));
        // The user's side alone keeps the colours of the last comparison with an opponent.
        if (other)
            Lists::ColorByComparison(label, own[i], other[i]);
    }
}

void ZrTacticalEditorOpponentAnalysis::FillBestAndWeakest(u32 side, const ZrPlayerList& players)
{
    std::vector<f32> ratings;
    for (const ZrPlayerData& player : players)
        ratings.push_back(player.GetBestRoleRating(0));
    i32 best = -1, weakest = -1;
    ChooseBestAndWeakest(ratings, &best, &weakest);
    const struct
    {
        const char* m_pStem;
        i32 m_iIndex;
    } labels[] = {{"BestPlayerText", best}, {"WeakestPlayerText", weakest}};
    for (const auto& l : labels)
        if (auto* label = FindQuiet<ZrGuiLabel>(AnalysisName(l.m_pStem, side).c_str()))
            label->SetText(l.m_iIndex >= 0 ? AnalysisRoleAndName(players[size_t(l.m_iIndex)]) : ZrString16());
}

void ZrTacticalEditorOpponentAnalysis::FillAreas(u32 side, const ZrSquadData& squad)
{
    EArea best = AREA_MIDFIELD, weakest = AREA_ATTACK;
    FindBestAndWeakestArea(squad, &best, &weakest);
    if (auto* label = FindQuiet<ZrGuiLabel>(AnalysisName("BestAreaText", side).c_str()))
        label->SetTextId(ZrConstString8(AreaTextId(best)));
    if (auto* label = FindQuiet<ZrGuiLabel>(AnalysisName("WeakestAreaText", side).c_str()))
        label->SetTextId(ZrConstString8(AreaTextId(weakest)));
}

void ZrTacticalEditorOpponentAnalysis::FillUserSide()
{
    ZrPlayerList lineUp;
    ZrFormationData formation;
    UserLineUp(&lineUp, &formation);
    f32 figures[FIGURES];
    ComputeFigures(lineUp, formation, figures);
    FillFigures(0, figures, nullptr);
    ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    if (!records)
        return;
    ZrPlayerList field;
    for (const ZrPlayerData& player : records->GetFieldPlayers())
        if (!player.IsNull())
            field.push_back(player);
    FillTeamList("FormationText1", records->GetWorkingTactic(), ANALYSIS_LISTS[0], field);
    FillBestAndWeakest(0, field);
    FillAreas(0, records->GetSquad());
}

void ZrTacticalEditorOpponentAnalysis::FillOpponentSide()
{
    if (m_vMatches.empty())
        return;
    m_iOpponent = NormaliseOpponentIndex(m_iOpponent, i32(m_vMatches.size()));
    const u32 match = m_vMatches[size_t(m_iOpponent)].m_uRecord;
    ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    const u32 own = records ? records->GetSquad().GetRecord() : 0;
    const u32 away = ZrCalendarMatchesDataTable::GetSquadAway(match).m_uRecord;
    m_kOpponent = ZrSquadData(away == own ? ZrCalendarMatchesDataTable::GetSquadHome(match).m_uRecord : away);
    if (auto* logo = FindQuiet<ZrGuiTeamLogoNew>("OpponentTeamLogo"); logo && !m_kOpponent.IsNull()) {
        u8 data[48] = {};
        m_kOpponent.GetLogo(data);
        logo->SetLogoData(data);
    }
    if (auto* name = FindQuiet<ZrGuiLabel>("OpponentTeamName"))
        name->SetText(m_kOpponent.IsNull() ? ZrString16() : m_kOpponent.GetName());

    ZrPlayerList userLineUp, lineUp;
    ZrFormationData userFormation;
    UserLineUp(&userLineUp, &userFormation);
    const ZrFormationData formation = ZrGuiInterfacePreMatch::ChooseLineUp(
        m_kOpponent, ZrFormationData::FindFirstOfType(ANALYSIS_OPPONENT_TYPE), &lineUp);
    f32 user[FIGURES], opponent[FIGURES];
    ComputeFigures(userLineUp, userFormation, user);
    ComputeFigures(lineUp, formation, opponent);
    FillFigures(0, user, opponent);
    FillFigures(1, opponent, user);
    FillTeamList("FormationText2", formation, ANALYSIS_LISTS[1], lineUp);

    ZrPlayerList squadPlayers;
    if (!m_kOpponent.IsNull())
        m_kOpponent.GetPlayers(squadPlayers);
    if (squadPlayers.size() > ZrFormationData::PITCH_POSITIONS)
        squadPlayers.resize(ZrFormationData::PITCH_POSITIONS);
    FillBestAndWeakest(1, squadPlayers);
    FillAreas(1, m_kOpponent);
    FillCompetition(match);
    ComparePlayers();
    // The new opponent shows at once, not a frame late.
    ZrGuiMovie* movie = GetLayout() ? GetLayout()->GetMovie() : nullptr;
    if (ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr)
        flash->AdvanceNow();
}

void ZrTacticalEditorOpponentAnalysis::FillCompetition(u32 match)
{
    const u32 group = ZrCalendarMatchesDataTable::GetGroup(match).m_uRecord;
    const u32 round = group ? ZrGroupsDataTable::GetRound(group).m_uRecord : 0;
    const ZrDivisionData division(round ? ZrRoundsDataTable::GetDivision(round).m_uRecord : 0);
    ZrString16 text;
    if (!division.IsNull()) {
        const u32 record = division.GetRecord();
        if (ZrDivisionsDataTable::GetDivisionType(record) == 0) {
            text = LocalizeText(ZrDivisionsDataTable::GetInterfaceName(record));
        } else {
            const ZrDbRowRef active = division.GetActiveRound();
            const u8 day = active.m_uRecord
                               ? division.GetDayInRound(active, ZrCalendarMatchesDataTable::GetDay(match))
                               : ZrDivisionData::ROUND_NOT_FOUND;
            ZrString16 roundName =
                active.m_uRecord ? LocalizeText(ZrRoundsDataTable::GetInterfaceName(active.m_uRecord)) : ZrString16();
            roundName.ReplaceAll(u"%1", AnalysisNumber(i32(day)).CStr());
            text = LocalizeText(ZrDivisionsDataTable::GetName(record));
            text.Append(u" ");
            text.Append(roundName);
        }
    }
    if (auto* name = FindQuiet<ZrGuiLabel>("CompetitionName"))
        name->SetText(text);
    if (auto* icon = FindQuiet<ZrGuiMultiIcon>("CompetitionIcon"); icon && !division.IsNull())
        icon->SetIcon(i32(ZrGuiInterfaceCompetition::GetCompetitionIconIndex(division.GetRow())));
}

void ZrTacticalEditorOpponentAnalysis::FillTeamList(const char* labelName, const ZrFormationData& formation,
                                                    const char* listName, const ZrPlayerList& players)
{
    if (auto* label = FindQuiet<ZrGuiLabel>(labelName))
        label->SetText(formation.IsNull() ? ZrString16() : formation.GetModuleText());
    auto* list = FindQuiet<ZrGuiListContainer>(listName);
    if (!list)
        return;
    list->SetRowCount(ZrFormationData::PITCH_POSITIONS);
    for (u32 row = 0; row < ZrFormationData::PITCH_POSITIONS; ++row) {
        const ZrPlayerData player = row < players.size() ? players[row] : ZrPlayerData();
        const ZrString16 texts[4] = {
            player.IsNull() ? ZrString16() : ZrPlayerData::GetRoleLabel(player.GetFirstRole()),
            player.IsNull() ? ZrString16() : AnalysisNumber(player.GetShirtNumber()),
            player.IsNull() ? ZrString16() : player.GetDisplayShortName(), ZrString16()};
        for (u32 column = 0; column < 4; ++column)
            if (ZrGuiLabel* cell = AnalysisCell(list, column, row)) {
                cell->SetText(texts[column]);
                if (column == 1) {
                    ZrRttiArg arg;
                    arg.Set<u32>(ZrRttiType<u32>::Get(), player.GetRecord());
                    cell->SetUserValue(arg);
                }
            }
    }
}

void ZrTacticalEditorOpponentAnalysis::FindBestAndWeakestArea(const ZrSquadData& squad, EArea* best,
                                                              EArea* weakest) const
{
    const ZrFormationData shared = ZrFormationData::FindFirstOfType(
        !squad.IsNull() && squad.IsUserSquad() ? u32(ZrFormationData::TYPE_DEFAULT) : ANALYSIS_OPPONENT_TYPE);
    ZrPlayerList lineUp;
    const ZrFormationData formation = ZrGuiInterfacePreMatch::ChooseLineUp(squad, shared, &lineUp);
    f32 figures[FIGURES];
    ComputeFigures(lineUp, formation, figures);
    ChooseAreas(figures[3], figures[2], figures[1], best, weakest);
}

//-----------------------------------------------------------------------------
// The view, the rows and the comparison
//-----------------------------------------------------------------------------

void ZrTacticalEditorOpponentAnalysis::ToggleView()
{
    auto* toggle = FindQuiet<ZrGuiButton>("switchButton");
    const i32 view = 1 - AnalysisInteger(toggle, 0);
    if (toggle) {
        AnalysisSetInteger(toggle, view);
        toggle->SetTextKey(ZrConstString8(view == 1 ? "ZR_GUI_TACTICAL_EDITOR_SUBSTITUTIONS_SWITCH_TO_OVERALL"
                                                    : "ZR_GUI_TACTICAL_EDITOR_SUBSTITUTIONS_SWITCH_TO_DETAILED"));
    }
    const bool detailed = view == 1;
    for (const char* name : {"UserListPanel", "OpponentListPanel", "AttributesDetailsPanel", "AttributesTitleLabel1",
                             "AttributesTitleLabel2"})
        if (auto* widget = FindQuiet<ZrGuiWidget>(name))
            widget->SetVisible(detailed);
    for (const char* name : {"StatsPanel1", "StatsPanel2", "AttributesOverallPanel"})
        if (auto* widget = FindQuiet<ZrGuiWidget>(name))
            widget->SetVisible(!detailed);
    if (auto* title = FindQuiet<ZrGuiLabel>("AttributesTitle"))
        title->SetTextId(ZrConstString8(detailed ? "ZR_GUI_TACTICAL_EDITOR_SUBSTITUTIONS_OVERALL_COMPARISON"
                                                 : "ZR_GUI_TACTICAL_EDITOR_SUBSTITUTIONS_COMPARISON"));
}

void ZrTacticalEditorOpponentAnalysis::MarkRow(ZrGuiListContainer* list, i32 row)
{
    if (!list)
        return;
    const i32 old = AnalysisInteger(list, NO_ROW);
    AnalysisSetInteger(list, row);
    if (old != NO_ROW && old != row)
        list->SetRowSelected(u32(old), false);
    if (row != NO_ROW)
        list->SetRowSelected(u32(row), true);
}

void ZrTacticalEditorOpponentAnalysis::ComparePlayers()
{
    u32 players[2] = {};
    for (u32 side = 0; side < 2; ++side) {
        const auto* list = FindQuiet<ZrGuiListContainer>(ANALYSIS_LISTS[side]);
        const i32 row = m_aiHighlighted[side] != NO_ROW ? m_aiHighlighted[side] : AnalysisInteger(list, NO_ROW);
        players[side] = AnalysisPlayerOfRow(list, row);
    }
    const auto rated = [](u32 player) { return Lists::DisplayRound(ZrPlayerData(player).GetBestRoleRating(0) * 100.0f); };
    for (u32 side = 0; side < 2; ++side)
        if (auto* label = FindQuiet<ZrGuiSkillLabel>(AnalysisName("AttributesTitleLabel", side).c_str())) {
            label->SetText(players[side] ? AnalysisNumber(rated(players[side])) : ZrString16());
            Lists::ColorByComparison(label, players[side] ? f32(rated(players[side])) : Lists::MISSING,
                                     players[1 - side] ? f32(rated(players[1 - side])) : Lists::MISSING);
        }
    auto* details = FindQuiet<ZrGuiListContainer>("AttributesDetailsList");
    for (u32 row = 0; details && row < SKILLS && row < details->GetRowCount(); ++row) {
        f32 values[2];
        for (u32 side = 0; side < 2; ++side)
            values[side] = players[side] ? f32(Lists::DisplayRound(
                                               ZrPlayerData(players[side]).GetAttribute(i32(row), false, true) * 100.0f))
                                         : Lists::MISSING;
        for (u32 side = 0; side < 2; ++side)
            if (ZrGuiLabel* cell = AnalysisCell(details, side == 0 ? 0u : 2u, row)) {
                cell->SetText(players[side] ? AnalysisNumber(i32(values[side])) : ZrString16());
                Lists::ColorByComparison(cell, values[side], values[1 - side]);
            }
    }
}

void ZrTacticalEditorOpponentAnalysis::StepOpponent(i32 step)
{
    m_iOpponent += step;
    FillOpponentSide();
}

void ZrTacticalEditorOpponentAnalysis::OnBack()
{
    if (GetEditor())
        GetEditor()->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
}

void ZrTacticalEditorOpponentAnalysis::OnLeft()
{
    StepOpponent(-1);
}

void ZrTacticalEditorOpponentAnalysis::OnRight()
{
    StepOpponent(1);
}

void ZrTacticalEditorOpponentAnalysis::OnRowOver(ZrGuiWidget* list, i32 row)
{
    m_aiHighlighted[list && list->GetName() == ZrString8(ANALYSIS_LISTS[1]) ? 1 : 0] = row;
    ComparePlayers();
}

void ZrTacticalEditorOpponentAnalysis::OnRowOut(ZrGuiWidget* list, i32)
{
    m_aiHighlighted[list && list->GetName() == ZrString8(ANALYSIS_LISTS[1]) ? 1 : 0] = NO_ROW;
    ComparePlayers();
}

void ZrTacticalEditorOpponentAnalysis::OnRowClicked(ZrGuiWidget* list, i32 row)
{
    MarkRow(list ? ZrRttiKindCast<ZrGuiListContainer>(list) : nullptr, row);
    ComparePlayers();
}

//-----------------------------------------------------------------------------
// The rules on their own
//-----------------------------------------------------------------------------


i32 ZrTacticalEditorOpponentAnalysis::NormaliseOpponentIndex(i32 index, i32 matches)
{
    if (matches <= 0)
        return 0;
    if (index >= matches || index >= 4)
        return 0;
    if (index < 0)
        return std::min(matches - 1, 3);
    return index;
}

void ZrTacticalEditorOpponentAnalysis::ChooseAreas(f32 defence, f32 midfield, f32 attack, EArea* best, EArea* weakest)
{
    if (midfield < attack) {
        *weakest = AREA_MIDFIELD;
        *best = AREA_ATTACK;
    } else {
        *weakest = AREA_ATTACK;
        *best = AREA_MIDFIELD;
    }
    const f32 weakestValue = *weakest == AREA_MIDFIELD ? midfield : attack;
    const f32 bestValue = *best == AREA_MIDFIELD ? midfield : attack;
    if (defence < weakestValue)
        *weakest = AREA_DEFENCE;
    else if (defence > bestValue)
        *best = AREA_DEFENCE;
}

const char* ZrTacticalEditorOpponentAnalysis::AreaTextId(u32 area)
{
    return area == AREA_DEFENCE    ? "ZR_GUI_PREMATCH_DEFENSE_VALUE"
           : area == AREA_MIDFIELD ? "ZR_GUI_PREMATCH_MIDFIELD_VALUE"
                                   : "ZR_GUI_PREMATCH_ATTACK_VALUE";
}

void ZrTacticalEditorOpponentAnalysis::ChooseBestAndWeakest(const std::vector<f32>& ratings, i32* best, i32* weakest)
{
    *best = ratings.empty() ? -1 : 0;
    *weakest = *best;
    for (size_t i = 1; i < ratings.size(); ++i) {
        if (ratings[i] > ratings[size_t(*best)])
            *best = static_cast<i32>(i);
        else if (ratings[i] < ratings[size_t(*weakest)])
            *weakest = static_cast<i32>(i);
    }
}
