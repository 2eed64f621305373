// ZrGuiInterfaceDialogueQuestion tests: the asking person's balloon is a 3D movie of its own on a pick model above
// him, turned from him, showing the question in the movie; the detach lets it go.
#include "career/dialogue/ZrGuiInterfaceDialogueQuestion.h"

#include "app/ZrEntity.h"
#include "career/dialogue/ZrGeneralDialogue.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "core/ZrVec3.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMovie3D.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "world/ZrPeopleEntities.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class DialogueQuestionBalloonTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        // The bundled layouts and movies the interface loads, and the theme its balloon takes.
        for (const char* file : {"Flash/Gui/ZrGuiDialogueOptions.xml", "Flash/ZrGuiDialogueOptions.gfx",
                                 "Flash/Gui/ZrGuiTextBalloonConference.xml",
                                 "Flash/ZrGuiTextBalloonConference.gfx", "Flash/ZrTheme.gfx"})
            WriteFile(Work() / file, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + file));
    }
};
} // namespace

TEST_F(DialogueQuestionBalloonTest, TheBalloonStandsAboveTheSpeakerTurnedFromHimAndShowsTheQuestion)
{
    // A journalist at (3, 4, 0), turned a quarter about the vertical axis.
    ZrRefPtr<ZrJournalistEntity> journalist(new ZrJournalistEntity());
    ZrRefPtr<ZrModel> body(new ZrModel());
    ASSERT_TRUE(journalist->SetSceneObject(body.Get()));
    ZrSceneGraphNode* root = journalist->GetSceneGraphRoot();
    ASSERT_NE(root, nullptr);
    const ZrMat3 quarter(0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    root->SetLocalTranslation(ZrVec3(3.0f, 4.0f, 0.0f));
    root->SetLocalRotation(quarter);

    ZrRefPtr<ZrGuiInterfaceDialogueQuestion> gui(
        new ZrGuiInterfaceDialogueQuestion(nullptr, ZrGuiInterfaceDialogueQuestion::MODE_ANSWERING, journalist.Get()));
    gui->SetQuestion(ZrString16(u"Journalist"), ZrString16(u"Will you keep the captain?"));
    ASSERT_TRUE(gui->Initialise());
    ASSERT_NE(gui->GetBalloon(), nullptr);
    EXPECT_TRUE(gui->GetBalloon()->GetName() == ZrString8("poka"));
    // The options on the dialogue model first, then the balloon.
    ASSERT_EQ(gui->GetItemCount(), 2u);
    const ZrGui3dInterface::Interface3dData& item = gui->GetItem(1);
    auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(item.m_kMovie.Get());
    ASSERT_NE(plane, nullptr);
    // 1.6 m wide on a 400 x 200 movie: 0.8 m high.
    EXPECT_FLOAT_EQ(plane->GetWidth(), 1.6f);
    EXPECT_FLOAT_EQ(plane->GetHeight(), 0.8f);
    // The question in the movie's balloon node, as the player shows it once its widgets have registered.
    for (int i = 0; i < 3; ++i) {
        ZrFlashManager::Get()->Update(false);
        gui->Update();
    }
    ZrFlashManager::Get()->Update(false);
    EXPECT_EQ(Node(item.m_kMovie.Get(), "poka.ZrGuiTextBalloon").m_strShownText, "Will you keep the captain?");

    // No pelvis: 2 m above his place, his rotation turned a further -90 degrees about the vertical axis.
    const ZrSceneGraphNode* placed = item.m_kModel->GetSceneGraphRoot();
    ASSERT_NE(placed, nullptr);
    const ZrVec3 at = placed->GetLocalTranslation();
    EXPECT_FLOAT_EQ(at.m_fX, 3.0f);
    EXPECT_FLOAT_EQ(at.m_fY, 4.0f);
    EXPECT_FLOAT_EQ(at.m_fZ, 2.0f);
    const ZrMat3 expected = quarter.Multiply(ZrGeneralDialogue::SpeakerTurn());
    const ZrMat3 turned = placed->GetLocalRotation();
    for (u32 i = 0; i < 9; ++i)
        EXPECT_NEAR(turned[i], expected[i], 1e-6f) << i;

    // The detach lets the balloon go and hides its model.
    const ZrRefPtr<ZrSceneObject> model = item.m_kModel;
    gui->Detach();
    EXPECT_EQ(gui->GetBalloon(), nullptr);
    EXPECT_FALSE(model->GetSceneGraphRoot()->IsVisible(0x80));
}

TEST_F(DialogueQuestionBalloonTest, WithoutASpeakerThereIsNoBalloon)
{
    ZrRefPtr<ZrGuiInterfaceDialogueQuestion> gui(
        new ZrGuiInterfaceDialogueQuestion(nullptr, ZrGuiInterfaceDialogueQuestion::MODE_WAITING, nullptr));
    ASSERT_TRUE(gui->Initialise());
    EXPECT_EQ(gui->GetBalloon(), nullptr);
    ASSERT_EQ(gui->GetItemCount(), 1u);
    EXPECT_EQ(gui->GetItem(0).m_kMovie.Get(), gui->GetOptionsLayout());
    gui->Detach();
}

// The options layout is a plane of the scene on the dialogue model; what its buttons show is read in the movie.
TEST_F(DialogueQuestionBalloonTest, WaitingShowsOnlyTheLeaveButtonAndAnsweringShowsTheAnswersInTheChosenTone)
{
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_DIALOGUE_ANSWER_LEAVE_PRESS_CONFERENCE", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrString16(u"Leave")));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_DIALOGUE_ANSWER_NO_COMMENT", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrString16(u"No comment")));
    auto settle = [](ZrGui3dInterface* gui) {
        for (int i = 0; i < 4; ++i) {
            ZrFlashManager::Get()->Update(false);
            gui->Update();
        }
        ZrFlashManager::Get()->Update(false);
    };
    ZrRefPtr<ZrGuiInterfaceDialogueQuestion> waiting(
        new ZrGuiInterfaceDialogueQuestion(nullptr, ZrGuiInterfaceDialogueQuestion::MODE_WAITING, nullptr));
    ASSERT_TRUE(waiting->Initialise());
    ASSERT_NE(ZrRttiKindCast<ZrGuiMovie3D>(waiting->GetOptionsLayout()), nullptr);
    settle(waiting.Get());
    EXPECT_FALSE(waiting->IsViewPending());
    ZrGuiMovie* options = waiting->GetOptionsLayout();
    for (const char* name : {"Button1", "Button2", "Button3", "ButtonGroup.badPitch", "ButtonGroup.normalPitch",
                             "ButtonGroup.goodPitch", "pitchBackground"})
        EXPECT_FALSE(Node(options, (std::string("Sentence.") + name).c_str()).m_bVisible) << name;
    EXPECT_TRUE(Node(options, "Sentence.ButtonBack").m_bVisible);
    EXPECT_EQ(Node(options, "Sentence.ButtonBack").m_strShownText, "Leave");
    waiting->Detach();

    // Answers handed before loading show at the first update after it; two answers leave the third button
    // empty and disabled.
    ZrRefPtr<ZrGuiInterfaceDialogueQuestion> answering(
        new ZrGuiInterfaceDialogueQuestion(nullptr, ZrGuiInterfaceDialogueQuestion::MODE_ANSWERING, nullptr));
    answering->SetAnswers({ZrString16(u"First"), ZrString16(u"Second")});
    EXPECT_TRUE(answering->AreAnswersPending());
    ASSERT_TRUE(answering->Initialise());
    settle(answering.Get());
    options = answering->GetOptionsLayout();
    EXPECT_EQ(Node(options, "Sentence.Button1").m_strShownText, "First");
    EXPECT_EQ(Node(options, "Sentence.Button2").m_strShownText, "Second");
    EXPECT_EQ(Node(options, "Sentence.Button3").m_strShownText, "");
    EXPECT_TRUE(Node(options, "Sentence.Button3").m_bDisabled);
    EXPECT_EQ(Node(options, "Sentence.ButtonBack").m_strShownText, "No comment");
    // A new interface starts with the tone 1; the first tone button clicked chooses tone 0.
    EXPECT_EQ(answering->GetTone(), 1);
    ZrFxTestDriver driver(View(options), ZrTestHostPointer(View(options)));
    EXPECT_TRUE(driver.Click("Sentence.ButtonGroup.badPitch"));
    EXPECT_EQ(answering->GetTone(), 0);
    answering->Detach();
    ZrSettings::SetString16Value("ZR_DIALOGUE_ANSWER_LEAVE_PRESS_CONFERENCE", ZrSettings::RIGHTS_LANGUAGE, ZrString16());
    ZrSettings::SetString16Value("ZR_DIALOGUE_ANSWER_NO_COMMENT", ZrSettings::RIGHTS_LANGUAGE, ZrString16());
}
