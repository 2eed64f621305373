// ZrGui3dInterface tests: the 3D and texture movie widgets from their layouts, the 3D interface's window size,
// depth, navigation and picking, and the 3D router's routing of pick hits.
#include "gui/ZrGui3dInterface.h"
#include "gui/ZrGuiWindow.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiPlayerIcon.h"

#include "app/ZrLevel.h"

#include "app/ZrInputEventsManager.h"
#include "core/ZrLogger.h"
#include "engine/collision/EnBoundingVolume.h"
#include "engine/collision/EnCollisionData.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/gfx/EnGFxMovie.h"
#include "engine/main/EnNode.h"
#include "gui/ZrFlash3DInputRouter.h"
#include "gui/ZrFlashMovie3D.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "gui/ZrFlashScriptTargets.h"
#include "gui/ZrGuiActivatorInterface.h"
#include "gui/ZrGuiMovie3D.h"
#include "gui/ZrGuiMovieToTexture.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/flash/ZrFxMovieView.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTagList.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// 400 x 300, a shape over its top-left 100 x 100 and a window.
const char* const PLANE = R"(<movie width="400" height="300" fps="30"><style name="S" fill="#FF0000"/>
  <node name="Corner" kind="Shape" w="100" h="100" style="S"/>
  <node name="Win" kind="Window" x="200" y="200" w="100" h="50"/></movie>)";

// 1280 x 720, one button off the centre: a market tab standing alone.
const char* const TAB = R"(<movie width="1280" height="720" fps="30"><style name="B" fill="#00FF00"/>
  <node name="Tab" kind="Button" x="220" y="100" w="210" h="32" style="B"/></movie>)";

// A window holding a player icon and a drop-down, the joypad's focus moving between them.
const char* const SELECTABLE = R"(<movie width="400" height="300" fps="30">
  <node name="Win" kind="Window" w="400" h="300">
    <node name="P" kind="PlayerIcon" x="10" y="10" w="40" h="40" focusable="true"/>
    <node name="D" kind="DropdownMenu" x="100" y="10" w="120" h="30"/>
  </node></movie>)";

class TestInterface : public ZrGui3dInterface
{
public:
    void ApplyWindowSize() override
    {
        ++m_uApplied;
        ZrGui3dInterface::ApplyWindowSize();
    }
    Interface3dData& Item(u32 index) { return *m_kItems[index]; }
    u32 m_uApplied = 0;
};

class ZrGui3dInterfaceTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        WriteFile(Work() / "Flash/Plane.gfx", PLANE);
        WriteFile(Work() / "Flash/Selectable.gfx", SELECTABLE);
        m_spRenderer = StartRecordingFlash(400, 300);
        ASSERT_NE(m_spRenderer.Get(), nullptr);
    }
    void TearDown() override
    {
        ZrFlashManager::Destroy();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrGuiLayoutFixture::TearDown();
    }
    // Flash/Gui/<name>.xml holding one top object of the class with the attributes, over the plane movie.
    void WriteLayout(const std::string& name, const std::string& top, const std::string& attributes,
                     const std::string& children = "")
    {
        WriteFile(Work() / ("Flash/Gui/" + name + ".xml"),
                  "<object class=\"" + top + "\" name=\"" + name + "\" swf=\"Flash\\Gui\\Plane.swf\" " + attributes +
                      ">" + children + "</object>");
    }
    EnPointer<EnDX9Renderer> m_spRenderer;

    static ZrPath LayoutPath(const std::string& name)
    {
        ZrString16 path;
        path.FromUtf8(ZrString8(("Flash\\Gui\\" + name + ".xml").c_str()));
        return ZrPath(path);
    }
    static void Viewport(ZrGuiMovie* movie, i32& width, i32& height)
    {
        i32 left, top, bufferWidth, bufferHeight;
        f32 alpha;
        u32 flags;
        movie->GetFlashMovie()->GetViewport(left, top, width, height, alpha, flags, bufferWidth, bufferHeight);
    }
};
} // namespace

TEST_F(ZrGui3dInterfaceTest, ThreeDMoviesTakeTheirSizeDepthTestAndPriorityFromTheLayout)
{
    struct Case
    {
        const char* m_pAttributes;
        bool m_bLoads;
        f32 m_fHeight;
        bool m_bFlag16;
        i32 m_iPriority;
    };
    const Case cases[] = {
        {"width=\"2.0\"", true, 1.5f, true, 1024},
        {"width=\"2.0\" height=\"0.5\"", true, 0.5f, true, 1024},
        {"width=\"4\" ignoreDepth=\"true\"", true, 3.0f, false, 1024},
        {"width=\"4\" ignoreDepth=\"TRUE\"", true, 3.0f, true, 1024},
        {"width=\"4\" ignoreDepth=\"false\" render_priority=\"7\"", true, 3.0f, true, 7},
        {"height=\"1\"", false, 0.0f, false, 0},
        {"width=\"wide\"", false, 0.0f, false, 0},
        {"width=\"1\" render_priority=\"-3\"", false, 0.0f, false, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.m_pAttributes);
        // The document manager keeps what it read: one file per case.
        const std::string name = "Plane3D" + std::to_string(&row - cases);
        WriteLayout(name, "ZrGuiMovie3D", row.m_pAttributes);
        ZrRefPtr<ZrGui3dInterface> gui(new ZrGui3dInterface());
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRefPtr<ZrGuiMovie> movie = gui->LoadGuiFile(LayoutPath(name));
        ASSERT_EQ(movie.Get() != nullptr, row.m_bLoads);
        if (!row.m_bLoads) {
            EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Error loading gui file"), 1u);
            continue;
        }
        auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(movie.Get());
        ASSERT_NE(plane, nullptr);
        EXPECT_FLOAT_EQ(plane->GetHeight(), row.m_fHeight);
        ASSERT_NE(plane->GetFlashMovie3D(), nullptr);
        EnGFxMovie3D* bridge = plane->GetFlashMovie3D()->GetBridgeMovie3D();
        EXPECT_EQ(bridge->m_bViewportFlag16, row.m_bFlag16);
        EXPECT_EQ(plane->IgnoresDepth(), !row.m_bFlag16);
        EXPECT_EQ(bridge->m_iPriority, row.m_iPriority);
        EXPECT_FALSE(plane->GetFlashMovie()->IsVisible());
    }
}

TEST_F(ZrGui3dInterfaceTest, TextureMoviesNeedBothSizesWithinTheLimit)
{
    struct Case
    {
        const char* m_pAttributes;
        bool m_bLoads;
    };
    const Case cases[] = {
        {"width=\"64\" height=\"32\"", true},
        {"width=\"64\" height=\"32\" alpha=\"0.5\" scale=\"2\"", true},
        {"width=\"64\"", false},
        {"height=\"32\"", false},
        {"width=\"5000\" height=\"32\"", false},
        {"width=\"64\" height=\"32\" scale=\"big\"", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.m_pAttributes);
        const std::string name = "Texture" + std::to_string(&row - cases);
        WriteLayout(name, "ZrGuiMovieToTexture", row.m_pAttributes);
        ZrRefPtr<ZrGui3dInterface> gui(new ZrGui3dInterface());
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRefPtr<ZrGuiMovie> movie = gui->LoadGuiFile(LayoutPath(name));
        ASSERT_EQ(movie.Get() != nullptr, row.m_bLoads);
        if (!row.m_bLoads) {
            EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Error loading gui file"), 1u);
            continue;
        }
        auto* texture = ZrRttiKindCast<ZrGuiMovieToTexture>(movie.Get());
        ASSERT_NE(texture, nullptr);
        ASSERT_NE(texture->GetRenderedTexture(), nullptr);
        EXPECT_NE(texture->GetRenderedTexture()->GetBridgeTextureMovie(), nullptr);
    }
}

TEST_F(ZrGui3dInterfaceTest, AnItemNeedsAMovieAndAModelAndAResizeReachesThe3DMoviesOnce)
{
    WriteLayout("Plane3D", "ZrGuiMovie3D", "width=\"2\"");
    WriteLayout("Texture", "ZrGuiMovieToTexture", "width=\"64\" height=\"32\"");
    ZrRefPtr<TestInterface> gui(new TestInterface());
    ZrRefPtr<ZrModel> model(new ZrModel());
    ZrRefPtr<ZrGuiMovie> plane = gui->LoadGuiFile(LayoutPath("Plane3D"));
    ZrRefPtr<ZrGuiMovie> texture = gui->LoadGuiFile(LayoutPath("Texture"));
    ASSERT_TRUE(plane && texture);
    {
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(gui->AddItem(ZrConstString8("Screen"), nullptr, model.Get(), ZrConstString8("")), nullptr);
        EXPECT_EQ(gui->AddItem(ZrConstString8("Screen"), plane.Get(), nullptr, ZrConstString8("")), nullptr);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Error loading gui file: Invalid top object"), 1u);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Missing model"), 1u);
    }
    EXPECT_EQ(gui->AddItem(ZrConstString8("Screen"), plane.Get(), model.Get(), ZrConstString8("")), plane.Get());
    EXPECT_EQ(gui->AddItem(ZrConstString8("Screen"), texture.Get(), model.Get(), ZrConstString8("Pick")),
              texture.Get());
    ASSERT_EQ(gui->GetItemCount(), 2u);
    // The pick group falls back to the mesh name; the 3D movie is bound to the model; depth is tested, so the
    // pointer filter stays on.
    EXPECT_EQ(gui->GetItem(0).m_uPickGroup, ZrLabel8("Screen"));
    EXPECT_EQ(gui->GetItem(1).m_uPickGroup, ZrLabel8("Pick"));
    EXPECT_EQ(ZrRttiKindCast<ZrGuiMovie3D>(plane.Get())->GetFlashMovie3D()->GetModel(), model.Get());
    EXPECT_TRUE(gui->IsPointerFiltered());

    i32 textureWidth = 0, textureHeight = 0;
    Viewport(texture.Get(), textureWidth, textureHeight);
    EXPECT_TRUE(gui->SetWindowSize(1280, 720, 1280.0f / 720.0f));
    EXPECT_FALSE(gui->SetWindowSize(1280, 720, 1280.0f / 720.0f));
    EXPECT_EQ(gui->m_uApplied, 1u);
    i32 width = 0, height = 0;
    Viewport(plane.Get(), width, height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    Viewport(texture.Get(), width, height);
    EXPECT_EQ(width, textureWidth);
    EXPECT_EQ(height, textureHeight);

    // A movie drawn without the depth test clears the filter.
    WriteLayout("Over", "ZrGuiMovie3D", "width=\"2\" ignoreDepth=\"true\"");
    ZrRefPtr<ZrGuiMovie> over = gui->LoadGuiFile(LayoutPath("Over"));
    ASSERT_TRUE(over);
    gui->AddItem(ZrConstString8(""), over.Get(), model.Get(), ZrConstString8(""));
    EXPECT_FALSE(gui->IsPointerFiltered());
}

TEST_F(ZrGui3dInterfaceTest, SetDepthGivesItemMeshesTheBasePriorityAndAnswersTheNextDepth)
{
    WriteLayout("Texture", "ZrGuiMovieToTexture", "width=\"64\" height=\"32\"");
    ZrRefPtr<TestInterface> gui(new TestInterface());
    ZrRefPtr<ZrModel> model(new ZrModel());
    ZrRefPtr<ZrGuiMovie> texture = gui->LoadGuiFile(LayoutPath("Texture"));
    ASSERT_TRUE(texture);
    ASSERT_NE(gui->AddItem(ZrConstString8("Screen"), texture.Get(), model.Get(), ZrConstString8("")), nullptr);
    EnPointer<EnNode> node(new EnNode());
    gui->Item(0).m_kMesh = new ZrMesh(node.Get(), false, false);
    EXPECT_EQ(gui->SetDepth(5), 6);
    EXPECT_EQ(gui->GetDepth(), 5);
    EXPECT_EQ(ZrMesh::GetRenderPriority(gui->Item(0).m_kMesh->GetEngineObject()), 205);
    EXPECT_EQ(gui->SetDepth(2000), 2001);
    EXPECT_EQ(ZrMesh::GetRenderPriority(gui->Item(0).m_kMesh->GetEngineObject()), 2200);
}

TEST_F(ZrGui3dInterfaceTest, DirectionsNeedAnAxisBeyondPointSix)
{
    struct Case
    {
        bool m_bUp, m_bDown, m_bLeft, m_bRight;
        f32 m_fVertical, m_fHorizontal;
        i32 m_iDirection;
    };
    const Case cases[] = {
        {false, false, false, false, -0.6f, 0.0f, 0},  {false, false, false, false, 0.6f, 0.6f, 0},
        {false, false, false, false, -0.61f, 0.0f, 1}, {false, false, false, false, 0.61f, 0.0f, 2},
        {false, false, false, false, 0.0f, -0.7f, 3},  {false, false, false, false, 0.0f, 0.7f, 4},
        {true, true, false, false, 0.0f, 0.0f, 1},     {false, true, true, false, 0.0f, 0.0f, 2},
        {false, false, true, true, 0.0f, 0.0f, 3},     {false, false, false, true, 0.0f, -0.9f, 3},
        {false, false, false, false, 0.0f, 0.0f, 0},
    };
    for (const Case& row : cases) {
        ZrGui3dInterface::NavigationInput input;
        input.m_bUp = row.m_bUp;
        input.m_bDown = row.m_bDown;
        input.m_bLeft = row.m_bLeft;
        input.m_bRight = row.m_bRight;
        input.m_fAxisVertical = row.m_fVertical;
        input.m_fAxisHorizontal = row.m_fHorizontal;
        EXPECT_EQ(ZrGui3dInterface::Direction(input), row.m_iDirection)
            << row.m_fVertical << " " << row.m_fHorizontal;
    }
}

TEST_F(ZrGui3dInterfaceTest, KeysCloseOnlyByACancelOrTheForcedClose)
{
    WriteLayout("PlaneWin", "ZrGuiMovie3D", "width=\"2\"", "<object class=\"ZrGuiWindow\" name=\"Win\"/>");
    ZrRefPtr<TestInterface> gui(new TestInterface());
    ZrRefPtr<ZrModel> model(new ZrModel());
    ZrRefPtr<ZrGuiMovie> plane = gui->LoadGuiFile(LayoutPath("PlaneWin"));
    ASSERT_TRUE(plane);
    ASSERT_NE(plane->GetWindow(), nullptr);
    ASSERT_NE(gui->AddItem(ZrConstString8(""), plane.Get(), model.Get(), ZrConstString8("")), nullptr);
    u32 cancels = 0;
    gui->SetCancelDelegate(plane.Get(), [](void* object, ZrGuiMovie*) { ++*static_cast<u32*>(object); }, &cancels);
    ZrGui3dInterface::NavigationInput input;
    input.m_bCancel = true;
    // Hidden movies are not driven.
    gui->Navigate(input);
    EXPECT_EQ(cancels, 0u);
    plane->GetFlashMovie()->SetVisible(true);
    gui->Navigate(input);
    EXPECT_EQ(cancels, 1u);
    input.m_bCancel = false;
    input.m_bForceClose = true;
    gui->Navigate(input);
    EXPECT_EQ(cancels, 2u);
    // A direction goes to the window instead of cancelling; alone it closes nothing.
    input.m_fAxisVertical = 0.8f;
    gui->Navigate(input);
    EXPECT_EQ(cancels, 2u);
    input.m_bForceClose = false;
    gui->Navigate(input);
    EXPECT_EQ(cancels, 2u);
}

// A press that hides one movie and shows another (a panel giving way to its confirmation box) is that movie's alone.
TEST_F(ZrGui3dInterfaceTest, AKeyPressThatShowsAnotherMovieDoesNotPressItToo)
{
    WriteLayout("PlaneWin", "ZrGuiMovie3D", "width=\"2\"", "<object class=\"ZrGuiWindow\" name=\"Win\"/>");
    ZrRefPtr<TestInterface> gui(new TestInterface());
    ZrRefPtr<ZrModel> models[2] = {new ZrModel(), new ZrModel()};
    ZrRefPtr<ZrGuiMovie> panel = gui->LoadGuiFile(LayoutPath("PlaneWin"));
    ZrRefPtr<ZrGuiMovie> box = gui->LoadGuiFile(LayoutPath("PlaneWin"));
    ASSERT_TRUE(panel && box);
    ASSERT_NE(gui->AddItem(ZrConstString8(""), panel.Get(), models[0].Get(), ZrConstString8("")), nullptr);
    ASSERT_NE(gui->AddItem(ZrConstString8(""), box.Get(), models[1].Get(), ZrConstString8("")), nullptr);
    struct State
    {
        ZrGuiMovie* m_pPanel;
        ZrGuiMovie* m_pBox;
        u32 m_uPanel = 0, m_uBox = 0;
    } state{panel.Get(), box.Get()};
    gui->SetCancelDelegate(panel.Get(), [](void* object, ZrGuiMovie*) {
        auto* s = static_cast<State*>(object);
        ++s->m_uPanel;
        s->m_pPanel->GetFlashMovie()->SetVisible(false);
        s->m_pBox->GetFlashMovie()->SetVisible(true);
    }, &state);
    gui->SetCancelDelegate(box.Get(), [](void* object, ZrGuiMovie*) { ++static_cast<State*>(object)->m_uBox; },
                           &state);
    panel->GetFlashMovie()->SetVisible(true);
    box->GetFlashMovie()->SetVisible(false);
    ZrGui3dInterface::NavigationInput input;
    input.m_bCancel = true;
    gui->Navigate(input);
    EXPECT_EQ(state.m_uPanel, 1u);
    EXPECT_EQ(state.m_uBox, 0u) << "the box shown by the press took the same press";
    // The next press is the box's.
    gui->Navigate(input);
    EXPECT_EQ(state.m_uPanel, 1u);
    EXPECT_EQ(state.m_uBox, 1u);
}

TEST_F(ZrGui3dInterfaceTest, SelectTakesTheOpenListOfAFocusedDropDownOrOfAPlayerIconsInnerOne)
{
    WriteFile(Work() / "Flash/Gui/Selectable.xml",
              R"(<object class="ZrGuiMovie3D" name="Selectable" swf="Flash\Gui\Selectable.swf" width="2">
  <object class="ZrGuiWindow" name="Win">
    <object class="ZrGuiPlayerIcon" name="P" maximum="6" dropDownType="orders" elementClass="ZrGuiLabel"
      scrollBar="Bar" skinPrefix="Row" pitchClip="Win" draggable="false"/>
    <object class="ZrGuiDropdownMenu" name="D" skinPrefix="Row" scrollBar="Bar" maximum="6" elementClass="ZrGuiLabel"/>
  </object></object>)");
    ZrRefPtr<TestInterface> gui(new TestInterface());
    ZrRefPtr<ZrModel> model(new ZrModel());
    ZrRefPtr<ZrGuiMovie> movie = gui->LoadGuiFile(LayoutPath("Selectable"));
    ASSERT_TRUE(movie);
    ASSERT_NE(gui->AddItem(ZrConstString8(""), movie.Get(), model.Get(), ZrConstString8("")), nullptr);
    movie->GetFlashMovie()->SetVisible(true);
    movie->GetFlashMovie()->AdvanceNow();
    ZrGuiWindow* window = movie->GetWindow();
    ASSERT_NE(window, nullptr);
    auto* icon = ZrRttiKindCast<ZrGuiPlayerIcon>(movie->FindChildByName(ZrConstString8("P"), true));
    auto* plain = ZrRttiKindCast<ZrGuiDropdownMenu>(movie->FindChildByName(ZrConstString8("D"), true));
    ASSERT_TRUE(icon && plain);
    ASSERT_NE(icon->GetDropdown(), nullptr);
    const struct
    {
        const char16_t* m_pFocus;
        ZrGuiDropdownMenu* m_pList;
    } cases[] = {{u"D", plain}, {u"P", icon->GetDropdown()}};
    for (const auto& c : cases) {
        window->SetPropertyString(ZrGuiWindow::PROPERTY_FOCUSED_CHILD, ZrConstString16(c.m_pFocus));
        c.m_pList->SetFlashPropertyBool(ZrGuiDropdownMenu::PROPERTY_OPEN, true);
        bool open = false;
        c.m_pList->GetFlashPropertyBool(open, ZrGuiDropdownMenu::PROPERTY_OPEN);
        ASSERT_TRUE(open) << c.m_pList->GetName().CStr();
        ZrGui3dInterface::NavigationInput input;
        input.m_bSelect = true;
        gui->Navigate(input);
        c.m_pList->GetFlashPropertyBool(open, ZrGuiDropdownMenu::PROPERTY_OPEN);
        EXPECT_FALSE(open) << c.m_pList->GetName().CStr() << ": the choice closes the list";
    }
}

TEST_F(ZrGui3dInterfaceTest, LocalPointsMapToMoviePixels)
{
    struct Case
    {
        f32 m_fX, m_fZ, m_fScale, m_fMovieX, m_fMovieY;
    };
    // ex 2, ez 1, a 400 x 300 movie.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 0.0f, 0.0f},   {2.0f, -1.0f, 1.0f, 200.0f, 150.0f}, {2.0f, -1.0f, 2.0f, 400.0f, 300.0f},
        {-1.0f, 0.5f, 1.0f, -100.0f, -75.0f}, {1.0f, -0.25f, 0.5f, 50.0f, 18.75f},
    };
    for (const Case& row : cases) {
        f32 x = -1.0f, y = -1.0f;
        ZrGui3dInterface::LocalToMovie(ZrVec3(row.m_fX, 0.0f, row.m_fZ), 2.0f, 1.0f, 400.0f, 300.0f, row.m_fScale, x, y);
        EXPECT_FLOAT_EQ(x, row.m_fMovieX);
        EXPECT_FLOAT_EQ(y, row.m_fMovieY);
    }
}

namespace
{
// A hit element on a node at the world origin with one box volume of half extents (ex, 0.1, ez).
struct BoxElement
{
    BoxElement(f32 ex, f32 ez, const char* group) : m_spNode(new EnNode()), m_kElement(m_spNode.Get(), nullptr)
    {
        ZrRefPtr<ZrBoxBoundingVolume> box(new ZrBoxBoundingVolume());
        box->GetBox()->m_afExtent[0] = ex;
        box->GetBox()->m_afExtent[1] = 0.1f;
        box->GetBox()->m_afExtent[2] = ez;
        m_kElement.m_kModelVolumes.push_back(ZrRefPtr<ZrBoundingVolume>(box.Get()));
        if (group)
            m_kElement.m_kGroups.push_back(ZrString8(group));
    }
    ZrPickHit Hit(ZrSceneObject* object, f32 x, f32 z)
    {
        ZrPickHit hit;
        hit.m_kPoint = ZrVec3(x, 0.0f, z);
        hit.m_pSceneObject = object;
        hit.m_pElement = &m_kElement;
        return hit;
    }
    EnPointer<EnNode> m_spNode;
    ZrCollisionObject::Element m_kElement;
};
} // namespace

TEST_F(ZrGui3dInterfaceTest, APickOnATextureMovieHitsOnlyItsShapes)
{
    WriteLayout("TexturePick", "ZrGuiMovieToTexture", "width=\"400\" height=\"300\"");
    ZrRefPtr<TestInterface> gui(new TestInterface());
    ZrRefPtr<ZrModel> model(new ZrModel());
    ZrRefPtr<ZrGuiMovie> texture = gui->LoadGuiFile(LayoutPath("TexturePick"));
    {
        i32 width = 0, height = 0;
        Viewport(texture.Get(), width, height);
        ASSERT_EQ(width, 400);
        ASSERT_EQ(height, 300);
    }
    ASSERT_TRUE(texture);
    ASSERT_NE(gui->AddItem(ZrConstString8("Screen"), texture.Get(), model.Get(), ZrConstString8("")), nullptr);
    texture->GetFlashMovie()->SetVisible(true);
    BoxElement element(2.0f, 1.0f, nullptr);
    // Local (0.2, -0.2) is movie pixel (20, 30), on the corner shape; (1.8, -0.9) is (180, 135), on nothing.
    std::vector<ZrPickHit> hits{element.Hit(model.Get(), 0.2f, -0.2f)};
    EXPECT_TRUE(gui->HitTest(0.0f, 0.0f, &hits, false));
    EXPECT_EQ(gui->GetPickedMovie(), texture->m_uObjectId);
    hits = {element.Hit(model.Get(), 1.8f, -0.9f)};
    EXPECT_FALSE(gui->HitTest(0.0f, 0.0f, &hits, false));
    EXPECT_EQ(gui->GetPickedMovie(), 0u);
    // Another object's hit, a paused or hidden interface pick nothing.
    ZrRefPtr<ZrModel> other(new ZrModel());
    hits = {element.Hit(other.Get(), 0.2f, -0.2f)};
    EXPECT_FALSE(gui->HitTest(0.0f, 0.0f, &hits, false));
    hits = {element.Hit(model.Get(), 0.2f, -0.2f)};
    gui->SetPaused(true);
    EXPECT_FALSE(gui->HitTest(0.0f, 0.0f, &hits, false));
    gui->SetPaused(false);
    gui->SetVisible(false);
    EXPECT_FALSE(gui->HitTest(0.0f, 0.0f, &hits, false));
    EXPECT_FALSE(gui->HitTest(0.0f, 0.0f, nullptr, false));
}

TEST_F(ZrGui3dInterfaceTest, TheRouterSendsOnlyHitsOfItsPickGroupOnAShownTarget)
{
    ZrRefPtr<ZrFlash3DInputRouter> router(new ZrFlash3DInputRouter(nullptr, nullptr, 400, 300, ZrLabel8("Pick")));
    EnPointer<EnNode> targetNode(new EnNode());
    ZrSceneGraphNode target(nullptr, targetNode.Get());
    BoxElement inGroup(2.0f, 1.0f, "Pick");
    BoxElement outside(2.0f, 1.0f, "Other");
    ZrPickResults results(ZrPickResults::PICK_ALL_SORTED);
    ZrPickHit hit = outside.Hit(nullptr, 1.0f, -0.5f);
    results.AddHit(hit, hit.m_pElement, nullptr, nullptr);
    // Only a hit outside the group: handled, nothing sent.
    EXPECT_TRUE(router->RouteHits(nullptr, &target, ZrLabel8("Pick"), 400.0f, 300.0f, results));
    EXPECT_EQ(router->GetRoutedCount(), 0u);
    hit = inGroup.Hit(nullptr, 2.0f, -1.0f);
    hit.m_fDistance = 1.0f;
    results.AddHit(hit, hit.m_pElement, nullptr, nullptr);
    // A hidden target: handled, nothing sent.
    targetNode->SetAppCulled(true);
    EXPECT_TRUE(router->RouteHits(nullptr, &target, ZrLabel8("Pick"), 400.0f, 300.0f, results));
    EXPECT_EQ(router->GetRoutedCount(), 0u);
    // Shown: the group's hit at (ex, 0, -ez) reaches the handler at (w s / 2, h s / 2).
    targetNode->SetAppCulled(false);
    router->RouteHits(nullptr, &target, ZrLabel8("Pick"), 400.0f, 300.0f, results);
    EXPECT_EQ(router->GetRoutedCount(), 1u);
    EXPECT_FLOAT_EQ(router->GetLastX(), 200.0f);
    EXPECT_FLOAT_EQ(router->GetLastY(), 150.0f);
    // No target, or no camera for a pick: not handled.
    EXPECT_FALSE(router->RouteHits(nullptr, nullptr, ZrLabel8("Pick"), 400.0f, 300.0f, results));
    EXPECT_FALSE(router->RouteByPick(nullptr, nullptr));
}

TEST_F(ZrGui3dInterfaceTest, ActivatorsHoldItemsOnModelsAndPlainMoviesAndSizeEveryItem)
{
    WriteLayout("ActPlane", "ZrGuiMovie3D", "width=\"2\"");
    WriteLayout("ActTexture", "ZrGuiMovieToTexture", "width=\"64\" height=\"32\"");
    WriteFile(Work() / "Flash/Gui/ActPlain.xml",
              "<object class=\"ZrGuiMovie\" name=\"ActPlain\" swf=\"Flash\\Gui\\Plane.swf\"/>");
    ZrRefPtr<ZrGuiActivatorInterface> gui(new ZrGuiActivatorInterface());
    EXPECT_EQ(gui->GetInterfaceType(), ZrGuiInterface::INTERFACE_TYPE_ACTIVATOR);
    gui->SetVisible(false);
    EXPECT_TRUE(gui->IsVisible());

    ZrRefPtr<ZrGuiMovie> plain = gui->LoadGuiFile(LayoutPath("ActPlain"));
    ASSERT_TRUE(plain);
    ASSERT_EQ(gui->GetPlainMovieCount(), 1u);
    // Cleared: a zero viewport, which the movie reads as its own size.
    i32 width = -1, height = -1;
    Viewport(plain.Get(), width, height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);

    ZrRefPtr<ZrModel> model(new ZrModel());
    model->SetName(ZrString8("Board"));
    ZrRefPtr<ZrGuiMovie> plane = ZrGui3dInterface::LoadGuiFile(LayoutPath("ActPlane"));
    ZrRefPtr<ZrGuiMovie> texture = ZrGui3dInterface::LoadGuiFile(LayoutPath("ActTexture"));
    ASSERT_TRUE(plane && texture);
    {
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(gui->AddItem(plane.Get(), nullptr, 0.5f), nullptr);
        EXPECT_EQ(gui->AddItem(plain.Get(), model.Get(), 0.5f), nullptr);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Missing model"), 1u);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Invalid top object"), 1u);
    }
    ASSERT_EQ(gui->AddItem(plane.Get(), model.Get(), 0.4f), plane.Get());
    ASSERT_EQ(gui->AddItem(texture.Get(), model.Get(), 0.5f), texture.Get());
    EXPECT_EQ(gui->GetItem(0).m_uMesh, ZrLabel8("PlayerStatistics"));
    EXPECT_EQ(gui->GetItem(0).m_uPickGroup, ZrLabel8("Board"));

    // Texture movies take the window size too, once per change.
    EXPECT_TRUE(gui->SetWindowSize(800, 600, 800.0f / 600.0f));
    EXPECT_FALSE(gui->SetWindowSize(800, 600, 800.0f / 600.0f));
    for (ZrGuiMovie* movie : {plane.Get(), texture.Get()}) {
        Viewport(movie, width, height);
        EXPECT_EQ(width, 800);
        EXPECT_EQ(height, 600);
    }
    Viewport(plain.Get(), width, height);
    EXPECT_EQ(width, 400);

    // Paused: each item at its own alpha, every movie paused; resumed: full alpha.
    gui->SetPaused(true);
    ZrFxValue alpha;
    ASSERT_TRUE(View(plane.Get())->GetVariable(&alpha, "_root._alpha"));
    EXPECT_NEAR(alpha.GetNumber(), 40.0, 1e-4);
    EXPECT_TRUE(plane->GetFlashMovie()->IsPaused());
    EXPECT_TRUE(plain->GetFlashMovie()->IsPaused());
    gui->SetPaused(false);
    ASSERT_TRUE(View(plane.Get())->GetVariable(&alpha, "_root._alpha"));
    EXPECT_NEAR(alpha.GetNumber(), 100.0, 1e-4);
    EXPECT_FALSE(plain->GetFlashMovie()->IsPaused());

    EXPECT_EQ(gui->SetDepth(1000), 1001);
    // Removing: the plain movie leaves its list; an item leaves the items and its model.
    gui->RemoveMovie(plain.Get());
    EXPECT_EQ(gui->GetPlainMovieCount(), 0u);
    gui->RemoveMovie(plane.Get());
    ASSERT_EQ(gui->GetItemCount(), 1u);
    EXPECT_EQ(gui->GetItem(0).m_kMovie.Get(), texture.Get());
    EXPECT_EQ(ZrRttiKindCast<ZrGuiMovie3D>(plane.Get())->GetFlashMovie3D()->GetModel(), nullptr);
    EXPECT_EQ(ZrRttiKindCast<ZrGuiMovie3D>(plane.Get())->GetTarget().m_pNode, nullptr);
}

TEST_F(ZrGui3dInterfaceTest, PickModelsAreFlatBoxesPlacedByTheirAlignment)
{
    struct Case
    {
        i32 m_iAlignment;
        f32 m_fCentreX, m_fCentreZ;
    };
    // 4 wide, 2 high.
    const Case cases[] = {{0, 2, -1}, {1, 0, -1}, {2, -2, -1}, {3, 2, 0}, {4, 0, 0},
                          {5, -2, 0}, {6, 2, 1},  {7, 0, 1},   {8, -2, 1}, {9, 0, 0}, {-1, 0, 0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.m_iAlignment);
        ZrRefPtr<ZrSimpleModel> model = ZrGuiInterface::CreatePickModel(ZrConstString8("Pick"), 4.0f, 2.0f,
                                                                         row.m_iAlignment);
        ASSERT_TRUE(model);
        ZrSceneGraphNode* root = model->GetSceneGraphRoot();
        ASSERT_NE(root, nullptr);
        auto* engineRoot = EnDynamicCast<EnNode>(root->GetEngineObject());
        ASSERT_NE(engineRoot, nullptr);
        ASSERT_EQ(engineRoot->GetChildCount(), 1u);
        EnAVObject* node = engineRoot->GetAt(0);
        EXPECT_STREQ(node->GetName().GetString(), "Pick");
        EnCollisionData* data = EnCollisionData::Of(node);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetCollisionMode(), 8u);
        auto* box = static_cast<EnBoxBV*>(data->GetModelABV());
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->Type(), EnBoundingVolume::TYPE_BOX);
        EXPECT_FLOAT_EQ(box->m_afExtent[0], 2.0f);
        EXPECT_FLOAT_EQ(box->m_afExtent[1], 0.0f);
        EXPECT_FLOAT_EQ(box->m_afExtent[2], 1.0f);
        EXPECT_FLOAT_EQ(box->m_kCenter.m_fX, row.m_fCentreX);
        EXPECT_FLOAT_EQ(box->m_kCenter.m_fY, 0.0f);
        EXPECT_FLOAT_EQ(box->m_kCenter.m_fZ, row.m_fCentreZ);
    }
    ZrRefPtr<ZrSimpleModel> unnamed = ZrGuiInterface::CreateUnnamedPickModel(1.0f, 1.0f, 4);
    const char* name = EnDynamicCast<EnNode>(unnamed->GetSceneGraphRoot()->GetEngineObject())->GetAt(0)->GetName();
    EXPECT_TRUE(!name || !*name);
}

TEST_F(ZrGui3dInterfaceTest, ALayoutOnAPickModelIsPickableAndRayHitsOnItReachTheInterface)
{
    WriteLayout("OnPick", "ZrGuiMovie3D", "width=\"4\" height=\"2\"");
    WriteLayout("NotOnPick", "ZrGuiMovieToTexture", "width=\"64\" height=\"32\"");
    ASSERT_TRUE(ZrInputEventsManager::Create());
    {
        ZrRefPtr<TestInterface> gui(new TestInterface());
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(gui->LoadLayout(LayoutPath("NotOnPick"), nullptr, 4), nullptr);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Creation of models for ZrGuiMovieToTexture is not "
                                                             "supported at the moment"),
                  1u);
        const ZrString8 mesh("Board");
        ZrGuiMovie* movie = gui->LoadLayout(LayoutPath("OnPick"), &mesh, 4);
        ASSERT_NE(movie, nullptr);
        ASSERT_EQ(gui->GetLevelObjectCount(), 1u);
        ZrSceneObject* model = gui->GetLevelObject(0);
        EXPECT_TRUE(ZrTagList::ContainsName(model->GetTags(), ZrConstString8("pickable")));
        ASSERT_EQ(gui->GetItemCount(), 1u);
        EXPECT_EQ(gui->GetItem(0).m_kModel.Get(), model);
        EXPECT_EQ(gui->GetItem(0).m_uMesh, ZrLabel8("Board"));

        // A ray hit on the pick model: the filtered interface is not walked but reached through the hit.
        movie->GetFlashMovie()->SetViewport(0, 0, 400, 300, 0.0f, 0, 400, 300, 1.0f);
        movie->GetFlashMovie()->SetVisible(true);
        BoxElement element(2.0f, 1.0f, nullptr);
        ZrInputEventsManager* input = ZrInputEventsManager::Instance();
        input->AddGui(gui.Get());
        input->GetRayHits() = {element.Hit(model, 0.0f, 0.0f)};
        EXPECT_EQ(input->Pick(20.0f, 20.0f), gui.Get());
        EXPECT_EQ(gui->GetPickedMovie(), movie->m_uObjectId);
        EXPECT_EQ(input->Pick(300.0f, 250.0f), nullptr); // on the plane, off every shape
        // Detached: the model no longer answers.
        gui->DetachFromScene();
        EXPECT_EQ(input->Pick(20.0f, 20.0f), model);
        input->RemoveGui(gui.Get());
        input->GetRayHits().clear();
    }
    ZrInputEventsManager::Destroy();
}

TEST_F(ZrGui3dInterfaceTest, ALevelThatGoesFirstTakesTheInterfacesObjectsAndLeavesNoLevelBehind)
{
    // A screen that ends while its interface still waits in the close queue: the interface must not reach the dead
    // level when the queue detaches it.
    WriteLayout("Doomed", "ZrGuiMovie3D", "width=\"4\" height=\"2\"");
    ZrRefPtr<TestInterface> gui(new TestInterface());
    ZrRefPtr<TestInterface> other(new TestInterface());
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrLevel> kept(new ZrLevel());
    gui->SetLevel(level.Get());
    other->SetLevel(kept.Get());
    const ZrString8 mesh("Board");
    ASSERT_NE(gui->LoadLayout(LayoutPath("Doomed"), &mesh, 4), nullptr);
    ASSERT_EQ(gui->GetLevelObjectCount(), 1u);
    ZrRefPtr<ZrSceneObject> model(gui->GetLevelObject(0));
    EXPECT_TRUE(level->IsAttached(model.Get()));
    level = nullptr;
    EXPECT_EQ(gui->GetLevel(), nullptr);
    EXPECT_EQ(other->GetLevel(), kept.Get());
    gui->DetachFromScene();
    // Moving to another level and then dropping the interface leaves that level's list clean.
    gui->SetLevel(kept.Get());
    gui = nullptr;
    kept = nullptr;
    EXPECT_EQ(other->GetLevel(), nullptr);
}

TEST_F(ZrGui3dInterfaceTest, APickBoxBesideABoxOwnerAndThePointsThatFitALayoutToAModel)
{
    WriteLayout("BoxPlane", "ZrGuiMovie3D", "width=\"4\" height=\"2\"");
    WriteLayout("BoxTexture", "ZrGuiMovieToTexture", "width=\"64\" height=\"32\"");
    ZrRefPtr<TestInterface> gui(new TestInterface());
    ZrRefPtr<ZrSimpleModel> owner(new ZrSimpleModel());
    {
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(gui->LoadWithPickBox(LayoutPath("BoxPlane"), owner.Get()), nullptr); // no box on the owner
        EXPECT_EQ(gui->LoadWithPickBox(LayoutPath("BoxTexture"), owner.Get()), nullptr);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Creation of models different than Movie3D"), 2u);
    }
    auto* ownerBox = new EnBoxBV();
    ownerBox->m_afExtent[0] = 3.0f;
    (new EnCollisionData(owner->GetSceneGraphRoot()->GetEngineObject()))->SetModelABV(ownerBox);
    owner->Prop_SetTranslation(ZrVec3(1.0f, 2.0f, 3.0f));
    owner->Prop_SetScale(2.0f);
    ZrGuiMovie* movie = gui->LoadWithPickBox(LayoutPath("BoxPlane"), owner.Get());
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(gui->GetLevelObjectCount(), 1u);
    ZrSceneObject* box = gui->GetLevelObject(0);
    EXPECT_TRUE(ZrTagList::ContainsName(box->GetTags(), ZrConstString8("pickable")));
    EXPECT_FLOAT_EQ(box->Prop_GetTranslation().m_fY, 2.0f);
    EXPECT_FLOAT_EQ(box->Prop_GetScale(), 2.0f);
    auto* node = EnDynamicCast<EnNode>(box->GetSceneGraphRoot()->GetEngineObject())->GetAt(0);
    auto* volume = static_cast<EnBoxBV*>(EnCollisionData::Of(node)->GetModelABV());
    EXPECT_FLOAT_EQ(volume->m_afExtent[0], 3.0f);
    EXPECT_FLOAT_EQ(volume->m_afExtent[1], 0.0f);
    EXPECT_FLOAT_EQ(volume->m_afExtent[2], 1.5f);
    EXPECT_EQ(gui->GetItem(0).m_kModel.Get(), box);

    // Without a named object: five units in front of the model's middle, aimed just in front of it.
    ZrVec3 position, target;
    ZrSceneGraphNode* ownerNode = owner->GetSceneGraphRoot();
    ASSERT_TRUE(gui->FitToObject(owner.Get(), ZrConstString8("Nothing"), ZrLabel8("Screen"), position, target));
    const ZrVec3 local = ownerNode->GetLocalTranslation();
    const ZrVec3 centre = ownerNode->GetWorldBoundingSphere().m_vCenter;
    EXPECT_FLOAT_EQ(position.m_fX, local.m_fX + centre.m_fX);
    EXPECT_FLOAT_EQ(position.m_fY, local.m_fY + centre.m_fY - 5.0f);
    EXPECT_FLOAT_EQ(target.m_fY, local.m_fY + centre.m_fY - 0.2f);
    EXPECT_FLOAT_EQ(target.m_fZ, local.m_fZ + centre.m_fZ);
    EXPECT_FALSE(gui->FitToObject(nullptr, ZrConstString8(""), ZrLabel8("Screen"), position, target));
}

TEST_F(ZrGui3dInterfaceTest, AnActivatorPutsA3DMovieOnAPickModelOfItsOwn)
{
    WriteLayout("ActPick", "ZrGuiMovie3D", "width=\"2\" height=\"1\"");
    WriteLayout("ActPickTexture", "ZrGuiMovieToTexture", "width=\"64\" height=\"32\"");
    ZrRefPtr<ZrGuiActivatorInterface> gui(new ZrGuiActivatorInterface());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(gui->LoadOnPickModel(LayoutPath("ActPickTexture"), 0.5f), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Creation of models for ZrGuiMovieToTexture"), 1u);
    ASSERT_NE(gui->LoadOnPickModel(LayoutPath("ActPick"), 0.5f), nullptr);
    ASSERT_EQ(gui->GetItemCount(), 1u);
    ZrSceneObject* model = gui->GetItem(0).m_kModel.Get();
    EXPECT_TRUE(ZrTagList::ContainsName(model->GetTags(), ZrConstString8("pickable")));
    EnAVObject* node = EnDynamicCast<EnNode>(model->GetSceneGraphRoot()->GetEngineObject())->GetAt(0);
    EXPECT_STREQ(node->GetName().GetString(), "PlayerStatistics");
    auto* volume = static_cast<EnBoxBV*>(EnCollisionData::Of(node)->GetModelABV());
    EXPECT_FLOAT_EQ(volume->m_kCenter.m_fZ, 0.5f); // bottom centre
    EXPECT_FLOAT_EQ(gui->GetItem(0).m_fPausedAlpha, 0.5f);
}

// A scripted click on a button of a movie on a plane of the scene, on the recording device, in a window of 16:9 (the
// movie's record then takes the pixels over the aspect): the point the script finds is where the plane's view and
// projection draw the button's centre, and the pointer there, as the movie's input handler passes it on (x over the
// record's ratio), lands on the button; the pixel over the aspect, where the script pointed before, misses it.
TEST_F(ZrGui3dInterfaceTest, AScriptedClickOnAPlaneMovieLandsWhereItsButtonIsDrawn)
{
    WriteFile(Work() / "Flash/Tab.gfx", TAB);
    WriteFile(Work() / "Flash/Gui/TabPanel.xml",
              "<object class=\"ZrGuiMovie3D\" name=\"TabPanel\" swf=\"Flash\\Gui\\Tab.swf\" width=\"1.6\"/>");
    ZrRefPtr<ZrGui3dInterface> gui(new ZrGui3dInterface());
    ZrRefPtr<ZrGuiMovie> loaded = gui->LoadGuiFile(LayoutPath("TabPanel"));
    auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(loaded.Get());
    ASSERT_NE(plane, nullptr);
    ZrFlashMovie* movie = plane->GetFlashMovie();
    const f32 aspect = 1280.0f / 720.0f;
    movie->SetViewport(0, 0, 1280, 720, 0.0f, 0, 1280, 720, aspect);
    movie->SetVisible(true);
    // Stage twips to a camera's space, the plane turned about its vertical axis (depth grows across it), then a
    // perspective: row vectors, clip = (x, y, z - 1, z).
    const f32 s = 1.0f / (20.0f * 640.0f), t = 1.0f / (20.0f * 360.0f);
    const f32 view[16] = {s, 0, 0.4f * s, 0, 0, -t, 0, 0, 0, 0, 1, 0, -1, 1, 2, 1};
    const f32 projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
    EnGFxMovie3D* bridge = plane->GetFlashMovie3D()->GetBridgeMovie3D();
    bridge->SetView3D(view);
    bridge->SetProjection3D(projection);
    // Where the button's centre is drawn: its twips through both matrices, then the window's pixels.
    const f64 cx = (220 + 105) * 20.0, cy = (100 + 16) * 20.0;
    const f64 xc = cx * s - 1, yc = -cy * t + 1, zc = 0.4 * cx * s + 2;
    const f64 drawnX = (xc / zc + 1) / 2 * 1280, drawnY = (1 - yc / zc) / 2 * 720;

    f32 x = 0.0f, y = 0.0f;
    ASSERT_TRUE(ZrFlashScriptTargets::FindWidgetPoint("Tab", "Tab", &x, &y, true));
    EXPECT_NEAR(x, drawnX, 0.5);
    EXPECT_NEAR(y, drawnY, 0.5);
    EXPECT_TRUE(movie->HitTest(x, y)) << "the pick of the pointer's pixel";
    EXPECT_FALSE(movie->HitTest(x / aspect, y)) << "the pixel over the aspect is off the button";

    // The pointer as the movie's input handler hands it on: down and up on the button press it.
    ZrFxViewport record;
    movie->GetView()->GetViewport(record);
    ZrFxEvent event;
    event.m_fX = x / record.m_fAspectRatio;
    event.m_fY = y;
    event.m_uType = ZrFxEvent::MOUSE_DOWN;
    EXPECT_NE(movie->GetView()->HandleEvent(event), 0u);
    event.m_uType = ZrFxEvent::MOUSE_UP;
    EXPECT_NE(movie->GetView()->HandleEvent(event), 0u);
    movie->SetVisible(false);
}
