// ZrSequencePlayer tests: a first request plays at once, a request without a transition changes nothing, a pending
// transition starts inside its window and enters its target, and a sequence that ends without one falls back to
// "footing".
#include "world/ZrSequencePlayer.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrEngineControllerSequence.h"
#include "app/ZrEsfManager.h"
#include "app/ZrSequenceManager.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTextKeyExtraData.h"
#include "engine/main/EnNode.h"
#include "scene/ZrEsf.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class SequencePlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrSequenceManager::Destroy();
        ZrSequenceManager::Create();
        Place(u"Animations/PlayerOpen.kf", Data("PlayerOpen", 2.0f, 2.0f));
        Place(u"Animations/PlayerClosed.kf", Data("PlayerClosed", 1.0f, 1.0f));
        Place(u"Animations/PlayerIdle.kf", Data("PlayerIdle", 1.0f, 1.0f));
        m_spSequences = new ZrNewSequenceManager();
        ASSERT_TRUE(Add("open", u"Animations/PlayerOpen.kf"));
        ASSERT_TRUE(Add("closed", u"Animations/PlayerClosed.kf"));
        ASSERT_TRUE(Add("footing", u"Animations/PlayerIdle.kf"));
        ZrNewSequenceManager::Transition transition;
        transition.m_kIn = ZrLabel8("open");
        transition.m_kOut = ZrLabel8("closed");
        transition.m_strInTag = "end";
        transition.m_strOutTag = "start";
        transition.m_fMinDuration = 0.04f;
        transition.m_fMaxDuration = 0.5f;
        m_spSequences->AddTransition(transition);
        m_spRoot = new EnNode;
        m_pNode = std::make_unique<ZrSceneGraphNode>(nullptr, m_spRoot.Get());
        m_spControllers = new ZrEngineControllerManager(nullptr, m_pNode.get(), false, 0.0f);
        m_spPlayer = new ZrSequencePlayer(m_spControllers.Get(), m_spSequences.Get());
    }
    void TearDown() override
    {
        m_spPlayer = nullptr;
        m_spControllers->Release();
        m_spControllers = nullptr;
        m_spSequences = nullptr;
        m_pNode.reset();
        m_spRoot = nullptr;
        ZrSequenceManager::Destroy();
    }
    // Clamped data with a "start" key at 0 and an "end" key at the given time.
    static EnSequenceData* Data(const char* name, f32 length, f32 end)
    {
        EnSequenceData* data = new EnSequenceData(EnFixedString(name), length, EnSequenceData::CLAMP);
        const EnTextKey keys[] = {EnTextKey(0.0f, EnFixedString("start")), EnTextKey(end, EnFixedString("end"))};
        data->SetTextKeys(new EnTextKeyExtraData(keys, 2));
        return data;
    }
    static void Place(const char16_t* path, EnObject* object)
    {
        ZrRefPtr<ZrEsf> esf;
        bool inserted = false;
        ZrEsfManager::LoadCached(ZrPath(path), object, esf, inserted);
    }
    bool Add(const char* name, const char16_t* path)
    {
        ZrNewSequenceManager::SequenceEntry entry;
        entry.m_kPath = ZrPath(path);
        return m_spSequences->AddSequence(ZrLabel8(name), entry);
    }
    void Step(f32 seconds)
    {
        m_kContext.SetUpdateTimeDelta(seconds);
        m_kContext.SetUpdateTime(m_kContext.GetUpdateTime() + seconds);
        m_spControllers->Update(m_kContext);
        m_spPlayer->Update();
    }

    ZrUpdateContext m_kContext;
    // Made once the engine runs.
    EnPointer<EnNode> m_spRoot;
    std::unique_ptr<ZrSceneGraphNode> m_pNode;
    ZrRefPtr<ZrNewSequenceManager> m_spSequences;
    ZrRefPtr<ZrEngineControllerManager> m_spControllers;
    ZrRefPtr<ZrSequencePlayer> m_spPlayer;
};
} // namespace

TEST_F(SequencePlayerTest, AFirstRequestPlaysAtOnceAndARequestWithoutTransitionChangesNothing)
{
    EXPECT_FALSE(m_spPlayer->Play(ZrLabel8("unknown"), 1.0f, false));
    EXPECT_EQ(m_spPlayer->GetActiveSequence(), nullptr);
    ASSERT_TRUE(m_spPlayer->SetTargetSequence(ZrLabel8("open"), ZrSequencePlayer::ENTRY_FREQUENCY));
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, ZrLabel8("open").m_uValue);
    ASSERT_NE(m_spPlayer->GetActiveSequence(), nullptr);
    EXPECT_FALSE(m_spPlayer->HasPendingTransition());

    EXPECT_FALSE(m_spPlayer->SetTargetSequence(ZrLabel8("footing"), ZrSequencePlayer::KEEP_FREQUENCY));
    EXPECT_FALSE(m_spPlayer->HasPendingTransition());
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, ZrLabel8("open").m_uValue);
}

TEST_F(SequencePlayerTest, APendingTransitionStartsInsideItsWindowAndEntersItsTarget)
{
    ASSERT_TRUE(m_spPlayer->Play(ZrLabel8("open"), 1.0f, false));
    ASSERT_TRUE(m_spPlayer->SetTargetSequence(ZrLabel8("closed"), ZrSequencePlayer::KEEP_FREQUENCY));
    EXPECT_EQ(m_spPlayer->GetTargetLabel().m_uValue, ZrLabel8("closed").m_uValue);
    f32 enteredAt = -1.0f;
    for (int i = 1; i <= 30 && enteredAt < 0.0f; ++i) {
        const f32 before = m_spPlayer->GetActiveSequence()->GetCurrentTime();
        Step(0.1f);
        if (m_spPlayer->GetCurrentLabel().m_uValue == ZrLabel8("closed").m_uValue)
            enteredAt = before + 0.1f;
    }
    // The window runs from 1.5 to 1.96 of the "open" sequence.
    EXPECT_GT(enteredAt, 1.5f - 1e-3f);
    EXPECT_LT(enteredAt, 1.96f + 1e-3f);
    EXPECT_FALSE(m_spPlayer->HasPendingTransition());
}

TEST_F(SequencePlayerTest, ASequenceThatEndsWithoutTransitionFallsBackToFooting)
{
    ASSERT_TRUE(m_spPlayer->Play(ZrLabel8("closed"), 1.0f, false));
    for (int i = 0; i < 15; ++i)
        Step(0.1f);
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, ZrLabel8("footing").m_uValue);
}
