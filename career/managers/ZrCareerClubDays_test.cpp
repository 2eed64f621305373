// ZrCareerClubDays_test: a user's club of thirty players lives three training-ground days and a match day in a
// club level that holds the game director's players and every career manager: the skills stay in their bounds,
// energy stays within 0..100 in the database, injuries are stored each evening and read back by the next level,
// and each club day starts at its hour.
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrPromisesDirector.h"
#include "career/managers/ZrSkillsManager.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "career/managers/ZrWeatherManager.h"
#include "core/ZrSettings.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestDocuments.h"

#include <fstream>
#include <sstream>

namespace
{
class CareerClubDaysTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ASSERT_TRUE(m_kDocuments.Start());
        std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/Injuries/InjuriesInfo.xml",
                           std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        m_pFiles = std::make_unique<ZrMemoryXmlFiles>();
        m_pFiles->Set(u"InjuriesInfo.xml", bytes.str());
    }
    void TearDown() override
    {
        ZrSettings::SetUint("ZR_INJURY_INJURY_CHANCE_OFFSET", ZrSettings::RIGHTS_CONFIG, 0);
        ZrTestCareerClub::TearDown();
        m_pFiles.reset();
        m_kDocuments.Stop();
    }
    // A training round of every exercise kind for every player.
    void TrainEveryone()
    {
        ZrExerciseRound round;
        round.m_kImprovements = {{ZrSkillsManager::CODE_ALL, 400.0f}};
        round.m_kDecreases = {{7, 100.0f}};
        round.m_bUsesEnergy = true;
        round.m_fEnergyCost = 0.6f;
        round.m_bCanInjure = true;
        round.m_fInjuryFactor = 1.0f;
        round.m_uInjuryCauses = ZrInjuryManager::CAUSE_SPRINTING;
        round.m_uInjuryBodyParts = 0xFFFF;
        for (const ZrRefPtr<ZrPlayerBaseEntity>& player : m_kEntities) {
            m_kSkills->OnExerciseRoundUpdate(round, player.Get());
            m_kEnergy->ConsumeTrainingEnergy(player.Get(), round);
            if (m_kInjuries->ComputeTrainingInjury(round, player.Get(), 0.0f))
                m_kInjuries->ApplyPendingInjuries(player.Get(), true);
        }
    }
    void CheckPlayers()
    {
        for (u32 i = 0; i < m_kEntities.size(); ++i) {
            const ZrPlayerDataComponent* data = Entity(i)->GetDataComponent();
            for (u32 skill = 0; skill < ZrSkillsManager::SKILL_COUNT; ++skill) {
                EXPECT_GE(data->GetSkillValue(skill), 0.56f - 1e-5f) << i << " " << skill;
                EXPECT_LE(data->GetSkillValue(skill), 0.64f + 1e-5f) << i << " " << skill;
            }
            EXPECT_GE(Entity(i)->GetEnergy(), 0.0f);
            EXPECT_LE(Entity(i)->GetEnergy(), 100.0f);
            EXPECT_FLOAT_EQ(ZrUserPlayersDataTable::GetEnergy(UserPlayer(i)), Entity(i)->GetEnergy());
        }
    }
    // The stored injury rows, one per current injury.
    u32 StoredInjuries() const { return Rows(m_pData->GetUserPlayersInjuriesTable()); }

    std::unique_ptr<ZrMemoryXmlFiles> m_pFiles;
    ZrTestDocuments m_kDocuments;
    ZrRefPtr<ZrSkillsManager> m_kSkills;
    ZrRefPtr<ZrEnergyManager> m_kEnergy;
    ZrRefPtr<ZrInjuryManager> m_kInjuries;
    ZrRefPtr<ZrPromisesDirector> m_kPromises;
};
} // namespace

TEST_F(CareerClubDaysTest, ThreeTrainingDaysAndAMatchDayChangeTheDatabase)
{
    MakeSquad(30);
    const u32 rival = AddSquad(u"Ostmark");
    const u32 division = AddDivision();
    Enter(division, m_uSquad);
    Enter(division, rival);
    const u32 calendar = AddCalendar(division, 2031);
    AddMatch(calendar, ZrDate(2031, 8, 10, 15, 0), 1, m_uSquad, rival);
    AddMatch(calendar, ZrDate(2031, 8, 17, 15, 0), 2, rival, m_uSquad);

    ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
    timer->SetLastSeasonDate(ZrDate(2032, 6, 20));
    ZrRefPtr<ZrTimeManagementComponent> clock(new ZrTimeManagementComponent());
    clock->SetGameTimer(timer.Get());
    ASSERT_TRUE(m_kLevel->AttachComponent(clock.Get()));
    EXPECT_TRUE(timer->GetDate() == ZrDate(2031, 8, 8, 9, 0));
    Attach(m_kSkills);
    Attach(m_kEnergy);
    Attach(m_kInjuries);
    Attach(m_kPromises);
    // Every roll of the free time is a hit: the squad falls to eleven fit players over the days.
    ZrSettings::SetUint("ZR_INJURY_INJURY_CHANCE_OFFSET", ZrSettings::RIGHTS_CONFIG, 5);
    Deliver(&g_kEventGamePlayersLoaded);
    EXPECT_EQ(m_kSkills->GetPlayers().size(), 30u);
    EXPECT_EQ(m_kEnergy->GetPlayers().size(), 30u);
    EXPECT_EQ(m_kInjuries->GetFitPlayers(), 30u);

    for (u32 day = 0; day < 3; ++day) {
        m_kPhases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        for (u32 round = 0; round < 12; ++round)
            TrainEveryone();
        m_kPhases->SwitchPhase();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        CheckPlayers();
        EXPECT_EQ(StoredInjuries(), m_kInjuries->GetInjuredPlayers().size()) << day;
    }
    m_kPhases->StartDay(ZrPhaseDirector::DAYTYPE_MATCH);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    const u32 storedBeforeMatch = StoredInjuries();
    m_kPhases->SwitchPhase();
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    // Match days run no daily update.
    EXPECT_EQ(StoredInjuries(), storedBeforeMatch);
    CheckPlayers();

    // The next level's managers read the stored injuries back, and its club day is the day before the next match.
    // Each player's units, in the order the level's players are listed.
    auto unitsByPlayer = [this](const ZrInjuryManager& manager) {
        std::vector<std::vector<u32>> out(m_kEntities.size());
        for (const auto& entry : manager.GetInjuredPlayers())
            for (u32 i = 0; i < m_kEntities.size(); ++i)
                if (entry.m_kEntity.Get() == Entity(i))
                    out[i].push_back(entry.m_uUnitsToInjuryEnd);
        return out;
    };
    const auto injured = unitsByPlayer(*m_kInjuries);
    EXPECT_FALSE(m_kInjuries->GetInjuredPlayers().empty());
    m_kLevel->DetachComponent(m_kInjuries.Get());
    m_kLevel->DetachComponent(clock.Get());
    timer->SetDate(ZrDate(2031, 8, 10, 18, 0));
    m_kPhases->m_eDayType = ZrPhaseDirector::DAYTYPE_PLAYGROUND;
    clock = new ZrTimeManagementComponent();
    clock->SetGameTimer(timer.Get());
    ASSERT_TRUE(m_kLevel->AttachComponent(clock.Get()));
    EXPECT_TRUE(timer->GetDate() == ZrDate(2031, 8, 16, 8, 0)) << ZrNarrow(timer->GetDate().ToText()).CStr();
    ZrRefPtr<ZrInjuryManager> again;
    Attach(again);
    Deliver(&g_kEventGamePlayersLoaded);
    EXPECT_EQ(unitsByPlayer(*again), injured);
    m_kLevel->DetachComponent(again.Get());
    m_kLevel->DetachComponent(clock.Get());
}
