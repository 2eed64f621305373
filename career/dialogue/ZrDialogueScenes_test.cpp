// Dialogue scene tests: dialogue parts shown, placed and hidden around a speaker, and the dialogue component's
// start, end, camera point, pitch names and saved input.
#include "career/dialogue/ZrDialogueComponent.h"
#include "career/dialogue/ZrGeneralDialogue.h"
#include "career/dialogue/ZrGuiInterfaceDialogue.h"
#include "career/dialogue/ZrStadiumLockersManager.h"

#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "data/ZrUserPlayerData.h"
#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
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
        EXPECT_TRUE(part->m_pInterface->IsMoviePaused());
    }
    EXPECT_TRUE(dialogue->IsHidden());

    dialogue->Place(nullptr);
    for (ZrDialogueObject* part : {first, second}) {
        EXPECT_TRUE(part->IsNodeVisible());
        EXPECT_TRUE(part->m_pInterface->IsMovieVisible());
        EXPECT_FALSE(part->m_pInterface->IsMoviePaused());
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
        EXPECT_FALSE(part->m_pInterface->IsMovieVisible());
        EXPECT_TRUE(part->m_pInterface->IsMoviePaused());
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
    ZrRefPtr<ZrGuiCameraController> camera(new ZrGuiCameraController(nullptr, true));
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

// What the interface handed its owner.
struct TalkRecord
{
    static void Choose(void* user, i32 mode, u32 index, i32 tone)
    {
        static_cast<TalkRecord*>(user)->m_kChosen.push_back({mode, i32(index), tone});
    }
    static void Leave(void* user) { ++static_cast<TalkRecord*>(user)->m_uLeaves; }
    ZrGuiInterfaceDialogue::Handlers Handlers()
    {
        ZrGuiInterfaceDialogue::Handlers handlers;
        handlers.m_pUser = this;
        handlers.m_pChoose = &Choose;
        handlers.m_pLeave = &Leave;
        return handlers;
    }
    std::vector<std::vector<i32>> m_kChosen;
    u32 m_uLeaves = 0;
};

// The layouts the talk interface loads, from the bundled files.
class DialogueLayoutsScope
{
public:
    DialogueLayoutsScope() : m_pDocuments(std::make_unique<ZrTestXmlDocumentsScope>())
    {
        for (const char* name : {"ZrGuiTextBalloonScene.xml", "ZrGuiDialogueOptionTopLeft.xml", "ZrGuiDialogueOptions.xml",
                                 "ZrGuiDialogueMonthlyReportBottomLeft.xml"}) {
            const std::u16string wide(name, name + std::strlen(name));
            m_kFiles.Set(wide, ZrTestReadFileBytes(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/Gui/" + name));
        }
    }
    bool IsReady() const { return m_pDocuments->IsReady(); }

private:
    ZrMemoryXmlFiles m_kFiles;
    std::unique_ptr<ZrTestXmlDocumentsScope> m_pDocuments;
};

class DialogueInterfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_pLayouts = std::make_unique<DialogueLayoutsScope>();
        ASSERT_TRUE(m_pLayouts->IsReady());
        // Four judgements and promises whose tone variants carry their number as text.
        for (u32 i = 0; i < 4; ++i) {
            ZrJudgement j;
            for (u32 tone = 0; tone < 3; ++tone)
                j.m_aVariants[tone].m_strText = ZrString16(u"J%1-%2").Arg(i).Arg(tone);
            m_kManager.m_aJudgements.push_back(j);
            m_kManager.m_aPromises.push_back(j);
        }
    }
    void TearDown() override { m_pLayouts.reset(); }

    ZrDialogManager m_kManager;
    std::unique_ptr<DialogueLayoutsScope> m_pLayouts;
};

TEST_F(DialogueInterfaceTest, MenusByKindOfSpeaker)
{
    ZrRefPtr<ZrJournalistEntity> journalist(new ZrJournalistEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> gui(new ZrGuiInterfaceDialogue(nullptr, journalist.Get(), &m_kManager));
    ASSERT_TRUE(gui->Initialise());
    EXPECT_EQ(gui->GetMode(), ZrGuiInterfaceDialogue::MODE_MENUS);
    EXPECT_EQ(gui->GetMenuKind(), 2);
    const bool journalistMenus[] = {false, false, false, false, true, true};
    for (u32 m = 0; m < ZrGuiInterfaceDialogue::MENU_COUNT; ++m)
        EXPECT_EQ(gui->IsMenuVisible(m), journalistMenus[m]) << m;

    ZrRefPtr<ZrPresidentEntity> president(new ZrPresidentEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> board(new ZrGuiInterfaceDialogue(nullptr, president.Get(), &m_kManager));
    ASSERT_TRUE(board->Initialise());
    EXPECT_TRUE(board->GetBottomLeftLayout() == "./Flash/Gui/ZrGuiDialogueMonthlyReportBottomLeft.xml");
    const bool presidentMenus[] = {true, true, false, false, true, false};
    for (u32 m = 0; m < ZrGuiInterfaceDialogue::MENU_COUNT; ++m)
        EXPECT_EQ(board->IsMenuVisible(m), presidentMenus[m]) << m;
}

TEST_F(DialogueInterfaceTest, ThePresidentsBottomLeftOptionOpensTheMonthlyReport)
{
    ZrRefPtr<ZrPresidentEntity> president(new ZrPresidentEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> board(new ZrGuiInterfaceDialogue(nullptr, president.Get(), &m_kManager));
    ASSERT_TRUE(board->Initialise());
    EXPECT_EQ(board->GetMonthlyReport(), nullptr);
    board->OpenMonthlyReport();
    ASSERT_NE(board->GetMonthlyReport(), nullptr);
    EXPECT_STREQ(board->GetMonthlyReport()->GetRtti()->GetName(), "ZrGuiInterfaceReport");

    ZrRefPtr<ZrJournalistEntity> journalist(new ZrJournalistEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> press(new ZrGuiInterfaceDialogue(nullptr, journalist.Get(), &m_kManager));
    ASSERT_TRUE(press->Initialise());
    press->OpenMonthlyReport();
    EXPECT_EQ(press->GetMonthlyReport(), nullptr) << "only the president has the report";
}

TEST_F(DialogueInterfaceTest, SentenceListsTonesAndTheBackText)
{
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_DIALOGUE_ANSWER_ISSUE_NO_COMMENT", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrString16(u"Not now")));
    ZrRefPtr<ZrSupporterEntity> supporter(new ZrSupporterEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> gui(new ZrGuiInterfaceDialogue(nullptr, supporter.Get(), &m_kManager));
    ASSERT_TRUE(gui->Initialise());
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
    gui->Detach();
    ZrSettings::SetString16Value("ZR_DIALOGUE_ANSWER_ISSUE_NO_COMMENT", ZrSettings::RIGHTS_LANGUAGE, ZrString16());
}

TEST_F(DialogueInterfaceTest, GamePadButtonsActAsTheButtonsOfWhatIsShown)
{
    using G = ZrGuiInterfaceDialogue;
    ZrRefPtr<ZrSupporterEntity> supporter(new ZrSupporterEntity());
    ZrRefPtr<ZrPlayerBaseEntity> player(new ZrPlayerBaseEntity());
    struct Row
    {
        const char* m_pCase;
        bool m_bPlayer;
        i32 m_iListShown; // -1: the menus are shown, else the mode of the list
        u32 m_uButton;
        i32 m_iMode;
        bool m_bMenusShown;
        i32 m_iChosen; // -1: nothing chosen
        u32 m_uLeaves;
    };
    const Row rows[] = {
        {"player, A on the menus", true, -1, G::PAD_A, G::MODE_JUDGEMENTS, false, -1, 0},
        {"player, X on the menus", true, -1, G::PAD_X, G::MODE_QUESTIONS, false, -1, 0},
        {"player, Y on the menus", true, -1, G::PAD_Y, G::MODE_PROMISES, false, -1, 0},
        {"player, B on the menus", true, -1, G::PAD_B, G::MODE_MENUS, true, -1, 1},
        {"supporter, A on the menus", false, -1, G::PAD_A, G::MODE_QUESTIONS, false, -1, 0},
        {"supporter, X on the menus", false, -1, G::PAD_X, G::MODE_MENUS, true, -1, 0},
        {"supporter, Y on the menus", false, -1, G::PAD_Y, G::MODE_MENUS, true, -1, 0},
        {"A on a list", true, G::MODE_PROMISES, G::PAD_A, G::MODE_PROMISES, false, 0, 0},
        {"X on a list", false, G::MODE_QUESTIONS, G::PAD_X, G::MODE_QUESTIONS, false, 1, 0},
        {"Y on a list", true, G::MODE_JUDGEMENTS, G::PAD_Y, G::MODE_JUDGEMENTS, false, 2, 0},
        {"B on a list", true, G::MODE_JUDGEMENTS, G::PAD_B, G::MODE_MENUS, true, -1, 0},
    };
    for (const Row& row : rows) {
        ZrEntity* speaker = row.m_bPlayer ? static_cast<ZrEntity*>(player.Get()) : supporter.Get();
        ZrRefPtr<G> gui(new G(nullptr, speaker, &m_kManager));
        ASSERT_TRUE(gui->Initialise()) << row.m_pCase;
        TalkRecord record;
        gui->SetHandlers(record.Handlers());
        if (row.m_iListShown >= 0)
            gui->SetMode(row.m_iListShown);
        gui->PressPadButton(row.m_uButton);
        EXPECT_EQ(gui->GetMode(), row.m_iMode) << row.m_pCase;
        EXPECT_EQ(gui->AreMenusShown(), row.m_bMenusShown) << row.m_pCase;
        EXPECT_EQ(gui->IsSentencesVisible(), !row.m_bMenusShown) << row.m_pCase;
        if (row.m_iChosen < 0) {
            EXPECT_TRUE(record.m_kChosen.empty()) << row.m_pCase;
        } else {
            ASSERT_EQ(record.m_kChosen.size(), 1u) << row.m_pCase;
            EXPECT_EQ(record.m_kChosen[0], (std::vector<i32>{row.m_iListShown, row.m_iChosen, 1})) << row.m_pCase;
        }
        EXPECT_EQ(record.m_uLeaves, row.m_uLeaves) << row.m_pCase;
        gui->Detach();
    }
}

TEST_F(DialogueInterfaceTest, TheSentenceButtonsChooseAndTheBackButtonReturnsToTheMenus)
{
    ZrRefPtr<ZrPlayerBaseEntity> player(new ZrPlayerBaseEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> gui(new ZrGuiInterfaceDialogue(nullptr, player.Get(), &m_kManager));
    ASSERT_TRUE(gui->Initialise());
    TalkRecord record;
    gui->SetHandlers(record.Handlers());
    gui->SetMode(ZrGuiInterfaceDialogue::MODE_JUDGEMENTS);
    gui->FindSentenceWidget(ZrString8("ButtonGroup"))->Select(2);
    gui->FindSentenceWidget(ZrString8("Button3"))->Click();
    EXPECT_EQ(record.m_kChosen, (std::vector<std::vector<i32>>{{ZrGuiInterfaceDialogue::MODE_JUDGEMENTS, 2, 2}}));
    // Keyboard and mouse: the update leaves the pad alone.
    gui->Update();
    gui->FindSentenceWidget(ZrString8("ButtonBack"))->Click();
    EXPECT_TRUE(gui->AreMenusShown());
    EXPECT_EQ(gui->GetMode(), ZrGuiInterfaceDialogue::MODE_MENUS);
    gui->Detach();
    EXPECT_EQ(gui->FindSentenceWidget(ZrString8("Button1")), nullptr);
}

class DialogueColourTest : public ZrTestUserClub
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTestUserClub::SetUp();
        m_pLayouts = std::make_unique<DialogueLayoutsScope>();
        ASSERT_TRUE(m_pLayouts->IsReady());
        const u32 record = AddClubPlayer(AddSquad(u"Varnholm"), 100);
        m_kUser = ZrPlayerData(record).GetUserPlayerData();
        m_kPlayer = new ZrPlayerBaseEntity();
        ASSERT_TRUE(m_kPlayer->BuildComponents());
        m_kPlayer->GetDataComponent()->SetPlayerData(ZrPlayerData(record));
        for (const auto& [key, colour] : COLOURS)
            ASSERT_TRUE(ZrSettings::SetRgb(key, ZrSettings::RIGHTS_CONFIG, colour));
    }
    void TearDown() override
    {
        for (const auto& entry : COLOURS)
            ZrSettings::SetRgb(entry.first, ZrSettings::RIGHTS_CONFIG, ZrColor(1.0f, 1.0f, 1.0f));
        m_pLayouts.reset();
        ZrTestUserClub::TearDown();
    }
    static inline const std::pair<const char*, ZrColor> COLOURS[] = {
        {"ZR_COLOUR_DIALOGUE_NORMAL", ZrColor(1.0f, 1.0f, 1.0f)},
        {"ZR_COLOUR_DIALOGUE_GREEN", ZrColor(0.0f, 1.0f, 0.0f)},
        {"ZR_COLOUR_DIALOGUE_YELLOW", ZrColor(1.0f, 1.0f, 0.0f)},
        {"ZR_COLOUR_DIALOGUE_RED", ZrColor(1.0f, 0.0f, 0.0f)},
    };

    std::unique_ptr<DialogueLayoutsScope> m_pLayouts;
    ZrUserPlayerData m_kUser;
    ZrRefPtr<ZrPlayerBaseEntity> m_kPlayer;
};

TEST_F(DialogueColourTest, AChangedIssueStateShowsItsColourOnce)
{
    ZrDialogManager bank;
    ZrRefPtr<ZrGuiInterfaceDialogue> gui(new ZrGuiInterfaceDialogue(nullptr, m_kPlayer.Get(), &bank));
    ASSERT_TRUE(gui->Initialise());
    struct Step
    {
        const char* m_pCase;
        i32 m_iIssue;
        i32 m_iMode; // -1: back to the menus
        f32 m_afColour[3];
    };
    // The first open only records the state (0); question lists run no colour step.
    const Step steps[] = {
        {"yellow on a judgement list", 2, ZrGuiInterfaceDialogue::MODE_JUDGEMENTS, {1.0f, 1.0f, 0.0f}},
        {"unchanged: normal", 2, ZrGuiInterfaceDialogue::MODE_PROMISES, {1.0f, 1.0f, 1.0f}},
        {"questions keep the colour", 3, ZrGuiInterfaceDialogue::MODE_QUESTIONS, {1.0f, 1.0f, 1.0f}},
        {"red when the menus return", 3, -1, {1.0f, 0.0f, 0.0f}},
        {"green on the issue options", 1, ZrGuiInterfaceDialogue::MODE_ISSUE_OPTIONS, {0.0f, 1.0f, 0.0f}},
    };
    EXPECT_EQ(gui->GetIssueState(), 0);
    for (const Step& step : steps) {
        m_kUser.SetMainIssueLevel(step.m_iIssue);
        if (step.m_iMode < 0)
            gui->BackToMenus();
        else
            gui->SetMode(step.m_iMode);
        const ZrColor colour = gui->GetBalloonColour();
        EXPECT_FLOAT_EQ(colour.m_fR, step.m_afColour[0]) << step.m_pCase;
        EXPECT_FLOAT_EQ(colour.m_fG, step.m_afColour[1]) << step.m_pCase;
        EXPECT_FLOAT_EQ(colour.m_fB, step.m_afColour[2]) << step.m_pCase;
    }
    gui->Detach();
}

class DialogueBalloonSceneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_pEvents = std::make_unique<ZrTestEventsScope>();
        m_kLevel = new ZrLevel();
        m_kComponent = new ZrDialogueComponent();
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        m_kLevel->DetachAll();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_pLayouts.reset();
        m_pEvents.reset();
    }
    // A model of the level with one mesh of that name (none for an empty name).
    ZrModel* AddModel(const char* name, const char* mesh)
    {
        ZrRefPtr<ZrModel> model(new ZrModel());
        model->SetName(ZrString8(name));
        if (*mesh) {
            EnMesh* engine = new EnMesh;
            engine->SetName(mesh);
            ZrRefPtr<ZrMesh> part(new ZrMesh(engine, false, false));
            model->AttachMesh(part.Get(), nullptr, true);
        }
        EXPECT_TRUE(m_kLevel->AttachEntity(model.Get()));
        return model.Get();
    }

    static bool IsShown(const ZrModel* model)
    {
        const ZrSceneGraphNode* root = model->GetSceneGraphRoot();
        return root && root->IsVisible(ZrDialogueObject::VISIBLE_BIT);
    }

    EnTestEngineScope m_kEngine;
    std::unique_ptr<ZrTestEventsScope> m_pEvents;
    std::unique_ptr<DialogueLayoutsScope> m_pLayouts;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrDialogueComponent> m_kComponent;
};

TEST_F(DialogueBalloonSceneTest, WithoutTheBalloonModelOrItsLayoutTheComponentDoesNotAttach)
{
    // Each attempt with a new component: a refused one stays refused.
    auto attachLogs = [this](const char* line) {
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRefPtr<ZrDialogueComponent> component(new ZrDialogueComponent());
        EXPECT_FALSE(m_kLevel->AttachComponent(component.Get())) << line;
        EXPECT_EQ(component->GetBalloonRegistry(), nullptr) << line;
        return ZrTestCountLogAfter(ZrLogger::ERROR, before, line);
    };
    EXPECT_EQ(attachLogs("Error loading Dialogue Data\n"), 1u);
    // The model without its mesh fails the same way; with it, a layout that cannot be read fails.
    AddModel("Dialogue_CharacterBalloon", "Balloon");
    EXPECT_EQ(attachLogs("Error loading Dialogue Data\n"), 1u);
    m_kLevel->DetachEntity(m_kLevel->FindEntityByName(ZrString8("Dialogue_CharacterBalloon")));
    AddModel("Dialogue_CharacterBalloon", "CharacterBalloon");
    EXPECT_EQ(attachLogs("Error loading Dialogue file: "), 1u);
}

TEST_F(DialogueBalloonSceneTest, TheBalloonSceneIsPreparedAndTheBalloonOpensInTheDialogueState)
{
    m_pLayouts = std::make_unique<DialogueLayoutsScope>();
    ASSERT_TRUE(m_pLayouts->IsReady());
    ZrModel* balloon = AddModel("Dialogue_CharacterBalloon", "CharacterBalloon");
    ZrModel* sentences = AddModel("Dialogue_Sentences", "");
    ZrModel* other = AddModel("Scenery", "");
    ZrRefPtr<ZrGuiCameraController> camera(new ZrGuiCameraController(nullptr, true));
    m_kComponent->SetCameraController(camera.Get());
    ASSERT_TRUE(m_kLevel->AttachComponent(m_kComponent.Get()));
    ASSERT_NE(m_kComponent->GetBalloonRegistry(), nullptr);
    ZrDialogueObject* part = m_kComponent->GetBalloonRegistry()->GetPart(ZrLabel8("DialogueTextBalloon"));
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->m_pInterface->IsMovieToTexture());
    // The balloon entities keep their places and are hidden; other objects are left alone.
    for (ZrModel* model : {balloon, sentences}) {
        EXPECT_NE(m_kComponent->GetBalloonTransform(model), nullptr);
        EXPECT_FALSE(IsShown(model));
    }
    EXPECT_EQ(m_kComponent->GetBalloonTransform(other), nullptr);
    EXPECT_TRUE(IsShown(other));

    // No highlight manager: no candidate, and a click starts nothing.
    ZrUpdateContext context;
    m_kComponent->Update(context);
    EXPECT_EQ(m_kComponent->GetCandidate(), nullptr);
    m_kComponent->OnWorldClick();
    EXPECT_FALSE(m_kComponent->IsDialogueRunning());

    // A person who accepts: the balloon waits until his AI reports the dialogue state.
    ZrRefPtr<ZrSupporterEntity> person(new ZrSupporterEntity());
    auto* ai = new ZrPersonAiComponent();
    ASSERT_TRUE(person->AttachComponent(ai));
    ai->SetAcceptsDialogue(true);
    ai->SetRefusesDialogueState(true);
    EXPECT_FALSE(m_kComponent->StartDialogue(person.Get()));
    ai->SetRefusesDialogueState(false);
    ASSERT_TRUE(m_kComponent->StartDialogue(person.Get()));
    ai->LeaveDialogue();
    m_kComponent->Update(context);
    EXPECT_TRUE(m_kComponent->IsBalloonPending());
    EXPECT_EQ(m_kComponent->GetBalloonInterface(), nullptr);
    ASSERT_TRUE(ai->GoDialogue());
    m_kComponent->Update(context);
    EXPECT_FALSE(m_kComponent->IsBalloonPending());
    EXPECT_EQ(m_kComponent->GetSavedInput(), 0u);
    ASSERT_NE(m_kComponent->GetBalloonInterface(), nullptr);
    EXPECT_TRUE(camera->IsMoving());
    EXPECT_EQ(camera->GetTargetPosition().m_fX, 5.0f);
    EXPECT_EQ(camera->GetTargetPosition().m_fZ, 2.0f);

    // Leaving the talk ends the dialogue and moves the camera back; the next update forgets the interface.
    static_cast<ZrGuiInterfaceDialogue*>(m_kComponent->GetBalloonInterface())->Leave();
    EXPECT_FALSE(m_kComponent->IsDialogueRunning());
    EXPECT_TRUE(camera->IsMovingBack());
    m_kComponent->Update(context);
    EXPECT_EQ(m_kComponent->GetBalloonInterface(), nullptr);

    EXPECT_TRUE(m_kLevel->DetachComponent(m_kComponent.Get()));
    EXPECT_EQ(m_kComponent->GetBalloonRegistry(), nullptr);
    EXPECT_EQ(m_kComponent->GetBalloonTransform(balloon), nullptr);
}
// The person the highlight query hands, whatever is asked; the asked group, window and range are kept.
struct HighlightAnswer
{
    static inline ZrEntity* s_pPerson = nullptr;
    static inline ZrLabel8 s_kGroup;
    static inline f32 s_fWindow = 0.0f;
    static inline f32 s_fRange = 0.0f;
    static ZrEntity* Query(ZrComponentsTarget*, ZrLabel8 group, f32 window, f32 range)
    {
        s_kGroup = group;
        s_fWindow = window;
        s_fRange = range;
        return s_pPerson;
    }
};

TEST_F(DialogueBalloonSceneTest, TheHighlightedPersonIsTheCandidateUntilADialogueRuns)
{
    m_pLayouts = std::make_unique<DialogueLayoutsScope>();
    ASSERT_TRUE(m_pLayouts->IsReady());
    AddModel("Dialogue_CharacterBalloon", "CharacterBalloon");
    ASSERT_TRUE(m_kLevel->AttachComponent(m_kComponent.Get()));
    ZrRefPtr<ZrSupporterEntity> person(new ZrSupporterEntity());
    auto* ai = new ZrPersonAiComponent();
    ASSERT_TRUE(person->AttachComponent(ai));
    ai->SetAcceptsDialogue(true);

    const ZrDialogueComponent::HighlightQuery installed = ZrDialogueComponent::GetHighlightQuery();
    ZrDialogueComponent::SetHighlightQuery(&HighlightAnswer::Query);
    HighlightAnswer::s_pPerson = person.Get();
    ZrUpdateContext context;
    m_kComponent->Update(context);
    EXPECT_EQ(m_kComponent->GetCandidate(), person.Get());
    EXPECT_EQ(HighlightAnswer::s_kGroup, ZrLabel8("People"));
    EXPECT_EQ(HighlightAnswer::s_fWindow, 1.0f);
    EXPECT_EQ(HighlightAnswer::s_fRange, 5.0f);

    m_kComponent->OnWorldClick();
    EXPECT_TRUE(m_kComponent->IsDialogueRunning());
    EXPECT_EQ(m_kComponent->GetDialoguePerson(), person.Get());
    // While the dialogue runs nobody is a candidate, and a click changes nothing.
    m_kComponent->Update(context);
    EXPECT_EQ(m_kComponent->GetCandidate(), nullptr);
    m_kComponent->OnWorldClick();
    EXPECT_EQ(ai->GetStopCount(), 1u);
    m_kComponent->EndDialogue();

    // Nobody under the cursor: no candidate, and a click starts nothing.
    HighlightAnswer::s_pPerson = nullptr;
    m_kComponent->Update(context);
    EXPECT_EQ(m_kComponent->GetCandidate(), nullptr);
    m_kComponent->OnWorldClick();
    EXPECT_FALSE(m_kComponent->IsDialogueRunning());
    ZrDialogueComponent::SetHighlightQuery(installed);
}

TEST_F(DialogueBalloonSceneTest, InTheLockersSceneTheDialogueCameraTakesTheLevelsCameraWhenThePersonIsReady)
{
    m_pLayouts = std::make_unique<DialogueLayoutsScope>();
    ASSERT_TRUE(m_pLayouts->IsReady());
    AddModel("Dialogue_CharacterBalloon", "CharacterBalloon");
    ZrRefPtr<ZrCamera> levelCamera(new ZrCamera());
    m_kLevel->SetActiveCamera(levelCamera.Get());
    ZrRefPtr<ZrGuiCameraController> dialogueCamera(new ZrGuiCameraController(nullptr, true));
    m_kComponent->SetCameraController(dialogueCamera.Get());
    ZrRefPtr<ZrStadiumLockersManager> lockers(new ZrStadiumLockersManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(lockers.Get()));
    ASSERT_TRUE(lockers->ActivateStadiumLockersScene());
    ASSERT_TRUE(m_kLevel->AttachComponent(m_kComponent.Get()));

    ZrRefPtr<ZrSupporterEntity> person(new ZrSupporterEntity());
    auto* ai = new ZrPersonAiComponent();
    ASSERT_TRUE(person->AttachComponent(ai));
    ai->SetAcceptsDialogue(true);
    ASSERT_TRUE(m_kComponent->StartDialogue(person.Get()));
    // Not yet in his dialogue state: the balloon stays pending and the camera is left alone.
    ai->LeaveDialogue();
    ZrUpdateContext context;
    m_kComponent->Update(context);
    EXPECT_TRUE(m_kComponent->IsBalloonPending());
    EXPECT_EQ(levelCamera->GetActiveController(), nullptr);
    EXPECT_FALSE(dialogueCamera->IsMoving());

    ASSERT_TRUE(ai->GoDialogue());
    m_kComponent->Update(context);
    EXPECT_FALSE(m_kComponent->IsBalloonPending());
    EXPECT_EQ(levelCamera->GetActiveController(), dialogueCamera.Get());
    EXPECT_TRUE(dialogueCamera->IsMoving());
    EXPECT_EQ(dialogueCamera->GetTargetFov(), 0.0f);
    EXPECT_NE(m_kComponent->GetBalloonInterface(), nullptr);
    EXPECT_EQ(m_kComponent->GetSavedInput(), 0u);
    m_kComponent->EndDialogue();
    m_kLevel->SetActiveCamera(nullptr);
}
} // namespace
