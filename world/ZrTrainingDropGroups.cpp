// Training drop groups: the role's groups, their acceptance and the commit of a player put down.
#include "world/ZrTrainingDropGroups.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"

#include <algorithm>

namespace
{
bool Holds(const std::list<ZrRefPtr<ZrEntity>>& list, const ZrEntity* player)
{
    return std::any_of(list.begin(), list.end(), [player](const ZrRefPtr<ZrEntity>& e) { return e.Get() == player; });
}
} // namespace

void BuildTrainingDropGroups(ZrLevel* level, u32 roleId, const std::vector<ZrEntity*>& candidates,
                             ZrTrainingDropGroups& result, ZrTrainingDropRefusals& refusals)
{
    (void)level;
    (void)roleId;
    (void)refusals;
    result.clear();
    // The training exercise manager names no exercise roles yet, so every role is one it does not know: one
    // unlimited group takes every candidate. The rules' groups, their refusals and the places the PlayerTrainings
    // rows take come with the roles.
    ZrTrainingDropGroup group;
    for (ZrEntity* candidate : candidates)
        if (candidate)
            group.m_kEligible.emplace_back(candidate);
    result.push_back(std::move(group));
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
