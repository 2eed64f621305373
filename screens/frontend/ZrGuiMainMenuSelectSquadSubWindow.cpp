// ZrGuiMainMenuSelectSquadSubWindow: the divisions and clubs of the chosen nation, the club's information and kit on
// the kit editor's player, the kit reset behind the transition effect and the copy of the club into the parameters.
#include "screens/frontend/ZrGuiMainMenuSelectSquadSubWindow.h"

#include "core/ZrLogger.h"
#include "core/ZrNumberText.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiClubInfoItem.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "rtti/ZrRttiClass.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

ZR_SETTING_UCS2(s_kTextAttack, "ZR_GUI_KIT_EDITOR_SELECT_TEAM_ATTACKING_LABEL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextDefence, "ZR_GUI_KIT_EDITOR_SELECT_TEAM_DEFENSIVE_LABEL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextMidfield, "ZR_GUI_KIT_EDITOR_SELECT_TEAM_MIDFIELD_LABEL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_ASCII(s_kKitTemplate, "ZR_GUI_KIT_EDITOR_KIT_CREATE_KIT_TEMPLATE", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_UINT(s_uPlayerNumber, "ZR_GUI_KIT_EDITOR_PLAYER_NUMBER", ZrSettings::CATEGORY_TUNABLE, 12);
// The main menu's palette choice for the clubs' logos on the footballer; off: they show as the database has them.
ZR_SETTING_BOOL(s_bSquadLogoToPalette, "ZR_KIT_EDITOR_SQUAD_LOGO_TO_PALETTE", ZrSettings::CATEGORY_TUNABLE, false);

namespace
{
using Parameters = ZrMainMenuNewGameParametersWithEvents;

template <class T>
T* FindSquadPageWidget(const char* name, ZrGuiWidget* parent)
{
    ZrGuiObject* found = parent ? parent->FindChildByName(ZrString8(name), true) : nullptr;
    T* typed = ZrRttiKindCast<T>(found);
    if (!typed)
        ZR_LOG_ERROR("Unable to find %s GUI widget\n", name);
    return typed;
}

char16_t FoldCase(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Names compared without regard to the case of their letters.
i32 CompareNoCase(const ZrString16& a, const ZrString16& b)
{
    const u32 length = std::min(a.Length(), b.Length());
    for (u32 i = 0; i < length; ++i) {
        const char16_t x = FoldCase(a.CStr()[i]), y = FoldCase(b.CStr()[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.Length() == b.Length() ? 0 : (a.Length() < b.Length() ? -1 : 1);
}

// The pattern with "%1" replaced by the value in decimal.
ZrString16 FillValue(const ZrString16& pattern, i32 value)
{
    const std::string number = std::to_string(value);
    ZrString16 out;
    const char16_t* p = pattern.CStr();
    for (u32 i = 0; i < pattern.Length(); ++i) {
        if (p[i] == u'%' && i + 1 < pattern.Length() && p[i + 1] == u'1') {
            for (char c : number) {
                const char16_t unit = static_cast<char16_t>(c);
                out.Append(&unit, 1);
            }
            ++i;
        } else {
            out.Append(&p[i], 1);
        }
    }
    return out;
}

// A block of the squad's row into a code of the parameters' size, zero-padded.
template <u32 N>
void CopyBlock(const ZrDataBlock& block, u8 (&out)[N])
{
    std::memset(out, 0, N);
    if (block.m_pBytes)
        std::memcpy(out, block.m_pBytes, std::min<u32>(block.m_uLength, N));
}

bool IsAttackRole(u32 role)
{
    return role == 67 || role == 99;
}

bool IsMidfieldRole(u32 role)
{
    const u32 codes[] = {66, 70, 74, 82, 98, 101, 102, 105, 106};
    return std::find(std::begin(codes), std::end(codes), role) != std::end(codes);
}

// The kit's head data: bytes 82 to 89, most significant first.
constexpr u32 HEAD_DATA_BYTE = 82;
} // namespace

ZrGuiMainMenuSelectSquadSubWindow::ZrGuiMainMenuSelectSquadSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuKitEditorSubWindow(owner, BUTTON_BACK | BUTTON_CONFIRM, MODE_PLAYER)
{
}

//-----------------------------------------------------------------------------
// data
//-----------------------------------------------------------------------------

std::vector<ZrGuiMainMenuSelectSquadSubWindow::DivisionEntry>
ZrGuiMainMenuSelectSquadSubWindow::BuildDivisions(const ZrDbRowRef& nation)
{
    std::vector<DivisionEntry> divisions;
    const ZrDataTable* table = ZrDivisionsDataTable::GetBound();
    if (nation.IsEmpty() || !table || !ZrDivisionsSquadsDataTable::GetBound())
        return divisions;
    std::vector<ZrDbRowRef> rows;
    for (u32 slot = 0; slot < table->GetRowCount(); ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (!row.IsEmpty() && ZrDivisionsDataTable::GetDivisionType(row.m_uRecord) == 1 &&
            ZrDivisionsDataTable::GetGameDivision(row.m_uRecord) == 1 &&
            ZrDivisionsDataTable::GetNation(row.m_uRecord) == nation)
            rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ZrDbRowRef& a, const ZrDbRowRef& b) {
        return ZrDivisionsDataTable::GetObjectiveImportance(a.m_uRecord) >
               ZrDivisionsDataTable::GetObjectiveImportance(b.m_uRecord);
    });
    for (const ZrDbRowRef& division : rows) {
        ZrDbRowVector links;
        ZrDivisionsSquadsDataTable::SelectByDivision(division, &links);
        std::vector<ZrDbRowRef> squads;
        for (const ZrDbRowRef& link : links)
            if (ZrDivisionsSquadsDataTable::GetActive(link.m_uRecord)) {
                const ZrDbRowRef squad = ZrDivisionsSquadsDataTable::GetSquad(link.m_uRecord);
                if (!squad.IsEmpty())
                    squads.push_back(squad);
            }
        std::stable_sort(squads.begin(), squads.end(), [](const ZrDbRowRef& a, const ZrDbRowRef& b) {
            return CompareNoCase(ZrSquadsDataTable::GetName(a.m_uRecord), ZrSquadsDataTable::GetName(b.m_uRecord)) < 0;
        });
        DivisionEntry entry{division, {}};
        for (const ZrDbRowRef& squad : squads) {
            if (entry.m_kSquads.size() == MAX_CLUBS)
                break;
            // A second club of the same name is dropped.
            if (!entry.m_kSquads.empty() && CompareNoCase(ZrSquadsDataTable::GetName(entry.m_kSquads.back().m_uRecord),
                                                          ZrSquadsDataTable::GetName(squad.m_uRecord)) == 0)
                continue;
            entry.m_kSquads.push_back(squad);
        }
        divisions.push_back(std::move(entry));
    }
    return divisions;
}

std::vector<ZrGuiMainMenuSelectSquadSubWindow::DifficultyRange> ZrGuiMainMenuSelectSquadSubWindow::ReadDifficultyRanges()
{
    std::vector<DifficultyRange> ranges;
    for (u32 i = 0; i < 64; ++i) {
        char bound[80], label[80];
        std::snprintf(bound, sizeof(bound), "ZR_MAINMENU_GAME_DIFFICULTY_UPPER_BOUND_RANGE_%u", i);
        std::snprintf(label, sizeof(label), "ZR_MAINMENU_GAME_DIFFICULTY_VALUE_RANGE_%u", i);
        const u32 boundType = ZrSettings::Find(bound) ? ZrSettings::GetType(bound) : ZrSettings::TYPE_COUNT;
        const u32 labelType = ZrSettings::Find(label) ? ZrSettings::GetType(label) : ZrSettings::TYPE_COUNT;
        if ((boundType != ZrSettings::TYPE_UINT && boundType != ZrSettings::TYPE_INT) ||
            labelType != ZrSettings::TYPE_ASCII)
            break;
        u32 value = 0;
        if (!ZrSettings::GetValue32(bound, ZrSettings::RIGHTS_MASK, &value))
            break;
        ranges.push_back(DifficultyRange{value, ZrSettings::GetString8Unsafe(label)});
    }
    return ranges;
}

const ZrString8* ZrGuiMainMenuSelectSquadSubWindow::FindDifficultyLabel(const std::vector<DifficultyRange>& ranges,
                                                                       f32 rating)
{
    const f32 r = rating * 100.0f;
    for (const DifficultyRange& range : ranges)
        if (static_cast<f32>(range.m_uUpperBound) > r)
            return &range.m_strLabel;
    return nullptr;
}

ZrGuiMainMenuSelectSquadSubWindow::LineRatings ZrGuiMainMenuSelectSquadSubWindow::ComputeLineRatings(
    const ZrDbRowRef& squad)
{
    LineRatings ratings;
    if (squad.IsEmpty())
        return ratings;
    ZrPlayerList pool;
    ZrSquadData(squad.m_uRecord).GetPlayers(pool);
    ZrPlayerList picked;
    const u32 counts[4] = {2, 6, 6, 4};
    for (u32 line = 0; line < 4; ++line)
        ZrSquadData::SelectBestOfLine(counts[line], picked, pool, line, 0, false);
    f32 sums[3] = {};
    u32 numbers[3] = {};
    for (const ZrPlayerData& player : picked) {
        const u32 role = player.GetFirstRole();
        const u32 group = IsAttackRole(role) ? 0 : (IsMidfieldRole(role) ? 2 : 1);
        sums[group] += player.GetRoleRating(0, 0);
        ++numbers[group];
    }
    ratings.m_fAttack = numbers[0] ? sums[0] / static_cast<f32>(numbers[0]) * 100.0f : 0.0f;
    ratings.m_fDefence = numbers[1] ? sums[1] / static_cast<f32>(numbers[1]) * 100.0f : 0.0f;
    ratings.m_fMidfield = numbers[2] ? sums[2] / static_cast<f32>(numbers[2]) * 100.0f : 0.0f;
    return ratings;
}

void ZrGuiMainMenuSelectSquadSubWindow::CopySquadInto(const ZrDbRowRef& squad, Parameters& parameters)
{
    if (squad.IsEmpty()) {
        parameters.SetTeamName(ZrString16());
        return;
    }
    const u32 record = squad.m_uRecord;
    parameters.SetTeamName(ZrSquadsDataTable::GetName(record));
    u8 logo[Parameters::LOGO_BYTES];
    CopyBlock(ZrSquadsDataTable::GetLogo(record), logo);
    parameters.SetLogo(logo);
    const ZrDataBlock kits[Parameters::KIT_COUNT] = {ZrSquadsDataTable::GetKit1(record), ZrSquadsDataTable::GetKit1G(record),
                                                     ZrSquadsDataTable::GetKit2(record), ZrSquadsDataTable::GetKit2G(record)};
    for (u32 i = 0; i < Parameters::KIT_COUNT; ++i) {
        u8 kit[Parameters::KIT_BYTES];
        CopyBlock(kits[i], kit);
        parameters.SetKit(i, kit);
    }
    ZrDbRowVector players;
    ZrPlayersDataTable::SelectBySquad(squad, &players);
    u32 count = static_cast<u32>(players.size());
    if (count > MAX_PLAYERS) {
        ZR_LOG_WARNING("Team %s has more than %d players\n", ZrToUtf8(ZrSquadsDataTable::GetName(record)).CStr(),
                       static_cast<i32>(MAX_PLAYERS));
        count = MAX_PLAYERS;
    }
    parameters.SetPlayerCount(count);
    for (u32 i = 0; i < count; ++i) {
        const u32 player = players[i].m_uRecord;
        parameters.SetPlayerRow(i, players[i]);
        parameters.SetPlayerFirstName(i, ZrPlayersDataTable::GetFirstName(player));
        parameters.SetPlayerSurname(i, ZrPlayersDataTable::GetSurname(player));
        parameters.SetPlayerNickName(i, ZrPlayersDataTable::GetNickName(player));
        parameters.SetPlayerPreferredFoot(i, static_cast<u32>(ZrPlayersDataTable::GetPreferredFoot(player)));
        parameters.SetPlayerNationality(i, ZrPlayersDataTable::GetNationality(player));
        parameters.SetPlayerBirthDate(i, ZrPlayersDataTable::GetBirthDate(player));
        parameters.SetPlayerHeight(i, ZrPlayersDataTable::GetHeight(player));
    }
}

ZrDbRowRef ZrGuiMainMenuSelectSquadSubWindow::GetSelectedSquad() const
{
    if (m_uSelectedDivision >= m_kDivisions.size())
        return ZrDbRowRef{0, 0};
    const DivisionEntry& division = m_kDivisions[m_uSelectedDivision];
    return m_uSelectedTeam < division.m_kSquads.size() ? division.m_kSquads[m_uSelectedTeam] : ZrDbRowRef{0, 0};
}

//-----------------------------------------------------------------------------
// page
//-----------------------------------------------------------------------------

bool ZrGuiMainMenuSelectSquadSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuKitEditorSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindSquadPageWidget<ZrGuiPanel>("teamSelectClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    m_pDivisionText = FindSquadPageWidget<ZrGuiLabel>("teamDivisionText", clip);
    m_pLogo = m_pDivisionText ? FindSquadPageWidget<ZrGuiTeamLogoNew>("selectTeamSelectedLogo", clip) : nullptr;
    m_pTeamText = m_pLogo ? FindSquadPageWidget<ZrGuiLabel>("teamSelectText", clip) : nullptr;
    m_pDifficultyText = m_pTeamText ? FindSquadPageWidget<ZrGuiLabel>("gameDifficultyText", clip) : nullptr;
    m_pLeftButton = m_pDifficultyText ? FindSquadPageWidget<ZrGuiButton>("divisionLeftBtn", clip) : nullptr;
    m_pRightButton = m_pLeftButton ? FindSquadPageWidget<ZrGuiButton>("divisionRightBtn", clip) : nullptr;
    m_pMap = m_pRightButton ? FindSquadPageWidget<ZrGuiMap>("teamMap", clip) : nullptr;
    const char* ratings[3] = {"atkLabel", "defLabel", "midLabel"};
    for (u32 i = 0; i < 3; ++i)
        m_apRatingLabels[i] = m_pMap ? FindSquadPageWidget<ZrGuiLabel>(ratings[i], clip) : nullptr;
    m_pStars = m_apRatingLabels[2] ? FindSquadPageWidget<ZrGuiStatusIndicator>("overallBar", clip) : nullptr;
    if (!m_pStars || !m_apRatingLabels[0] || !m_apRatingLabels[1])
        return false;
    for (u32 i = 0; i < MAX_CLUBS; ++i) {
        m_apTeamButtons[i] = FindSquadPageWidget<ZrGuiCheckBox>(("team" + std::to_string(i + 1)).c_str(), clip);
        if (!m_apTeamButtons[i])
            return false;
    }
    for (ZrGuiCheckBox* button : m_apTeamButtons)
        button->AddCheckHandler(ZrGuiCheckBox::EVENT_CHECKED,
                                ZrBind<&ZrGuiMainMenuSelectSquadSubWindow::OnTeamChecked>(this));
    m_pLeftButton->AddEventHandler(ZrBind<&ZrGuiMainMenuSelectSquadSubWindow::OnDivisionArrow>(this),
                                   ZrGuiButton::DEFAULT_CLICK_MASK);
    m_pRightButton->AddEventHandler(ZrBind<&ZrGuiMainMenuSelectSquadSubWindow::OnDivisionArrow>(this),
                                    ZrGuiButton::DEFAULT_CLICK_MASK);
    m_kDifficultyRanges = ReadDifficultyRanges();
    return true;
}

void ZrGuiMainMenuSelectSquadSubWindow::LeaveTransition()
{
    if (m_pTransition)
        m_pTransition->m_kEffectSwap.Remove(ZrDelegate(this, &OnTransitionHalfWay));
    m_pTransition = nullptr;
}

void ZrGuiMainMenuSelectSquadSubWindow::Shutdown()
{
    LeaveTransition();
    for (ZrGuiCheckBox*& button : m_apTeamButtons) {
        if (button)
            button->RemoveCheckHandler(ZrGuiCheckBox::EVENT_CHECKED,
                                       ZrBind<&ZrGuiMainMenuSelectSquadSubWindow::OnTeamChecked>(this));
        button = nullptr;
    }
    if (m_pLeftButton)
        m_pLeftButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuSelectSquadSubWindow::OnDivisionArrow>(this), false);
    if (m_pRightButton)
        m_pRightButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuSelectSquadSubWindow::OnDivisionArrow>(this), false);
    m_pDivisionText = m_pTeamText = m_pDifficultyText = nullptr;
    m_pLogo = nullptr;
    m_pLeftButton = m_pRightButton = nullptr;
    m_pMap = nullptr;
    m_apRatingLabels[0] = m_apRatingLabels[1] = m_apRatingLabels[2] = nullptr;
    m_pStars = nullptr;
    m_kDivisions.clear();
    m_kDifficultyRanges.clear();
    m_uShownDivision = m_uSelectedDivision = m_uSelectedTeam = 0;
    m_bTransitionPlaying = false;
    m_uPendingPortions = 0;
    ZrGuiMainMenuKitEditorSubWindow::Shutdown();
}

void ZrGuiMainMenuSelectSquadSubWindow::OnOpened()
{
    ZrGuiMainMenuKitEditorSubWindow::OnOpened();
    m_bSnapLogoToPalette = s_bSquadLogoToPalette;
    const bool single = m_kDivisions.size() == 1;
    if (m_pLeftButton)
        m_pLeftButton->SetDisabled(single);
    if (m_pRightButton)
        m_pRightButton->SetDisabled(single);
}

void ZrGuiMainMenuSelectSquadSubWindow::Rebuild()
{
    const Parameters* parameters = GetNewGameParameters();
    m_kDivisions = BuildDivisions(parameters ? parameters->m_kNation : ZrDbRowRef{0, 0});
    m_uShownDivision = m_uSelectedDivision = m_uSelectedTeam = 0;
    ShowDivision();
    ShowClub();
    DressPlayer(GetSelectedSquad());
}

void ZrGuiMainMenuSelectSquadSubWindow::ShowDivision()
{
    if (m_uShownDivision >= m_kDivisions.size()) {
        for (ZrGuiCheckBox* button : m_apTeamButtons)
            if (button)
                button->SetVisible(false);
        return;
    }
    const DivisionEntry& division = m_kDivisions[m_uShownDivision];
    if (m_pDivisionText)
        m_pDivisionText->SetText(LocalizeText(ZrDivisionsDataTable::GetInterfaceName(division.m_kDivision.m_uRecord)));
    for (u32 i = 0; i < MAX_CLUBS; ++i) {
        ZrGuiCheckBox* button = m_apTeamButtons[i];
        if (!button)
            continue;
        const bool shown = i < division.m_kSquads.size();
        button->SetVisible(shown);
        if (!shown)
            continue;
        button->SetChecked(i == m_uSelectedTeam && m_uShownDivision == m_uSelectedDivision);
        button->SetPropertyString(ZrGuiCheckBox::PROPERTY_TEXT,
                                       ZrSquadsDataTable::GetName(division.m_kSquads[i].m_uRecord));
    }
}

void ZrGuiMainMenuSelectSquadSubWindow::ShowClub()
{
    const ZrDbRowRef squad = GetSelectedSquad();
    // A page whose widgets were not all found still hears the parameters: it shows nothing.
    if (squad.IsEmpty() || !m_pTeamText || !m_pMap || !m_pLogo || !m_pDifficultyText || !m_pStars ||
        !m_apRatingLabels[0] || !m_apRatingLabels[1] || !m_apRatingLabels[2])
        return;
    const u32 record = squad.m_uRecord;
    m_pTeamText->SetText(ZrSquadsDataTable::GetName(record));
    const ZrDbRowRef town = ZrSquadsDataTable::GetTown(record);
    const ZrDbRowRef nation = ZrSquadsDataTable::GetNation(record);
    if (!town.IsEmpty())
        m_pMap->SetMarker(ZrTownsDataTable::GetMapX(town.m_uRecord), ZrTownsDataTable::GetMapY(town.m_uRecord),
                          nation.IsEmpty() ? ZrString16() : ZrNationsDataTable::GetName(nation.m_uRecord));
    u8 logo[Parameters::LOGO_BYTES];
    CopyBlock(ZrSquadsDataTable::GetLogo(record), logo);
    m_pLogo->SetLogoData(logo);

    const LineRatings ratings = ComputeLineRatings(squad);
    const char* formats[3] = {"ZR_GUI_KIT_EDITOR_SELECT_TEAM_ATTACKING_LABEL", "ZR_GUI_KIT_EDITOR_SELECT_TEAM_DEFENSIVE_LABEL",
                              "ZR_GUI_KIT_EDITOR_SELECT_TEAM_MIDFIELD_LABEL"};
    const f32 values[3] = {ratings.m_fAttack, ratings.m_fDefence, ratings.m_fMidfield};
    for (u32 i = 0; i < 3; ++i)
        m_apRatingLabels[i]->SetText(FillValue(ZrSettings::GetString16Unsafe(formats[i]), static_cast<i32>(values[i])));

    const ZrSquadData data(record);
    if (const ZrString8* label = FindDifficultyLabel(m_kDifficultyRanges, data.ComputeRatingOfAll(0)))
        m_pDifficultyText->SetTextId(*label);
    m_pStars->SetValueFraction(data.GetStars());
}

void ZrGuiMainMenuSelectSquadSubWindow::DressPlayer(const ZrDbRowRef& squad)
{
    ZrKitEditorPlayerEntityComponent* component = GetPlayerComponent();
    if (!component || squad.IsEmpty())
        return;
    const u32 record = squad.m_uRecord;
    ZrKitEditorPlayerEntityComponent::GenerationCode code;
    CopyBlock(ZrSquadsDataTable::GetKit1(record), code.m_auData);
    const ZrPlayerData captain = ZrSquadData(record).GetCaptain();
    if (captain.GetRecord()) {
        const u64 head = ZrPlayersDataTable::GetHeadData(captain.GetRecord());
        for (u32 i = 0; i < 8; ++i)
            code.m_auData[HEAD_DATA_BYTE + i] = static_cast<u8>(head >> (56 - 8 * i));
    }
    u8 logo[Parameters::LOGO_BYTES];
    CopyBlock(ZrSquadsDataTable::GetLogo(record), logo);
    if (m_bSnapLogoToPalette) {
        std::vector<ZrColorAlpha> palette;
        LoadSelectColors(palette);
        if (!palette.empty()) {
            using LogoCode = ZrKitEditorLogoEntityComponent::GenerationCode;
            static_assert(sizeof(LogoCode::m_auData) == sizeof(logo), "a logo code is the parameters' logo");
            LogoCode code;
            std::memcpy(code.m_auData, logo, sizeof(logo));
            ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow::NormalizeLogo(code, palette);
            std::memcpy(logo, code.m_auData, sizeof(logo));
        }
    }
    const ZrString16 name = ZrSquadsDataTable::GetName(record);
    u32 space = 0;
    while (space < name.Length() && name.CStr()[space] != u' ')
        ++space;
    component->SetPlayerName(ZrToUtf8(ZrConstString16(name.CStr(), space)));
    component->SetShirtNumber(static_cast<i32>(s_uPlayerNumber));
    component->SetGenerationCode(code);
    component->SetLogoGenerationCode(logo);
    if (Parameters* parameters = GetNewGameParameters()) {
        const ZrDataBlock kits[Parameters::KIT_COUNT] = {ZrSquadsDataTable::GetKit1(record),
                                                         ZrSquadsDataTable::GetKit1G(record),
                                                         ZrSquadsDataTable::GetKit2(record),
                                                         ZrSquadsDataTable::GetKit2G(record)};
        for (u32 i = 0; i < Parameters::KIT_COUNT; ++i) {
            u8 kit[Parameters::KIT_BYTES];
            CopyBlock(kits[i], kit);
            parameters->SetDefaultKit(i, kit);
        }
    }
}

void ZrGuiMainMenuSelectSquadSubWindow::TargetPlayer()
{
    ZrGuiMainMenuKitEditorSubWindow::TargetPlayer();
    DressPlayer(GetSelectedSquad());
}

void ZrGuiMainMenuSelectSquadSubWindow::StepDivision(i32 step)
{
    const u32 count = static_cast<u32>(m_kDivisions.size());
    if (count == 0)
        return;
    m_uShownDivision = step < 0 ? (m_uShownDivision == 0 ? count - 1 : m_uShownDivision - 1)
                                : (m_uShownDivision + 1 >= count ? 0 : m_uShownDivision + 1);
    m_uSelectedTeam = 0;
    m_uSelectedDivision = m_uShownDivision;
    ShowDivision();
    ShowClub();
    DressPlayer(GetSelectedSquad());
}

void ZrGuiMainMenuSelectSquadSubWindow::SelectTeam(u32 index)
{
    if (m_uShownDivision >= m_kDivisions.size() || index >= m_kDivisions[m_uShownDivision].m_kSquads.size())
        return;
    if (index == m_uSelectedTeam && m_uShownDivision == m_uSelectedDivision)
        return;
    m_uSelectedTeam = index;
    m_uSelectedDivision = m_uShownDivision;
    // One check mark: the club chosen before (a division's first, chosen by its arrow) showed checked beside it.
    for (u32 i = 0; i < MAX_CLUBS; ++i)
        if (m_apTeamButtons[i] && m_apTeamButtons[i]->IsVisible())
            m_apTeamButtons[i]->SetChecked(i == index);
    ShowClub();
    DressPlayer(GetSelectedSquad());
}

void ZrGuiMainMenuSelectSquadSubWindow::OnDivisionArrow(ZrGuiWidget* widget, i32)
{
    StepDivision(widget == m_pLeftButton ? -1 : 1);
}

void ZrGuiMainMenuSelectSquadSubWindow::OnTeamChecked(ZrGuiWidget* widget, i32 value)
{
    if (value == 0)
        return;
    for (u32 i = 0; i < MAX_CLUBS; ++i)
        if (m_apTeamButtons[i] == widget) {
            SelectTeam(i);
            return;
        }
}

void ZrGuiMainMenuSelectSquadSubWindow::OnConfirm(ZrGuiButton*, i32)
{
    if (Parameters* parameters = GetNewGameParameters()) {
        if (m_uSelectedDivision < m_kDivisions.size())
            parameters->SetDivision(m_kDivisions[m_uSelectedDivision].m_kDivision.m_uRecord);
        const ZrDbRowRef squad = GetSelectedSquad();
        parameters->SetTeam(squad);
        CopySquadInto(squad, *parameters);
    }
    SetRequest(18);
}

//-----------------------------------------------------------------------------
// parameters and the transition
//-----------------------------------------------------------------------------

void ZrGuiMainMenuSelectSquadSubWindow::OnParametersAttached(Parameters* parameters)
{
    parameters->GetEvent(Parameters::EVENT_NATION_CHANGED).Add(ZrDelegate(this, &OnNationChanged));
    parameters->GetEvent(Parameters::EVENT_CUSTOMISE_TEAM_CHANGED).Add(ZrDelegate(this, &OnCustomiseTeamChanged));
    parameters->GetEvent(Parameters::EVENT_EDITED_PORTIONS_CHANGED).Add(ZrDelegate(this, &OnEditedPortionsChanged));
    Rebuild();
}

void ZrGuiMainMenuSelectSquadSubWindow::OnParametersDetached(Parameters* parameters)
{
    parameters->GetEvent(Parameters::EVENT_NATION_CHANGED).Remove(ZrDelegate(this, &OnNationChanged));
    parameters->GetEvent(Parameters::EVENT_CUSTOMISE_TEAM_CHANGED).Remove(ZrDelegate(this, &OnCustomiseTeamChanged));
    parameters->GetEvent(Parameters::EVENT_EDITED_PORTIONS_CHANGED).Remove(ZrDelegate(this, &OnEditedPortionsChanged));
}

void ZrGuiMainMenuSelectSquadSubWindow::OnNationChanged(void* object, void*, void*)
{
    static_cast<ZrGuiMainMenuSelectSquadSubWindow*>(object)->Rebuild();
}

void ZrGuiMainMenuSelectSquadSubWindow::OnCustomiseTeamChanged(void* object, void* parameters, void*)
{
    auto* page = static_cast<ZrGuiMainMenuSelectSquadSubWindow*>(object);
    auto* values = static_cast<Parameters*>(parameters);
    if (values->m_bCustomiseTeam)
        return;
    page->DressPlayer(values->m_kTeam);
    CopySquadInto(values->m_kTeam, *values);
}

void ZrGuiMainMenuSelectSquadSubWindow::OnEditedPortionsChanged(void* object, void* parameters, void*)
{
    auto* page = static_cast<ZrGuiMainMenuSelectSquadSubWindow*>(object);
    ZrKitEditorPlayerEntityComponent* component = page->GetPlayerComponent();
    if (!component)
        return;
    const u32 portions = static_cast<Parameters*>(parameters)->m_uEditedPortions;
    if (portions != 0) {
        if (page->m_bTransitionPlaying)
            page->m_uPendingPortions = portions;
        else
            component->SetDressingMode(portions);
        return;
    }
    if (page->m_pTransition) {
        page->m_bTransitionPlaying = true;
        page->m_pTransition->Play();
    }
}

void ZrGuiMainMenuSelectSquadSubWindow::SetTransitionEffectEntity(ZrKitEditorTransitionEffectEntity* entity)
{
    LeaveTransition();
    m_pTransition = entity;
    if (entity)
        entity->m_kEffectSwap.Add(ZrDelegate(this, &OnTransitionHalfWay));
}

void ZrGuiMainMenuSelectSquadSubWindow::OnTransitionHalfWay(void* object)
{
    auto* page = static_cast<ZrGuiMainMenuSelectSquadSubWindow*>(object);
    page->m_bTransitionPlaying = false;
    ZrKitEditorPlayerEntityComponent* component = page->GetPlayerComponent();
    if (!component)
        return;
    component->SetDressingMode(0);
    if (Parameters* parameters = page->GetNewGameParameters()) {
        u8 kit[Parameters::KIT_BYTES] = {};
        // An empty or unreadable template leaves the kit blank.
        const ZrString8 text = ZrSettings::GetString8Unsafe("ZR_GUI_KIT_EDITOR_KIT_CREATE_KIT_TEMPLATE");
        if (text.Length() && !ZrParseHexBytes8(text.CStr(), kit, Parameters::KIT_BYTES)) {
            ZR_LOG_WARNING("ZR_GUI_KIT_EDITOR_KIT_CREATE_KIT_TEMPLATE is no kit code; the kit starts blank\n");
            std::memset(kit, 0, sizeof(kit));
        }
        parameters->SetDefaultsRestored(false);
        parameters->SetKit(0, kit);
        parameters->SetCurrentKitIndex(0);
        parameters->SetCurrentKit(parameters->m_aKits[0]);
        ZrKitEditorPlayerEntityComponent::GenerationCode code;
        std::memcpy(code.m_auData, kit, std::min<size_t>(sizeof(code.m_auData), sizeof(kit)));
        component->SetGenerationCode(code);
    }
    if (page->m_uPendingPortions != 0)
        component->SetDressingMode(page->m_uPendingPortions);
    page->m_uPendingPortions = 0;
}
