// Training drop groups: for one role of a training exercise, which of the players dragged over it may take which
// place, how many places are left, and why the others may not. Each group stands for one eligibility rule of the
// role; the drag and drop asks whether a group accepts a player and commits the players it puts down.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "platform/ZrTypes.h"

#include <list>
#include <unordered_map>
#include <vector>

class ZrEntity;
class ZrLevel;
class ZrRttiGenericClass;

struct ZrTrainingDropGroup
{
    static constexpr u8 UNLIMITED = 255;

    std::list<ZrRefPtr<ZrEntity>> m_kAssigned;
    std::list<ZrRefPtr<ZrEntity>> m_kEligible;
    // UNLIMITED, or the rule's maximum number of persons.
    u8 m_uCapacity = UNLIMITED;
    u8 m_uOccupied = 0;

    bool IsFull() const { return m_uCapacity != UNLIMITED && m_uOccupied >= m_uCapacity; }
};
using ZrTrainingDropGroups = std::list<ZrTrainingDropGroup>;

// Why a player may not be dropped: flags or-ed together per player.
enum ETrainingDropRefusal : u32
{
    TRAINING_DROP_INJURY_INTENSITY = 0x01,
    TRAINING_DROP_INJURED_ONLY = 0x02,
    TRAINING_DROP_NO_RULE = 0x04,
    TRAINING_DROP_LOW_ENERGY = 0x08,
    TRAINING_DROP_FULL_ENERGY = 0x10,
    TRAINING_DROP_NO_VICE = 0x20,
};
// The exercise type whose players may not start with full energy.
constexpr u32 TRAINING_DROP_FULL_ENERGY_EXERCISE_TYPE = 20;
// Looked up per player, never walked (its order would follow addresses).
using ZrTrainingDropRefusals = std::unordered_map<const ZrEntity*, u32>;

// Fills result with the role's groups (cleared first), one per eligibility rule that takes a player, and the refusal
// reasons of the others; candidates that are no player entities are skipped without a reason. A role the level's
// training exercise manager does not know (and the id 0) gives one unlimited group of every candidate in order.
void BuildTrainingDropGroups(ZrLevel* level, u32 roleId, const std::vector<ZrEntity*>& candidates,
                             ZrTrainingDropGroups& result, ZrTrainingDropRefusals& refusals);
// A player already in the role always; otherwise an eligible player while the group is not full.
bool TrainingDropGroupAccepts(const ZrTrainingDropGroup& group, const ZrEntity* player);
// The first group that accepts the player answers.
bool TrainingDropGroupsAccept(const ZrTrainingDropGroups& groups, const ZrEntity* player);
// The player leaves the eligible players of every group that held him, each counting one place taken.
void CommitTrainingDropPlayer(ZrTrainingDropGroups& groups, const ZrEntity* player);

// Collects the entity classes the drag and drop's definition files name: each "Entity" node's "Class" appends the
// registered reflected class of that name, or null when no such class is registered or it is not a reflected
// class with a vtable (nothing is ever created from the name). Every node then goes to the base loader.
class ZrEntityClassesReader : public ZrXmlDefinitionsLoader
{
public:
    explicit ZrEntityClassesReader(std::vector<const ZrRttiGenericClass*>& classes) : m_kClasses(classes) {}

    // False when an "Entity" node has no readable "Class" or the base loader refuses the node.
    bool ParseNode(ZrXmlNode* node) override;

private:
    std::vector<const ZrRttiGenericClass*>& m_kClasses;
};
