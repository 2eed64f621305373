// The shots drill of a headless plan on the grounds of a new career: at each level its technical coach walks to his
// place and plays the ball on to the shooter through his footballer's AI, from his feet, first time from the
// shooter's pass, or after controlling it, round after round.
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/ZrGroundsPeopleFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestMatchDay.h"
#include "training/ZrHeadlessTrainingPlan.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExerciseRole.h"
#include "training/ZrTrainingShotsComponent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
class TrainingShotsDayTest : public ZrGroundsPeopleFixture
{
protected:
    TrainingShotsDayTest() : ZrGroundsPeopleFixture(u"Scripts\\Gameplay\\People") {}
};
} // namespace

TEST_F(TrainingShotsDayTest, TheShotsDrillsCoachPlaysTheBallOnToTheShootersAtEachLevel)
{
    for (const char* level : {"EXERCISE_LEVEL_LIGHT", "EXERCISE_LEVEL_MEDIUM", "EXERCISE_LEVEL_HARD"}) {
        SCOPED_TRACE(level);
        LoadNewCareer();
        ASSERT_FALSE(HasFatalFailure());
        ZrSequenceManagerScope sequences;
        ZrRandomizer::SeedAll();
        ZrGroundsScreenRun grounds;
        ASSERT_TRUE(grounds.LoadAndStepTwice());
        ZrLevel* world = grounds.m_kScreen->GetLevel();
        ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(world);
        ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(world);
        ASSERT_TRUE(manager && squad);
        const std::string text = std::string("<HeadlessTrainingPlan><Exercise Type=\"EXERCISE_TYPE_SHOTS\" Level=\"") +
                                 level +
                                 "\" Category=\"LOCATION_CATEGORY_MAIN_PITCH\" Slot=\"3\"><Role Name=\"TakeShot\"/>"
                                 "<Role Name=\"Goalkeeping\"/></Exercise></HeadlessTrainingPlan>";
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
        ASSERT_TRUE(root);
        ZrHeadlessTrainingPlan plan;
        ASSERT_TRUE(plan.LoadRoot(root.Get()));
        ASSERT_GE(plan.StartSession(world), 2u) << ZrTestLogText(ZrLogger::WARNING);
        ZrTrainingShotsComponent* shots = nullptr;
        // Each assigned player a metre from his role's hot spot, as after the warm-up.
        for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
            auto* player = ZrRttiKindCast<ZrPlayerEntity>(squad->GetPlayerAt(i));
            const ZrTrainingExerciseRole* role =
                player ? manager->GetAssignedTrainingExerciseRoleOfPlayer(player) : nullptr;
            if (!role)
                continue;
            shots = ZrRttiKindCast<ZrTrainingShotsComponent>(role->GetTrainingExercise()->GetComponent());
            const ZrVec3 spot = role->GetHotSpot()->GetSceneGraphRoot()->GetWorldTranslation();
            player->GetAiComponent()->Reset();
            player->SetTranslation(ZrVec3(spot.m_fX + 1.0f, spot.m_fY, player->GetTranslation().m_fZ));
        }
        ASSERT_NE(shots, nullptr);
        // Two passes of his: the drill's rounds go on after the first.
        for (u32 step = 0; step < 1500 && shots->GetCoachPassCount() < 2; ++step)
            grounds.Step();
        EXPECT_GE(shots->GetCoachPassCount(), 2u) << ZrTestLogText(ZrLogger::WARNING);
        EXPECT_GE(shots->GetRoundCount(), shots->GetCoachPassCount()) << "one pass a round at most";
        ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
    }
}
