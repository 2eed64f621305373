// Dialogue scene tests: dialogue parts shown, placed and hidden around a speaker, and the dialogue component's
// start, end, camera point, pitch names and saved input.
#include "career/dialogue/ZrDialogueComponent.h"
#include "career/dialogue/ZrGeneralDialogue.h"

#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "engine/main/EnNode.h"
#include "gui/ZrGui3dInterface.h"
#include "tests/EnTestEngineScope.h"
#include "scene/ZrSceneGraphNode.h"
#include "screens/club/ZrGuiCameraController.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestUserClub.h"
#include "world/ZrPeopleEntities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
class DialoguePartsTest : public testing::Test
{
protected:
    void SetUp() override { ZrStartObjectModelForTests(); }
    ZrDialogueObject* MakePart()
    {
        EnNode* engine = new EnNode;
        m_kEngineNodes.push_back(EnPointer<EnNode>(engine));
        m_kNodes.push_back(std::make_unique<ZrSceneGraphNode>(nullptr, engine));
        return new ZrDialogueObject(nullptr, m_kNodes.back().get(), new ZrGui3dInterface());
    }

    EnTestEngineScope m_kEngine;
    std::vector<EnPointer<EnNode>> m_kEngineNodes;
    std::vector<std::unique_ptr<ZrSceneGraphNode>> m_kNodes;
};

TEST_F(DialoguePartsTest, PlaceShowsEveryPartAndHideLeavesThemInvisibleAndPaused)
{
    ZrRefPtr<ZrGeneralDialogue> dialogue(new ZrGeneralDialogue());
    // Without parts nothing happens, and it counts as hidden (mend).
    EXPECT_TRUE(dialogue->IsHidden());
    dialogue->Hide();
    EXPECT_TRUE(dialogue->Place(nullptr));

    ZrDialogueObject* first = MakePart();
    ZrDialogueObject* second = MakePart();
    first->m_vOffset = ZrVec3(1.0f, 0.0f, 0.5f);
    dialogue->SetPart(ZrLabel8("Top"), first);
    dialogue->SetPart(ZrLabel8("Bottom"), second);
    EXPECT_EQ(dialogue->GetPartCount(), 2u);
    for (ZrDialogueObject* part : {first, second}) {
        EXPECT_FALSE(part->IsNodeVisible());
        EXPECT_TRUE(part->m_pInterface->GetMovie()->IsPaused());
    }
    EXPECT_TRUE(dialogue->IsHidden());

    dialogue->Place(nullptr);
    for (ZrDialogueObject* part : {first, second}) {
        EXPECT_TRUE(part->IsNodeVisible());
        EXPECT_TRUE(part->m_pInterface->GetMovie()->IsVisible());
        EXPECT_FALSE(part->m_pInterface->GetMovie()->IsPaused());
    }
    // A speaker at the origin facing along x: the offset turns by -90 degrees about the vertical axis.
    const ZrVec3 placed = first->m_pNode->GetLocalTranslation();
    EXPECT_NEAR(placed.m_fX, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(placed.m_fY), 1.0f, 1e-5f);
    EXPECT_NEAR(placed.m_fZ, 0.5f, 1e-5f);
    EXPECT_FALSE(dialogue->IsHidden());

    dialogue->Hide();
    for (ZrDialogueObject* part : {first, second}) {
        EXPECT_FALSE(part->IsNodeVisible());
        EXPECT_FALSE(part->m_pInterface->GetMovie()->IsVisible());
        EXPECT_TRUE(part->m_pInterface->GetMovie()->IsPaused());
    }
    // A used label takes the new part.
    ZrDialogueObject* third = MakePart();
    dialogue->SetPart(ZrLabel8("Top"), third);
    EXPECT_EQ(dialogue->GetPart(ZrLabel8("Top")), third);
    EXPECT_EQ(dialogue->GetPartCount(), 2u);
}

TEST_F(DialoguePartsTest, TextBalloonKeepsItsTextForOtherSpeakers)
{
    ZrRefPtr<ZrDialogueTextBalloon> balloon(new ZrDialogueTextBalloon());
    balloon->SetPart(ZrLabel8("Balloon"), MakePart());
    balloon->SetText(ZrString16(u"Hello"));
    ZrRefPtr<ZrSupporterEntity> supporter(new ZrSupporterEntity());
    EXPECT_TRUE(balloon->Place(supporter.Get()));
    EXPECT_TRUE(balloon->GetText() == u"Hello");
    EXPECT_FALSE(balloon->IsHidden());
}

class DialogueComponentTest : public ZrTestUserClub
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTestUserClub::SetUp();
        m_pEvents = std::make_unique<ZrTestEventsScope>();
        m_kComponent = new ZrDialogueComponent();
        m_kPerson = new ZrSupporterEntity();
        m_pAi = new ZrPersonAiComponent();
        ASSERT_TRUE(m_kPerson->AttachComponent(m_pAi));
    }
    void TearDown() override
    {
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_pEvents.reset();
        ZrTestUserClub::TearDown();
    }

    std::unique_ptr<ZrTestEventsScope> m_pEvents;
    ZrRefPtr<ZrDialogueComponent> m_kComponent;
    ZrRefPtr<ZrSupporterEntity> m_kPerson;
    ZrPersonAiComponent* m_pAi = nullptr;
};

TEST_F(DialogueComponentTest, APersonMustAcceptAndGoIntoDialogue)
{
    const u32 queued = m_pEvents->Queued();
    m_pAi->SetAcceptsDialogue(false);
    EXPECT_FALSE(m_kComponent->StartDialogue(m_kPerson.Get()));
    EXPECT_EQ(m_pEvents->Queued(), queued);
    EXPECT_FALSE(m_kComponent->IsDialogueRunning());
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("TryDialogue"), m_kPerson.Get()), 1u);

    // Accepted but his AI refuses the dialogue state: the request was posted, the component stays idle.
    m_pAi->SetAcceptsDialogue(true);
    m_pAi->SetRefusesDialogueState(true);
    EXPECT_FALSE(m_kComponent->StartDialogue(m_kPerson.Get()));
    EXPECT_EQ(m_pEvents->Queued(), queued + 1);
    EXPECT_FALSE(m_kComponent->IsDialogueRunning());

    m_pAi->SetRefusesDialogueState(false);
    ZrRefPtr<ZrGuiCameraController> camera(new ZrGuiCameraController(true));
    m_kComponent->SetCameraController(camera.Get());
    EXPECT_TRUE(m_kComponent->StartDialogue(m_kPerson.Get()));
    EXPECT_TRUE(m_kComponent->IsDialogueRunning());
    EXPECT_TRUE(m_kComponent->IsBalloonPending());
    EXPECT_EQ(m_pAi->GetStopCount(), 1u);
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("StartDialogue"), m_kPerson.Get()), 1u);
    m_kComponent->EndDialogue();
    EXPECT_FALSE(m_kComponent->IsDialogueRunning());
    EXPECT_TRUE(camera->IsMovingBack());
    EXPECT_EQ(m_kComponent->GetSavedInput(), 0u);
}

TEST(DialogueComponent, EyePointAndPitchNames)
{
    ZrStartObjectModelForTests();
    const ZrVec3 eye = ZrDialogueComponent::ComputeEyePoint(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(eye.m_fX, 5.0f);
    EXPECT_EQ(eye.m_fY, 0.0f);
    EXPECT_EQ(eye.m_fZ, 2.0f);
    struct Pitch
    {
        const char* m_pText;
        u32 m_uIndex;
    };
    const Pitch pitches[] = {{"badPitch", 0}, {"normalPitch", 1}, {"goodPitch", 2}, {"NormalPitch", 3}, {"", 3},
                             {"normalPitch ", 3}};
    for (const Pitch& p : pitches)
        EXPECT_EQ(ZrDialogueComponent::GetPitchIndex(ZrString8(p.m_pText)), p.m_uIndex) << p.m_pText;
}

TEST(DialogueComponent, SavingTheInputTwiceKeepsTheFirstState)
{
    ZrStartObjectModelForTests();
    ZrRefPtr<ZrDialogueComponent> component(new ZrDialogueComponent());
    component->RestoreInput(); // nothing saved: nothing changes
    EXPECT_EQ(component->GetSavedInput(), 0u);
    component->SaveAndSwitchOffInput();
    const u32 first = component->GetSavedInput();
    EXPECT_EQ(first & ZrDialogueComponent::SAVED, ZrDialogueComponent::SAVED);
    component->SaveAndSwitchOffInput();
    EXPECT_EQ(component->GetSavedInput(), first);
    component->RestoreInput();
    EXPECT_EQ(component->GetSavedInput(), 0u);
}
} // namespace
