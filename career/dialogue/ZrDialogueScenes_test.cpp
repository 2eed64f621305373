// Dialogue scene tests: dialogue parts shown, placed and hidden around a speaker, and the dialogue component's
// start, end, camera point, pitch names and saved input.
#include "career/dialogue/ZrDialogueComponent.h"
#include "career/dialogue/ZrGeneralDialogue.h"
#include "career/dialogue/ZrGuiInterfaceDialogue.h"

#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "engine/main/EnNode.h"
#include "gui/ZrGui3dInterface.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestFileBytes.h"
#include "scene/ZrSceneGraphNode.h"
#include "screens/club/ZrGuiCameraController.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestUserClub.h"
#include "world/ZrPeopleEntities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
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

class DialogueInterfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_pDocuments = std::make_unique<ZrTestXmlDocumentsScope>();
        ASSERT_TRUE(m_pDocuments->IsReady());
        for (const char* name : {"ZrGuiTextBalloonScene.xml", "ZrGuiDialogueOptionTopLeft.xml", "ZrGuiDialogueOptions.xml"}) {
            const std::u16string wide(name, name + std::strlen(name));
            m_kFiles.Set(wide, ZrTestReadFileBytes(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/Gui/" + name));
        }
        // Four judgements and promises whose tone variants carry their number as text.
        for (u32 i = 0; i < 4; ++i) {
            ZrJudgement j;
            for (u32 tone = 0; tone < 3; ++tone)
                j.m_aVariants[tone].m_strText = ZrString16(u"J%1-%2").Arg(i).Arg(tone);
            m_kManager.m_aJudgements.push_back(j);
            m_kManager.m_aPromises.push_back(j);
        }
    }
    void TearDown() override { m_pDocuments.reset(); }

    ZrMemoryXmlFiles m_kFiles;
    ZrDialogManager m_kManager;
    std::unique_ptr<ZrTestXmlDocumentsScope> m_pDocuments;
};

TEST_F(DialogueInterfaceTest, MenusByKindOfSpeaker)
{
    ZrRefPtr<ZrJournalistEntity> journalist(new ZrJournalistEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> gui(new ZrGuiInterfaceDialogue(nullptr, journalist.Get(), &m_kManager));
    ASSERT_TRUE(gui->Load());
    EXPECT_EQ(gui->GetMode(), ZrGuiInterfaceDialogue::MODE_MENUS);
    EXPECT_EQ(gui->GetMenuKind(), 2);
    const bool journalistMenus[] = {false, false, false, false, true, true};
    for (u32 m = 0; m < ZrGuiInterfaceDialogue::MENU_COUNT; ++m)
        EXPECT_EQ(gui->IsMenuVisible(m), journalistMenus[m]) << m;

    ZrRefPtr<ZrPresidentEntity> president(new ZrPresidentEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> board(new ZrGuiInterfaceDialogue(nullptr, president.Get(), &m_kManager));
    ASSERT_TRUE(board->Load());
    EXPECT_TRUE(board->GetBottomLeftLayout() == "./Flash/Gui/ZrGuiDialogueMonthlyReportBottomLeft.xml");
    const bool presidentMenus[] = {true, true, false, false, true, false};
    for (u32 m = 0; m < ZrGuiInterfaceDialogue::MENU_COUNT; ++m)
        EXPECT_EQ(board->IsMenuVisible(m), presidentMenus[m]) << m;
}

TEST_F(DialogueInterfaceTest, SentenceListsTonesAndTheBackText)
{
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_DIALOGUE_ANSWER_ISSUE_NO_COMMENT", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrString16(u"Not now")));
    ZrRefPtr<ZrSupporterEntity> supporter(new ZrSupporterEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> gui(new ZrGuiInterfaceDialogue(nullptr, supporter.Get(), &m_kManager));
    ASSERT_TRUE(gui->Load());
    gui->SetMode(ZrGuiInterfaceDialogue::MODE_ISSUE_OPTIONS);
    EXPECT_TRUE(gui->FindSentenceWidget(ZrString8("ButtonBack"))->GetTextProperty(ZrGuiWidget::PROPERTY_TEXT) ==
                u"Not now");
    EXPECT_TRUE(gui->IsSentencesVisible());
    EXPECT_FALSE(gui->IsMenuVisible(ZrGuiInterfaceDialogue::MENU_SUPPORTERS_TOP_LEFT));

    gui->SetMode(ZrGuiInterfaceDialogue::MODE_JUDGEMENTS);
    EXPECT_EQ(gui->GetTone(), 1);
    EXPECT_TRUE(gui->FindSentenceWidget(ZrString8("Button2"))->GetTextProperty(ZrGuiWidget::PROPERTY_TEXT) == u"J1-1");
    ZrGuiWidget* group = gui->FindSentenceWidget(ZrString8("ButtonGroup"));
    group->Select(0);
    EXPECT_EQ(gui->GetTone(), 0);
    EXPECT_TRUE(gui->FindSentenceWidget(ZrString8("Button1"))->GetTextProperty(ZrGuiWidget::PROPERTY_TEXT) == u"J0-0");
    // The fourth entry of the tone group changes nothing.
    group->Select(3);
    EXPECT_EQ(gui->GetTone(), 0);
    // Fewer than three entries show empty.
    m_kManager.m_aJudgements.resize(1);
    gui->SetMode(ZrGuiInterfaceDialogue::MODE_JUDGEMENTS);
    EXPECT_EQ(gui->GetSentenceText(2).Length(), 0u);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    gui->SetMode(7);
    EXPECT_TRUE(gui->GetSentenceText(0) == u"Error");
    EXPECT_EQ(ZrTestCountLogAfter(3, before, "unable to find the right dialogue mode\n"), 1u);
    gui->Unload();
    ZrSettings::SetString16Value("ZR_DIALOGUE_ANSWER_ISSUE_NO_COMMENT", ZrSettings::RIGHTS_LANGUAGE, ZrString16());
}
} // namespace
