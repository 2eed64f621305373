// ZrGuiMatchResultsContent: the match's entries, goals and man of the match from its statistics rows, their texts,
// and the two pages' loading, filling and buttons.
#include "screens/match/ZrGuiMatchResultsContent.h"

#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrColor.h"
#include "core/ZrDate.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrFormationData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiInterface.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Stats = ZrMatchesStatisticsDataTable;
using Matches = ZrCalendarMatchesDataTable;
constexpr i32 FULL_MATCH = 120;

std::string Narrow(const ZrStringBase16& text)
{
    std::string out;
    for (u32 i = 0; i < text.m_uLength; ++i)
        out += text.m_pText[i] < 128 ? static_cast<char>(text.m_pText[i]) : '?';
    return out;
}

ZrGuiMatchResultsContent::PlayerEntry* FindEntry(std::vector<ZrGuiMatchResultsContent::PlayerEntry>& list,
                                                 u32 player)
{
    for (auto& entry : list)
        if (entry.m_uPlayer == player)
            return &entry;
    return nullptr;
}

void SetPlain(ZrGuiWidget* widget, const ZrStringBase16& text)
{
    if (auto* label = ZrRttiKindCast<ZrGuiLabel>(widget))
        label->SetText(text);
}
} // namespace

ZrGuiMatchResultsContent::ZrGuiMatchResultsContent(const ZrPath& resultLayout, const ZrPath& detailsLayout,
                                                   ZrGuiInterface* owner, const ZrDbRowRef& match)
    : m_kResultLayout(resultLayout), m_kDetailsLayout(detailsLayout), m_pOwner(owner), m_kMatch(match)
{
}

ZrGuiMatchResultsContent::~ZrGuiMatchResultsContent()
{
    Hide();
}

//-----------------------------------------------------------------------------
// The match's data
//-----------------------------------------------------------------------------

ZrString16 ZrGuiMatchResultsContent::Substitute(const ZrStringBase16& text, const std::vector<ZrString16>& arguments)
{
    ZrString16 out;
    for (u32 i = 0; i < text.m_uLength; ++i) {
        const char16_t c = text.m_pText[i];
        if (c == u'%' && i + 1 < text.m_uLength && text.m_pText[i + 1] >= u'1' && text.m_pText[i + 1] <= u'9') {
            const u32 n = u32(text.m_pText[i + 1] - u'1');
            if (n < arguments.size())
                out.Append(arguments[n]);
            ++i;
            continue;
        }
        out.AppendChar(c);
    }
    return out;
}

ZrString16 ZrGuiMatchResultsContent::MinuteText(i32 minute, const ZrStringBase16& suffix)
{
    return Substitute(ZrSettings::GetString16Unsafe("ZR_GUI_GOAL_TIME_FORMAT"),
                      {ZrString16(u"%1").Arg(minute), ZrString16(suffix)});
}

i32 ZrGuiMatchResultsContent::MinutesOnPitch(const PlayerEntry& entry)
{
    // Only a sending-off ends his match at the card's minute: a booked player plays on.
    const i32 end = entry.m_bRed && entry.m_iCardMinute ? entry.m_iCardMinute
                    : entry.m_iTimeOff                   ? entry.m_iTimeOff
                                                         : FULL_MATCH;
    return end - entry.m_iTimeOn;
}

bool ZrGuiMatchResultsContent::CompareForManOfTheMatch(const PlayerEntry& a, const PlayerEntry& b)
{
    if (a.m_fRating != b.m_fRating)
        return a.m_fRating > b.m_fRating;
    if (a.m_iGoals != b.m_iGoals)
        return a.m_iGoals > b.m_iGoals;
    const i32 ma = MinutesOnPitch(a), mb = MinutesOnPitch(b);
    if (ma != mb)
        return ma > mb;
    if (a.m_bRed != b.m_bRed)
        return !a.m_bRed;
    if (a.m_bYellow != b.m_bYellow)
        return !a.m_bYellow;
    return false;
}

void ZrGuiMatchResultsContent::BuildDetails(u32 match, Details* out)
{
    *out = Details();
    if (!match)
        return;
    const ZrCalendarMatchData data(match);
    if (!data.IsPlayed())
        return;
    ZrDbRowVector rows;
    data.GetStatistics(&rows);
    const u32 home = Matches::GetSquadHome(match).m_uRecord;
    const auto sideOf = [home](u32 row) { return Stats::GetSquad(row).m_uRecord == home ? 0u : 1u; };
    const auto name = [](u32 player) { return Narrow(ZrPlayerData(player).GetDisplayShortName()); };
    // Line-ups, from the last row to the first.
    for (size_t i = rows.size(); i-- > 0;) {
        const u32 row = rows[i].m_uRecord;
        if (Stats::GetAction(row) != ACTION_STARTER)
            continue;
        PlayerEntry entry;
        entry.m_uPlayer = Stats::GetPlayer(row).m_uRecord;
        entry.m_uSquad = Stats::GetSquad(row).m_uRecord;
        out->m_aEntries[sideOf(row)].push_back(entry);
    }
    // Substitutions, side by side: the k-th off with the k-th on, once both queues are equally long.
    for (u32 side = 0; side < 2; ++side) {
        std::vector<u32> off, on;
        for (const ZrDbRowRef& ref : rows) {
            const u32 row = ref.m_uRecord, action = Stats::GetAction(row);
            if (sideOf(row) != side || (action != ACTION_OFF && action != ACTION_ON))
                continue;
            (action == ACTION_OFF ? off : on).push_back(row);
            if (off.size() != on.size() || off.empty())
                continue;
            const i32 minute = Stats::GetTime(row);
            for (size_t k = 0; k < off.size(); ++k) {
                PlayerEntry* leaving = FindEntry(out->m_aEntries[side], Stats::GetPlayer(off[k]).m_uRecord);
                if (!leaving) {
                    ZR_LOG_ERROR("Player %s was not present on the pitch but has been marked as substituted in "
                                 "ZrMatchStatisticData::Array\n",
                                 name(Stats::GetPlayer(off[k]).m_uRecord).c_str());
                    continue;
                }
                leaving->m_iTimeOff = minute;
                PlayerEntry coming;
                coming.m_uPlayer = Stats::GetPlayer(on[k]).m_uRecord;
                coming.m_uSquad = Stats::GetSquad(on[k]).m_uRecord;
                coming.m_iTimeOn = minute;
                out->m_aEntries[side].push_back(coming);
            }
            off.clear();
            on.clear();
        }
    }
    // Events.
    for (const ZrDbRowRef& ref : rows) {
        const u32 row = ref.m_uRecord, action = Stats::GetAction(row), side = sideOf(row);
        const u32 player = Stats::GetPlayer(row).m_uRecord;
        const i32 minute = Stats::GetTime(row);
        PlayerEntry* entry = FindEntry(out->m_aEntries[side], player);
        switch (action) {
        case ACTION_GOAL:
        case ACTION_OWN_GOAL:
        case ACTION_PENALTY_GOAL: {
            if (!entry) {
                ZR_LOG_ERROR("Player %s was not present on the pitch but has goal/penalty data in "
                             "ZrMatchStatisticData::Array\n",
                             name(player).c_str());
                break;
            }
            const bool own = action == ACTION_OWN_GOAL;
            (own ? entry->m_iOwnGoals : entry->m_iGoals) += 1;
            std::vector<GoalEvent>& events = out->m_aGoals[own ? 1 - side : side];
            auto found = std::find_if(events.begin(), events.end(),
                                      [player](const GoalEvent& e) { return e.m_uPlayer == player; });
            if (found == events.end()) {
                GoalEvent event;
                event.m_uPlayer = player;
                event.m_bOwnGoal = own;
                events.push_back(event);
                found = events.end() - 1;
            }
            found->m_aMinutes.push_back(minute);
            found->m_aPenalties.push_back(action == ACTION_PENALTY_GOAL);
            break;
        }
        case ACTION_YELLOW:
        case ACTION_RED:
            if (!entry) {
                ZR_LOG_ERROR("Player %s was not present on the pitch but has red/yellow card data in "
                             "ZrMatchStatisticData::Array\n",
                             name(player).c_str());
                break;
            }
            if (action == ACTION_YELLOW) {
                if (entry->m_bYellow)
                    entry->m_bRed = true;
                entry->m_bYellow = true;
            } else {
                entry->m_bRed = true;
            }
            entry->m_iCardMinute = minute;
            break;
        case ACTION_INJURY:
            if (!entry) {
                ZR_LOG_ERROR("Player %s was not present on the pitch but has inury data in "
                             "ZrMatchStatisticData::Array\n",
                             name(player).c_str());
                break;
            }
            entry->m_bInjured = true;
            break;
        case ACTION_RATING:
            if (entry)
                entry->m_fRating = f32(Stats::GetTime(row)) / 10.0f;
            break;
        default:
            break;
        }
    }
    // The man of the match: home list, then away; a full tie keeps the earlier.
    const PlayerEntry* best = nullptr;
    for (u32 side = 0; side < 2; ++side)
        for (size_t i = 0; i < out->m_aEntries[side].size(); ++i) {
            const PlayerEntry& entry = out->m_aEntries[side][i];
            if (!best || CompareForManOfTheMatch(entry, *best)) {
                best = &entry;
                out->m_iManSide = i32(side);
                out->m_iManIndex = i32(i);
            }
        }
}

ZrString16 ZrGuiMatchResultsContent::FormatGoalEvent(const GoalEvent& event)
{
    ZrString16 text;
    const ZrString16 penalty = ZrSettings::GetString16Unsafe("ZR_GUI_PENALTY_GOAL_SHORT");
    for (size_t i = 0; i < event.m_aMinutes.size(); ++i) {
        if (i)
            text.Append(u", ");
        text.Append(MinuteText(event.m_aMinutes[i], event.m_aPenalties[i] ? penalty : ZrString16()));
    }
    text.Append(u" - ");
    text.Append(ZrPlayerData(event.m_uPlayer).GetDisplayShortName());
    if (event.m_bOwnGoal)
        text.Append(ZrSettings::GetString16Unsafe("ZR_GUI_OWN_GOAL_SHORT"));
    return text;
}

ZrString16 ZrGuiMatchResultsContent::CardText(const PlayerEntry& entry)
{
    ZrString16 text;
    if (entry.m_bInjured)
        text.Append(u"(Yr)");
    if (entry.m_bRed) {
        text.Append(entry.m_bYellow ? u"(D)" : u"(R)");
        text.Append(MinuteText(entry.m_iCardMinute, ZrString16()));
    } else if (entry.m_bYellow) {
        text.Append(u"(Y)");
    }
    return text;
}

ZrString16 ZrGuiMatchResultsContent::ManOfTheMatchText(u32 match, const Details& details)
{
    if (!match || details.m_iManSide < 0)
        return ZrString16();
    const PlayerEntry& man = details.m_aEntries[details.m_iManSide][size_t(details.m_iManIndex)];
    const ZrSquadData home(Matches::GetSquadHome(match).m_uRecord), away(Matches::GetSquadAway(match).m_uRecord);
    ZrString16 names[2] = {home.IsNull() ? ZrString16() : home.GetShortName(),
                           away.IsNull() ? ZrString16() : away.GetShortName()};
    if (names[0] == names[1] && !home.IsNull() && !away.IsNull()) {
        // The squad that is not the user's is renamed; the home squad when neither is.
        const u32 renamed = away.IsUserSquad() && !home.IsUserSquad() ? 0 : home.IsUserSquad() ? 1 : 0;
        const ZrSquadData& squad = renamed ? away : home;
        names[renamed] = squad.GetDistinctShortName(names[1 - renamed]);
    }
    const u32 side = man.m_uSquad == home.GetRecord() ? 0 : 1;
    return Substitute(ZrSettings::GetString16Unsafe("ZR_GUI_MATCH_RESULT_MANOFMATCH_FORMAT"),
                      {ZrPlayerData(man.m_uPlayer).GetDisplayShortName(), names[side]});
}

//-----------------------------------------------------------------------------
// The pages
//-----------------------------------------------------------------------------

ZrRefPtr<ZrGuiMovie> ZrGuiMatchResultsContent::LoadPage(const ZrPath& path)
{
    ZrRefPtr<ZrGuiMovie> movie = ZrGuiInterface::ReadGuiFile(path);
    if (!movie)
        return movie;
    if (ZrFlashMovie* flash = movie->GetFlashMovie())
        flash->SetVisible(false);
    return movie;
}

void ZrGuiMatchResultsContent::Load()
{
    // Only the content's own pages and the owner's status: the main thread reads them once LOADED.
    m_kResultMovie = LoadPage(m_kResultLayout);
    m_kDetailsMovie = LoadPage(m_kDetailsLayout);
    if (m_pOwner)
        m_pOwner->SetStatus(ZrGuiInterface::LOADED);
}

ZrGuiWidget* ZrGuiMatchResultsContent::Find(ZrGuiMovie* page, const char* name) const
{
    return page ? ZrRttiKindCast<ZrGuiWidget>(page->FindChildByName(ZrString8(name), true)) : nullptr;
}

u32 ZrGuiMatchResultsContent::CountBoundHandlers() const
{
    u32 count = 0;
    for (const auto& [page, name] : {std::pair{m_kResultMovie.Get(), "DetailsButton"},
                                     std::pair{m_kDetailsMovie.Get(), "Cancel"}})
        if (auto* button = ZrRttiKindCast<ZrGuiButton>(Find(page, name)))
            count += button->GetHandlers().GetCount(516);
    return count;
}

void ZrGuiMatchResultsContent::Show()
{
    for (ZrGuiMovie* page : {m_kResultMovie.Get(), m_kDetailsMovie.Get()})
        if (page) {
            page->OnActionScriptReady(true);
            page->InitWindow();
        }
    const bool played = m_kMatch.m_uRecord && ZrCalendarMatchData(m_kMatch.m_uRecord).IsPlayed();
    if (m_kMatch.m_uRecord)
        FillResult();
    if (!m_bBound) {
        if (auto* details = ZrRttiKindCast<ZrGuiButton>(Find(m_kResultMovie.Get(), "DetailsButton")))
            details->EnableEventHandler(ZrBind<&ZrGuiMatchResultsContent::OnDetailsButton>(this), true);
        if (auto* back = ZrRttiKindCast<ZrGuiButton>(Find(m_kDetailsMovie.Get(), "Cancel")))
            back->EnableEventHandler(ZrBind<&ZrGuiMatchResultsContent::OnDetailsCancel>(this), true);
        m_bBound = true;
    }
    if (ZrGuiWidget* details = Find(m_kResultMovie.Get(), "DetailsButton"))
        details->SetDisabled(!played);
    if (played)
        FillDetails();
}

void ZrGuiMatchResultsContent::Hide()
{
    if (!m_bBound)
        return;
    if (auto* details = ZrRttiKindCast<ZrGuiButton>(Find(m_kResultMovie.Get(), "DetailsButton")))
        details->EnableEventHandler(ZrBind<&ZrGuiMatchResultsContent::OnDetailsButton>(this), false);
    if (auto* back = ZrRttiKindCast<ZrGuiButton>(Find(m_kDetailsMovie.Get(), "Cancel")))
        back->EnableEventHandler(ZrBind<&ZrGuiMatchResultsContent::OnDetailsCancel>(this), false);
    m_bBound = false;
}

void ZrGuiMatchResultsContent::ShowDetails()
{
    if (ZrFlashMovie* flash = m_kResultMovie ? m_kResultMovie->GetFlashMovie() : nullptr)
        flash->SetVisible(false);
    if (ZrFlashMovie* flash = m_kDetailsMovie ? m_kDetailsMovie->GetFlashMovie() : nullptr)
        flash->SetVisible(true);
}

void ZrGuiMatchResultsContent::ShowResult()
{
    if (ZrFlashMovie* flash = m_kDetailsMovie ? m_kDetailsMovie->GetFlashMovie() : nullptr)
        flash->SetVisible(false);
    if (ZrFlashMovie* flash = m_kResultMovie ? m_kResultMovie->GetFlashMovie() : nullptr)
        flash->SetVisible(true);
}

void ZrGuiMatchResultsContent::OnDetailsButton(ZrGuiWidget*, i32)
{
    ShowDetails();
}

void ZrGuiMatchResultsContent::OnDetailsCancel(ZrGuiWidget*, i32)
{
    ShowResult();
}

void ZrGuiMatchResultsContent::FillHeader(ZrGuiMovie* page, bool played)
{
    const u32 match = m_kMatch.m_uRecord;
    const ZrDbRowRef calendar = Matches::GetCalendar(match);
    const ZrDivisionData division(calendar.m_uRecord ? ZrCalendarsDataTable::GetDivision(calendar.m_uRecord).m_uRecord
                                                     : 0);
    const ZrSquadData home(Matches::GetSquadHome(match).m_uRecord), away(Matches::GetSquadAway(match).m_uRecord);
    if (!division.IsNull()) {
        SetPlain(Find(page, "CompetitionName"),
                 LocalizeText(ZrDivisionsDataTable::GetInterfaceName(division.GetRecord())));
        if (ZrDivisionsDataTable::GetDivisionType(division.GetRecord()) != 0) {
            u8 day = 0;
            const ZrDbRowRef round = division.GetRoundOfDay(Matches::GetDay(match), &day);
            if (round.m_uRecord)
                SetPlain(Find(page, "CompetitionRound"),
                         Substitute(LocalizeText(ZrRoundsDataTable::GetInterfaceName(round.m_uRecord)),
                                    {ZrString16(u"%1").Arg(u32(day) + 1)}));
        }
    }
    const ZrDate date = Matches::GetDate(match);
    SetPlain(Find(page, "DateLabel"), Substitute(ZrString16(u"%1 %2"), {date.GetMonthName(1),
                                                                        ZrString16(u"%1").Arg(date.GetYear())}));
    if (!home.IsNull()) {
        ZrString16 place;
        const ZrDbRowRef town = ZrSquadsDataTable::GetTown(home.GetRecord());
        if (town.m_uRecord)
            place.Append(ZrTownsDataTable::GetName(town.m_uRecord));
        place.Append(u" - ");
        const ZrDbRowRef stadium = home.GetStadium();
        if (stadium.m_uRecord)
            place.Append(ZrStadiumsDataTable::GetName(stadium.m_uRecord));
        SetPlain(Find(page, "PlaceLabel"), place);
    }
    const ZrSquadData* squads[2] = {&home, &away};
    for (u32 side = 0; side < 2; ++side) {
        const char digit = char('1' + side);
        const ZrSquadData& squad = *squads[side];
        const std::string suffix(1, digit);
        SetPlain(Find(page, ("TeamName" + suffix).c_str()), squad.IsNull() ? ZrString16() : squad.GetName());
        if (auto* logo = ZrRttiKindCast<ZrGuiTeamLogoNew>(Find(page, ("Team" + suffix).c_str())))
            if (!squad.IsNull()) {
                u8 data[48] = {};
                squad.GetLogo(data);
                logo->SetLogoData(data);
            }
        const ZrFormationData formation = squad.IsNull() ? ZrFormationData() : squad.GetCurrentFormation();
        SetPlain(Find(page, ("ModuleTeam" + suffix).c_str()),
                 played && !formation.IsNull() ? formation.GetModuleText() : ZrString16(u"--"));
        SetPlain(Find(page, ("ScoreTeam" + suffix).c_str()),
                 played ? ZrString16(u"%1").Arg(u32(side ? Matches::GetAwayScore(match) : Matches::GetHomeScore(match)))
                        : ZrString16());
    }
    for (const char* extra : {"TopMatchExtraTeam1", "TopMatchExtraTeam2", "BottomMatchExtraTeam1",
                              "BottomMatchExtraTeam2", "TopMatchExtraSkillLabel", "BottomMatchExtraSkillLabel"})
        SetPlain(Find(page, extra), ZrString16());
    // The rows of a first leg and a shoot-out.
    const bool penalties = played && (Matches::GetHomePenalty(match) || Matches::GetAwayPenalty(match));
    u8 day = 0;
    const ZrDbRowRef round = division.IsNull() ? ZrDbRowRef() : division.GetRoundOfDay(Matches::GetDay(match), &day);
    const bool twoLegged = round.m_uRecord && ZrRoundsDataTable::GetTotFixtures(round.m_uRecord) == 2;
    const ZrDbRowRef other = Matches::GetOtherLeg(match);
    if (twoLegged && other.m_uRecord && other.m_uRecord != match && ZrCalendarMatchData(other.m_uRecord).IsPlayed()) {
        const char* row = penalties ? "Top" : "Bottom";
        const std::string prefix = std::string(row) + "MatchExtra";
        // The sides swap between the legs.
        const u32 leg = other.m_uRecord;
        SetPlain(Find(page, (prefix + "Team1").c_str()), ZrString16(u"%1").Arg(u32(Matches::GetAwayScore(leg))));
        SetPlain(Find(page, (prefix + "Team2").c_str()), ZrString16(u"%1").Arg(u32(Matches::GetHomeScore(leg))));
        if (auto* letter = ZrRttiKindCast<ZrGuiLabel>(Find(page, (prefix + "SkillLabel").c_str())))
            letter->SetTextId(ZrString8("ZR_GUI_FIRSTLEG_LETTER"));
    }
    if (penalties) {
        SetPlain(Find(page, "BottomMatchExtraTeam1"), ZrString16(u"%1").Arg(u32(Matches::GetHomePenalty(match))));
        SetPlain(Find(page, "BottomMatchExtraTeam2"), ZrString16(u"%1").Arg(u32(Matches::GetAwayPenalty(match))));
        if (auto* letter = ZrRttiKindCast<ZrGuiLabel>(Find(page, "BottomMatchExtraSkillLabel")))
            letter->SetTextId(ZrString8("ZR_GUI_PENALTYSHOOTOUT_LETTER"));
    }
}

void ZrGuiMatchResultsContent::FillResult()
{
    const bool played = m_kMatch.m_uRecord && ZrCalendarMatchData(m_kMatch.m_uRecord).IsPlayed();
    for (ZrGuiMovie* page : {m_kResultMovie.Get(), m_kDetailsMovie.Get()})
        if (page)
            FillHeader(page, played);
    SetPlain(Find(m_kResultMovie.Get(), "NameManOfTheMatch"), ZrString16(u"--"));
    if (!played)
        if (auto* list = ZrRttiKindCast<ZrGuiListContainer>(Find(m_kResultMovie.Get(), "MatchResultContainer"))) {
            list->SetRowCount(0);
            list->SetDisabled(true);
        }
}

void ZrGuiMatchResultsContent::FillDetails()
{
    BuildDetails(m_kMatch.m_uRecord, &m_kDetails);
    const ZrString16 man = ManOfTheMatchText(m_kMatch.m_uRecord, m_kDetails);
    if (man.Length())
        for (ZrGuiMovie* page : {m_kResultMovie.Get(), m_kDetailsMovie.Get()})
            if (auto* label = ZrRttiKindCast<ZrGuiLabel>(Find(page, "NameManOfTheMatch"))) {
                label->SetText(man);
                label->SetColor(g_kGuiMatchResultManofmatchColor);
            }
    if (auto* list = ZrRttiKindCast<ZrGuiListContainer>(Find(m_kResultMovie.Get(), "MatchResultContainer"))) {
        list->SetDisabled(true);
        const u32 rows = std::max<u32>(u32(std::max(m_kDetails.m_aGoals[0].size(), m_kDetails.m_aGoals[1].size())),
                                       list->GetMaximum());
        list->SetRowCount(rows);
        for (u32 r = 0; r < rows; ++r)
            for (u32 side = 0; side < 2; ++side)
                SetPlain(list->GetCellWidget(side * 2, r), r < m_kDetails.m_aGoals[side].size()
                                                                ? FormatGoalEvent(m_kDetails.m_aGoals[side][r])
                                                                : ZrString16());
    }
    if (auto* list = ZrRttiKindCast<ZrGuiListContainer>(Find(m_kDetailsMovie.Get(), "MatchDetailsContainer"))) {
        list->SetDisabled(true);
        const u32 rows = std::max<u32>(
            u32(std::max(m_kDetails.m_aEntries[0].size(), m_kDetails.m_aEntries[1].size())), list->GetMaximum());
        list->SetRowCount(rows);
        for (u32 r = 0; r < rows; ++r)
            for (u32 side = 0; side < 2; ++side) {
                const u32 c = side * 5;
                const bool has = r < m_kDetails.m_aEntries[side].size();
                const PlayerEntry* entry = has ? &m_kDetails.m_aEntries[side][r] : nullptr;
                ZrString16 name;
                if (entry) {
                    if (entry->m_iTimeOn) {
                        name.Append(MinuteText(entry->m_iTimeOn, ZrString16()));
                        name.Append(u" ");
                    }
                    name.Append(ZrPlayerData(entry->m_uPlayer).GetDisplayShortName());
                }
                char rating[16] = {};
                if (entry)
                    std::snprintf(rating, sizeof(rating), "%.2f", static_cast<double>(entry->m_fRating));
                SetPlain(list->GetCellWidget(c + 1, r), name);
                SetPlain(list->GetCellWidget(c + 2, r), entry ? CardText(*entry) : ZrString16());
                SetPlain(list->GetCellWidget(c + 3, r),
                         entry && entry->m_iGoals > 0 ? ZrString16(u"%1").Arg(entry->m_iGoals) : ZrString16());
                SetPlain(list->GetCellWidget(c + 4, r), entry ? ZrString16().FromUtf8(rating) : ZrString16());
            }
    }
}
