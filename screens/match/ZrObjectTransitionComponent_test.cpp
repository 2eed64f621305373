// Object transition tests: an added effect is started; every kept effect gets its per-frame call; a running effect
// gets its update and one that stopped is dropped at the next update, never updated again, and let go.
#include "screens/match/ZrObjectTransitionComponent.h"

#include "app/ZrLevel.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrUpdateContext.h"
#include "screens/match/ZrTransitionEffect.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Writes each call into the shared log as "<name><call>": "s" start, "u" update, "f" the per-frame call.
class RecordingTransition : public ZrTransitionEffect
{
public:
    RecordingTransition(std::string name, std::string* log, u32 updates)
        : m_strName(std::move(name)), m_pLog(log), m_uLeft(updates)
    {
    }
    ~RecordingTransition() override { *m_pLog += m_strName + "~"; }
    bool IsRunning() const override { return m_uLeft > 0; }
    void Start() override { *m_pLog += m_strName + "s"; }
    void Stop() override {}
    void Update(ZrUpdateContext&) override
    {
        *m_pLog += m_strName + "u";
        --m_uLeft;
    }
    void UpdatePerFrame(ZrUpdateContext&) override { *m_pLog += m_strName + "f"; }

private:
    std::string m_strName;
    std::string* m_pLog;
    u32 m_uLeft;
};

class ObjectTransitionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
        m_kComponent = new ZrObjectTransitionComponent();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kComponent.Get()));
    }
    void TearDown() override { m_kLevel->DetachAllComponents(false); }
    // An effect that runs for the given number of updates.
    ZrRefPtr<ZrTransitionEffect> Make(const char* name, u32 updates)
    {
        return ZrRefPtr<ZrTransitionEffect>(new RecordingTransition(name, &m_kLog, updates));
    }
    // One step as the level runs it: the pre-update, then the update.
    void Step()
    {
        m_kComponent->PreUpdate(m_kContext);
        m_kComponent->Update(m_kContext);
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrObjectTransitionComponent> m_kComponent;
    ZrUpdateContext m_kContext;
    std::string m_kLog;
};
} // namespace

TEST_F(ObjectTransitionTest, AddedTransitionsStartAndRunInOrderUntilTheyStop)
{
    EXPECT_EQ(ZrObjectTransitionComponent::FindInLevel(m_kLevel.Get()), m_kComponent.Get());
    EXPECT_FALSE(m_kComponent->AddTransition(nullptr));
    ASSERT_TRUE(m_kComponent->AddTransition(Make("a", 1).Get()));
    ASSERT_TRUE(m_kComponent->AddTransition(Make("b", 2).Get()));
    EXPECT_EQ(m_kLog, "asbs") << "started as added, kept by the component alone";
    m_kLog.clear();
    Step();
    EXPECT_EQ(m_kLog, "aubuafbf");
    m_kLog.clear();
    // "a" stopped running: dropped and let go before "b" is updated, never updated again.
    Step();
    EXPECT_EQ(m_kLog, "a~bubf");
    EXPECT_EQ(m_kComponent->GetTransitionCount(), 1u);
    m_kLog.clear();
    Step();
    EXPECT_EQ(m_kLog, "b~");
    EXPECT_EQ(m_kComponent->GetTransitionCount(), 0u);
}

TEST_F(ObjectTransitionTest, TheLevelsStepRunsThePreUpdateWhileItIsEnabled)
{
    ASSERT_TRUE(m_kComponent->AddTransition(Make("a", 5).Get()));
    m_kLog.clear();
    m_kComponent->SetPreUpdateEnabled(false);
    m_kLevel->Update(m_kContext);
    EXPECT_EQ(m_kLog, "af") << "only the per-frame call";
    m_kLog.clear();
    m_kComponent->SetPreUpdateEnabled(true);
    m_kLevel->Update(m_kContext);
    EXPECT_EQ(m_kLog, "auaf");
}
