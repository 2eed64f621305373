// ZrAnimationComponent and ZrBehaviourComponent tests: a chain entry without a transition is asked for again at each
// update and the player's own update waits meanwhile; a chain entry with one takes it; the behaviour runs before the
// player; a start sequence while none plays; the descriptor's chain table.
#include "world/ZrAnimationComponent.h"

#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrSequencePlayerTestSupport.h"
#include "world/Zr2MovementsAnimationController.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class AnimationComponentTest : public ZrSequencePlayerTestWorld
{
protected:
    void SetUp() override
    {
        ZrSequencePlayerTestWorld::SetUp();
        ASSERT_TRUE(AddSequence("closed", 1.0f));
        ASSERT_TRUE(AddSequence("open", 1.0f));
        ASSERT_TRUE(AddSequence("footing", 1.0f));
        AddTransition("open", "closed");
    }
};
} // namespace

TEST_F(AnimationComponentTest, AChainWithoutTransitionIsAskedAgainEachUpdateAndThePlayerWaits)
{
    ZrRefPtr<ZrAnimationComponent> component(new ZrAnimationComponent());
    EXPECT_FALSE(component->SetTargetSequence(ZrLabel8("closed"))) << "no player yet";
    component->SetPlayer(m_spPlayer.Get());
    component->AddChain(ZrLabel8("closed"), ZrLabel8("open"));
    ASSERT_TRUE(component->SetTargetSequence(ZrLabel8("closed")));
    for (int i = 0; i < 15; ++i)
        Step(0.1f, [&] { component->Update(m_kContext); });
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("closed")) << "no fall back to footing";

    // From "open" the chain takes its transition.
    ZrRefPtr<ZrAnimationComponent> other(new ZrAnimationComponent());
    other->SetPlayer(m_spPlayer.Get());
    other->AddChain(ZrLabel8("open"), ZrLabel8("closed"));
    ASSERT_TRUE(m_spPlayer->Play(ZrLabel8("open"), 1.0f, true));
    for (int i = 0; i < 15 && m_spPlayer->GetCurrentLabel().m_uValue == L("open"); ++i)
        Step(0.1f, [&] { other->Update(m_kContext); });
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("closed"));
}

// A start sequence is asked for at the first update while none plays, and again whenever nothing plays; a playing
// sequence is left alone.
TEST_F(AnimationComponentTest, TheStartSequenceIsAskedForWhileNonePlays)
{
    ZrRefPtr<ZrAnimationComponent> component(new ZrAnimationComponent());
    component->SetPlayer(m_spPlayer.Get());
    component->SetStartSequence(ZrLabel8("closed"));
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, 0u);
    Step(0.1f, [&] { component->Update(m_kContext); });
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("closed"));
    ASSERT_TRUE(m_spPlayer->Play(ZrLabel8("open"), 1.0f, true));
    Step(0.1f, [&] { component->Update(m_kContext); });
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("open")) << "a playing sequence is kept";
}

TEST_F(AnimationComponentTest, TheBehaviourRunsBeforeThePlayer)
{
    Zr2MovementsAnimationController controller;
    controller.m_kSlowSequence = ZrLabel8("open"), controller.m_fSlowSpeed = 1.0f;
    controller.m_kFastSequence = ZrLabel8("closed"), controller.m_fFastSpeed = 3.0f;
    Zr2MovementsAnimatedObject object;
    object.m_spPlayer = m_spPlayer;
    object.m_fRequestedSpeed = 1.0f;
    ZrRefPtr<ZrBehaviourComponent> component(new ZrBehaviourComponent());
    component->SetPlayer(m_spPlayer.Get());
    component->SetBehaviour(new Zr2MovementsAnimationControllerInstance(&controller, &object));
    component->Update(m_kContext);
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("open"));
    component->SetBehaviour(nullptr);
    object.m_spPlayer = nullptr;
}

namespace
{
// The animation component's descriptor read from one element; null when the element does not parse or the load fails
// (the stream keeps the message).
ZrRefPtr<ZrAnimationComponent::Descriptor> LoadChains(ZrGameStream& stream, const std::string& xml)
{
    ZrRefPtr<ZrXmlNode> node =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.c_str()), u32(xml.size()), nullptr);
    if (!node)
        return ZrRefPtr<ZrAnimationComponent::Descriptor>();
    ZrRefPtr<ZrAnimationComponent::Descriptor> descriptor(new ZrAnimationComponent::Descriptor());
    stream.PushLoadNode(node.Get());
    const bool loaded = descriptor->StreamLoad(stream);
    stream.PopLoadNode();
    return loaded ? descriptor : ZrRefPtr<ZrAnimationComponent::Descriptor>();
}
} // namespace

// The level's chain table: "chain" children in document order become the component's chains, and a saved descriptor
// reads back the same; a missing name, a name over 255 characters or more than 64 chains fail the load.
TEST_F(AnimationComponentTest, TheDescriptorsChainsBecomeTheChainTableInOrderAndBadOnesFailTheLoad)
{
    ZrGameStream stream;
    ZrRefPtr<ZrAnimationComponent::Descriptor> descriptor = LoadChains(
        stream,
        R"(<component start="closed"><chain from="open" to="opened"/><chain from="close" to="closed"/></component>)");
    ASSERT_TRUE(descriptor) << stream.GetLastErrorMessage().CStr();
    ZrRefPtr<ZrAnimationComponent> component(new ZrAnimationComponent());
    ASSERT_TRUE(component->StreamInit(descriptor.Get(), nullptr));
    EXPECT_TRUE(component->GetStartSequence() == ZrLabel8("closed"));
    ASSERT_EQ(component->GetChains().size(), 2u);
    EXPECT_TRUE(component->GetChains()[0].first == ZrLabel8("open"));
    EXPECT_TRUE(component->GetChains()[0].second == ZrLabel8("opened"));
    EXPECT_TRUE(component->GetChains()[1].first == ZrLabel8("close"));
    EXPECT_TRUE(component->GetChains()[1].second == ZrLabel8("closed"));

    ZrRefPtr<ZrXmlNode> saved = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"component"));
    stream.PushSaveNode(saved.Get());
    ASSERT_TRUE(descriptor->StreamSave(stream));
    stream.PopSaveNode();
    ZrRefPtr<ZrAnimationComponent::Descriptor> again(new ZrAnimationComponent::Descriptor());
    stream.PushLoadNode(saved.Get());
    ASSERT_TRUE(again->StreamLoad(stream));
    stream.PopLoadNode();
    EXPECT_EQ(again->m_kChains, descriptor->m_kChains);
    EXPECT_TRUE(again->m_strStart == ZrString16(u"closed"));

    std::string many = "<component>";
    for (u32 i = 0; i <= ZrAnimationComponent::MAX_CHAINS; ++i)
        many += R"(<chain from="a" to="b"/>)";
    many += "</component>";
    const struct
    {
        std::string m_strXml;
        const char* m_pMessage;
    } refused[] = {
        {R"(<component><chain from="open"/></component>)", "Cannot find a \"to\" attribute"},
        {"<component><chain from=\"" + std::string(256, 'x') + "\" to=\"b\"/></component>", "longer than 255"},
        {many, "More than 64 chains"},
        {"<component start=\"" + std::string(256, 'x') + "\"/>", "longer than 255"},
    };
    for (const auto& row : refused) {
        ZrGameStream refusing;
        EXPECT_FALSE(LoadChains(refusing, row.m_strXml)) << row.m_pMessage;
        EXPECT_NE(std::string(refusing.GetLastErrorMessage().CStr()).find(row.m_pMessage), std::string::npos)
            << refusing.GetLastErrorMessage().CStr();
    }
}
