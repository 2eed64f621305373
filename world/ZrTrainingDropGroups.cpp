// Training drop groups: the role's groups, their acceptance and the commit of a player put down; the reader of the
// entity classes the drag and drop's definitions name.
#include "world/ZrTrainingDropGroups.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "club/ZrVice.h"
#include "club/squad/ZrVicesManager.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPsychologySettings.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrRttiObject.h"
#include "training/ZrTrainingExerciseManager.h"

#include <algorithm>
#include <utility>

namespace
{
bool Holds(const std::list<ZrRefPtr<ZrEntity>>& list, const ZrEntity* player)
{
    return std::any_of(list.begin(), list.end(), [player](const ZrRefPtr<ZrEntity>& e) { return e.Get() == player; });
}
} // namespace

namespace
{
using ZrRule = ZrTrainingExerciseManager::EligibilityRule;

ZrPlayerData PlayerDataOf(const ZrPlayerBaseEntity* player)
{
    const ZrPlayerDataComponent* data = player->GetDataComponent();
    return data ? data->GetPlayerData() : ZrPlayerData();
}

// The injury-kind bits of every injury of the player, or-ed together.
u32 InjuryKindsOf(const ZrInjuryManager& injuries, const ZrPlayerBaseEntity* player)
{
    u32 kinds = 0;
    for (const ZrInjuryManager::InjuredPlayer& entry : injuries.GetInjuredPlayers()) {
        ZrInjuryManager::InjuryInfo info;
        if (entry.m_kEntity.Get() == player && injuries.FindInjuryInfo(entry.m_kInjuryId, &info))
            kinds |= info.m_uCategory;
    }
    return kinds;
}

struct PlacesScan
{
    const ZrTrainingExerciseManager* m_pManager;
    const ZrTrainingExerciseManager::ExerciseRole* m_pRole;
    std::vector<std::pair<const ZrRule*, ZrTrainingDropGroup>>* m_pGroups;
};

bool CountPlace(const ZrDbRowRef& row, void* userData)
{
    const PlacesScan& scan = *static_cast<const PlacesScan*>(userData);
    const ZrTrainingExerciseManager::ExerciseDefinition& definition = scan.m_pRole->m_kDefinition;
    const u32 record = row.m_uRecord;
    if (!ZrPlayerTrainingsDataTable::GetActive(record) ||
        ZrPlayerTrainingsDataTable::GetExerciseId(record) != definition.m_uExerciseId ||
        ZrPlayerTrainingsDataTable::GetRole(record) != scan.m_pRole->m_uRole ||
        ZrPlayerTrainingsDataTable::GetIntensity(record) != definition.m_uIntensity)
        return true;
    const ZrRule* rule = scan.m_pManager->FindEligibilityRule(
        *scan.m_pRole, ZrPlayerData(ZrPlayerTrainingsDataTable::GetPlayer(record).m_uRecord));
    for (auto& [held, group] : *scan.m_pGroups)
        if (held == rule && group.m_uOccupied < 0xFF)
            ++group.m_uOccupied;
    return true;
}
} // namespace

void BuildTrainingDropGroups(ZrLevel* level, u32 roleId, const std::vector<ZrEntity*>& candidates,
                             ZrTrainingDropGroups& result, ZrTrainingDropRefusals& refusals)
{
    result.clear();
    const ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
    const ZrTrainingExerciseManager::ExerciseRole* role = manager ? manager->FindRole(roleId) : nullptr;
    if (!role) {
        ZrTrainingDropGroup group;
        for (ZrEntity* candidate : candidates)
            if (candidate)
                group.m_kEligible.emplace_back(candidate);
        result.push_back(std::move(group));
        return;
    }
    const ZrTrainingExerciseManager::ExerciseDefinition& definition = role->m_kDefinition;
    const ZrEnergyManager* energy =
        static_cast<ZrEnergyManager*>(level->GetComponentByRtti(ZrEnergyManager::GetStaticRtti()));
    const ZrInjuryManager* injuries =
        static_cast<ZrInjuryManager*>(level->GetComponentByRtti(ZrInjuryManager::GetStaticRtti()));
    ZrVicesManager* vices = ZrVicesManager::FindInLevel(level);
    const u32 vice = manager->GetViceRequirement(definition.m_uViceKey, definition.m_uType);

    // One group per rule, in the order the rules first take a player (a map keyed by the rule's address would
    // iterate by address).
    std::vector<std::pair<const ZrRule*, ZrTrainingDropGroup>> groups;
    auto groupOf = [&groups](const ZrRule* rule) -> ZrTrainingDropGroup& {
        for (auto& [held, group] : groups)
            if (held == rule)
                return group;
        groups.emplace_back(rule, ZrTrainingDropGroup());
        return groups.back().second;
    };
    for (ZrEntity* candidate : candidates) {
        ZrPlayerEntity* player = ZrPlayerEntity::DynamicCast(candidate);
        if (!player)
            continue;
        const ZrRule* rule = manager->FindEligibilityRule(*role, PlayerDataOf(player));
        if (!rule) {
            refusals[player] |= TRAINING_DROP_NO_RULE;
            continue;
        }
        if (manager->GetCurrentRole(player) == role->m_uId) {
            groupOf(rule).m_kAssigned.emplace_back(player);
            continue;
        }
        if (energy) {
            const f32 value = ZrEnergyManager::GetEnergy(player);
            if (value < rule->m_fMinEnergy) {
                refusals[player] |= TRAINING_DROP_LOW_ENERGY;
                continue;
            }
            if (definition.m_uType == TRAINING_DROP_FULL_ENERGY_EXERCISE_TYPE && value == 100.0f) {
                refusals[player] |= TRAINING_DROP_FULL_ENERGY;
                continue;
            }
        }
        if (vice != Vice_Empty) {
            const f32 value = vices ? vices->GetViceValue(player, ZrVice(vice)) : 0.0f;
            if (value <= f32(g_iVicesAddictionThreshold)) {
                refusals[player] |= TRAINING_DROP_NO_VICE;
                continue;
            }
        }
        const bool injured = injuries && injuries->IsPlayerInjured(player);
        if (rule->m_bInjuryRequired) {
            if (injured)
                groupOf(rule).m_kEligible.emplace_back(player);
            else
                refusals[player] |= TRAINING_DROP_INJURED_ONLY;
            continue;
        }
        if (injured) {
            const bool matching = (InjuryKindsOf(*injuries, player) & rule->m_uBodyParts) != 0;
            if (manager->IsIntensityAdmittedForInjured(definition.m_uIntensity, matching))
                groupOf(rule).m_kEligible.emplace_back(player);
            else
                refusals[player] |= TRAINING_DROP_INJURY_INTENSITY;
            continue;
        }
        groupOf(rule).m_kEligible.emplace_back(player);
    }
    if (ZrDataTable* trainings = ZrPlayerTrainingsDataTable::GetBound()) {
        PlacesScan scan{manager, role, &groups};
        trainings->ForEachRow(&CountPlace, &scan);
    }
    for (auto& [rule, group] : groups) {
        group.m_uCapacity = rule->m_uMaxPersons;
        result.push_back(group);
    }
}

bool TrainingDropGroupAccepts(const ZrTrainingDropGroup& group, const ZrEntity* player)
{
    if (Holds(group.m_kAssigned, player))
        return true;
    if (group.IsFull())
        return false;
    return Holds(group.m_kEligible, player);
}

bool TrainingDropGroupsAccept(const ZrTrainingDropGroups& groups, const ZrEntity* player)
{
    return std::any_of(groups.begin(), groups.end(),
                       [player](const ZrTrainingDropGroup& group) { return TrainingDropGroupAccepts(group, player); });
}

void CommitTrainingDropPlayer(ZrTrainingDropGroups& groups, const ZrEntity* player)
{
    for (ZrTrainingDropGroup& group : groups) {
        const auto at = std::find_if(group.m_kEligible.begin(), group.m_kEligible.end(),
                                     [player](const ZrRefPtr<ZrEntity>& e) { return e.Get() == player; });
        if (at == group.m_kEligible.end())
            continue;
        group.m_kEligible.erase(at);
        if (group.m_uOccupied < 0xFF)
            ++group.m_uOccupied;
    }
}

bool ZrEntityClassesReader::ParseNode(ZrXmlNode* node)
{
    if (node->GetName() == u"Entity") {
        ZrString8 name;
        if (!ReadStringAttribute(node, ZrConstString16(u"Class"), name, ATTRIBUTE_REQUIRED))
            return false;
        const ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(name.CStr()));
        if (type && !ZrRttiClass::IsKindOf(type, ZrRttiVirtualObject::GetStaticRtti()))
            type = nullptr;
        m_kClasses.push_back(type);
    }
    return ZrXmlDefinitionsLoader::ParseNode(node);
}
