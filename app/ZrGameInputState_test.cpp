// ZrGameInputState tests: layers of nested scopes, the channel mask they narrow and give back, and scopes without a
// game input state.
#include "app/ZrGameInputState.h"

#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

class ZrGameInputStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSystem({RTTI_MODULE_ENGINE});
        m_uSavedMask = ZrInputChannel::GetGlobalMask();
        ZrInputChannel::SetGlobalMask(0x3F);
    }
    void TearDown() override
    {
        ZrGameInputState::Destroy();
        ZrInputChannel::SetGlobalMask(m_uSavedMask);
    }
    u32 m_uSavedMask = 0;
};

TEST_F(ZrGameInputStateTest, NestedScopesNarrowAndRestoreInReverse)
{
    ASSERT_TRUE(ZrGameInputState::Create());
    ZrGameInputState* state = ZrGameInputState::Instance();
    EXPECT_EQ(state->GetCurrentLayer(), 1u);
    ZrGameInputStateScope* a = ZrGameInputStateScope::Create();
    ZrGameInputStateScope* b = ZrGameInputStateScope::Create();
    a->Push(2, 0x3);
    b->Push(4, 0x1);
    EXPECT_EQ(state->GetCurrentLayer(), 4u);
    EXPECT_EQ(ZrInputChannel::GetGlobalMask(), 0x1u);
    // A second push of an active scope changes nothing.
    b->Push(8, 0x0);
    EXPECT_EQ(state->GetCurrentLayer(), 4u);
    b->Pop();
    EXPECT_EQ(state->GetCurrentLayer(), 2u);
    EXPECT_EQ(ZrInputChannel::GetGlobalMask(), 0x3u);
    a->Pop();
    EXPECT_EQ(state->GetCurrentLayer(), 1u);
    EXPECT_EQ(ZrInputChannel::GetGlobalMask(), 0x3Fu);
    ZrGameInputStateScope::Destroy(a);
    ZrGameInputStateScope::Destroy(b);
}

TEST_F(ZrGameInputStateTest, AScopeClosingOutOfOrderRemovesItsOwnLayer)
{
    ASSERT_TRUE(ZrGameInputState::Create());
    ZrGameInputState* state = ZrGameInputState::Instance();
    ZrGameInputStateScope* a = ZrGameInputStateScope::Create();
    ZrGameInputStateScope* b = ZrGameInputStateScope::Create();
    a->Push(2, 0x3);
    b->Push(4, 0x1);
    a->Pop();
    EXPECT_EQ(state->GetCurrentLayer(), 4u);
    // Destroying an active scope pops it.
    ZrGameInputStateScope::Destroy(b);
    EXPECT_EQ(state->GetCurrentLayer(), 1u);
    ZrGameInputStateScope::Destroy(a);
}

TEST_F(ZrGameInputStateTest, WithoutAStateAScopeStaysInactive)
{
    ZrGameInputStateScope* scope = ZrGameInputStateScope::Create();
    scope->Push(2, 0x1);
    EXPECT_FALSE(scope->IsActive());
    EXPECT_EQ(ZrInputChannel::GetGlobalMask(), 0x3Fu);
    ASSERT_TRUE(ZrGameInputState::Create());
    scope->Pop();
    EXPECT_EQ(ZrGameInputState::Instance()->GetCurrentLayer(), 1u);
    EXPECT_EQ(ZrInputChannel::GetGlobalMask(), 0x3Fu);
    ZrGameInputStateScope::Destroy(scope);
}
