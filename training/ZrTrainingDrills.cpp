// What the ball drills share.
#include "training/ZrTrainingDrills.h"

#include "app/ZrEntity.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "training/ZrPlayerTrainingTasksComponent.h"

#include <algorithm>

namespace ZrTrainingDrills
{
ZrPlayerAiComponent* DrillPlayerAi(ZrEntity* player)
{
    return player ? ZrPlayerAiComponent::FindIn(player) : nullptr;
}

ZrPlayerTrainingTasksComponent* DrillTasks(ZrEntity* player)
{
    return player ? ZrPlayerTrainingTasksComponent::FindIn(player) : nullptr;
}

std::vector<ZrPlayerBaseEntity*> QueuePlayers(const Queue& queue)
{
    std::vector<ZrPlayerBaseEntity*> raw;
    for (const ZrRefPtr<ZrPlayerBaseEntity>& player : queue)
        raw.push_back(player.Get());
    return raw;
}

bool QueueHolds(const Queue& queue, const ZrPlayerBaseEntity* player)
{
    return std::any_of(queue.begin(), queue.end(),
                       [player](const ZrRefPtr<ZrPlayerBaseEntity>& p) { return p.Get() == player; });
}

void QueueErase(Queue& queue, const ZrPlayerBaseEntity* player)
{
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [player](const ZrRefPtr<ZrPlayerBaseEntity>& p) { return p.Get() == player; }),
                queue.end());
}
} // namespace ZrTrainingDrills
