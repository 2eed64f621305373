// A coach serving a training exercise: what his AI reports to it and when it reports nothing.
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrMobileAiComponent.h"
#include "ai/ZrStaffAiComponents.h"
#include "app/ZrLevel.h"
#include "core/ZrPath.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "animation/ZrPlayerAnimationComponent.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "data/ZrPlayerData.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "io/ZrFileSystem.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrScriptObject.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestHeardTraining.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "world/ZrStaffEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A coach in the training activity beside one heard exercise.
class CoachTrainingTest : public ZrTestHeardTraining<ZrCoachEntity>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ZrTestHeardTraining::SetUp());
        m_pAi = ZrRttiKindCast<ZrCoachAiComponent>(m_kEntity->GetAiComponent());
        ASSERT_NE(m_pAi, nullptr);
    }
    // A short walk, ended by his AI's next step.
    void WalkAndArrive()
    {
        ASSERT_TRUE(m_pAi->FollowGivenPath({ZrPathNode::Point(ZrVec3(1.0f, 0.0f, 0.0f))}, ZrVec3::Unset(), 0));
        ASSERT_TRUE(m_pAi->IsInFsmState(ZrMobileAiComponent::FollowPathState()));
        m_pAi->GetStateData().m_kPath.clear();
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(0.04f);
        m_pAi->Update(context);
    }

    ZrCoachAiComponent* m_pAi = nullptr;

public:
    void RunCoachMaking();
};
} // namespace

// Without an exercise he walks as any person and reports nothing; serving one, his arrival is his ready report.
TEST_F(CoachTrainingTest, OutOfTrainingTheCoachReportsNothingAndServingAnExerciseHisArrivalReportsHimReady)
{
    EXPECT_FALSE(m_pAi->IsInTraining());
    WalkAndArrive();
    EXPECT_TRUE(m_pAi->IsInFsmState(ZrMobileAiComponent::WaitState())) << "he walked as any person";
    EXPECT_TRUE(m_kExercise->m_kHeard.empty());

    m_pAi->SetExerciseComponent(m_kExercise.Get());
    EXPECT_TRUE(m_pAi->IsInTraining());
    WalkAndArrive();
    ASSERT_EQ(m_kExercise->m_kHeard.size(), 1u);
    EXPECT_EQ(m_kExercise->m_kHeard[0].first, m_kEntity.Get());
    EXPECT_EQ(m_kExercise->m_kHeard[0].second, ZrLabel8("EventPlayerReady"));
    // Any other state's end names the animation he ran.
    m_pAi->OnCoachTrainingCallback(&ZrMobileAiComponent::WaitState(), ZrLabel8("COACHIDLE"));
    ASSERT_EQ(m_kExercise->m_kHeard.size(), 2u);
    EXPECT_EQ(m_kExercise->m_kHeard[1].second, ZrLabel8("COACHIDLE"));

    m_pAi->SetExerciseComponent(nullptr);
    WalkAndArrive();
    EXPECT_EQ(m_kExercise->m_kHeard.size(), 2u);
}

// His AI is a footballer's, found as one; whatever his entity, he is in training exactly while he serves an
// exercise. A state of his ending there is heard by it and, with nothing new asked, he continues with his speed and
// direction; out of training he waits as any person.
TEST_F(CoachTrainingTest, TheCoachsAiIsAFootballersInTrainingWhileHeServesAnExercise)
{
    namespace States = ZrMatchPlayerStates;
    EXPECT_TRUE(ZrRttiClass::IsKindOf(m_pAi->GetRtti(), ZrPlayerAiComponent::GetStaticRtti()));
    EXPECT_EQ(ZrPlayerAiComponent::FindIn(m_kEntity.Get()), m_pAi);
    EXPECT_TRUE(m_pAi->IsFree());
    ASSERT_TRUE(m_pAi->RequestReadyPose());
    m_pAi->OnStateFinished(false);
    EXPECT_TRUE(m_pAi->IsInFsmState(ZrMobileAiComponent::WaitState()));

    m_pAi->SetExerciseComponent(m_kExercise.Get());
    EXPECT_TRUE(m_pAi->IsInTraining());
    EXPECT_FALSE(m_pAi->IsFree());
    ASSERT_TRUE(m_pAi->RequestReadyPose());
    m_pAi->OnStateFinished(false);
    EXPECT_TRUE(m_pAi->IsInFsmState(States::Ai(States::AI_CONTINUING_WITH_SPEED_AND_DIRECTION)));
    ASSERT_EQ(m_kExercise->m_kHeard.size(), 1u);
    EXPECT_EQ(m_kExercise->m_kHeard[0].first, m_kEntity.Get());
}

// His strike of the ball reaches only a goalkeeper exercise: any other hears nothing, and none without one.
TEST_F(CoachTrainingTest, TouchingTheBallSendsNothingOutsideTheGoalkeeperExercise)
{
    m_pAi->OnTouchBallTag();
    m_pAi->SetExerciseComponent(m_kExercise.Get());
    m_pAi->OnTouchBallTag();
    EXPECT_TRUE(m_kExercise->m_kHeard.empty());
}

// Stopping him in the middle of the bench help forgets his partner, so the help does not resume.
TEST_F(CoachTrainingTest, StoppingTheCoachInTheMiddleOfTheBenchHelpForgetsThePartner)
{
    ZrRefPtr<ZrPlayerEntity> partner(new ZrPlayerEntity());
    m_pAi->SetExerciseComponent(m_kExercise.Get());
    m_pAi->SetBenchPartner(partner.Get());
    ASSERT_EQ(m_pAi->GetBenchPartner(), partner.Get());
    m_pAi->StopCurrentState(0);
    EXPECT_EQ(m_pAi->GetBenchPartner(), nullptr);
    EXPECT_TRUE(m_pAi->IsInFsmState(ZrMobileAiComponent::WaitState()));
}

// The bench help: refused without a partner or a bench with the coach's node; otherwise he walks to that node, waits
// there for the end of what the partner plays, then plays "BENCHEXERCISE" in the variant of the partner's sets (not
// what the partner plays between them) and forgets the partner; a help whose partner is gone ends at its next update.
TEST_F(CoachTrainingTest, TheBenchHelpWalksToTheBenchWaitsForThePartnerAndPlaysTheExerciseOnce)
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    const auto makeBench = [&](const char* name, const char* node) {
        ZrRefPtr<ZrEntity> bench(new ZrEntity());
        bench->SetName(ZrString8(name));
        ZrRefPtr<ZrModel> model(new ZrModel());
        bench->SetSceneObject(model.Get());
        auto* root = EnDynamicCast<EnNode>(bench->GetSceneGraphRoot()->GetEngineObject());
        auto* child = new EnNode;
        child->SetName(EnFixedString(node));
        child->SetTranslate(EnPoint3(1.5f, 0.0f, 0.0f));
        root->AttachChild(child);
        root->Update(0.0f);
        EXPECT_TRUE(m_kTraining->AttachEntity(bench.Get()));
        return bench;
    };
    ZrRefPtr<ZrEntity> bench = makeBench("Bench", "D_Bip01_CoachGround");
    ZrRefPtr<ZrEntity> plain = makeBench("Plain", "D_Other");
    // A strong partner: his strength sets the pace of the coach's help.
    MakeSquad(1, 90, false);
    ZrRefPtr<ZrPlayerEntity> partner(new ZrPlayerEntity());
    ASSERT_TRUE(partner->BuildComponents());
    partner->GetDataComponent()->SetPlayerData(ZrPlayerData(m_kPlayers[0]));
    ASSERT_GT(partner->GetAnimationFrequency(0), 0.0f);
    // His animation, made with him.
    ZrPersonAnimationComponent* partnerAnimation = ZrPersonAnimationComponent::FindIn(partner.Get());
    ASSERT_TRUE(partnerAnimation);
    m_pAi->SetExerciseComponent(m_kExercise.Get());
    const u32 warned = ZrTestCountLog(ZrLogger::WARNING, "the bench help needs");
    const ZrLabel8 sets("medium");
    EXPECT_FALSE(m_pAi->HelpAtTheBench(nullptr, bench.Get(), sets, true));
    EXPECT_FALSE(m_pAi->HelpAtTheBench(partner.Get(), nullptr, sets, true));
    EXPECT_FALSE(m_pAi->HelpAtTheBench(partner.Get(), plain.Get(), sets, true)) << "no node for the coach";
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "the bench help needs"), warned + 3u);
    EXPECT_EQ(m_pAi->GetBenchPartner(), nullptr);
    EXPECT_TRUE(m_pAi->GetBenchVariant().IsEmpty()) << "refused, yet kept";
    ASSERT_TRUE(m_pAi->HelpAtTheBench(partner.Get(), bench.Get(), sets, true));
    EXPECT_TRUE(m_pAi->IsInFsmState(ZrCoachAiComponent::BenchHelpState()));
    EXPECT_EQ(m_pAi->GetBenchPartner(), partner.Get());
    EXPECT_EQ(m_pAi->GetBenchVariant(), sets);
    ZrUpdateContext context;
    f32 now = 0.0f;
    const auto step = [&]() {
        now += 0.04f;
        context.SetUpdateTime(now);
        context.SetUpdateTimeDelta(0.04f);
        m_pAi->Update(context);
    };
    // His walk: the one point of the bench's node, to end along its first axis; not arrived yet.
    step();
    const ZrPersonAiComponent::PersonStateData& walk = m_pAi->GetStateData();
    ASSERT_EQ(walk.m_kPath.size(), 1u);
    EXPECT_NEAR(walk.m_kPath[0].m_vPosition.m_fX, 1.5f, 1e-5f);
    EXPECT_NEAR(walk.m_kPath[0].m_vPosition.m_fY, 0.0f, 1e-5f);
    EXPECT_NEAR(walk.m_kTargetPosition.m_fX, 1.0f, 1e-5f);
    EXPECT_EQ(walk.m_iMode, 0) << "not arrived";
    // The walk's end (as the walk tests stand for it): he waits there while the partner's animation lasts, 0.2 s.
    const f32 partnerEnds = now + 0.04f + 0.2f;
    partnerAnimation->SetEndTime(partnerEnds);
    m_pAi->GetStateData().m_kPath.clear();
    step();
    ASSERT_EQ(m_pAi->GetStateData().m_iMode, 1) << "he reached the bench";
    EXPECT_FLOAT_EQ(m_pAi->GetStateData().m_fParameter, partnerEnds) << "he waits for the partner's animation";
    EXPECT_EQ(m_kExercise->m_kHeard.size(), 0u) << "the walk to the bench is no report";
    while (now + 0.04f <= partnerEnds) {
        step();
        ASSERT_TRUE(m_pAi->IsInFsmState(ZrCoachAiComponent::BenchHelpState())) << "he waits for the partner";
        ASSERT_NE(m_pAi->GetLastAnimation(), ZrLabel8("BENCHEXERCISE"));
    }
    step();
    EXPECT_EQ(m_pAi->GetLastAnimation(), ZrLabel8("BENCHEXERCISE")) << "the step after the partner's end";
    ASSERT_NE(partnerAnimation->GetCurrentVariant(), sets) << "the partner between two sets plays no set";
    EXPECT_EQ(m_pAi->GetLastAnimationState(), sets) << "the help follows the partner's sets";
    EXPECT_EQ(m_pAi->GetBenchPartner(), nullptr) << "the help started: the partner is forgotten";
    EXPECT_TRUE(m_pAi->GetBenchVariant().IsEmpty());
    const ZrPlayerAnimationComponent* own = ZrPlayerAnimationComponent::FindIn(m_kEntity.Get());
    ASSERT_TRUE(own) << "the coach's animation is a footballer's";
    EXPECT_FLOAT_EQ(own->GetFactors().m_fStrength, std::min(partner->GetAnimationFrequency(0), 0.3f));
    // A second help whose partner goes away ends at once.
    ASSERT_TRUE(m_pAi->HelpAtTheBench(partner.Get(), bench.Get(), ZrLabel8("hard"), true));
    m_pAi->SetBenchPartner(nullptr);
    step();
    EXPECT_FALSE(m_pAi->IsInFsmState(ZrCoachAiComponent::BenchHelpState()));
    m_pAi->SetExerciseComponent(nullptr);
    m_kTraining->DetachEntity(bench.Get());
    m_kTraining->DetachEntity(plain.Get());
}

// An exercise makes its coach from his description: attached to its activity where it says, his value stored and
// serving it; the exercise's end takes him away and he serves it no more. A missing description makes none; a
// set-up label without a man's model is said once and his description stands.
TEST_F(CoachTrainingTest, AnExerciseMakesItsCoachFromHisDescriptionAndTakesHimAwayWhenItEnds)
{
    // His model is an engine model.
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
    RunCoachMaking();
    ZrFileSystem::SetCurrentDir(folder, true);
}

void CoachTrainingTest::RunCoachMaking()
{
    EXPECT_FALSE(m_kExercise->CreateCoach(ZrPath(u"Character\\Npcs\\NoSuchCoach.xml"), ZrVec3(0.0f, 0.0f, 0.0f), 0,
                                          ZrLabel8()));
    EXPECT_EQ(m_kExercise->GetCoach(), nullptr);

    struct Row
    {
        const char16_t* m_pFile;
        u32 m_uValue;
        bool m_bAssistant;
    };
    for (const Row row : {Row{u"Character\\Npcs\\TechnicalCoach.xml", 0, false},
                          Row{u"Character\\Npcs\\GoalkeepingCoach.xml", 0, false},
                          Row{u"Character\\Npcs\\PsychologistCoach.xml", 0, false},
                          Row{u"Character\\Npcs\\PhysiotherapistCoach.xml", 0, false},
                          Row{u"Character\\Npcs\\AssistantManager.xml", 4, true}}) {
        ZrRefPtr<ZrTestHeardExercise> exercise(new ZrTestHeardExercise());
        ASSERT_TRUE(m_kTraining->AttachComponent(exercise.Get()));
        ASSERT_TRUE(exercise->CreateCoach(ZrPath(row.m_pFile), ZrVec3(3.0f, -2.0f, 0.0f), row.m_uValue, ZrLabel8()));
        ZrRefPtr<ZrPersonEntity> coach(exercise->GetCoach());
        ASSERT_NE(coach.Get(), nullptr);
        auto* staff = ZrRttiKindCast<ZrCoachEntity>(coach.Get());
        ASSERT_NE(staff, nullptr);
        EXPECT_EQ(ZrRttiKindCast<ZrAssistantManagerEntity>(coach.Get()) != nullptr, row.m_bAssistant);
        EXPECT_EQ(staff->GetCoachType(), row.m_uValue);
        EXPECT_EQ(coach->GetActivity(), m_kTraining.Get());
        EXPECT_FLOAT_EQ(coach->GetTranslation().m_fX, 3.0f);
        EXPECT_FLOAT_EQ(coach->GetTranslation().m_fY, -2.0f);
        auto* ai = ZrRttiKindCast<ZrCoachAiComponent>(coach->GetAiComponent());
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->GetExerciseComponent(), exercise.Get());
        m_kTraining->DetachComponent(exercise.Get());
        EXPECT_EQ(exercise->GetCoach(), nullptr);
        EXPECT_EQ(coach->GetActivity(), nullptr);
        EXPECT_EQ(ai->GetExerciseComponent(), nullptr);
    }

    // A set-up label that gives no man's model (this level makes no agents) is said once, and his description's
    // model stands: he is made all the same.
    ZrRefPtr<ZrTestHeardExercise> exercise(new ZrTestHeardExercise());
    ASSERT_TRUE(m_kTraining->AttachComponent(exercise.Get()));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(exercise->CreateCoach(ZrPath(u"Character\\Npcs\\TechnicalCoach.xml"), ZrVec3(0.0f, 0.0f, 0.0f), 0,
                                      ZrLabel8("CoachSetup")));
    EXPECT_NE(exercise->GetCoach(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "gives no man's model"), 1u);
    m_kTraining->DetachComponent(exercise.Get());
}

// The coaches' behaviour's two handlers (the shipped script): assigned, he offers himself to the exercise the message
// names and serves it; assigned again, nothing changes; an exercise with its coach already refuses him and he serves
// the first still; unassigned from another exercise he stays, from his own he lets it go.
TEST_F(CoachTrainingTest, TheCoachesBehaviourJoinsTheNamedExerciseOnceAndLeavesOnlyTheOneHeServes)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/Gameplay/People/CoachExercise.lua",
                       std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    ASSERT_FALSE(source.empty());
    ZrRefPtr<ZrScriptObject> script(new ZrScriptObject("coaches"));
    ASSERT_TRUE(script->LoadFromMemory(source.c_str(), u32(source.size()), "CoachExercise.lua"));

    ZrRefPtr<ZrTestHeardExercise> taken(new ZrTestHeardExercise());
    ASSERT_TRUE(m_kTraining->AttachComponent(taken.Get()));
    ZrRefPtr<ZrPersonEntity> other(new ZrCoachEntity());
    ASSERT_TRUE(other->PostCreate());
    ASSERT_TRUE(taken->SetCoach(other.Get()));
    ZrRefPtr<ZrTrainingExercise> own(new ZrTrainingExercise(nullptr, 0, 7, 0, nullptr, m_kExercise.Get()));
    ZrRefPtr<ZrTrainingExercise> full(new ZrTrainingExercise(nullptr, 0, 8, 0, nullptr, taken.Get()));
    m_kExercise->SetTrainingExercise(own.Get());
    taken->SetTrainingExercise(full.Get());

    const auto call = [&](const char* function, ZrTrainingExercise* exercise) {
        ZrRefPtr<ZrGomapAttributesMap> attributes(new ZrGomapAttributesMap());
        attributes->SetAttributeVirtual(ZrLabel8("TrainingExercise"), exercise);
        ZrRttiArg args[3], result;
        args[0].Set(ZrRttiType<ZrPersonEntity*>::Get(), static_cast<ZrPersonEntity*>(m_kEntity.Get()));
        args[1].Set(ZrRttiType<ZrPersonEntity*>::Get(), static_cast<ZrPersonEntity*>(m_kEntity.Get()));
        args[2].Set(ZrRttiType<ZrGomapAttributesMap*>::Get(), attributes.Get());
        EXPECT_TRUE(script->CallFunction(function, args, 3, ZrRttiType<bool>::Get(), &result)) << function;
        return result.GetType() == ZrRttiType<bool>::Get() && *static_cast<const bool*>(ZrRttiArg::GetData(&result));
    };
    const struct
    {
        const char* m_pFunction;
        ZrTrainingExercise* m_pExercise;
        bool m_bResult;
        bool m_bServes; // he serves m_kExercise afterwards
    } steps[] = {
        {"CoachJoinsExercise", own.Get(), true, true},
        {"CoachJoinsExercise", own.Get(), true, true},    // again: nothing changes
        {"CoachJoinsExercise", full.Get(), false, true},  // that one has its coach
        {"CoachLeavesExercise", full.Get(), true, true},  // not his: he stays
        {"CoachLeavesExercise", own.Get(), true, false},
        {"CoachLeavesExercise", own.Get(), true, false},  // gone already
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.m_pFunction) + " " + std::to_string(step.m_pExercise->GetTrainingExerciseId()));
        EXPECT_EQ(call(step.m_pFunction, step.m_pExercise), step.m_bResult);
        EXPECT_EQ(m_kExercise->GetCoach() == m_kEntity.Get(), step.m_bServes);
        EXPECT_EQ(m_pAi->GetExerciseComponent() == m_kExercise.Get(), step.m_bServes);
        EXPECT_EQ(taken->GetCoach(), other.Get()) << "the other exercise keeps its coach";
    }
    taken->SetCoach(nullptr);
    m_kTraining->DetachComponent(taken.Get());
    m_kExercise->SetTrainingExercise(nullptr);
}
