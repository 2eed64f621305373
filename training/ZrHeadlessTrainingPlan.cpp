// ZrHeadlessTrainingPlan: reading the plan and applying it through the exercise manager.
#include "training/ZrHeadlessTrainingPlan.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapDefinitions.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/ZrVice.h"
#include "club/squad/ZrTrainingPunishmentsDirector.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrLogger.h"
#include "core/ZrText.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "data/ZrPlayerData.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseDefinition.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExerciseRole.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/ZrTrainingExercisesEligibilityRules.h"

#include <algorithm>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
// The squad players' training behaviour (People/TrainingBehaviours.xml).
const char* const PLAYERS_BEHAVIOUR = "Players";

// The attribute's text; false when it is missing.
bool ReadText(const ZrXmlNode* node, const char16_t* name, ZrString16& out)
{
    return node->FindAttribute(ZrConstString16(name), out);
}
} // namespace

bool ZrHeadlessTrainingPlan::Load(const ZrPath& path)
{
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->LoadDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        ZR_LOG_WARNING("The training plan %s cannot be read\n", ZrToUtf8(path).CStr());
        return false;
    }
    return LoadRoot(root.Get());
}

bool ZrHeadlessTrainingPlan::LoadRoot(const ZrXmlNode* root)
{
    if (!root || !(root->GetName() == u"HeadlessTrainingPlan")) {
        ZR_LOG_WARNING("%s", "A training plan's root is <HeadlessTrainingPlan>\n");
        return false;
    }
    bool result = true;
    for (u32 i = 0; i < root->GetChildCount(); ++i) {
        const ZrXmlNode* child = root->GetChild(i);
        if (!(child->GetName() == u"Exercise")) {
            ZR_LOG_WARNING("%s", "A training plan holds only <Exercise> elements\n");
            result = false;
            continue;
        }
        if (m_kExercises.size() >= MAX_EXERCISES) {
            ZR_LOG_WARNING("A training plan holds at most %u exercises; the rest are left out\n", MAX_EXERCISES);
            return false;
        }
        result = ReadExercise(child) && result;
    }
    return result;
}

bool ZrHeadlessTrainingPlan::ReadExercise(const ZrXmlNode* node)
{
    ZrString16 type;
    ZrString16 level;
    ZrString16 category;
    ZrString16 slot;
    if (!ReadText(node, u"Type", type) || !ReadText(node, u"Level", level) || !ReadText(node, u"Category", category) ||
        !ReadText(node, u"Slot", slot)) {
        ZR_LOG_WARNING("%s", "A training plan's exercise needs Type, Level, Category and Slot\n");
        return false;
    }
    Exercise exercise;
    exercise.m_uType = Types::ParseExerciseType(type);
    exercise.m_uLevel = Types::ParseExerciseLevel(level);
    exercise.m_uCategory = Types::ParseLocationCategory(category);
    // The parsers' defaults stand for texts their tables do not hold: such an exercise is refused.
    if (exercise.m_uType == Types::EXERCISE_TYPE_NONE || exercise.m_uLevel >= Types::EXERCISE_LEVEL_INVALID ||
        exercise.m_uCategory >= Types::LOCATION_CATEGORY_NONE) {
        ZR_LOG_WARNING("A training plan's exercise %s names no known type, level or category\n",
                       ZrNarrow(type).CStr());
        return false;
    }
    const char16_t* cursor = slot.CStr();
    u64 magnitude = 0;
    bool negative = false;
    if (slot.Length() == 0 || !ZrParseInteger16(&cursor, &magnitude, &negative, 10) || negative || *cursor != 0 ||
        magnitude > 255) {
        ZR_LOG_WARNING("%s", "A training plan's exercise Slot is not a number from 0 to 255\n");
        return false;
    }
    exercise.m_uSlot = u8(magnitude);
    bool result = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        ZrString16 name;
        if (!(child->GetName() == u"Role") || !ReadText(child, u"Name", name) || name.Length() > MAX_ROLE_NAME) {
            ZR_LOG_WARNING("A training plan's exercise holds only <Role Name> elements of at most %u characters\n",
                           MAX_ROLE_NAME);
            result = false;
            continue;
        }
        if (exercise.m_kRoles.size() >= MAX_ROLES) {
            ZR_LOG_WARNING("A training plan's exercise holds at most %u roles; the rest are left out\n", MAX_ROLES);
            result = false;
            break;
        }
        exercise.m_kRoles.push_back(name.Length() ? ZrLabel8(ZrNarrow(name)) : ZrLabel8());
    }
    m_kExercises.push_back(exercise);
    return result;
}

u32 ZrHeadlessTrainingPlan::ViceOfViolations(u32 violations)
{
    using D = ZrTrainingPunishmentsDirector;
    static const struct
    {
        u32 m_uBit;
        u32 m_uVice;
    } ADDICTIONS[] = {{D::FOODADDICTION, Vice_Food},   {D::ALCOHOLADDICTION, Vice_Alcohol},
                      {D::SEXADDICTION, Vice_Sex},     {D::PARTYADDICTION, Vice_Party},
                      {D::GAMBLINGADDICTION, Vice_Gambling}, {D::EGOADDICTION, Vice_Ego}};
    for (const auto& addiction : ADDICTIONS)
        if (violations & addiction.m_uBit)
            return addiction.m_uVice;
    return Vice_Empty;
}

bool ZrHeadlessTrainingPlan::IsToServePunishment(const ZrTrainingPunishmentsDirector* punishments,
                                                 const ZrPlayerBaseEntity* player)
{
    const ZrTrainingPunishmentsDirector::ViolationRecord* record =
        punishments && player ? punishments->FindRecord(player) : nullptr;
    constexpr u32 SERVED =
        ZrTrainingPunishmentsDirector::STATUS_ON_HOLD | ZrTrainingPunishmentsDirector::STATUS_OVER_PUNISHED;
    return record && record->m_uViolations != 0 && (record->m_uStatus & SERVED) == 0;
}

u32 ZrHeadlessTrainingPlan::Apply(ZrTrainingExerciseManager& manager, const std::vector<ZrPlayerBaseEntity*>& players,
                                  const ZrTrainingPunishmentsDirector* punishments) const
{
    const ZrTrainingExercisesEligibilityRules& rules = manager.GetTrainingExercisesEligibilityRules();
    struct PlannedRole
    {
        const Exercise* m_pPlanned;
        ZrTrainingExercise* m_pExercise;
        ZrLabel8 m_kRole;
        u32 m_uFilled;
        // The vice the punishment's type cures; 0 for drills.
        u32 m_uVice;
    };
    std::vector<ZrPlayerBaseEntity*> toServe;
    for (ZrPlayerBaseEntity* player : players)
        if (IsToServePunishment(punishments, player))
            toServe.push_back(player);
    std::vector<PlannedRole> roles;
    std::vector<PlannedRole> punishmentRoles;
    for (const Exercise& planned : m_kExercises) {
        const ZrTrainingExerciseDefinition* location = manager.GetDefinition(planned.m_uCategory);
        const ZrTrainingExerciseDefinition::TypeDefinition* definition =
            location ? location->GetTypeDefinition(planned.m_uType) : nullptr;
        const bool punishment = definition && definition->m_bPunishment;
        // Nobody to punish: the day has no punishment.
        if (punishment && toServe.empty())
            continue;
        // The exercise an earlier day placed there stays: the plan is applied again every day.
        ZrTrainingExercise* exercise =
            manager.FindScheduledExercise(planned.m_uType, planned.m_uLevel, planned.m_uCategory, planned.m_uSlot);
        if (!exercise)
            exercise = manager.AddExercise(planned.m_uType, planned.m_uLevel, planned.m_uCategory, planned.m_uSlot);
        if (!exercise) {
            ZR_LOG_WARNING("The training plan's exercise of type %u cannot be made at slot %u\n", planned.m_uType,
                           u32(planned.m_uSlot));
            continue;
        }
        for (ZrLabel8 role : planned.m_kRoles)
            (punishment ? punishmentRoles : roles)
                .push_back({&planned, exercise, role, 0, punishment ? definition->GetViceType() : u32(Vice_Empty)});
    }
    std::vector<const ZrPlayerBaseEntity*> taken;
    u32 assigned = 0;
    // Fit: not yet placed, eligible for the role, with the energy it needs, and not kept for injured players only.
    const auto fits = [&](const PlannedRole& role, const ZrPlayerBaseEntity* player) {
        const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
        if (!data || std::find(taken.begin(), taken.end(), player) != taken.end())
            return false;
        const ZrTrainingExercisesEligibilityRules::EligibilityRules* rule = rules.FindRulesForPlayer(
            role.m_pPlanned->m_uType, role.m_pPlanned->m_uLevel, role.m_kRole, data->GetPlayerData());
        return rule && !rule->m_bInjuryRequired && player->GetEnergy() >= rule->m_fMinEnergy;
    };
    const auto assign = [&](PlannedRole& role, ZrPlayerBaseEntity* player) {
        manager.AssignPlayerToTrainingExercise(player, role.m_pExercise->GetTrainingExerciseId(), role.m_kRole);
        taken.push_back(player);
        ++role.m_uFilled;
        ++assigned;
    };
    const auto mostOf = [&](const PlannedRole& role) {
        return rules.CalculateMaxNumPersons(role.m_pPlanned->m_uType, role.m_pPlanned->m_uLevel, role.m_kRole);
    };
    // The players to punish first: the punishment that cures the vice of his addiction, else the first with room.
    for (ZrPlayerBaseEntity* player : toServe) {
        const u32 vice = punishments ? ViceOfViolations(punishments->GetViolations(player)) : u32(Vice_Empty);
        PlannedRole* chosen = nullptr;
        for (PlannedRole& role : punishmentRoles) {
            if (role.m_uFilled >= mostOf(role) || !fits(role, player))
                continue;
            if (vice != Vice_Empty && role.m_uVice == vice) {
                chosen = &role;
                break;
            }
            if (!chosen)
                chosen = &role;
        }
        if (chosen)
            assign(*chosen, player);
    }
    const auto fill = [&](PlannedRole& role, u32 upTo) {
        for (ZrPlayerBaseEntity* player : players) {
            if (role.m_uFilled >= upTo)
                return;
            if (fits(role, player))
                assign(role, player);
        }
    };
    // Every role first takes the fewest persons it needs, in plan order, so that an early drill taking its most
    // leaves none without players; then the roles take one more each in turn, up to their most, so that the players
    // left are shared among the drills.
    for (PlannedRole& role : roles)
        fill(role, rules.CalculateMinNumPersons(role.m_pPlanned->m_uType, role.m_pPlanned->m_uLevel, role.m_kRole));
    for (u32 before = ~0u; before != assigned;) {
        before = assigned;
        for (PlannedRole& role : roles)
            fill(role, std::min(mostOf(role), role.m_uFilled + 1));
    }
    return assigned;
}

u32 ZrHeadlessTrainingPlan::StartSession(ZrLevel* level) const
{
    ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
    ZrTrainingActivity* activity = ZrTrainingActivity::FindInLevel(level);
    const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    if (!manager || !activity || !squad) {
        ZR_LOG_WARNING("%s", "The training session needs the exercise manager, the training activity and the squad\n");
        return 0;
    }
    std::vector<ZrPlayerBaseEntity*> players;
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i)
        if (ZrPlayerBaseEntity* player = squad->GetPlayerAt(i))
            players.push_back(player);
    // The assignment is heard by each player's planner, as a drop on a hot spot is: over his day (the squad's day
    // behaviour) it puts "Players" on top, which walks him to his role's hot spot and joins him to the exercise
    // there; his day waits below until his part ends. A planner with no behaviour at all follows "Players" from the
    // start. Without the behaviour (worlds without the people's behaviours), or with a planner that did not take
    // the assignment, the player takes his role at once.
    const ZrLabel8 behaviour(PLAYERS_BEHAVIOUR);
    const bool walks = ZrGomapSpecsLibrary::Instance().FindBehaviour(behaviour) != nullptr;
    for (ZrPlayerBaseEntity* player : players) {
        ZrGomap* gomap = walks ? player->GetGomap() : nullptr;
        if (gomap && !gomap->HasBehaviour())
            player->InitialiseGomap(behaviour);
    }
    Apply(*manager, players, ZrTrainingPunishmentsDirector::FindInLevel(level));
    std::vector<ZrPlayerBaseEntity*> walking;
    u32 assigned = 0;
    for (ZrPlayerBaseEntity* player : players) {
        if (!manager->GetAssignedTrainingExerciseOfPlayer(player))
            continue;
        ++assigned;
        const ZrGomap* gomap = walks ? player->GetGomap() : nullptr;
        if (gomap && gomap->HasBehaviour() && gomap->GetBehaviourLabel() == behaviour)
            walking.push_back(player);
    }
    if (walking.size() < assigned)
        ZR_LOG_WARNING("The training session places %u players in their roles at once: their planners cannot follow "
                       "\"%s\"\n",
                       assigned - u32(walking.size()), PLAYERS_BEHAVIOUR);
    u32 moved = 0;
    for (ZrPlayerBaseEntity* base : players) {
        if (std::find(walking.begin(), walking.end(), base) != walking.end()) {
            if (manager->GetAssignedTrainingExerciseOfPlayer(base))
                ++moved;
            continue;
        }
        ZrPlayerEntity* player = ZrPlayerEntity::DynamicCast(base);
        const ZrTrainingExerciseRole* role = manager->GetAssignedTrainingExerciseRoleOfPlayer(base);
        ZrTrainingExercise* exercise = manager->GetAssignedTrainingExerciseOfPlayer(base);
        auto* component = exercise ? ZrRttiKindCast<ZrTrainingExerciseComponent>(exercise->GetComponent()) : nullptr;
        if (!player || !component)
            continue;
        if (!activity->IsPlayerAttached(player) && !activity->AttachEntity(player))
            continue;
        if (activity->MovePlayerToExerciseRole(player, component,
                                               role ? role->GetTrainingExerciseRoleLabel() : ZrLabel8()))
            ++moved;
    }

    return moved;
}
