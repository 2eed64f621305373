// ZrKitEditorTransitionEffectEntity tests: the effect plays the sequence of its keyframe file (1 s here, as the
// generated one), telling the swap once at half-way and then the end, in that order also when one step crosses both;
// a play during the play neither restarts it nor tells half-way again; with no sequence to read both are told at once.
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"

#include "animation/ZrEngineControllerSequence.h"
#include "app/ZrEsfManager.h"
#include "app/ZrSequenceManager.h"
#include "engine/animation/EnSequenceData.h"
#include "scene/ZrEsf.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TransitionEffectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_bOwnSequences = !ZrSequenceManager::Instance();
        if (m_bOwnSequences)
            ZrSequenceManager::Create();
        ZrSequenceManager::Instance()->EnableCache(false);
        ZrSequenceManager::Instance()->EnableCache(true);
    }
    void TearDown() override
    {
        m_kEffect = nullptr;
        m_kFile = nullptr;
        if (m_bOwnSequences)
            ZrSequenceManager::Destroy();
    }
    // The keyframe file the setting names, in memory (held by the test; an earlier test's stays cached): one
    // sequence of a second.
    void WriteKeyframeFile()
    {
        bool inserted = false;
        ZrEsfManager::LoadCached(ZrKitEditorTransitionEffectEntity::GetAnimationPath(),
                                 new EnSequenceData(EnFixedString("TransitionEffect"), 1.0f, EnSequenceData::CLAMP), m_kFile, inserted);
        auto* sequence = m_kFile && m_kFile->GetObjectCount() == 1
                             ? EnDynamicCast<EnSequenceData>(m_kFile->GetObjectAt(0))
                             : nullptr;
        ASSERT_TRUE(sequence && sequence->GetDuration() == 1.0f);
    }
    void Make()
    {
        m_kEffect = new ZrKitEditorTransitionEffectEntity();
        m_kEffect->m_kEffectSwap.Add(ZrDelegate(&m_kTold, &OnSwap));
        m_kEffect->m_kEffectFinished.Add(ZrDelegate(&m_kTold, &OnFinished));
    }
    void Step(f32 seconds)
    {
        m_kContext.SetUpdateTimeDelta(seconds);
        m_kContext.SetUpdateTime(m_kContext.GetUpdateTime() + seconds);
        m_kEffect->OnUpdate(m_kContext);
    }
    static void OnSwap(void* told) { static_cast<std::string*>(told)->push_back('s'); }
    static void OnFinished(void* told) { static_cast<std::string*>(told)->push_back('e'); }

    ZrRefPtr<ZrEsf> m_kFile;
    ZrRefPtr<ZrKitEditorTransitionEffectEntity> m_kEffect;
    std::string m_kTold;
    ZrUpdateContext m_kContext;
    bool m_bOwnSequences = false;
};
} // namespace

TEST_F(TransitionEffectTest, HalfWayIsToldOnceBeforeTheEndAlsoWhenOneStepCrossesBoth)
{
    WriteKeyframeFile();
    const struct
    {
        std::vector<f32> m_kSteps;
        const char* m_pAfterEach; // what has been told after each step
    } cases[] = {
        {{0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, "|s|s|se|se"},
        {{0.5f, 0.01f, 0.49f}, "|s|se"}, // exactly half-way is not past it
        {{2.0f}, "se"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pAfterEach);
        Make();
        m_kTold.clear();
        ASSERT_NE(m_kEffect->GetSequenceData(), nullptr);
        EXPECT_FLOAT_EQ(m_kEffect->GetSequenceData()->GetLength(), 1.0f);
        m_kEffect->Play();
        EXPECT_TRUE(m_kEffect->IsPlaying());
        std::string history;
        for (size_t i = 0; i < c.m_kSteps.size(); ++i) {
            Step(c.m_kSteps[i]);
            history += (i ? "|" : "") + m_kTold;
        }
        EXPECT_EQ(history, c.m_pAfterEach);
        EXPECT_FALSE(m_kEffect->IsPlaying());
        // Played again after its end, it runs again from the start.
        m_kTold.clear();
        m_kEffect->Play();
        Step(2.0f);
        EXPECT_EQ(m_kTold, "se");
        EXPECT_EQ(m_kEffect->GetStartCount(), 2u);
    }
}

TEST_F(TransitionEffectTest, PlayWhilePlayingNeitherRestartsNorRepeatsHalfWay)
{
    WriteKeyframeFile();
    Make();
    m_kEffect->Play();
    Step(0.6f);
    EXPECT_EQ(m_kTold, "s");
    m_kEffect->Play();
    EXPECT_EQ(m_kEffect->GetStartCount(), 1u);
    Step(0.3f);
    EXPECT_EQ(m_kTold, "s");
    Step(0.2f);
    EXPECT_EQ(m_kTold, "se");
}

TEST_F(TransitionEffectTest, WithoutASequenceTheSwapAndTheEndAreToldAtOnce)
{
    // No sequence can be read: the program without its sequence manager.
    if (m_bOwnSequences) {
        ZrSequenceManager::Destroy();
        m_bOwnSequences = false;
    } else {
        GTEST_SKIP() << "the sequence manager belongs to another";
    }
    Make();
    EXPECT_EQ(m_kEffect->GetSequenceData(), nullptr);
    m_kEffect->Play();
    EXPECT_EQ(m_kTold, "se");
    EXPECT_FALSE(m_kEffect->IsPlaying());
}
