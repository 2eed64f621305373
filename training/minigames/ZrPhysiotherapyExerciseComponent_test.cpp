// The physio room: beds first, then chairs; a freed bed goes to the first waiting player; the massage's and the
// treatment's rounds end a rested or healed player's therapy; another type changes nothing; without beds nobody is
// visited.
#include "training/minigames/ZrPhysiotherapyExerciseComponent.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/settings/ZrCareerManagerSettings.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <memory>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
using Physio = ZrTestWithCoach<ZrPhysiotherapyExerciseComponent>;
const ZrLabel8 LIE("PHYSIOLIE");

// A squad of four with planners, the energy and injury managers, and a room of the beds and chairs a test asks for;
// each bed's lying animation is "PHYSIOLIE".
class PhysioRoomTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        MakeSquad(4);
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kEnergy.Get()));
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kInjuries.Get()));
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        for (u32 i = 0; i < 4; ++i) {
            ZrRefPtr<ZrGomapComponent> gomap(new ZrGomapComponent());
            ASSERT_TRUE(Entity(i)->AttachComponent(gomap.Get()));
            // The looks a healed player changes between (no parts: only the mode is kept).
            ASSERT_TRUE(Entity(i)->AddVisualMode(ZrLabel8("Training"), nullptr, nullptr, nullptr));
            ASSERT_TRUE(Entity(i)->AddVisualMode(ZrLabel8("TrainingBandaged"), nullptr, nullptr, nullptr));
        }
    }
    void TearDown() override
    {
        m_pLocation.reset();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    Physio* Open(u32 type, u32 beds, u32 chairs)
    {
        m_pLocation = std::make_unique<ZrTestExerciseLocation>(m_kTraining.Get());
        m_pLocation->Add("TrainingExerciseStartPosition", ZrVec3(0.0f, 0.0f, 0.0f));
        char name[16];
        for (u32 i = 0; i < beds; ++i) {
            std::snprintf(name, sizeof(name), "Bed%02u", i + 1);
            m_pLocation->Add(name, ZrVec3(3.0f, 2.0f * f32(i), 0.0f),
                             u"LayOnMachineAnimation=PHYSIOLIE;DoctorAnimation=PHYSIOMASSAGE");
        }
        for (u32 i = 0; i < chairs; ++i) {
            std::snprintf(name, sizeof(name), "Seat%02u", i + 1);
            m_pLocation->Add(name, ZrVec3(-3.0f, f32(i), 0.0f));
        }
        m_kPhysio = new Physio();
        EXPECT_TRUE(m_pLocation->Attach(m_kPhysio.Get(), type, Types::EXERCISE_LEVEL_LIGHT));
        return m_kPhysio.Get();
    }
    bool Finished(u32 i) const
    {
        return Entity(i)->GetGomap()->GetAttributes()->GetAttributeBool(ZrLabel8("TherapyFinished"));
    }
    // Past one round's length of the level clock.
    void PassARound()
    {
        ZrGameTimer* clock = m_kLevel->GetGameTimer();
        const f32 start = clock->GetSeconds();
        while (clock->GetSeconds() - start <= g_fTrainingLoopExercisesRoundUpdate)
            clock->Advance(0.5f);
        ZrUpdateContext context;
        m_kPhysio->Update(context);
    }

    ZrRefPtr<ZrEnergyManager> m_kEnergy{new ZrEnergyManager()};
    ZrRefPtr<ZrInjuryManager> m_kInjuries{new ZrInjuryManager()};
    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    std::unique_ptr<ZrTestExerciseLocation> m_pLocation;
    ZrRefPtr<Physio> m_kPhysio;
};
} // namespace

TEST_F(PhysioRoomTest, WithTwoBedsTheThirdPlayerWaitsOnAChairAndTakesTheFirstBedFreed)
{
    Physio* physio = Open(Types::EXERCISE_TYPE_PHYSIO_MASSAGE, 2, 2);
    ASSERT_EQ(physio->GetMode(), u32(Physio::MODE_MASSAGE));
    ASSERT_EQ(physio->GetBeds().size(), 2u);
    EXPECT_EQ(physio->GetBeds()[0].m_kLayAnimation, LIE);
    for (u32 i = 0; i < 3; ++i)
        ASSERT_TRUE(physio->AddPlayer(Entity(i), ZrLabel8())) << i;
    EXPECT_FALSE(physio->AddPlayer(Entity(0), ZrLabel8()));
    EXPECT_EQ(physio->FindBed(Entity(0)), &physio->GetBeds()[0]);
    EXPECT_EQ(physio->FindBed(Entity(1)), &physio->GetBeds()[1]);
    EXPECT_EQ(physio->FindBed(Entity(2)), nullptr);
    EXPECT_EQ(physio->GetChairs()[0].m_pPlayer, Entity(2));
    // The first lies down: his rounds start and the physiotherapist sets off to an occupied bed.
    physio->OnExerciseEvent(Entity(0), LIE);
    EXPECT_EQ(physio->GetPhysioState(), u32(Physio::PHYSIO_WALKING));
    ASSERT_NE(physio->GetCurrentPatient(), nullptr);
    ASSERT_TRUE(physio->RemovePlayer(Entity(0), false));
    EXPECT_EQ(physio->FindBed(Entity(2)), &physio->GetBeds()[0]) << "the waiting player takes the freed bed";
    EXPECT_EQ(physio->GetChairs()[0].m_pPlayer, nullptr);
}

TEST_F(PhysioRoomTest, EachDueRoundEndsARestedOrHealedPlayersTherapyAndAnotherTypeChangesNothing)
{
    const struct
    {
        u32 m_uType;
        f32 m_fEnergy;
        bool m_bFinished;
        bool m_bGains;
    } cases[] = {
        {Types::EXERCISE_TYPE_PHYSIO_MASSAGE, 100.0f, true, false},
        {Types::EXERCISE_TYPE_PHYSIO_MASSAGE, 40.0f, false, true},
        // An uninjured player is healed at his first round.
        {Types::EXERCISE_TYPE_PHYSIO_TREATMENT, 40.0f, true, false},
        {Types::EXERCISE_TYPE_PASSING, 100.0f, false, false},
    };
    // A club day's clock runs faster than real time: its seconds must not be scaled by the factor again.
    ASSERT_GT(m_kLevel->GetGameTimer()->GetTimeFactor(), 1.0f);
    u32 player = 0;
    for (const auto& c : cases) {
        Physio* physio = Open(c.m_uType, 1, 0);
        m_kEnergy->SetEnergy(Entity(player), c.m_fEnergy, false);
        Entity(player)->SetVisualMode(ZrLabel8("TrainingBandaged"), true);
        ASSERT_EQ(Entity(player)->GetCurrentVisualMode(), ZrLabel8("TrainingBandaged"));
        ASSERT_TRUE(physio->AddPlayer(Entity(player), ZrLabel8()));
        PassARound();
        EXPECT_FALSE(Finished(player)) << "no round before he lies";
        physio->OnExerciseEvent(Entity(player), LIE);
        const f32 lay = m_kLevel->GetGameTimer()->GetSeconds();
        PassARound();
        const f32 massaged = m_kLevel->GetGameTimer()->GetSeconds() - lay;
        EXPECT_EQ(Finished(player), c.m_bFinished) << c.m_uType << " " << c.m_fEnergy;
        // The energy manager's massage for the round's game seconds, counted once.
        if (c.m_bGains) {
            EXPECT_NEAR(ZrEnergyManager::GetEnergy(Entity(player)),
                        c.m_fEnergy + massaged / 3600.0f * g_fEnergyPhysioRecover1hMassage, 1e-3f);
        } else if (c.m_fEnergy < 100.0f) {
            EXPECT_FLOAT_EQ(ZrEnergyManager::GetEnergy(Entity(player)), c.m_fEnergy);
        }
        const bool healed = c.m_uType == Types::EXERCISE_TYPE_PHYSIO_TREATMENT;
        EXPECT_EQ(Entity(player)->GetCurrentVisualMode() == ZrLabel8("Training"), healed) << c.m_uType;
        m_pLocation.reset();
        ++player;
    }
}

TEST_F(PhysioRoomTest, ARoomWithoutBedsVisitsNobodyAndSeatsItsPlayersOnTheChairs)
{
    Physio* physio = Open(Types::EXERCISE_TYPE_PHYSIO_MASSAGE, 0, 2);
    ASSERT_TRUE(physio->AddPlayer(Entity(0), ZrLabel8()));
    ASSERT_TRUE(physio->AddPlayer(Entity(1), ZrLabel8()));
    EXPECT_FALSE(physio->AddPlayer(Entity(2), ZrLabel8())) << "every chair taken";
    physio->VisitBed();
    EXPECT_EQ(physio->GetPhysioState(), u32(Physio::PHYSIO_IDLE));
    EXPECT_EQ(physio->GetCurrentPatient(), nullptr);
    // The physiotherapist's end of an animation looks for a bed again: still nobody.
    EXPECT_TRUE(physio->OnExerciseEvent(physio->GetCoach(), ZrLabel8("PHYSIOMASSAGE")));
    EXPECT_EQ(physio->GetCurrentPatient(), nullptr);
}

TEST(PhysioBodyParts, InjuryCategoriesAndMassageDrawsNameTheirBodyPart)
{
    const struct
    {
        u32 m_uCategory;
        const char* m_pPart;
    } injuries[] = {{1, "back"}, {2, "back"}, {4, "leg"}, {128, "leg"}, {8, "arm"}, {64, "arm"},
                    {16, "head"}, {32, "head"}, {0, ""}, {3, ""}};
    for (const auto& c : injuries)
        EXPECT_EQ(ZrPhysiotherapyExerciseComponent::TreatmentBodyPart(c.m_uCategory),
                  c.m_pPart[0] ? ZrLabel8(c.m_pPart) : ZrLabel8())
            << c.m_uCategory;
    const char* massages[] = {"arm", "back_1", "back_2", "leg_1", "leg_2", ""};
    for (u32 draw = 0; draw < 12; ++draw)
        EXPECT_EQ(ZrPhysiotherapyExerciseComponent::MassageBodyPart(draw),
                  massages[draw % 6][0] ? ZrLabel8(massages[draw % 6]) : ZrLabel8())
            << draw;
}
