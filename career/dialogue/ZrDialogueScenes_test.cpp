// Dialogue scene tests: dialogue parts shown, placed and hidden around a speaker; the dialogue component's start,
// end, camera point, pitch names, saved input and balloon scene; the talk interface on its bundled layouts and
// movies, driven through the movies as a user clicks them.
#include "career/dialogue/ZrDialogueComponent.h"
#include "career/dialogue/ZrGeneralDialogue.h"
#include "career/dialogue/ZrGuiInterfaceDialogue.h"
#include "career/dialogue/ZrStadiumLockersManager.h"

#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrSettings.h"
#include "data/ZrUserPlayerData.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "gui/ZrGui3dInterface.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMovie3D.h"
#include "gui/ZrGuiMovieToTexture.h"
#include "gui/ZrGuiWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGuiCameraController.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestUserClub.h"
#include "world/ZrPeopleEntities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace
{
// The bundled layouts and movies of the talk, and the theme they take.
const char* const TALK_FILES[] = {
    "Flash/Gui/ZrGuiTextBalloonScene.xml",          "Flash/ZrGuiTextBalloonScene.gfx",
    "Flash/Gui/ZrGuiDialogueOptions.xml",           "Flash/ZrGuiDialogueOptions.gfx",
    "Flash/Gui/ZrGuiDialogueOptionTopLeft.xml",     "Flash/ZrGuiDialogueOptionTopLeft.gfx",
    "Flash/Gui/ZrGuiDialogueOptionTopRight.xml",    "Flash/ZrGuiDialogueOptionTopRight.gfx",
    "Flash/Gui/ZrGuiDialogueOptionBottomLeft.xml",  "Flash/ZrGuiDialogueOptionBottomLeft.gfx",
    "Flash/Gui/ZrGuiDialogueOptionBottomRight.xml", "Flash/ZrGuiDialogueOptionBottomRight.gfx",
    "Flash/Gui/ZrGuiDialogueMonthlyReportBottomLeft.xml", "Flash/ZrGuiDialogueMonthlyReportBottomLeft.gfx",
    "Flash/ZrTheme.gfx"};

// A working folder with the Flash manager; the talk's files are copied in on request.
class DialogueMoviesTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        ZrStartObjectModelForTests();
        m_spRenderer = StartRecordingFlash(640, 360);
        ASSERT_NE(m_spRenderer.Get(), nullptr);
        // The language file's texts of the talk's movies.
        for (const auto& [key, text] : TALK_TEXTS)
            ASSERT_TRUE(ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_LANGUAGE, ZrString16(text)));
    }
    void TearDown() override
    {
        for (const auto& entry : TALK_TEXTS)
            ZrSettings::SetString16Value(entry.first, ZrSettings::RIGHTS_LANGUAGE, ZrString16());
        ZrFlashManager::Destroy();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrGuiLayoutFixture::TearDown();
    }
    void CopyTalkFiles()
    {
        for (const char* file : TALK_FILES)
            WriteFile(Work() / file, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + file));
    }
    static inline const std::pair<const char*, const char16_t*> TALK_TEXTS[] = {
        {"ZR_GUI_DIALOGUE_QUESTIONS", u"Ask"}, {"ZR_GUI_DIALOGUE_MONTHLY_REPORT", u"Monthly report"}};
    EnPointer<EnDX9Renderer> m_spRenderer;
    // Flash passes and interface updates until the movies' widgets have registered.
    static void Settle(ZrGui3dInterface* gui)
    {
        for (int i = 0; i < 4; ++i) {
            ZrFlashManager::Get()->Update(false);
            gui->Update();
        }
        ZrFlashManager::Get()->Update(false);
    }
    static std::string Shown(ZrGuiMovie* movie, const char* path)
    {
        return movie ? Node(movie, path).m_strShownText : std::string("(no movie)");
    }
    static bool FlashVisible(ZrGuiMovie* movie) { return movie && movie->GetFlashMovie()->IsVisible(); }
};

class DialoguePartsTest : public DialogueMoviesTest
{
protected:
    void SetUp() override
    {
        DialogueMoviesTest::SetUp();
        WriteMovieAndLayout("Part", R"(<movie width="64" height="32" fps="30"><node name="W" kind="Window" w="64" h="32"/></movie>)",
                            "Part", R"(<object class="ZrGuiMovieToTexture" name="Part" swf="Flash\Gui\Part.swf" width="64" height="32">
  <object class="ZrGuiWindow" name="W"/></object>)");
    }
    // A part whose interface holds a texture movie on a model with the mesh "Screen".
    ZrDialogueObject* MakePart()
    {
        EnNode* engine = new EnNode;
        m_kEngineNodes.push_back(EnPointer<EnNode>(engine));
        m_kNodes.push_back(std::make_unique<ZrSceneGraphNode>(nullptr, engine));
        ZrRefPtr<ZrModel> model(new ZrModel());
        EnMesh* mesh = new EnMesh;
        mesh->SetName("Screen");
        ZrRefPtr<ZrMesh> part(new ZrMesh(mesh, false, false));
        model->AttachMesh(part.Get(), nullptr, true);
        ZrRefPtr<ZrGui3dInterface> gui(new ZrGui3dInterface());
        EXPECT_NE(gui->LoadOnModel(ZrPath(u"Flash\\Gui\\Part.xml"), model.Get(), ZrConstString8("Screen"),
                                   ZrConstString8("")),
                  nullptr);
        return new ZrDialogueObject(model.Get(), m_kNodes.back().get(), gui.Get());
    }
    static bool MovieShown(const ZrDialogueObject* part)
    {
        const ZrFlashMovie* flash = part->GetMovie()->GetFlashMovie();
        return flash->IsVisible() && !flash->IsPaused();
    }
    static bool MovieHidden(const ZrDialogueObject* part)
    {
        const ZrFlashMovie* flash = part->GetMovie()->GetFlashMovie();
        return !flash->IsVisible() && flash->IsPaused();
    }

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
    ASSERT_TRUE(first->GetMovie() && second->GetMovie());
    first->m_vOffset = ZrVec3(1.0f, 0.0f, 0.5f);
    dialogue->SetPart(ZrLabel8("Top"), first);
    dialogue->SetPart(ZrLabel8("Bottom"), second);
    EXPECT_EQ(dialogue->GetPartCount(), 2u);
    for (ZrDialogueObject* part : {first, second}) {
        EXPECT_FALSE(part->IsNodeVisible());
        EXPECT_TRUE(MovieHidden(part));
    }
    EXPECT_TRUE(dialogue->IsHidden());

    EXPECT_TRUE(dialogue->Place(nullptr));
    for (ZrDialogueObject* part : {first, second}) {
        EXPECT_TRUE(part->IsNodeVisible());
        EXPECT_TRUE(MovieShown(part));
        // The part's mesh shows its movie's texture.
        const ZrGui3dInterface::Interface3dData& item = part->m_pInterface->GetItem(0);
        auto* texture = ZrRttiKindCast<ZrGuiMovieToTexture>(item.m_kMovie.Get());
        ASSERT_TRUE(texture && item.m_kMesh);
        EXPECT_EQ(item.m_kMesh->GetMaterial()->GetTexture(ZrMaterial::BASE_MAP).Get(),
                  texture->GetRenderedTexture()->GetTexture());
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
        EXPECT_TRUE(MovieHidden(part));
    }
    // A used label takes the new part.
    ZrDialogueObject* third = MakePart();
    dialogue->SetPart(ZrLabel8("Top"), third);
    EXPECT_EQ(dialogue->GetPart(ZrLabel8("Top")), third);
    EXPECT_EQ(dialogue->GetPartCount(), 2u);
    // A shown part registered again under its label keeps its one reference and is hidden and paused again.
    EXPECT_TRUE(dialogue->Place(nullptr));
    ASSERT_TRUE(MovieShown(second));
    const i32 references = second->GetRefCount();
    dialogue->SetPart(ZrLabel8("Bottom"), second);
    EXPECT_EQ(second->GetRefCount(), references);
    EXPECT_EQ(dialogue->GetPartCount(), 2u);
    EXPECT_FALSE(second->IsNodeVisible());
    EXPECT_TRUE(MovieHidden(second));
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
        // An earlier person of the process may have had this one's address: his messages are not this one's.
        ZrGomapMessageManager::Get().Clear();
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

class DialogueInterfaceTest : public DialogueMoviesTest
{
protected:
    void SetUp() override
    {
        DialogueMoviesTest::SetUp();
        CopyTalkFiles();
        // Four judgements and promises whose tone variants carry their number as text.
        for (u32 i = 0; i < 4; ++i) {
            ZrJudgement j;
            for (u32 tone = 0; tone < 3; ++tone)
                j.m_aVariants[tone].m_strText = ZrString16(u"J%1-%2").Arg(i).Arg(tone);
            m_kManager.m_aJudgements.push_back(j);
            m_kManager.m_aPromises.push_back(j);
        }
    }
    // The talk opened on the speaker; a talk that cannot open ends the test.
    void Open(ZrEntity* speaker, ZrRefPtr<ZrGuiInterfaceDialogue>& gui)
    {
        gui = new ZrGuiInterfaceDialogue(nullptr, speaker, &m_kManager);
        ASSERT_TRUE(gui->Initialise());
        Settle(gui.Get());
    }
    // Clicks a node of one of the talk's movies as a user would.
    static void Click(ZrGuiMovie* movie, const char* path)
    {
        ASSERT_NE(movie, nullptr) << path;
        ZrFxMovieView* view = View(movie);
        ZrFxTestDriver driver(view, ZrTestHostPointer(view));
        EXPECT_TRUE(driver.Click(path)) << path;
    }

    ZrDialogManager m_kManager;
};

TEST_F(DialogueInterfaceTest, TheLayoutsAreMoviesOnTheirModelsAndTheMenusFollowTheSpeaker)
{
    ZrRefPtr<ZrJournalistEntity> journalist(new ZrJournalistEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> gui;
    ASSERT_NO_FATAL_FAILURE(Open(journalist.Get(), gui));
    // The balloon draws into a texture, the menus and the sentences are planes of the scene on pick models.
    EXPECT_NE(ZrRttiKindCast<ZrGuiMovieToTexture>(gui->GetBalloonLayout()), nullptr);
    ASSERT_NE(ZrRttiKindCast<ZrGuiMovie3D>(gui->GetSentencesLayout()), nullptr);
    EXPECT_TRUE(gui->GetSentencesLayout()->GetWindow()->GetName() == ZrString8("Sentence"));
    for (u32 m = 0; m < ZrGuiInterfaceDialogue::MENU_COUNT; ++m) {
        ASSERT_NE(ZrRttiKindCast<ZrGuiMovie3D>(gui->GetMenuLayout(m)), nullptr) << m;
        EXPECT_NE(gui->GetMenuModel(m), nullptr) << m;
    }
    EXPECT_FALSE(gui->IsViewPending());
    EXPECT_EQ(gui->GetMode(), ZrGuiInterfaceDialogue::MODE_MENUS);
    EXPECT_EQ(gui->GetMenuKind(), 2);
    // A journalist sees the supporters' menus: questions at top left, leave at bottom right.
    const bool journalistMenus[] = {false, false, false, false, true, true};
    for (u32 m = 0; m < ZrGuiInterfaceDialogue::MENU_COUNT; ++m) {
        EXPECT_EQ(gui->IsMenuVisible(m), journalistMenus[m]) << m;
        EXPECT_EQ(FlashVisible(gui->GetMenuLayout(m)), journalistMenus[m]) << m;
    }
    EXPECT_FALSE(FlashVisible(gui->GetSentencesLayout()));
    EXPECT_EQ(Shown(gui->GetMenuLayout(ZrGuiInterfaceDialogue::MENU_SUPPORTERS_TOP_LEFT), "OptionTopLeft.Button1"),
              "Ask");
    // The balloon names the speaker.
    EXPECT_EQ(Shown(gui->GetBalloonLayout(), "CharacterBalloon.ZrGuiTextBalloon"), std::string(journalist->GetName().CStr()));

    ZrRefPtr<ZrPresidentEntity> president(new ZrPresidentEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> board;
    ASSERT_NO_FATAL_FAILURE(Open(president.Get(), board));
    EXPECT_TRUE(board->GetBottomLeftLayout() == "./Flash/Gui/ZrGuiDialogueMonthlyReportBottomLeft.xml");
    const bool presidentMenus[] = {true, true, false, false, true, false};
    for (u32 m = 0; m < ZrGuiInterfaceDialogue::MENU_COUNT; ++m)
        EXPECT_EQ(FlashVisible(board->GetMenuLayout(m)), presidentMenus[m]) << m;
    EXPECT_EQ(Shown(board->GetMenuLayout(ZrGuiInterfaceDialogue::MENU_BOTTOM_LEFT), "OptionBotLeft.Button1"),
              "Monthly report");
    gui->Detach();
    board->Detach();
    EXPECT_EQ(board->GetSentencesLayout(), nullptr);
}

TEST_F(DialogueInterfaceTest, ThePresidentsBottomLeftOptionOpensTheMonthlyReport)
{
    ZrRefPtr<ZrPresidentEntity> president(new ZrPresidentEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> board;
    ASSERT_NO_FATAL_FAILURE(Open(president.Get(), board));
    EXPECT_EQ(board->GetMonthlyReport(), nullptr);
    Click(board->GetMenuLayout(ZrGuiInterfaceDialogue::MENU_BOTTOM_LEFT), "OptionBotLeft.Button1");
    ASSERT_NE(board->GetMonthlyReport(), nullptr);
    EXPECT_STREQ(board->GetMonthlyReport()->GetRtti()->GetName(), "ZrGuiInterfaceReport");
    board->Detach();

    ZrRefPtr<ZrJournalistEntity> journalist(new ZrJournalistEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> press;
    ASSERT_NO_FATAL_FAILURE(Open(journalist.Get(), press));
    press->OpenMonthlyReport();
    EXPECT_EQ(press->GetMonthlyReport(), nullptr) << "only the president has the report";
    press->Detach();
}

TEST_F(DialogueInterfaceTest, SentenceListsTonesAndTheBackText)
{
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_DIALOGUE_ANSWER_ISSUE_NO_COMMENT", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrString16(u"Not now")));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_DIALOGUE_ANSWER_BACK", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrString16(u"Back")));
    ZrRefPtr<ZrSupporterEntity> supporter(new ZrSupporterEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> gui;
    ASSERT_NO_FATAL_FAILURE(Open(supporter.Get(), gui));
    ZrGuiMovie* sentences = gui->GetSentencesLayout();
    gui->SetMode(ZrGuiInterfaceDialogue::MODE_ISSUE_OPTIONS);
    Settle(gui.Get());
    EXPECT_EQ(Shown(sentences, "Sentence.ButtonBack"), "Not now");
    EXPECT_TRUE(gui->IsSentencesVisible());
    EXPECT_TRUE(FlashVisible(sentences));
    EXPECT_FALSE(FlashVisible(gui->GetMenuLayout(ZrGuiInterfaceDialogue::MENU_SUPPORTERS_TOP_LEFT)));

    // Judgements in the normal tone; the first tone button clicked shows the bad ones.
    gui->SetMode(ZrGuiInterfaceDialogue::MODE_JUDGEMENTS);
    Settle(gui.Get());
    EXPECT_EQ(gui->GetTone(), 1);
    EXPECT_EQ(Shown(sentences, "Sentence.Button2"), "J1-1");
    EXPECT_EQ(Shown(sentences, "Sentence.ButtonBack"), "Back");
    EXPECT_TRUE(Node(sentences, "Sentence.pitchBackground").m_bVisible);
    Click(sentences, "Sentence.ButtonGroup.badPitch");
    EXPECT_EQ(gui->GetTone(), 0);
    EXPECT_EQ(Shown(sentences, "Sentence.Button1"), "J0-0");
    // The fourth entry of the tone group changes nothing.
    gui->OnToneSelected(3);
    EXPECT_EQ(gui->GetTone(), 0);
    // Questions hide the tone strip's background.
    gui->SetMode(ZrGuiInterfaceDialogue::MODE_QUESTIONS);
    Settle(gui.Get());
    EXPECT_FALSE(Node(sentences, "Sentence.pitchBackground").m_bVisible);
    // Fewer than three entries show empty.
    m_kManager.m_aJudgements.resize(1);
    gui->SetMode(ZrGuiInterfaceDialogue::MODE_JUDGEMENTS);
    Settle(gui.Get());
    EXPECT_EQ(gui->GetSentenceText(2).Length(), 0u);
    EXPECT_EQ(Shown(sentences, "Sentence.Button3"), "");
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    gui->SetMode(7);
    EXPECT_TRUE(gui->GetSentenceText(0) == u"Error");
    EXPECT_EQ(ZrTestCountLogAfter(3, before, "unable to find the right dialogue mode\n"), 1u);
    gui->Detach();
    ZrSettings::SetString16Value("ZR_DIALOGUE_ANSWER_ISSUE_NO_COMMENT", ZrSettings::RIGHTS_LANGUAGE, ZrString16());
    ZrSettings::SetString16Value("ZR_DIALOGUE_ANSWER_BACK", ZrSettings::RIGHTS_LANGUAGE, ZrString16());
}

TEST_F(DialogueInterfaceTest, QuestionsShowTheirWordsFilledAndAPickedOneItsAnswer)
{
    // A question whose text takes a call function's result, with one answer in range and one without.
    ZrQuestion asked;
    asked.m_strText = ZrString16(u"Who leads %1?");
    asked.m_aCallStrings = {ZrString8("GetUserName")};
    ZrQuestionAnswer answer;
    answer.m_strText = ZrString16(u"%1 does.");
    answer.m_fMinValue = 0.0f;
    answer.m_fMaxValue = 1.0f;
    answer.m_aCallStrings = {ZrString8("GetUserName")};
    asked.m_aAnswers.push_back(answer);
    ZrQuestion unanswered = asked;
    unanswered.m_aAnswers[0].m_fMinValue = 0.5f;
    m_kManager.m_aQuestions = {asked, unanswered};
    ZrRefPtr<ZrPresidentEntity> president(new ZrPresidentEntity());
    ZrRefPtr<ZrGuiInterfaceDialogue> gui;
    ASSERT_NO_FATAL_FAILURE(Open(president.Get(), gui));
    gui->SetMode(ZrGuiInterfaceDialogue::MODE_QUESTIONS);
    Settle(gui.Get());
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(std::string(ZrToUtf8(gui->GetSentenceText(i)).CStr()), std::string("Who leads The Coach?")) << i;
        EXPECT_EQ(Shown(gui->GetSentencesLayout(), ("Sentence.Button" + std::to_string(i + 1)).c_str()),
                  "Who leads The Coach?")
            << i;
    }
    EXPECT_EQ(std::string(ZrToUtf8(ZrDialogueComponent::AnswerOrQuestion(asked, president.Get())).CStr()),
              std::string("The Coach does."));
    EXPECT_EQ(std::string(ZrToUtf8(ZrDialogueComponent::AnswerOrQuestion(unanswered, president.Get())).CStr()),
              std::string("Who leads The Coach?"))
        << "no answer in range: the question stays";
    gui->Detach();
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
    ZrRefPtr<ZrGuiInterfaceDialogue> gui;
    ASSERT_NO_FATAL_FAILURE(Open(player.Get(), gui));
    TalkRecord record;
    gui->SetHandlers(record.Handlers());
    // A player's menus: the bottom-left one lists the judgements.
    ASSERT_TRUE(FlashVisible(gui->GetMenuLayout(ZrGuiInterfaceDialogue::MENU_BOTTOM_LEFT)));
    Click(gui->GetMenuLayout(ZrGuiInterfaceDialogue::MENU_BOTTOM_LEFT), "OptionBotLeft.Button1");
    EXPECT_EQ(gui->GetMode(), ZrGuiInterfaceDialogue::MODE_JUDGEMENTS);
    Settle(gui.Get());
    ZrGuiMovie* sentences = gui->GetSentencesLayout();
    Click(sentences, "Sentence.ButtonGroup.goodPitch");
    Click(sentences, "Sentence.Button3");
    EXPECT_EQ(record.m_kChosen, (std::vector<std::vector<i32>>{{ZrGuiInterfaceDialogue::MODE_JUDGEMENTS, 2, 2}}));
    // Keyboard and mouse: the update leaves the pad alone.
    gui->Update();
    Click(sentences, "Sentence.ButtonBack");
    EXPECT_TRUE(gui->AreMenusShown());
    EXPECT_EQ(gui->GetMode(), ZrGuiInterfaceDialogue::MODE_MENUS);
    EXPECT_FALSE(FlashVisible(sentences));
    // The bottom-right menu leaves the talk.
    Click(gui->GetMenuLayout(ZrGuiInterfaceDialogue::MENU_BOTTOM_RIGHT), "OptionBotRight.Button1");
    EXPECT_EQ(record.m_uLeaves, 1u);
    gui->Detach();
    EXPECT_EQ(gui->GetSentencesLayout(), nullptr);
}

class DialogueColourTest : public ZrTestUserClub
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTestUserClub::SetUp();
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
        ZrTestUserClub::TearDown();
    }
    static inline const std::pair<const char*, ZrColor> COLOURS[] = {
        {"ZR_COLOUR_DIALOGUE_NORMAL", ZrColor(1.0f, 1.0f, 1.0f)},
        {"ZR_COLOUR_DIALOGUE_GREEN", ZrColor(0.0f, 1.0f, 0.0f)},
        {"ZR_COLOUR_DIALOGUE_YELLOW", ZrColor(1.0f, 1.0f, 0.0f)},
        {"ZR_COLOUR_DIALOGUE_RED", ZrColor(1.0f, 0.0f, 0.0f)},
    };

    ZrUserPlayerData m_kUser;
    ZrRefPtr<ZrPlayerBaseEntity> m_kPlayer;
};

TEST_F(DialogueColourTest, AChangedIssueStateShowsItsColourOnce)
{
    // The colour steps need no movie: the talk opened without its layouts.
    ZrDialogManager bank;
    ZrRefPtr<ZrGuiInterfaceDialogue> gui(new ZrGuiInterfaceDialogue(nullptr, m_kPlayer.Get(), &bank));
    gui->Open(true);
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
        const ZrColor colour = gui->GetDialogueColour();
        EXPECT_FLOAT_EQ(colour.m_fR, step.m_afColour[0]) << step.m_pCase;
        EXPECT_FLOAT_EQ(colour.m_fG, step.m_afColour[1]) << step.m_pCase;
        EXPECT_FLOAT_EQ(colour.m_fB, step.m_afColour[2]) << step.m_pCase;
    }
}

TEST_F(DialogueColourTest, AnUnchangedMarkShowsTheNormalColourFromTheSecondRedisplayOn)
{
    ZrDialogManager bank;
    ZrRefPtr<ZrGuiInterfaceDialogue> gui(new ZrGuiInterfaceDialogue(nullptr, m_kPlayer.Get(), &bank));
    m_kUser.SetMainIssueLevel(3);
    gui->Open(true); // records 3 without colouring
    EXPECT_EQ(gui->GetIssueState(), 3);
    const ZrColor normal(1.0f, 1.0f, 1.0f);
    for (u32 redisplay = 0; redisplay < 3; ++redisplay) {
        gui->BackToMenus();
        EXPECT_FLOAT_EQ(gui->GetDialogueColour().m_fG, normal.m_fG) << redisplay;
    }
    m_kUser.SetMainIssueLevel(2);
    gui->BackToMenus();
    EXPECT_FLOAT_EQ(gui->GetDialogueColour().m_fB, 0.0f); // yellow once
    gui->BackToMenus();
    EXPECT_FLOAT_EQ(gui->GetDialogueColour().m_fB, 1.0f);
}

// The gomap messages the talk sent its speaker, oldest first, with their attributes.
static std::vector<const ZrGomapMessageManager::Message*> TalkMessages(ZrLabel8 name, const ZrObject* speaker)
{
    std::vector<const ZrGomapMessageManager::Message*> out;
    for (const ZrGomapMessageManager::Message& message : ZrGomapMessageManager::Get().GetSentMessages())
        if (message.m_kMessage.m_uValue == name.m_uValue && message.m_pReceiver == speaker)
            out.push_back(&message);
    return out;
}

TEST_F(DialogueColourTest, EachSentenceTellsTheSpeakerItsOriginAndToneAndNoModeOnlyItsTone)
{
    ZrGomapMessageManager::Get().Clear();
    ZrDialogManager bank;
    for (u32 i = 0; i < 2; ++i)
        bank.m_aJudgements.push_back(ZrJudgement());
    ZrRefPtr<ZrGuiInterfaceDialogue> gui(new ZrGuiInterfaceDialogue(nullptr, m_kPlayer.Get(), &bank));
    TalkRecord record;
    gui->SetHandlers(record.Handlers());
    gui->Open(true);
    const ZrLabel8 origin("SentenceOrigin");
    const ZrLabel8 tone("SentenceTone");
    struct Case
    {
        i32 m_iMode;
        i32 m_iTone;
        const char* m_pOrigin; // null: none sent
        const char* m_pTone;
    };
    const Case cases[] = {
        {ZrGuiInterfaceDialogue::MODE_MENUS, 1, nullptr, "tone_normal"},
        {ZrGuiInterfaceDialogue::MODE_JUDGEMENTS, 0, "judge", "tone_bad"},
        {ZrGuiInterfaceDialogue::MODE_PROMISES, 2, "promise", "tone_good"},
        {ZrGuiInterfaceDialogue::MODE_ISSUE_OPTIONS, 7, "issue", "tone_good"},
        {ZrGuiInterfaceDialogue::MODE_QUESTIONS, 1, "question", "tone_normal"},
    };
    for (const Case& c : cases) {
        if (c.m_iMode == ZrGuiInterfaceDialogue::MODE_MENUS)
            gui->BackToMenus();
        else
            gui->SetMode(c.m_iMode);
        gui->SetTone(c.m_iTone);
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        gui->IssueSentence(1);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "unable to find the right dialogue mode\n"),
                  c.m_pOrigin ? 0u : 1u)
            << c.m_iMode;
        const auto sent = TalkMessages(ZrLabel8("SentenceIssued"), m_kPlayer.Get());
        ASSERT_FALSE(sent.empty());
        const auto& attributes = sent.back()->m_kAttributes;
        ASSERT_EQ(attributes.size(), c.m_pOrigin ? 2u : 1u) << c.m_iMode;
        if (c.m_pOrigin) {
            EXPECT_EQ(attributes[0].m_kName.m_uValue, origin.m_uValue);
            EXPECT_EQ(attributes[0].m_uValue, ZrLabel8(c.m_pOrigin).m_uValue) << c.m_pOrigin;
        }
        EXPECT_EQ(attributes.back().m_kName.m_uValue, tone.m_uValue);
        EXPECT_EQ(attributes.back().m_uValue, ZrLabel8(c.m_pTone).m_uValue) << c.m_pTone;
    }
    EXPECT_EQ(TalkMessages(ZrLabel8("SentenceIssued"), m_kPlayer.Get()).size(), 5u);
    // The owner applied every sentence said in a mode; none without one.
    EXPECT_EQ(record.m_kChosen.size(), 4u);
    // Leaving tells the speaker before the owner closes the talk.
    gui->FinishDialogue();
    EXPECT_EQ(TalkMessages(ZrLabel8("FinishedDialogue"), m_kPlayer.Get()).size(), 1u);
    EXPECT_EQ(record.m_uLeaves, 1u);
}

TEST_F(DialogueColourTest, AMarkedPlayersFirstQuestionLeadsToHisIssueOptions)
{
    ZrDialogManager bank;
    ZrRefPtr<ZrGuiInterfaceDialogue> gui(new ZrGuiInterfaceDialogue(nullptr, m_kPlayer.Get(), &bank));
    gui->Open(true);
    gui->SetMode(ZrGuiInterfaceDialogue::MODE_QUESTIONS);
    gui->IssueSentence(0); // no mark: questions stay
    EXPECT_EQ(gui->GetMode(), ZrGuiInterfaceDialogue::MODE_QUESTIONS);
    m_kUser.SetMainIssueLevel(1);
    gui->IssueSentence(1); // not the first question
    EXPECT_EQ(gui->GetMode(), ZrGuiInterfaceDialogue::MODE_QUESTIONS);
    gui->IssueSentence(0);
    EXPECT_EQ(gui->GetMode(), ZrGuiInterfaceDialogue::MODE_ISSUE_OPTIONS);
}

class DialogueBalloonSceneTest : public DialogueMoviesTest
{
protected:
    void SetUp() override
    {
        DialogueMoviesTest::SetUp();
        m_pEvents = std::make_unique<ZrTestEventsScope>();
        m_kLevel = new ZrLevel();
        m_kComponent = new ZrDialogueComponent();
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        m_kLevel->DetachAll();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_pEvents.reset();
        DialogueMoviesTest::TearDown();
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

    std::unique_ptr<ZrTestEventsScope> m_pEvents;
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
    CopyTalkFiles();
    ZrModel* balloon = AddModel("Dialogue_CharacterBalloon", "CharacterBalloon");
    ZrModel* sentences = AddModel("Dialogue_Sentences", "");
    ZrModel* other = AddModel("Scenery", "");
    ZrRefPtr<ZrGuiCameraController> camera(new ZrGuiCameraController(nullptr, true));
    m_kComponent->SetCameraController(camera.Get());
    ASSERT_TRUE(m_kLevel->AttachComponent(m_kComponent.Get()));
    ASSERT_NE(m_kComponent->GetBalloonRegistry(), nullptr);
    ZrDialogueObject* part = m_kComponent->GetBalloonRegistry()->GetPart(ZrLabel8("DialogueTextBalloon"));
    ASSERT_NE(part, nullptr);
    // The balloon's movie draws into the texture of the balloon mesh.
    auto* texture = ZrRttiKindCast<ZrGuiMovieToTexture>(part->GetMovie());
    ASSERT_NE(texture, nullptr);
    ZrMesh* mesh = balloon->GetMeshByName(ZrString8("CharacterBalloon"));
    EXPECT_EQ(mesh->GetMaterial()->GetTexture(ZrMaterial::BASE_MAP).Get(), texture->GetRenderedTexture()->GetTexture());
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
    CopyTalkFiles();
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
    CopyTalkFiles();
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
