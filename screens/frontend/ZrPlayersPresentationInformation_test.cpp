// ZrPlayersPresentationInformation tests over the bundled board movie on the recording device: the descriptor's
// attributes, children and repeated ids, the static texts' variables, "enabled" choosing the resting frame, the
// opening and closing reported through the two lists, a shown board's mesh waiting for its movie's draw into its
// texture, the presentation's see-through board, meshes linked before and after the movie, and the load asked off
// the device's thread.
#include "screens/frontend/ZrPlayersPresentationInformation.h"

#include "app/ZrGameStream.h"
#include "app/ZrRendererConfigWin32.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/gfx/EnGFxMovie.h"
#include "engine/mesh/EnMesh.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{
using Board = ZrPlayersPresentationInformation;

const char* const BOARD = R"(<object swf="Flash/Gui/PlayersPresentation/PlayersPresentationInformation.swf" alpha="0.5"
  width="512" height="256" enabled="%s">
  <affected>BoardModel</affected>
  <static id="1" value="Ann Example"/>
  <static id="3" value="7"/>
</object>)";

bool LoadFrom(ZrDescriptor& descriptor, const std::string& xml)
{
    ZrRefPtr<ZrXmlNode> node =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.c_str()), u32(xml.size()), nullptr);
    if (!node)
        return false;
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    stream.PushLoadNode(node.Get());
    const bool loaded = descriptor.StreamLoad(stream);
    stream.PopLoadNode();
    return loaded;
}

std::string BoardXml(bool enabled)
{
    std::string text = BOARD;
    text.replace(text.find("%s"), 2, enabled ? "true" : "false");
    return text;
}

struct Counts
{
    static void Opened(void* object) { ++static_cast<Counts*>(object)->m_uOpened; }
    static void Closed(void* object) { ++static_cast<Counts*>(object)->m_uClosed; }
    u32 m_uOpened = 0;
    u32 m_uClosed = 0;
};

class PresentationBoardTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        ZrStartSceneForTests();
        ZrStartObjectModelForTests();
        // A texture movie needs the renderer's targets: the recording device's.
        m_bOwnRenderer = !ZrRendererManager::Get();
        if (m_bOwnRenderer) {
            ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
            config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
            config->m_uWidth = 640;
            config->m_uHeight = 480;
            ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
        }
        ZrFlashManager::Destroy();
        ASSERT_TRUE(ZrFlashManager::Create());
        for (const char* movie : {"PlayersPresentationInformation", "ZrTheme"})
            WriteFile(Work() / "Flash" / (std::string(movie) + ".gfx"),
                      ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/" + movie + ".gfx"));
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        m_kBoard = nullptr;
        ZrFlashManager::Destroy();
        if (m_bOwnRenderer)
            ZrRendererManager::Destroy();
        ZrGuiLayoutFixture::TearDown();
    }
    // A board initialised from the bundled movie, its lists counted.
    Board* Make(bool enabled)
    {
        ZrRefPtr<Board::Descriptor> descriptor(new Board::Descriptor());
        EXPECT_TRUE(LoadFrom(*descriptor, BoardXml(enabled)));
        m_kBoard = new Board();
        m_kBoard->m_kOnOpened.Add(ZrDelegate(&m_kCounts, &Counts::Opened));
        m_kBoard->m_kOnClosed.Add(ZrDelegate(&m_kCounts, &Counts::Closed));
        EXPECT_TRUE(m_kBoard->StreamInit(descriptor.Get(), nullptr));
        return m_kBoard.Get();
    }
    // A model of one mesh, as the scene would link it.
    static ZrRefPtr<ZrModel> MakeModel()
    {
        ZrRefPtr<ZrModel> model(new ZrModel());
        model->SetSceneGraph(new ZrSceneGraph());
        EnMesh* engine = new EnMesh;
        engine->SetName("BoardPanel");
        ZrRefPtr<ZrMesh> mesh(new ZrMesh(engine, false, false));
        model->AttachMesh(mesh.Get(), nullptr, true);
        return model;
    }
    static ZrTexture* BaseMap(ZrModel* model)
    {
        ZrMaterial* material = model->GetMeshByName(ZrString8("BoardPanel"))->PeekMaterial();
        return material ? material->GetTexture(ZrMaterial::BASE_MAP).Get() : nullptr;
    }
    ZrFxNodeInfo MainClip()
    {
        ZrFxTestDriver driver(m_kBoard->GetMovie()->GetView(), ZrFxTestDriver::GameMode{});
        ZrFxNodeInfo info;
        EXPECT_TRUE(driver.Node("MainClip", info));
        return info;
    }
    void Advance(f32 seconds)
    {
        ZrFlashMovie* movie = m_kBoard->GetMovie();
        movie->Lock();
        for (f32 t = 0; t < seconds; t += 0.05f)
            movie->GetView()->Advance(0.05f);
        movie->Unlock();
    }
    // The frame's first render step: each texture movie that changed draws into its texture; then the
    // presentation's update looks at the board.
    void TextureStep()
    {
        ZrFlashManager::Get()->GetBridge()->RenderTextureMovies();
        m_kBoard->RefreshMeshes();
    }
    u32 Draws() const { return m_kBoard->GetMovie()->GetBridgeTextureMovie()->m_uDraws; }
    std::string Errors() const { return ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence); }

    ZrRefPtr<Board> m_kBoard;
    Counts m_kCounts;
    bool m_bOwnRenderer = false;
    u32 m_uSequence = 0;
};
} // namespace

TEST_F(PresentationBoardTest, TheDescriptorReadsItsAttributesAndChildrenAndRefusesARepeatedId)
{
    Board::Descriptor descriptor;
    ASSERT_TRUE(LoadFrom(descriptor, BoardXml(true)));
    EXPECT_EQ(descriptor.m_kSwf, ZrPath(u"Flash/Gui/PlayersPresentation/PlayersPresentationInformation.swf"));
    EXPECT_FLOAT_EQ(descriptor.m_fAlpha, 0.5f);
    EXPECT_EQ(descriptor.m_uWidth, 512u);
    EXPECT_EQ(descriptor.m_uHeight, 256u);
    EXPECT_TRUE(descriptor.m_bEnabled);
    ASSERT_EQ(descriptor.m_kAffected.size(), 1u);
    EXPECT_EQ(descriptor.m_kAffected[0], ZrString8("BoardModel"));
    ASSERT_EQ(descriptor.m_kStatic.size(), 2u);
    EXPECT_EQ(descriptor.m_kStatic.at(3), ZrString16(u"7"));

    // Saved and read again, the same board.
    ZrGameStream saver(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"object"));
    saver.PushSaveNode(out.Get());
    ASSERT_TRUE(descriptor.StreamSave(saver));
    saver.PopSaveNode();
    ZrGameStream loader(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    loader.PushLoadNode(out.Get());
    Board::Descriptor again;
    ASSERT_TRUE(again.StreamLoad(loader));
    loader.PopLoadNode();
    EXPECT_EQ(again.m_kAffected, descriptor.m_kAffected);
    EXPECT_EQ(again.m_kStatic, descriptor.m_kStatic);

    // A text beyond ASCII, as the presentation's French texts give it ("${playerTraitsTitle}" is "Personnalité"),
    // keeps its letters (they were cut to bytes and read as UTF-8: "Personnalit?", "S?cteur"), and through a save.
    for (const char* text : {"Personnalité", "Séducteur", "Ann Example", "Ça va"}) {
        Board::Descriptor french;
        ASSERT_TRUE(LoadFrom(french, std::string(R"(<object swf="a.swf" alpha="1" width="4" height="4" enabled="true">)"
                                                 "<static id=\"4\" value=\"") + text + "\"/></object>"))
            << text;
        EXPECT_EQ(french.m_kStatic.at(4), ZrString16().FromUtf8(ZrString8(text))) << text;
        ZrGameStream frenchSaver(nullptr, nullptr, ZrGameStream::MODE_SAVE);
        ZrRefPtr<ZrXmlNode> saved = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"object"));
        frenchSaver.PushSaveNode(saved.Get());
        ASSERT_TRUE(french.StreamSave(frenchSaver));
        frenchSaver.PopSaveNode();
        ZrGameStream frenchLoader(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        frenchLoader.PushLoadNode(saved.Get());
        Board::Descriptor read;
        ASSERT_TRUE(read.StreamLoad(frenchLoader)) << text;
        frenchLoader.PopLoadNode();
        EXPECT_EQ(read.m_kStatic, french.m_kStatic) << text;
    }
    EXPECT_EQ(again.m_uWidth, 512u);
    EXPECT_TRUE(again.m_bEnabled);

    const struct
    {
        const char* m_pXml;
        u32 m_uLines; // the load-failed line
    } refused[] = {
        {R"(<object swf="a.swf" alpha="1" width="4" height="4" enabled="true"><static id="2" value="x"/>
            <static id="2" value="y"/></object>)",
         1},
        {R"(<object swf="a.swf" alpha="1" width="4" height="4" enabled="true"><stray/></object>)", 0},
        {R"(<object swf="a.swf" alpha="1" width="4" height="4"/>)", 0},
        {R"(<object swf="a.swf" alpha="one" width="4" height="4" enabled="true"/>)", 0},
    };
    for (const auto& row : refused) {
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        Board::Descriptor bad;
        EXPECT_FALSE(LoadFrom(bad, row.m_pXml)) << row.m_pXml;
        EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, before),
                                "ZrPlayersPresentationInformation::Descriptor::StreamLoad() Parent::StreamLoad() failed"),
                  row.m_uLines)
            << row.m_pXml;
    }
}

TEST_F(PresentationBoardTest, StaticTextsFillBothNumbersOfTheirVariable)
{
    EXPECT_EQ(Board::StaticTextPath(3), ZrString8("MainClip.textClip3.text3.text"));
    EXPECT_EQ(Board::StaticTextPath(12), ZrString8("MainClip.textClip12.text12.text"));
    Make(true);
    ASSERT_NE(m_kBoard->GetMovie(), nullptr);
    ZrFxValue value;
    ASSERT_TRUE(m_kBoard->GetMovie()->GetView()->GetVariable(&value, "MainClip.textClip3.text3.text"));
    EXPECT_EQ(value.GetString(), "7");
    // The text is what the node draws.
    ZrFxTestDriver driver(m_kBoard->GetMovie()->GetView(), ZrFxTestDriver::GameMode{});
    ZrFxNodeInfo info;
    ASSERT_TRUE(driver.Node("MainClip.textClip1.text1", info));
    EXPECT_EQ(info.m_strShownText, "Ann Example");
    EXPECT_EQ(Errors(), "");
}

TEST_F(PresentationBoardTest, EnabledChoosesTheFrameTheMovieRestsOn)
{
    const struct
    {
        bool m_bEnabled;
        u32 m_uFrame;
        u32 m_uOpened, m_uClosed;
        bool m_bVisible;
    } rows[] = {{false, 20, 0, 1, false}, {true, 10, 1, 0, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_bEnabled);
        m_kCounts = Counts();
        Make(row.m_bEnabled);
        ASSERT_NE(m_kBoard->GetMovie(), nullptr);
        const ZrFxNodeInfo info = MainClip();
        EXPECT_EQ(info.m_uFrame, row.m_uFrame);
        EXPECT_FALSE(info.m_bPlaying);
        EXPECT_EQ(m_kCounts.m_uOpened, row.m_uOpened);
        EXPECT_EQ(m_kCounts.m_uClosed, row.m_uClosed);
        EXPECT_EQ(m_kBoard->IsOpen(), row.m_bEnabled);
        EXPECT_EQ(m_kBoard->GetMovie()->IsVisible(), row.m_bVisible) << "a closed board hides its movie";
    }
}

TEST_F(PresentationBoardTest, TheOpeningRestsOnOpenedAndTheClosingReportsClosedOnce)
{
    Make(false);
    m_kCounts = Counts();
    // The board's mesh shows only while its movie is drawn: a closed board's texture would read as a black board.
    ZrRefPtr<ZrModel> model = MakeModel();
    m_kBoard->OnLinked(model.Get());
    ZrMesh* mesh = model->GetMeshByName(ZrString8("BoardPanel"));
    EXPECT_FALSE(mesh->IsVisible()) << "a closed board's mesh is hidden";
    m_kBoard->PlayOpening(true);
    EXPECT_TRUE(m_kBoard->GetMovie()->IsVisible());
    TextureStep();
    EXPECT_TRUE(mesh->IsVisible());
    EXPECT_EQ(MainClip().m_uFrame, 1u);
    Advance(2.0f);
    EXPECT_EQ(m_kCounts.m_uOpened, 1u);
    EXPECT_EQ(m_kCounts.m_uClosed, 0u) << "the opening does not run on into the closing";
    EXPECT_EQ(MainClip().m_uFrame, 10u);
    EXPECT_TRUE(m_kBoard->IsOpen());

    m_kBoard->PlayOpening(false);
    Advance(2.0f);
    EXPECT_EQ(m_kCounts.m_uClosed, 1u);
    EXPECT_EQ(m_kCounts.m_uOpened, 1u);
    EXPECT_FALSE(m_kBoard->IsOpen());
    EXPECT_FALSE(m_kBoard->GetMovie()->IsVisible());
    EXPECT_FALSE(mesh->IsVisible()) << "the closed board's mesh is hidden again";
    EXPECT_EQ(Errors(), "");
}

// The presentation opens the next player's board in its update, after the frame's advance: the movie is visible
// before it has drawn into its texture, whose texels are then undrawn (black). Its mesh waits for that draw.
TEST_F(PresentationBoardTest, AShownBoardsMeshWaitsForItsMoviesDrawIntoItsTexture)
{
    Make(false);
    ZrRefPtr<ZrModel> model = MakeModel();
    m_kBoard->OnLinked(model.Get());
    ZrMesh* mesh = model->GetMeshByName(ZrString8("BoardPanel"));
    EXPECT_EQ(Draws(), 0u);
    const struct
    {
        const char* m_pStep;
        void (*m_pShow)(Board&);
        bool m_bAdvanceFirst; // the frame's advance between the draw and the show
    } shows[] = {
        {"a new board opened", [](Board& b) { b.PlayOpening(true); }, false},
        {"a closed board opened again", [](Board& b) { b.PlayOpening(true); }, true},
        {"a closed board shown opened at once", [](Board& b) { b.ShowOpened(true); }, false},
    };
    for (const auto& show : shows) {
        SCOPED_TRACE(show.m_pStep);
        if (show.m_bAdvanceFirst)
            ZrFlashManager::Get()->AdvanceMovies();
        const u32 before = Draws();
        show.m_pShow(*m_kBoard);
        EXPECT_TRUE(m_kBoard->GetMovie()->IsVisible());
        EXPECT_FALSE(mesh->IsVisible()) << "the movie is shown but has not drawn into its texture";
        m_kBoard->RefreshMeshes();
        EXPECT_FALSE(mesh->IsVisible()) << "no draw yet";
        // A mesh linked meanwhile waits as well.
        ZrRefPtr<ZrModel> late = MakeModel();
        m_kBoard->OnLinked(late.Get());
        EXPECT_FALSE(late->GetMeshByName(ZrString8("BoardPanel"))->IsVisible());
        TextureStep();
        EXPECT_EQ(Draws(), before + 1) << "the next texture step draws the shown movie";
        EXPECT_TRUE(mesh->IsVisible());
        EXPECT_TRUE(m_kBoard->AreMeshesShown());
        // Shown, it stays shown through its own steps; the closing hides it.
        m_kBoard->ShowOpened(true);
        EXPECT_TRUE(mesh->IsVisible()) << "a board already drawn keeps showing";
        m_kBoard->PlayOpening(false);
        Advance(2.0f);
        EXPECT_FALSE(m_kBoard->GetMovie()->IsVisible());
        EXPECT_FALSE(mesh->IsVisible());
        TextureStep();
        EXPECT_FALSE(mesh->IsVisible()) << "a closed board stays hidden";
    }
    EXPECT_EQ(Errors(), "");
}

// The opening starts on an empty frame (MainClip at alpha 0): on an opaque target, never cleared, that first draw
// leaves the target's undrawn black texels, a black board over the scene. The presentation's board is see-through.
TEST_F(PresentationBoardTest, ThePresentationsBoardClearsItsTextureToTransparentEachDraw)
{
    const std::string text =
        ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Level/PlayerPresentation/PlayerPresentationScreen.xml");
    ZrRefPtr<ZrXmlNode> root =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), nullptr);
    ASSERT_TRUE(root);
    ZrXmlNode* found = nullptr;
    for (u32 i = 0; i < root->GetChildCount(); ++i) {
        ZrString16 name;
        if (root->GetChild(i)->GetAttribute(u"name", name) && name == ZrString16(u"PlayerInformation"))
            found = root->GetChild(i);
    }
    ASSERT_NE(found, nullptr);
    // Its stage's alpha on the test's board (the scene's texts take the presentation's parameters).
    ZrString16 alpha;
    ASSERT_TRUE(found->GetAttribute(u"alpha", alpha));
    std::string xml = BoardXml(false);
    xml.replace(xml.find("alpha=\"0.5\""), 11, "alpha=\"" + std::string(ZrToUtf8(alpha).CStr()) + "\"");
    ZrRefPtr<Board::Descriptor> descriptor(new Board::Descriptor());
    ASSERT_TRUE(LoadFrom(*descriptor, xml));
    EXPECT_LT(descriptor->m_fAlpha, 1.0f);
    m_kBoard = new Board();
    ASSERT_TRUE(m_kBoard->StreamInit(descriptor.Get(), nullptr));
    ASSERT_NE(m_kBoard->GetMovie(), nullptr);
    EXPECT_TRUE(m_kBoard->GetMovie()->GetBridgeTextureMovie()->m_bTransparent);
    m_kBoard->PlayOpening(true);
    EXPECT_EQ(MainClip().m_uFrame, 1u);
    EXPECT_EQ(Errors(), "");
}

TEST_F(PresentationBoardTest, MeshesLinkedBeforeTheMovieAreBoundWhenItLoadsAndLaterOnesAtOnce)
{
    ZrRefPtr<Board::Descriptor> descriptor(new Board::Descriptor());
    ASSERT_TRUE(LoadFrom(*descriptor, BoardXml(true)));
    m_kBoard = new Board();
    ZrRefPtr<ZrModel> early = MakeModel();
    m_kBoard->OnLinked(early.Get());
    EXPECT_EQ(m_kBoard->GetPendingMeshCount(), 1u);
    EXPECT_EQ(BaseMap(early.Get()), nullptr);

    // The movie loads: the waiting mesh takes its texture, with alpha blending.
    ASSERT_TRUE(m_kBoard->StreamInit(descriptor.Get(), nullptr));
    ASSERT_NE(m_kBoard->GetMovie(), nullptr);
    EXPECT_EQ(m_kBoard->GetPendingMeshCount(), 0u);
    ASSERT_NE(BaseMap(early.Get()), nullptr);
    EXPECT_EQ(BaseMap(early.Get()), m_kBoard->GetMovie()->GetTexture());
    EXPECT_TRUE(early->GetMeshByName(ZrString8("BoardPanel"))->PeekMaterial()->IsAlphaBlendingEnabled());
    TextureStep();
    EXPECT_TRUE(early->GetMeshByName(ZrString8("BoardPanel"))->IsVisible()) << "an open board's mesh shows";

    ZrRefPtr<ZrModel> late = MakeModel();
    m_kBoard->OnLinked(late.Get());
    EXPECT_EQ(m_kBoard->GetPendingMeshCount(), 0u);
    EXPECT_EQ(BaseMap(late.Get()), m_kBoard->GetMovie()->GetTexture());

    // A linked object without any mesh says so.
    ZrRefPtr<ZrModel> empty(new ZrModel());
    empty->SetSceneGraph(new ZrSceneGraph());
    EXPECT_EQ(Errors(), "");
    m_kBoard->OnLinked(empty.Get());
    EXPECT_EQ(ZrTestCountIn(Errors(), "No meshes found"), 1u);
}

TEST_F(PresentationBoardTest, WithoutAMovieTheBoardReportsItsEndsAtOnce)
{
    ZrFlashManager::Destroy();
    Make(false);
    EXPECT_EQ(ZrTestCountIn(Errors(), "Unable to get the flash manager instace"), 1u);
    m_kCounts = Counts();
    m_kBoard->PlayOpening(false);
    EXPECT_EQ(m_kCounts.m_uClosed, 1u);
    m_kBoard->PlayOpening(true);
    EXPECT_EQ(m_kCounts.m_uOpened, 1u);
    EXPECT_TRUE(m_kBoard->IsOpen());
}

TEST_F(PresentationBoardTest, ALoadAskedOnAnotherThreadRunsAsAMainThreadTaskAndIsWaitedFor)
{
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ASSERT_NE(scheduler, nullptr);
    ZrRefPtr<Board::Descriptor> descriptor(new Board::Descriptor());
    ASSERT_TRUE(LoadFrom(*descriptor, BoardXml(true)));
    m_kBoard = new Board();
    std::atomic<bool> done{false};
    bool initialised = false;
    std::thread worker([&] {
        initialised = m_kBoard->StreamInit(descriptor.Get(), nullptr);
        done = true;
    });
    // This thread is the device's: it serves main-thread tasks until the worker's wait ends.
    ZrTaskJobSlot* slot = scheduler->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK);
    for (u32 round = 0; !done && round < 20000; ++round)
        if (!scheduler->RunTasks(slot, 5))
            ZrSleep(1);
    worker.join();
    scheduler->DestroyJobSlot(slot);
    EXPECT_TRUE(initialised);
    ASSERT_NE(m_kBoard->GetMovie(), nullptr);
    EXPECT_TRUE(m_kBoard->IsOpen());
    EXPECT_EQ(Errors(), "");
}
