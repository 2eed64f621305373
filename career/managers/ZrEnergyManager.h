// ZrEnergyManager: the level component that keeps the energy of the user's players within 0..100: a slow recovery
// in free time (more in a free-time activity), a large one overnight and during massages, and a cost for each
// exercise round that grows in the heat and shrinks with stamina. The value lives in the UserPlayers rows. It is
// the club's source of the energy thresholds (the filter icons' high and low, as fractions).
#pragma once

#include "career/managers/ZrExerciseRound.h"
#include "career/managers/ZrManagerSupport.h"
#include "core/ZrDate.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"
#include "screens/club/ZrClubPlayerState.h"

#include <vector>

class ZrEventMessage;
class ZrPlayerBaseEntity;

class ZrEnergyManager : public ZrLevelComponent, public ZrEnergyThresholdSource
{
public:
    ZrEnergyManager();
    ~ZrEnergyManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static f32 GetEnergy(const ZrPlayerBaseEntity* player);
    // Raises "EnergyZero" when notify is set and the value takes the player from above 0 to 0 or below; the
    // stored value is clamped to 0..100.
    void SetEnergy(ZrPlayerBaseEntity* player, f32 value, bool notify);
    void RecoverOverTime(ZrPlayerBaseEntity* player, f32 seconds, f32 ratePerHour);
    // The cost of one exercise round; "PlayerNoEnergy" goes to the player at 0 or below.
    void ConsumeTrainingEnergy(ZrPlayerBaseEntity* player, const ZrExerciseRound& exercise);
    // The factor of the heat on a round's cost at a temperature.
    static f32 ComputeWeatherFactor(f32 celsius);
    void OnPhysioSessionUpdate(ZrPlayerBaseEntity* player, f32 seconds);
    void OnEndOfDayUpdate();
    void OnBackFromVacationUpdate();
    void OnPlayersLoaded();
    void AddPlayer(ZrPlayerBaseEntity* player);
    bool AddPlayerInFreeTimeActivity(ZrPlayerBaseEntity* player);
    bool RemovePlayerInFreeTimeActivity(ZrPlayerBaseEntity* player);
    // The free-time recovery at a game date: once more than the update period has passed since the last one.
    void UpdateAtDate(const ZrDate& now);

    void Update(ZrUpdateContext& context) override;
    // The club screen hands the manager to the club's player state as its thresholds.
    f32 GetHighThreshold() override;
    f32 GetLowThreshold() override;

    const ZrDate& GetLastUpdateDate() const { return m_kLastUpdateDate; }
    const ZrPlayerEntityList& GetPlayers() const { return m_kPlayers; }

private:
    static void OnPlayersLoadedEvent(void* object, const ZrEventMessage& message);
    static void OnEndOfDayEvent(void* object, const ZrEventMessage& message);

    ZrPlayerEntityList m_kPlayers;
    ZrPlayerEntityList m_kFreeTimeActivityPlayers;
    ZrDate m_kLastUpdateDate;
};
