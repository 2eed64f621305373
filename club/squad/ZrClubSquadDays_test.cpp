// ZrClubSquadDays_test: a user's club attached to a club level lives three training-ground days: its players stand
// as entities paired with the roster, the starting vices are given once, the days start with the mood cycle, a
// violation of day 1 is punished on day 2, and the database read back after a save holds the same vices and
// violations.
#include "career/entities/ZrUserSquadUtilities.h"
#include "club/squad/ZrPersonalityTraitsManager.h"
#include "club/squad/ZrTrainingPunishmentsDirector.h"
#include "club/squad/ZrVicesManager.h"
#include "club/toasts/ZrToastActions.h"
#include "club/toasts/ZrToastManager.h"
#include "data/ZrDataCache.h"
#include "io/ZrMemStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSquadTestClub.h"
#include "training/ZrTrainingExerciseManager.h"

#include <map>
#include <string>

// Stands in for the simulation component: a level component of its name with the reflected flag the squad's load
// reads and sets.
class ZrTestSimulationRecord : public ZrLevelComponent
{
public:
    ZrTestSimulationRecord() { SetName(ZrString8("SimulationComponent")); }
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool m_bDatabaseInit = false;
};

namespace
{
void BuildTestSimulationRecord(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_bDatabaseInit", &ZrTestSimulationRecord::m_bDatabaseInit);
}

constexpr u32 DAYS_PUNISHMENT_EXERCISE = 3;

// What lasts of one player, read from the tables.
struct Lasting
{
    f32 m_afVices[VICE_COUNT];
    u32 m_uTotViolations;
    u32 m_uTotPunished;
    std::vector<u32> m_kDaily;
    bool operator==(const Lasting& o) const
    {
        return std::equal(std::begin(m_afVices), std::end(m_afVices), std::begin(o.m_afVices)) &&
               m_uTotViolations == o.m_uTotViolations && m_uTotPunished == o.m_uTotPunished && m_kDaily == o.m_kDaily;
    }
};

using ClubSquadDaysTest = ZrSquadTestClub;
// Every player's lasting state by player id.
std::map<u32, Lasting> ReadLasting()
{
    std::map<u32, Lasting> out;
    ZrDataTable* players = ZrPlayersDataTable::GetBound();
    for (u32 slot = 0; slot < players->GetRowCount(); ++slot) {
        const u32 player = players->GetRowAt(slot).m_uRecord;
        const u32 user = player ? ZrPlayerData(player).GetUserPlayerRecord() : 0;
        if (user == 0)
            continue;
        Lasting& lasting = out[ZrPlayersDataTable::GetPlayerId(player)];
        for (u32 vice = VICE_FIRST; vice <= VICE_LAST; ++vice)
            lasting.m_afVices[vice - VICE_FIRST] = ZrVicesManager::ReadBaseVice(user, vice);
        ZrDbRowVector rows;
        ZrPlayerViolationsDataTable::SelectByPlayer(ZrDbRowRef::FromRecord(player), &rows);
        lasting.m_uTotViolations = rows.empty() ? 0 : ZrPlayerViolationsDataTable::GetTotViolations(rows[0].m_uRecord);
        lasting.m_uTotPunished = rows.empty() ? 0 : ZrPlayerViolationsDataTable::GetTotPunished(rows[0].m_uRecord);
        ZrDataTable* daily = ZrPlayerDailyViolationsDataTable::GetBound();
        for (u32 d = 0; d < daily->GetRowCount(); ++d) {
            const u32 row = daily->GetRowAt(d).m_uRecord;
            if (row && ZrPlayerDailyViolationsDataTable::GetPlayer(row).m_uRecord == player)
                lasting.m_kDaily.push_back(ZrPlayerDailyViolationsDataTable::GetDay(row) << 16 |
                                           ZrPlayerDailyViolationsDataTable::GetViolatedRule(row) << 8 |
                                           ZrPlayerDailyViolationsDataTable::GetPunishment(row));
        }
    }
    return out;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestSimulationRecord, "ZrTestSimulationRecord", ZrLevelComponent, RTTI_MODULE_GAME,
                             760, 6, BuildTestSimulationRecord)

TEST_F(ClubSquadDaysTest, ThreeDaysOfTheSquadKeepItsVicesAndViolations)
{
    const u32 n = 12;
    MakeRoster(n, {0, 11});
    ZrPlayersDataTable::SetFirstTrait(m_kPlayers[2], ZrPersonalityTraitsManager::BOOZER);
    ZrPlayersDataTable::SetSecondTrait(m_kPlayers[3], ZrPersonalityTraitsManager::TEETOTAL);
    ZrRefPtr<ZrTestSimulationRecord> simulation;
    Attach(simulation);
    ZrRefPtr<ZrToastManager> toasts;
    Attach(toasts);
    toasts->InsertDefinition(ZrString16(u"PunishmentOver"), ZrToast());
    toasts->GetDefinition(ZrString16(u"PunishmentOver")).m_strText = ZrString16(u"PunishmentOver: %1");
    ZrRefPtr<ZrVicesManager> vices;
    Attach(vices);
    ZrRefPtr<ZrTrainingExerciseManager> exercises;
    Attach(exercises);
    exercises->MarkPunishmentExercise(DAYS_PUNISHMENT_EXERCISE);
    ZrRefPtr<ZrTrainingPunishmentsDirector> punishments;
    Attach(punishments);
    ZrUserSquadManager* squad = AttachSquad();

    // The squad's load gave the starting vices once.
    EXPECT_TRUE(simulation->m_bDatabaseInit);
    EXPECT_FLOAT_EQ(ZrVicesManager::ReadBaseVice(UserPlayer(2), Vice_Alcohol), 50.0f);
    EXPECT_FLOAT_EQ(ZrVicesManager::ReadBaseVice(UserPlayer(3), Vice_Alcohol), -50.0f);
    ZrUserPlayersDataTable::SetViceAlcohol(UserPlayer(2), 20.0f);
    ZrUserSquadUtilities::LoadUserSquad(m_kLevel.Get(), true);
    EXPECT_FLOAT_EQ(ZrVicesManager::ReadBaseVice(UserPlayer(2), Vice_Alcohol), 20.0f);

    GenerateAll();
    ASSERT_EQ(squad->GetNumPlayers(), n);
    for (u32 i = 0; i < n; ++i) {
        ASSERT_NE(SquadEntity(i), nullptr) << i;
        EXPECT_EQ(SquadEntity(i)->GetDataComponent()->GetPlayerData().GetRecord(), m_kPlayers[i]);
    }

    ZrPlayerBaseEntity* offender = SquadEntity(5);
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.05f);
    for (u32 day = 1; day <= 3; ++day) {
        Game()->m_kDate = ZrDate(2031, 8, 10 + day, 9, 0);
        m_kPhases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        const u32 first = squad->GetNextMoodUpdateIndex();
        for (u32 step = 0; step < n; ++step)
            squad->Update(context);
        EXPECT_EQ(squad->GetNextMoodUpdateIndex(), first) << day;
        vices->AddTimedIncrement(SquadEntity(2), Vice_Party, 6.0f / 3600.0f);
        Game()->m_kDate = ZrDate(2031, 8, 10 + day, 11, 0);
        vices->Update(context);
        if (day == 1)
            punishments->SetViolation(offender, ZrTrainingPunishmentsDirector::NOCARE);
        if (day == 2) {
            punishments->OnExerciseStarted(offender, DAYS_PUNISHMENT_EXERCISE);
            punishments->Advance(60.0f * 60.0f);
            punishments->OnExerciseEnded(offender, DAYS_PUNISHMENT_EXERCISE);
        }
        vices->RemoveAllTimedIncrements();
        m_kPhases->SwitchPhase();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    EXPECT_FLOAT_EQ(ZrVicesManager::ReadBaseVice(UserPlayer(2), Vice_Party), 36.0f);

    const std::map<u32, Lasting> before = ReadLasting();
    const Lasting& punished = before.at(ZrPlayersDataTable::GetPlayerId(m_kPlayers[5]));
    EXPECT_EQ(punished.m_uTotViolations, 1u);
    EXPECT_EQ(punished.m_uTotPunished, 1u);
    ASSERT_EQ(punished.m_kDaily.size(), 1u);
    EXPECT_EQ(punished.m_kDaily[0], (11u << 16) | (8u << 8) | 2u);
    // The toast names the punished player and selects him.
    const ZrString16 named = ZrString16(u"PunishmentOver: %1").Arg(ZrPlayerData(m_kPlayers[5]).GetDisplayShortName());
    u32 punishmentOver = 0;
    for (const ZrToast& toast : toasts->m_kLog) {
        if (!(toast.m_strText == named))
            continue;
        ++punishmentOver;
        const auto* select = dynamic_cast<const ZrSelectObjectToastAction*>(toast.m_kAction.Get());
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->m_pEntity, SquadEntity(5));
    }
    EXPECT_EQ(punishmentOver, 1u);

    // The saved database reads back the same.
    ZrMemStream saved;
    ASSERT_TRUE(m_pData->GetMainDb()->Save(&saved));
    const std::string bytes(reinterpret_cast<const char*>(saved.GetData()), saved.GetSize());
    m_kLevel->DetachAllComponents(false);
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    ZrDataCacheRegistry::Flush();
    ZrMemStream again(bytes.data(), bytes.size());
    u32 version = 0;
    ASSERT_TRUE(m_pData->LoadMainDb(&again, version) && m_pData->BindMainTables());
    EXPECT_TRUE(ReadLasting() == before);
}
