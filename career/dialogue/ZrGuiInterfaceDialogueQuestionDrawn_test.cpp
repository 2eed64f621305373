// ZrGuiInterfaceDialogueQuestion drawn on the OpenGL device offscreen: the asking person's balloon stands as a plane
// of the scene above him and shows the question in the theme's balloon. The talk's menus and sentence list likewise.
#include "career/dialogue/ZrGuiInterfaceDialogueQuestion.h"

#include "career/dialogue/ZrDialogManager.h"
#include "career/dialogue/ZrGuiInterfaceDialogue.h"
#include "career/entities/ZrPlayerBaseEntity.h"

#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "core/ZrVec3.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnCamera.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGuiMovie3D.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "world/ZrPeopleEntities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace
{
class DialogueQuestionDrawnTest : public ZrGuiGameFixture
{
protected:
    DialogueQuestionDrawnTest() : ZrGuiGameFixture(1280, 720) {}
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGuiGameFixture::SetUp();
        for (const char* file : {"Flash/Gui/ZrGuiDialogueOptions.xml", "Flash/ZrGuiDialogueOptions.gfx",
                                 "Flash/Gui/ZrGuiTextBalloonConference.xml",
                                 "Flash/ZrGuiTextBalloonConference.gfx", "Flash/ZrTheme.gfx"})
            WriteFile(Work() / file, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + file));
        // The bridge draws the planes in the overlay pass, which runs while an overlay shows: an empty one.
        WriteFile(Work() / "Flash/Blank.gfx", R"(<movie width="16" height="16" fps="30"/>)");
        m_pBlank = ZrFlashManager::Get()->CreateOverlayMovie(ZrPath(u"Flash\\Blank.swf"), 0, false);
        ASSERT_NE(m_pBlank, nullptr);
        m_pBlank->SetVisible(true);
        m_kLevel = new ZrLevel();
        m_kCamera = new ZrCamera();
        m_kCamera->SetFrustum(EnFrustum(-0.32f, 0.32f, 0.18f, -0.18f, 1.0f, 1000.0f, false));
        m_kLevel->SetActiveCamera(m_kCamera.Get());
    }
    void TearDown() override
    {
        m_kCamera = nullptr;
        m_kLevel = nullptr;
        if (m_pBlank)
            ZrFlashManager::Get()->DestroyMovie(m_pBlank);
        ZrGuiGameFixture::TearDown();
    }
    // The world point's pixel in the picture; false behind the camera.
    bool Pixel(const ZrVec3& point, u32& x, u32& y)
    {
        f32 sx, sy;
        if (!m_kCamera->WorldPointToScreenPoint(point, sx, sy))
            return false;
        x = static_cast<u32>(sx * 1280.0f);
        y = static_cast<u32>((1.0f - sy) * 720.0f);
        return x < 1280 && y < 720;
    }

    ZrFlashOverlayMovie* m_pBlank = nullptr;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
};
} // namespace

TEST_F(DialogueQuestionDrawnTest, TheBalloonShowsTheQuestionAboveTheSpeaker)
{
    ZrRefPtr<ZrJournalistEntity> journalist(new ZrJournalistEntity());
    ZrRefPtr<ZrModel> body(new ZrModel());
    ASSERT_TRUE(journalist->SetSceneObject(body.Get()));
    ZrRefPtr<ZrGuiInterfaceDialogueQuestion> gui(new ZrGuiInterfaceDialogueQuestion(
        m_kLevel.Get(), ZrGuiInterfaceDialogueQuestion::MODE_ANSWERING, journalist.Get()));
    gui->SetQuestion(ZrString16(u"Journalist"), ZrString16(u"Will you keep the captain?"));
    ASSERT_TRUE(gui->Initialise());
    // The options on the dialogue model first, then the balloon.
    ASSERT_EQ(gui->GetItemCount(), 2u);
    const ZrGui3dInterface::Interface3dData& item = gui->GetItem(1);
    auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(item.m_kMovie.Get());
    ASSERT_NE(plane, nullptr);
    item.m_kMovie->GetFlashMovie()->SetVisible(true);
    // Its pick box collected, as a frame's scene update leaves it.
    ZrSceneGraph* graph = item.m_kModel->GetSceneGraph();
    ASSERT_NE(graph, nullptr);
    ZrUpdateContext context;
    graph->RequestUpdate(ZrSceneGraph::UPDATE_COLLISION);
    graph->Update(context);

    // The plane's own axes: across along the rotation's first column, up along the vertical; seen from in front.
    const ZrSceneGraphNode* node = item.m_kModel->GetSceneGraphRoot();
    const ZrMat3 rotation = node->GetLocalRotation();
    const ZrVec3 base = node->GetLocalTranslation();
    const ZrVec3 across = rotation.Transform(ZrVec3(1, 0, 0)), facing = rotation.Transform(ZrVec3(0, 1, 0));
    const f32 w = plane->GetWidth(), h = plane->GetHeight();
    // A point of the movie (pixels of its 400 x 200 stage) in the world.
    const auto at = [&](f32 mx, f32 my) {
        const f32 u = (mx / 400.0f - 0.5f) * w, v = (1.0f - my / 200.0f) * h;
        return ZrVec3(base.m_fX + across.m_fX * u, base.m_fY + across.m_fY * u, base.m_fZ + v);
    };
    const ZrVec3 centre = at(200, 100);
    m_kCamera->SetTranslation(ZrVec3(centre.m_fX - 3 * facing.m_fX, centre.m_fY - 3 * facing.m_fY, centre.m_fZ));
    m_kCamera->LookAt(centre);
    EnPointer<EnPixelData> picture;
    for (int i = 0; i < 4; ++i) {
        gui->Update();
        ZrFlashManager::Get()->Update3DMovies(m_kCamera.Get());
        Pass();
        picture = Frame("question_balloon.png");
    }
    ASSERT_NE(picture.Get(), nullptr);
    // The balloon's fill above the text (the theme's balloon colour at its alpha over the clear black), the clear
    // black beside the balloon, and the question's ink inside the frame.
    u32 x = 0, y = 0;
    ASSERT_TRUE(Pixel(at(200, 6), x, y));
    EXPECT_TRUE(PixelIs(picture.Get(), x, y, 0xE4E7E8)) << x << "," << y;
    ASSERT_TRUE(Pixel(at(-20, 100), x, y));
    EXPECT_TRUE(PixelIs(picture.Get(), x, y, 0x000000)) << x << "," << y;
    u32 x0, y0, x1, y1;
    ASSERT_TRUE(Pixel(at(16, 12), x0, y0));
    ASSERT_TRUE(Pixel(at(384, 158), x1, y1));
    u32 ink = 0;
    for (u32 py = std::min(y0, y1); py <= std::max(y0, y1); ++py)
        for (u32 px = std::min(x0, x1); px <= std::max(x0, x1); ++px) {
            const u8* p = picture->GetPixels() + (py * picture->GetWidth() + px) * 4;
            ink += p[0] < 100 && p[1] < 100 && p[2] < 100;
        }
    EXPECT_GT(ink, 100u) << "the question's text";
    gui->Detach();
}

namespace
{
// The talk's sentence list drawn: after a menu choice the list stands as a plane of the scene beside the player, its
// three answers on their buttons; before it, only the menus show.
class DialogueTalkDrawnTest : public DialogueQuestionDrawnTest
{
protected:
    void SetUp() override
    {
        DialogueQuestionDrawnTest::SetUp();
        for (const char* base : {"ZrGuiTextBalloonScene", "ZrGuiDialogueOptionTopLeft", "ZrGuiDialogueOptionTopRight",
                                 "ZrGuiDialogueOptionBottomLeft", "ZrGuiDialogueOptionBottomRight"}) {
            const std::string layout = std::string("Flash/Gui/") + base + ".xml", movie = std::string("Flash/") + base + ".gfx";
            WriteFile(Work() / layout, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + layout));
            WriteFile(Work() / movie, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + movie));
        }
    }
    void TearDown() override
    {
        for (const auto& entry : TEXTS)
            ZrSettings::SetString16Value(entry.first, ZrSettings::RIGHTS_LANGUAGE, ZrString16());
        DialogueQuestionDrawnTest::TearDown();
    }
    // The language file's captions of the menus and tones.
    void SetTexts()
    {
        for (const auto& [key, text] : TEXTS)
            ASSERT_TRUE(ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_LANGUAGE, ZrString16(text)));
    }
    static inline const std::pair<const char*, const char16_t*> TEXTS[] = {
        {"ZR_GUI_DIALOGUE_QUESTIONS", u"Ask"},        {"ZR_GUI_DIALOGUE_JUDGEMENTS", u"Judge"},
        {"ZR_GUI_DIALOGUE_PROMISES", u"Promise"},     {"ZR_GUI_DIALOGUE_LEAVE", u"Goodbye"},
        {"ZR_GUI_DIALOGUE_TONE_BAD", u"Harsh"},       {"ZR_GUI_DIALOGUE_TONE_NORMAL", u"Calm"},
        {"ZR_GUI_DIALOGUE_TONE_GOOD", u"Warm"},       {"ZR_DIALOGUE_ANSWER_BACK", u"Back"}};
    // Pixels of the frame within 2/255 of the colour.
    static u32 Count(const EnPixelData* picture, u32 rgb)
    {
        u32 count = 0;
        for (u32 i = 0; i < picture->GetWidth() * picture->GetHeight(); ++i) {
            const u8* p = picture->GetPixels() + i * 4;
            // Blue, green, red in memory.
            const u32 want[3] = {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
            bool near = true;
            for (u32 c = 0; c < 3; ++c)
                near = near && std::abs(static_cast<i32>(p[c]) - static_cast<i32>(want[c])) <= 2;
            count += near;
        }
        return count;
    }
};
} // namespace

TEST_F(DialogueTalkDrawnTest, TheChosenListShowsItsAnswersOnAPlaneBesideThePlayer)
{
    SetTexts();
    ZrRefPtr<ZrPlayerBaseEntity> player(new ZrPlayerBaseEntity());
    ZrRefPtr<ZrModel> body(new ZrModel());
    ASSERT_TRUE(player->SetSceneObject(body.Get()));
    ZrDialogManager bank;
    for (u32 i = 0; i < 3; ++i) {
        ZrJudgement judgement;
        for (u32 tone = 0; tone < 3; ++tone)
            judgement.m_aVariants[tone].m_strText = ZrString16(u"Well played, %1").Arg(i);
        bank.m_aJudgements.push_back(judgement);
    }
    ZrRefPtr<ZrGuiInterfaceDialogue> gui(new ZrGuiInterfaceDialogue(m_kLevel.Get(), player.Get(), &bank));
    ASSERT_TRUE(gui->Initialise());
    ZrSceneObject* model = gui->GetSentencesModel();
    auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(gui->GetSentencesLayout());
    ASSERT_TRUE(model && plane);
    // 1.6 m wide on a 640 x 360 stage: 0.9 m high.
    EXPECT_FLOAT_EQ(plane->GetHeight(), 0.9f);
    const ZrSceneGraphNode* node = model->GetSceneGraphRoot();
    const ZrMat3 rotation = node->GetLocalRotation();
    const ZrVec3 base = node->GetLocalTranslation();
    const ZrVec3 facing = rotation.Transform(ZrVec3(0, 1, 0));
    const ZrVec3 aim(base.m_fX, base.m_fY, base.m_fZ + 0.25f);
    m_kCamera->SetTranslation(ZrVec3(aim.m_fX - 5 * facing.m_fX, aim.m_fY - 5 * facing.m_fY, aim.m_fZ));
    m_kCamera->LookAt(aim);
    // The pick boxes collected, as a frame's scene update leaves them.
    for (u32 i = 0; i < gui->GetItemCount(); ++i) {
        ZrSceneGraph* graph = gui->GetItem(i).m_kModel->GetSceneGraph();
        ASSERT_NE(graph, nullptr);
        ZrUpdateContext context;
        graph->RequestUpdate(ZrSceneGraph::UPDATE_COLLISION);
        graph->Update(context);
    }
    auto draw = [&](const char* shot) {
        EnPointer<EnPixelData> picture;
        for (int i = 0; i < 4; ++i) {
            ZrFlashManager::Get()->Update(false);
            gui->Update();
            ZrFlashManager::Get()->Update3DMovies(m_kCamera.Get());
            Pass();
            picture = Frame(shot);
        }
        return picture;
    };
    // The menus show; the answers' colour is nowhere.
    EnPointer<EnPixelData> menus = draw("talk_menus.png");
    ASSERT_NE(menus.Get(), nullptr);
    const u32 answerFill = 0x3A6EA5;
    EXPECT_EQ(Count(menus.Get(), answerFill), 0u);
    EXPECT_GT(Count(menus.Get(), 0x2D6A4F), 1000u) << "the menus' buttons";

    // The judgements chosen: the list stands, three answer buttons with their white text, the menus gone.
    gui->SetMode(ZrGuiInterfaceDialogue::MODE_JUDGEMENTS);
    EnPointer<EnPixelData> list = draw("talk_sentences.png");
    ASSERT_NE(list.Get(), nullptr);
    const u32 fill = Count(list.Get(), answerFill);
    EXPECT_GT(fill, 3000u) << "three answer buttons";
    EXPECT_EQ(Count(list.Get(), 0x2D6A4F), 0u) << "the menus are hidden";
    EXPECT_GT(Count(list.Get(), 0xFFFFFF), 100u) << "the answers' text";
    gui->Detach();
}
