// ZrGuiInterfaceStadiumLockers tests: the panel's buttons and pads while enabled and disabled, the talk's tone-1
// texts, the tone selector, the pads by input mode, and the back that posts the end and puts the models back.
#include "screens/club/ZrGuiInterfaceStadiumLockers.h"

#include "core/ZrLibraryModule.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiWindow.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string LockersUtf8(const ZrString16& text)
{
    std::string out;
    for (const char16_t* c = text.CStr(); *c; ++c)
        out += static_cast<char>(*c);
    return out;
}

class StadiumLockersWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartObjectModelForTests();
        ZrStartSceneForTests();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kPanelRoot = new ZrGuiWindow();
        m_pStart = Add<ZrGuiButton>(m_kPanelRoot.Get(), "Button1");
        m_pSkip = Add<ZrGuiButton>(m_kPanelRoot.Get(), "Button2");
        m_kTalkRoot = new ZrGuiWindow();
        for (const char* name : {"Button1", "Button2", "Button3", "ButtonBack"})
            Add<ZrGuiIconButton>(m_kTalkRoot.Get(), name);
        m_pTones = Add<ZrGuiButtonGroup>(m_kTalkRoot.Get(), "ButtonGroup");
        m_kPanel = new ZrGuiInterfaceStadiumLockers(nullptr, ZrPath(u"Scripts\\StadiumLockers\\Missing.xml"));
        for (u32 a = 0; a < 3; ++a) {
            ZrJudgement answer;
            for (u32 tone = 0; tone < 3; ++tone)
                answer.m_aVariants[tone].m_strText = ZrString16(u"A%1-%2").Arg(a).Arg(tone);
            m_kPanel->GetDefinition().m_aJudgements.push_back(answer);
        }
        m_kPanel->Bind(m_kPanelRoot.Get());
    }
    template <class T>
    static T* Add(ZrGuiWidget* root, const char* name)
    {
        T* widget = new T();
        widget->SetName(ZrString8(name));
        root->AddChild(widget);
        return widget;
    }
    ZrGuiInterfaceStadiumLockers3D* StartTalk()
    {
        EXPECT_TRUE(m_kPanel->StartTalk());
        ZrGuiInterfaceStadiumLockers3D* talk = m_kPanel->GetTalk();
        if (talk)
            talk->Bind(m_kTalkRoot.Get());
        return talk;
    }
    static void Click(ZrGuiButton* button)
    {
        ZrFlashValue value;
        value.SetNumber(0.0f);
        button->OnEvent(ZrGuiButton::EVENT_CLICK, &value, 1);
    }

    ZrRefPtr<ZrGuiWindow> m_kPanelRoot, m_kTalkRoot;
    ZrGuiButton *m_pStart = nullptr, *m_pSkip = nullptr;
    ZrGuiButtonGroup* m_pTones = nullptr;
    ZrRefPtr<ZrGuiInterfaceStadiumLockers> m_kPanel;
};
} // namespace

TEST_F(StadiumLockersWindowTest, ADisabledPanelIgnoresBothButtonsAndPads)
{
    m_kPanel->SetEnabled(false);
    EXPECT_TRUE(m_pStart->IsDisabledFlag());
    EXPECT_TRUE(m_pSkip->IsDisabledFlag());
    Click(m_pStart);
    Click(m_pSkip);
    ZrLockersPadInput pads;
    pads.m_bJoypad = pads.m_bA = pads.m_bY = true;
    m_kPanel->OnPads(pads);
    EXPECT_EQ(m_kPanel->GetPostedStarts(), 0u);
    EXPECT_EQ(m_kPanel->GetPostedSkips(), 0u);
    EXPECT_EQ(m_kPanel->GetTalk(), nullptr);

    m_kPanel->SetEnabled(true);
    EXPECT_FALSE(m_pSkip->IsDisabledFlag());
    Click(m_pSkip);
    EXPECT_EQ(m_kPanel->GetPostedSkips(), 1u);
    pads.m_bA = false;
    m_kPanel->OnPads(pads);
    EXPECT_EQ(m_kPanel->GetPostedSkips(), 2u) << "PAD_Y skips";
    pads.m_bJoypad = false;
    m_kPanel->OnPads(pads);
    EXPECT_EQ(m_kPanel->GetPostedSkips(), 2u) << "keyboard and mouse: the pads do nothing";
}

TEST_F(StadiumLockersWindowTest, TheTalkOpensInToneOneAndAnotherNameKeepsTheTone)
{
    ZrGuiInterfaceStadiumLockers3D* talk = StartTalk();
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(m_kPanel->GetPostedStarts(), 1u);
    EXPECT_TRUE(m_pStart->IsDisabledFlag()) << "the panel's buttons go off when the talk starts";
    EXPECT_FALSE(m_kPanel->StartTalk()) << "a disabled panel starts no second talk";
    EXPECT_EQ(talk->GetTone(), 1u);
    EXPECT_EQ(LockersUtf8(talk->GetAnswerText(0)), "A0-1");
    EXPECT_EQ(LockersUtf8(talk->GetAnswerText(2)), "A2-1");

    talk->SelectTone(ZrString8("goodPitch"));
    EXPECT_EQ(talk->GetTone(), 2u);
    EXPECT_EQ(LockersUtf8(talk->GetAnswerText(1)), "A1-2");
    talk->SelectTone(ZrString8("loudPitch"));
    EXPECT_EQ(talk->GetTone(), 2u) << "any other name keeps the tone";
    talk->SelectTone(ZrString8("badPitch"));
    EXPECT_EQ(talk->GetTone(), 0u);
    EXPECT_EQ(m_pTones->GetChoiceHandlerCount(), 1u);

    Click(ZrRttiKindCast<ZrGuiButton>(talk->GetAnswerButton(1)));
    EXPECT_EQ(talk->GetAnswers(), 1u);
    EXPECT_EQ(LockersUtf8(talk->GetAnswerText(0)), "A0-0");
}

TEST_F(StadiumLockersWindowTest, TalkPadsActOnlyInJoypadModeAndBackPutsTheModelsBack)
{
    ZrRefPtr<ZrModel> model(new ZrModel());
    ZrSceneGraphNode* node = model->GetSceneGraphRoot();
    ASSERT_NE(node, nullptr);
    node->SetLocalTranslation(ZrVec3(1.0f, 2.0f, 3.0f));
    m_kPanel->SaveTransform(model.Get());
    ZrGuiInterfaceStadiumLockers3D* talk = StartTalk();
    ASSERT_NE(talk, nullptr);
    node->SetLocalTranslation(ZrVec3(9.0f, 9.0f, 9.0f));

    ZrLockersPadInput pads;
    pads.m_bA = pads.m_bX = true;
    talk->OnPads(pads);
    EXPECT_EQ(talk->GetAnswers(), 0u) << "keyboard and mouse";
    EXPECT_EQ(talk->GetPostedEnds(), 0u);
    pads.m_bJoypad = true;
    talk->OnPads(pads);
    EXPECT_EQ(talk->GetAnswers(), 1u) << "an answer wins over back";
    EXPECT_EQ(talk->GetPostedEnds(), 0u);
    pads.m_bA = false;
    talk->OnPads(pads);
    EXPECT_EQ(talk->GetPostedEnds(), 1u) << "PAD_X is back";
    const ZrVec3 back = node->GetLocalTranslation();
    EXPECT_FLOAT_EQ(back.m_fX, 1.0f);
    EXPECT_FLOAT_EQ(back.m_fZ, 3.0f);
    EXPECT_EQ(m_pTones->GetChoiceHandlerCount(), 0u) << "the talk's handlers are removed";
}
