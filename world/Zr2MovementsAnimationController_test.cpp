// Zr2MovementsAnimationController tests: the descriptor's attributes, defaults and required children; the instance
// starts the movement of the requested speed (mid snaps to the fast minimum), scales the frequency inside a range,
// leaves an unchanged one alone, asks for the transition when the range changes, and writes nothing when the ranges
// agree but the sequence does not.
#include "world/Zr2MovementsAnimationController.h"

#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrSequencePlayerTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class TwoMovementsTest : public ZrSequencePlayerTestWorld
{
protected:
    void SetUp() override
    {
        ZrSequencePlayerTestWorld::SetUp();
        for (const char* name : {"slow", "fast"})
            ASSERT_TRUE(AddSequence(name, 1.0f));
        for (const char* name : {"slowToFast", "fastToSlow"})
            ASSERT_TRUE(AddSequence(name, 0.5f));
        AddTransition("slow", "slowToFast");
        AddTransition("slowToFast", "fast");
        AddTransition("fast", "fastToSlow");
        AddTransition("fastToSlow", "slow");
        AddTransition("slow", "slow");
        AddTransition("fast", "fast");
        // Slow 0.5 to 1.5, fast 2 to 6: mid 1.75.
        m_kController.m_fMinFrequency = 0.5f, m_kController.m_fMaxFrequency = 1.5f;
        m_kController.m_kSlowSequence = ZrLabel8("slow"), m_kController.m_fSlowSpeed = 1.0f;
        m_kController.m_kFastSequence = ZrLabel8("fast"), m_kController.m_fFastSpeed = 4.0f;
        m_kController.m_kSlowToFast = ZrLabel8("slowToFast"), m_kController.m_kFastToSlow = ZrLabel8("fastToSlow");
        m_kObject.m_spPlayer = m_spPlayer;
        m_spInstance = new Zr2MovementsAnimationControllerInstance(&m_kController, &m_kObject);
    }
    void TearDown() override
    {
        m_spInstance = nullptr;
        m_kObject.m_spPlayer = nullptr;
        ZrSequencePlayerTestWorld::TearDown();
    }
    void Request(f32 current, f32 requested)
    {
        m_kObject.m_fCurrentSpeed = current, m_kObject.m_fRequestedSpeed = requested;
        m_spInstance->Update(m_kContext);
    }
    void Advance() { Step(0.05f, [this] { m_spPlayer->Update(); }); }
    static ZrRefPtr<Zr2MovementsAnimationController::Descriptor> Load(const std::string& xml)
    {
        ZrRefPtr<ZrXmlNode> node =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.c_str()), u32(xml.size()), nullptr);
        if (!node)
            return nullptr;
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<Zr2MovementsAnimationController::Descriptor> descriptor(
            new Zr2MovementsAnimationController::Descriptor);
        stream.PushLoadNode(node.Get());
        const bool loaded = descriptor->StreamLoad(stream);
        stream.PopLoadNode();
        return loaded ? descriptor : nullptr;
    }

    Zr2MovementsAnimationController m_kController;
    Zr2MovementsAnimatedObject m_kObject;
    ZrRefPtr<Zr2MovementsAnimationControllerInstance> m_spInstance;
};

const char* const MOVEMENTS = "<fastSpeedSequence sequence=\"fast\" speed=\"4\"/>"
                              "<slowSpeedSequence sequence=\"slow\"/>"
                              "<fastSlowTransitionSequence sequence=\"fastToSlow\"/>"
                              "<slowFastTransitionSequence sequence=\"slowToFast\"/>";
} // namespace

TEST_F(TwoMovementsTest, TheDescriptorReadsItsMovementsKeepsUnsetFrequenciesAndFailsWithoutARequiredPart)
{
    ZrRefPtr<Zr2MovementsAnimationController::Descriptor> full = Load(
        std::string("<controller min_animation_frequency=\"0.5\" max_animation_frequency=\"1.5\">") + MOVEMENTS +
        "</controller>");
    ASSERT_TRUE(full);
    Zr2MovementsAnimationController controller;
    ASSERT_TRUE(controller.StreamInit(full.Get(), nullptr));
    EXPECT_EQ(controller.m_fMinFrequency, 0.5f);
    EXPECT_EQ(controller.m_fMaxFrequency, 1.5f);
    EXPECT_EQ(controller.m_kFastSequence.m_uValue, L("fast"));
    EXPECT_EQ(controller.m_fFastSpeed, 4.0f);
    EXPECT_EQ(controller.m_kSlowSequence.m_uValue, L("slow"));
    EXPECT_EQ(controller.m_fSlowSpeed, 0.0f) << "no speed: 0";
    EXPECT_EQ(controller.m_kFastToSlow.m_uValue, L("fastToSlow"));
    EXPECT_EQ(controller.m_kSlowToFast.m_uValue, L("slowToFast"));

    ZrRefPtr<Zr2MovementsAnimationController::Descriptor> bare =
        Load(std::string("<controller>") + MOVEMENTS + "</controller>");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->m_fMinFrequency, 1.0f);
    EXPECT_EQ(bare->m_fMaxFrequency, 1.0f);

    const char* const broken[] = {
        "<controller min_animation_frequency=\"fast\"><fastSpeedSequence sequence=\"fast\"/>"
        "<slowSpeedSequence sequence=\"slow\"/><fastSlowTransitionSequence sequence=\"a\"/>"
        "<slowFastTransitionSequence sequence=\"b\"/></controller>",
        "<controller><fastSpeedSequence sequence=\"fast\"/><slowSpeedSequence sequence=\"slow\"/>"
        "<fastSlowTransitionSequence sequence=\"a\"/></controller>",
        "<controller><fastSpeedSequence sequence=\"fast\"/><slowSpeedSequence/>"
        "<fastSlowTransitionSequence sequence=\"a\"/><slowFastTransitionSequence sequence=\"b\"/></controller>",
        "<controller><fastSpeedSequence sequence=\"fast\" speed=\"quick\"/><slowSpeedSequence sequence=\"s\"/>"
        "<fastSlowTransitionSequence sequence=\"a\"/><slowFastTransitionSequence sequence=\"b\"/></controller>",
    };
    for (const char* xml : broken)
        EXPECT_FALSE(Load(xml)) << xml;

    // The sequence manager makes it from a behaviour's "controller" element.
    const std::string manager = std::string("<object><behaviour name=\"Walk\"><controller "
                                            "class=\"Zr2MovementsAnimationController\">") +
                                MOVEMENTS + "</controller></behaviour></object>";
    ZrRefPtr<ZrXmlNode> node =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(manager.c_str()), u32(manager.size()), nullptr);
    ASSERT_TRUE(node);
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<ZrNewSequenceManager::Descriptor> descriptor(new ZrNewSequenceManager::Descriptor);
    stream.PushLoadNode(node.Get());
    ASSERT_TRUE(descriptor->StreamLoad(stream)) << stream.GetLastErrorMessage().CStr();
    stream.PopLoadNode();
    ASSERT_EQ(descriptor->m_kBehaviours.size(), 1u);
    ASSERT_EQ(descriptor->m_kBehaviours[0].m_kControllers.size(), 1u);
    EXPECT_TRUE(ZrRttiKindCast<Zr2MovementsAnimationController>(descriptor->m_kBehaviours[0].m_kControllers[0].Get()));
}

TEST_F(TwoMovementsTest, TheFirstUpdateStartsTheMovementOfTheRequestedSpeedAndMidSnapsToTheFastMinimum)
{
    Request(0.0f, 1.75f);
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("fast"));
    EXPECT_EQ(m_kObject.m_fCurrentSpeed, 2.0f);
    EXPECT_EQ(m_kObject.m_fRequestedSpeed, 2.0f);
}

TEST_F(TwoMovementsTest, InsideItsRangeTheMovementIsScaledOnlyWhenItsFrequencyChanges)
{
    Request(0.0f, 1.0f);
    ASSERT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("slow"));
    Advance();
    const ZrEngineControllerSequence* slow = m_spPlayer->GetActiveSequence();
    ASSERT_NE(slow, nullptr);
    ASSERT_EQ(slow->GetState(), ZrEngineControllerSequence::STATE_RUNNING);
    EXPECT_EQ(slow->GetFrequency(), 1.0f) << "the slow speed plays at frequency 1";

    Request(1.0f, 1.0f);
    EXPECT_EQ(m_spPlayer->GetActiveSequence(), slow) << "unchanged frequency: left alone";

    Request(1.0f, 1.5f);
    ASSERT_NE(m_spPlayer->GetActiveSequence(), slow);
    EXPECT_EQ(m_spPlayer->GetActiveSequence()->GetFrequency(), 1.5f);
    EXPECT_EQ(m_kObject.m_fCurrentSpeed, 1.5f);
}

TEST_F(TwoMovementsTest, ANewRangeAsksForTheTransitionAndAgreeingRangesOfAnotherSequenceWriteNothing)
{
    Request(0.0f, 1.0f);
    Advance();
    Request(1.0f, 5.0f);
    EXPECT_EQ(m_spPlayer->GetTargetLabel().m_uValue, L("slowToFast"));
    EXPECT_EQ(m_kObject.m_fCurrentSpeed, 5.0f);

    ASSERT_TRUE(m_spPlayer->Play(ZrLabel8("fast"), 1.0f, true));
    Advance();
    Request(0.8f, 0.9f);
    EXPECT_EQ(m_kObject.m_fCurrentSpeed, 0.8f);
    EXPECT_EQ(m_kObject.m_fRequestedSpeed, 0.9f);
    EXPECT_FALSE(m_spPlayer->HasPendingTransition());
}

TEST_F(TwoMovementsTest, AMovementOfSpeedZeroKeepsAFrequencyOfOne)
{
    m_kController.m_fSlowSpeed = 0.0f;
    Request(0.0f, 0.0f);
    ASSERT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("slow"));
    Advance();
    const ZrEngineControllerSequence* slow = m_spPlayer->GetActiveSequence();
    Request(0.0f, 0.0f);
    EXPECT_EQ(m_spPlayer->GetActiveSequence(), slow) << "0 / 0 is no frequency to blend to";
    EXPECT_EQ(m_spPlayer->GetActiveSequence()->GetFrequency(), 1.0f);
}
