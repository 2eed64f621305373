// ZrDesiresIconsComponent: the pending mode, the periodic refresh, the icons by mode and filter, and the rules of the
// drag and drop.
#include "club/upgrades/ZrDesiresIconsComponent.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/toasts/ZrToast.h"
#include "core/ZrLabel.h"
#include "core/ZrSettings.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrGameStateProvider.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"

ZR_SETTING_UINT(g_uGameDesiresIconsComponentUpdateSeconds, "ZR_GAME_DESIRESICONSCOMPONENT_UPDATE_SECONDS",
                ZrSettings::CATEGORY_TUNABLE, 300u);

namespace
{
using Icons = ZrDesiresIconsComponent;

constexpr u16 DESIRES_ICONS_FLAGS = 6;

const char* const MODE_NAMES[] = {"Training",         "Vices",           "VicesWithSides",  "Mood",
                                  "Energy",           "Injury",          "PhysicalAverage", "TacticalAverage",
                                  "TechnicalAverage", "Issue",           "MinTacTecPhyAvg", "MaxTacTecPhyAvg",
                                  "MinPhysical",      "MinTactical",     "MinTechnical",    "WhatsOnMyMind",
                                  "No_Mode"};

ZrDate CurrentDate()
{
    ZrDate date;
    if (ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState())
        game->GetCurrentDate(&date);
    return date;
}

ZrRttiArg DragArg(u32 value)
{
    ZrRttiArg arg;
    arg.Set<u32>(ZrRttiType<u32>::Get(), value);
    return arg;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesiresIconsComponent, "ZrDesiresIconsComponent", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrDesiresIconsComponent, DESIRES_ICONS_FLAGS, nullptr)

const char* ZrDesiresIconsComponent::GetModeName(u32 mode)
{
    return mode <= No_Mode ? MODE_NAMES[mode] : "";
}

u32 ZrDesiresIconsComponent::GetTeamFilterIcon() const
{
    switch (m_uTeamFilter) {
    case 1: return g_uGuiMiActivityFilterTeamEleven;
    case 2: return g_uGuiMiActivityFilterTeamSubstitutes;
    case 3: return g_uGuiMiActivityFilterTeamReserve;
    default: return NO_ICON;
    }
}

u32 ZrDesiresIconsComponent::GetRoleFilterIcon() const
{
    switch (m_uRoleFilter) {
    case 1: return g_uGuiMiActivityFilterRoleGoalkeepers;
    case 2: return g_uGuiMiActivityFilterRoleDefenders;
    case 3: return g_uGuiMiActivityFilterRoleMidfielders;
    case 4: return g_uGuiMiActivityFilterRoleAttackers;
    default: return NO_ICON;
    }
}

void ZrDesiresIconsComponent::Update(ZrUpdateContext&)
{
    if (m_uPendingMode != NONE_PENDING) {
        const u32 pending = m_uPendingMode;
        SetMode(pending);
        RefreshIcons(pending);
        m_uPendingMode = NONE_PENDING;
    }
    const ZrDate now = CurrentDate();
    if (m_uMode == No_Mode) {
        m_kLastRefresh = now;
        return;
    }
    // Compared as unsigned: a clock set back reads as a very long wait.
    const u64 elapsed = u64(m_kLastRefresh.Subtract(now).GetSeconds());
    if (elapsed > g_uGameDesiresIconsComponentUpdateSeconds) {
        m_kLastRefresh = now;
        RefreshIcons(m_uMode);
    }
}

std::vector<ZrDesiresIconsComponent::Rule> ZrDesiresIconsComponent::BuildRules(u32 mode) const
{
    std::vector<Rule> rules;
    switch (m_uTeamFilter) {
    case 1: rules.push_back(Rule{RULE_TEAM_SECOND_FORM, g_uGuiMiActivityFilterTeamEleven}); break;
    case 2: rules.push_back(Rule{RULE_TEAM_FIRST_FORM, g_uGuiMiActivityFilterTeamSubstitutes}); break;
    case 3: rules.push_back(Rule{RULE_TEAM_FIRST_FORM, g_uGuiMiActivityFilterTeamReserve}); break;
    default: break;
    }
    if (m_uRoleFilter >= 1 && m_uRoleFilter <= 4)
        rules.push_back(Rule{RULE_ROLE, GetRoleFilterIcon()});
    if (mode < No_Mode || (mode == No_Mode && m_uRoleFilter != 0)) {
        rules.push_back(Rule{RULE_SAME_PLACE, 0});
        rules.push_back(Rule{RULE_SAME_EXERCISE, 0});
    }
    if (mode <= MinTechnical)
        rules.push_back(Rule{RULE_SAME_VALUE, mode});
    return rules;
}

bool ZrDesiresIconsComponent::SetMode(u32 mode)
{
    // The drag and drop belongs to the club screens above club life: found by class and asked by name; without it
    // these steps do nothing.
    ZrObject* drag = ZrToastAction::FindLevelComponent(GetLevel(), "ZrDragAndDropComponent");
    if (drag) {
        ZrRttiArg top;
        if (ZrToastAction::CallMethod(drag, "GetTopModeLabel", nullptr, 0, &top) &&
            top.GetType() == ZrRttiType<u32>::Get() &&
            *static_cast<const u32*>(ZrRttiArg::GetData(&top)) != ZrLabel8("DragAndDropModeSingle").m_uValue)
            ZrToastAction::CallMethod(drag, "PopMode", nullptr, 0);
        const std::vector<Rule> rules = BuildRules(mode);
        for (const Rule& rule : rules) {
            ZrRttiArg args[2] = {DragArg(rule.m_eKind), DragArg(rule.m_uValue)};
            ZrToastAction::CallMethod(drag, "AddPendingRule", args, 2);
        }
        // Without rules the single mode stays on top: a click takes the one player under the pointer, not the
        // players nearest the pointer's line.
        if (!rules.empty()) {
            ZrRttiArg name = DragArg(ZrLabel8(GetModeName(mode)).m_uValue);
            ZrToastAction::CallMethod(drag, "PushPendingMode", &name, 1);
        }
    }
    m_uMode = mode;
    return true;
}

std::vector<ZrPlayerBaseEntity*> ZrDesiresIconsComponent::GetPlayers() const
{
    std::vector<ZrPlayerBaseEntity*> players;
    ZrLevel* level = GetLevel();
    if (!level || !ZrToastAction::FindLevelComponent(level, "ZrGameDirector"))
        return players;
    const ZrLabel8 group("Players");
    level->GetActivities().ForEachLive([&](ZrObject* object) {
        auto* activity = dynamic_cast<ZrActivity*>(object);
        if (!activity)
            return;
        activity->GetEntities().ForEachLive([&](ZrObject* entity) {
            ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
            if (player && player->IsInGroup(group))
                players.push_back(player);
        });
    });
    return players;
}

u32 ZrDesiresIconsComponent::ComputeIcon(const ZrPlayerBaseEntity* player, u32 mode) const
{
    switch (mode) {
    case Training: return player->GetKeySkillIcon();
    case Vices:
    case VicesWithSides: return player->GetViceIcon();
    case Mood: return player->GetMoodFilterIcon();
    case Energy: return player->GetEnergyIcon();
    case Injury: return player->GetInjuryIcon();
    case PhysicalAverage: return player->GetAverageIcon(16);
    case TacticalAverage: return player->GetAverageIcon(18);
    case TechnicalAverage: return player->GetAverageIcon(17);
    case Issue: return player->GetIssueFilterIcon();
    case MinTacTecPhyAvg: return player->GetWeakestCategoryIcon();
    case MaxTacTecPhyAvg: return player->GetStrongestCategoryIcon();
    case MinPhysical: return player->GetWeakestSkillIcon(0, 5);
    case MinTactical: return player->GetWeakestSkillIcon(11, 16);
    case MinTechnical: return player->GetWeakestSkillIcon(5, 11);
    case WhatsOnMyMind: return player->GetWhatsOnMyMindIcon();
    case No_Mode:
        if (m_uRoleFilter != 0)
            return player->GetRoleIcon(false);
        if (m_uTeamFilter != 0)
            return player->GetTeamIcon();
        return NO_ICON;
    default: return NO_ICON;
    }
}

u32 ZrDesiresIconsComponent::GetIconForMode(const ZrPlayerBaseEntity* player) const
{
    return player ? ComputeIcon(player, m_uMode) : NO_ICON;
}

void ZrDesiresIconsComponent::Hide(ZrPlayerBaseEntity* player)
{
    player->RemoveIcon(ZrGuiInterfacePlayerIcons::FILTER_SECOND_ICON_NUMBER);
    player->RemoveIcon(ZrGuiInterfacePlayerIcons::FILTER_ICON_NUMBER);
}

void ZrDesiresIconsComponent::RefreshIcons(u32 mode)
{
    ++m_uRefreshCount;
    for (ZrPlayerBaseEntity* player : GetPlayers()) {
        if (m_uRoleFilter != 0 && player->GetRoleIcon(false) != GetRoleFilterIcon()) {
            Hide(player);
            continue;
        }
        if (m_uTeamFilter != 0 && player->GetElevenIcon() != GetTeamFilterIcon() &&
            player->GetTeamIcon() != GetTeamFilterIcon()) {
            Hide(player);
            continue;
        }
        if (mode > No_Mode)
            continue;
        if (mode == No_Mode && m_uRoleFilter == 0 && m_uTeamFilter == 0) {
            Hide(player);
            continue;
        }
        const u32 icon = ComputeIcon(player, mode);
        // A player without an icon for the mode keeps what he shows.
        if (icon == NO_ICON)
            continue;
        player->RemoveIcon(ZrGuiInterfacePlayerIcons::FILTER_ICON_NUMBER);
        if (ZrGuiInterfacePlayerIcons* icons = player->GetPlayerIcons()) {
            icons->ShowFilterIcon(player, icon);
            icons->ShowFilterIcon(icon);
        }
    }
}

void ZrDesiresIconsComponent::SetTeamFilter(u32 value)
{
    m_uTeamFilter = value;
    SetMode(m_uMode);
    RefreshIcons(m_uMode);
}

void ZrDesiresIconsComponent::SetRoleFilter(u32 value)
{
    m_uRoleFilter = value;
    SetMode(m_uMode);
    RefreshIcons(m_uMode);
}
