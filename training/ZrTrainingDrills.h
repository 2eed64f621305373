// What the ball drills share: the events and roles their players report, the training levels, and the queues of
// players waiting their turn.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"

#include <vector>

class ZrEntity;
class ZrPlayerAiComponent;
class ZrPlayerBaseEntity;
class ZrPlayerTrainingTasksComponent;

namespace ZrTrainingDrills
{
constexpr u32 LEVEL_LIGHT = 0;
constexpr u32 LEVEL_MEDIUM = 1;
constexpr u32 LEVEL_HARD = 2;

inline const ZrLabel8 READY("EventPlayerReady");
inline const ZrLabel8 READY_IN_QUEUE("EventPlayerReadyInQueue");
inline const ZrLabel8 BALL_COLLISION("EventPlayerBallCollision");
inline const ZrLabel8 PUNCH_SAVE("EventGoaliePunchSave");
inline const ZrLabel8 READY_TO_SAVE("READYTOSAVE");
inline const ZrLabel8 GOALKEEPING("Goalkeeping");
inline const ZrLabel8 TAKER("Taker");

using Queue = std::vector<ZrRefPtr<ZrPlayerBaseEntity>>;

// The player's components, null for no player or none.
ZrPlayerAiComponent* DrillPlayerAi(ZrEntity* player);
ZrPlayerTrainingTasksComponent* DrillTasks(ZrEntity* player);
// The queue's players in its order.
std::vector<ZrPlayerBaseEntity*> QueuePlayers(const Queue& queue);
bool QueueHolds(const Queue& queue, const ZrPlayerBaseEntity* player);
void QueueErase(Queue& queue, const ZrPlayerBaseEntity* player);
} // namespace ZrTrainingDrills
