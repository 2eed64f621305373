// ZrSceneGraph tests: transforms and their tolerances, node visibility in the engine flags, transform handler chains
// (default and virtual-node), and scene graphs loaded from a scene file through the scene-file manager.
#include "scene/ZrSceneGraph.h"

#include "app/ZrErrorContext.h"
#include "app/ZrEsfManager.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
EnNode* MakeGraphTestNode(const char* name)
{
    EnNode* node = new EnNode;
    node->SetName(name);
    return node;
}

ZrTransform Placed(f32 x, f32 y, f32 z, f32 scale)
{
    return ZrTransform(ZrMat3::IDENTITY, ZrVec3(x, y, z), scale);
}

void ExpectSameTransform(const ZrTransform& actual, const ZrTransform& expected)
{
    for (u32 i = 0; i < 9; ++i)
        EXPECT_NEAR(actual.m_mRotation[i], expected.m_mRotation[i], 1e-5f) << i;
    EXPECT_NEAR(actual.m_vTranslation.m_fX, expected.m_vTranslation.m_fX, 1e-5f);
    EXPECT_NEAR(actual.m_vTranslation.m_fY, expected.m_vTranslation.m_fY, 1e-5f);
    EXPECT_NEAR(actual.m_vTranslation.m_fZ, expected.m_vTranslation.m_fZ, 1e-5f);
    EXPECT_NEAR(actual.m_fScale, expected.m_fScale, 1e-5f);
}

// Root { Child "Twin", Body { Twin } }.
std::string SaveGraphTestScene()
{
    EnPointer<EnNode> root(MakeGraphTestNode("Root"));
    root->SetTranslate(EnPoint3(5.0f, 6.0f, 7.0f));
    root->AttachChild(MakeGraphTestNode("Twin"));
    EnNode* body = MakeGraphTestNode("Body");
    body->AttachChild(MakeGraphTestNode("Twin"));
    root->AttachChild(body);
    const std::vector<u8> bytes = EnSaveObjects({root});
    return std::string(bytes.begin(), bytes.end());
}

class GraphErrorRecorder : public ZrErrorContext
{
public:
    void ReportError(const ZrStringBase8& text) override { m_strErrorText = ZrString8(text); }
};

ZrRefPtr<ZrSceneGraph::Descriptor> MakeGraphDescriptor(const char16_t* path, const char* root)
{
    ZrRefPtr<ZrSceneGraph::Descriptor> descriptor(new ZrSceneGraph::Descriptor);
    descriptor->Prop_SetEsfPath(ZrPath(path));
    descriptor->Prop_SetRootName(ZrString8(root));
    return descriptor;
}
class SceneGraphNodeTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrTestStartSceneFramework(); }
};
} // namespace

TEST(ZrTransformTest, ToleranceAndConstants)
{
    ZrTransform nearly;
    nearly.m_fScale = 1.0f + 1.0f / 4194304.0f; // 1 + 2^-22
    EXPECT_FALSE(nearly.IsIdentity());
    EXPECT_TRUE(ZrTransform().IsIdentity());
    EXPECT_TRUE(ZrTransform::Zero().IsZero());
    EXPECT_EQ(ZrTransform::Zero().m_fScale, 0.0f);
    EXPECT_EQ(ZrTransform::Identity().m_fScale, 1.0f);
    ZrTransform negative;
    negative.SetScale(-2.0f);
    EXPECT_EQ(negative.GetScale(), -2.0f);

    ZrMat3 turn;
    turn.RotZ(0.5f);
    const ZrTransform a(turn, ZrVec3(1.0f, 2.0f, 3.0f), 2.0f);
    const ZrTransform b = Placed(4.0f, 0.0f, 0.0f, 3.0f);
    ExpectSameTransform((a * b) * (a * b).Inverse(), ZrTransform());
    const ZrVec3 moved = (a * b).TransformPoint(ZrVec3(0.0f, 0.0f, 0.0f));
    const ZrVec3 direct = a.TransformPoint(b.TransformPoint(ZrVec3(0.0f, 0.0f, 0.0f)));
    EXPECT_FLOAT_EQ(moved.m_fX, direct.m_fX);
    EXPECT_FLOAT_EQ(moved.m_fY, direct.m_fY);
}

TEST_F(SceneGraphNodeTest, VisibilityLivesInTheEngineFlags)
{
    ZrNodeVisibility::ResetForTests();
    struct Case
    {
        u16 flags;    // engine flags before
        bool visible; // SetVisible arguments
        u8 mask;
        bool camera; // visible to cameras and shadows after
        bool shadows;
        bool request; // transform request set
    };
    const Case cases[] = {
        {0x0001, true, 0x80, true, true, true},     // hidden by the engine bit, shown again
        {0x0000, false, 0x40, false, true, false},  // hidden from cameras only
        {0x01FE, false, 0x20, true, false, false},  // engine bits 0x0002..0x0100 survive
        {0x0000, false, 0x80, false, false, false}, // hidden from everything
    };
    for (const Case& c : cases) {
        ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph);
        ZrSceneGraphNode* node = graph->GetRootNode();
        node->GetEngineObject()->SetFlags(c.flags);
        graph->ClearUpdateRequests();
        node->SetVisible(c.visible, c.mask);
        EXPECT_EQ(ZrNodeVisibility::IsVisibleToCamera(node), c.camera) << c.flags;
        EXPECT_EQ(ZrNodeVisibility::IsVisibleToShadows(node), c.shadows) << c.flags;
        EXPECT_EQ((graph->GetPendingUpdates() & ZrSceneGraph::UPDATE_TRANSFORMS) != 0, c.request) << c.flags;
        EXPECT_EQ(node->GetEngineObject()->GetFlags() & 0x01FE, c.flags & 0x01FE);
    }
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph);
    graph->GetRootNode()->GetEngineObject()->SetFlags(0x0001);
    EXPECT_FALSE(graph->GetRootNode()->IsVisible(0x80));

    const u8 expected[] = {0x10, 0x08, 0x04, 0x02, 0x01, 0x00};
    for (u8 bit : expected)
        EXPECT_EQ(ZrNodeVisibility::AllocateVisibilityContext(true, false), bit);
    EXPECT_EQ(ZrNodeVisibility::GetCameraMask(), 0xDF);
    EXPECT_EQ(ZrNodeVisibility::GetShadowMask(), 0xA0);
    ZrNodeVisibility::ResetForTests();
}

TEST_F(SceneGraphNodeTest, ScaleIsStoredAbsoluteAndHandlersKeepThePose)
{
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph);
    ZrSceneGraphNode* node = graph->GetRootNode();
    node->SetLocalScale(-2.0f);
    EXPECT_EQ(node->GetEngineObject()->GetScale(), 2.0f);
    node->SetLocalTransform(Placed(1.0f, 2.0f, 3.0f, 1.5f));

    ZrRefPtr<ZrDefaultTransformHandler> first(new ZrDefaultTransformHandler);
    ZrRefPtr<ZrDefaultTransformHandler> second(new ZrDefaultTransformHandler);
    ASSERT_TRUE(node->AddTransformHandler(first.Get(), false));
    EXPECT_EQ(first->GetNode(), node);
    ASSERT_TRUE(node->AddTransformHandler(second.Get(), false));
    EXPECT_EQ(first->GetNode(), nullptr);
    EXPECT_EQ(second->GetNode(), node);
    EXPECT_EQ(first->GetNextHandler(), second.Get());
    ExpectSameTransform(node->GetLocalTransform(), Placed(1.0f, 2.0f, 3.0f, 1.5f));

    // Writes go along the chain to the engine object.
    node->SetLocalTranslation(ZrVec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(node->GetEngineObject()->GetTranslate().m_fX, 4.0f);

    ASSERT_TRUE(node->RemoveTransformHandler(second.Get()));
    EXPECT_EQ(first->GetNode(), node);
    EXPECT_EQ(first->GetNextHandler(), nullptr);
    ASSERT_TRUE(node->RemoveTransformHandler(first.Get()));
    EXPECT_EQ(node->GetTransformHandler(), nullptr);
    EXPECT_EQ(first->GetNode(), nullptr);
    node->SetLocalScale(3.0f);
    EXPECT_EQ(node->GetEngineObject()->GetScale(), 3.0f);
    EXPECT_FALSE(node->RemoveTransformHandler(first.Get()));
}

TEST_F(SceneGraphNodeTest, AVirtualNodeHandlerMovesTheNodeWithItsOffset)
{
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph);
    ZrSceneGraphNode* node = graph->GetRootNode();
    node->SetLocalTransform(Placed(1.0f, 0.0f, 0.0f, 1.0f));
    ZrRefPtr<ZrVirtualNodeTransformHandler> handler(new ZrVirtualNodeTransformHandler);
    ASSERT_TRUE(node->AddTransformHandler(handler.Get(), true));
    handler->SetOffset(Placed(10.0f, 0.0f, 0.0f, 2.0f));
    handler->Apply();
    ExpectSameTransform(node->GetLocalTransform(), Placed(12.0f, 0.0f, 0.0f, 2.0f));
    // A write through the node keeps the offset: the relative pose changes.
    node->SetLocalTransform(Placed(14.0f, 0.0f, 0.0f, 2.0f));
    ExpectSameTransform(handler->GetVirtualLocal(), Placed(2.0f, 0.0f, 0.0f, 1.0f));
    // Back at the identity offset (as a scene instance does before it lets go), removal keeps the relative pose.
    handler->SetOffset(ZrTransform());
    handler->Apply();
    ASSERT_TRUE(node->RemoveTransformHandler(handler.Get()));
    ExpectSameTransform(ZrTransform::FromEngine(node->GetEngineObject()->GetLocalTransform()),
                    Placed(2.0f, 0.0f, 0.0f, 1.0f));
    // Detached while its offset still holds, the handler writes the virtual local back to the engine object; the
    // node's own removal then keeps the pose read before it.
    ZrRefPtr<ZrVirtualNodeTransformHandler> offset(new ZrVirtualNodeTransformHandler);
    ASSERT_TRUE(node->AddTransformHandler(offset.Get(), true));
    offset->SetOffset(Placed(10.0f, 0.0f, 0.0f, 2.0f));
    offset->Apply();
    ExpectSameTransform(node->GetLocalTransform(), Placed(14.0f, 0.0f, 0.0f, 2.0f));
    node->SetLocalTransform(Placed(16.0f, 0.0f, 0.0f, 2.0f));
    ExpectSameTransform(offset->GetVirtualLocal(), Placed(3.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(offset->DetachNode(node));
    ExpectSameTransform(ZrTransform::FromEngine(node->GetEngineObject()->GetLocalTransform()),
                        Placed(3.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(offset->AttachNode(node));
    ExpectSameTransform(node->GetLocalTransform(), Placed(16.0f, 0.0f, 0.0f, 2.0f));
    ASSERT_TRUE(node->RemoveTransformHandler(offset.Get()));
    ExpectSameTransform(ZrTransform::FromEngine(node->GetEngineObject()->GetLocalTransform()),
                        Placed(16.0f, 0.0f, 0.0f, 2.0f));
}

class SceneGraphFileTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrTempFolderFixture::SetUp();
        WriteFile(Work() / "scene.esf", SaveGraphTestScene());
        ZrEsfManager::Create();
    }
    void TearDown() override
    {
        ZrEsfManager::Destroy();
        ZrTempFolderFixture::TearDown();
    }
};

TEST_F(SceneGraphFileTest, TheFileIsReadOnceAndNodesAreWrappedOnDemand)
{
    ZrRefPtr<ZrEsf> first = ZrEsfManager::Find(ZrPath(u"scene.esf"));
    ZrRefPtr<ZrEsf> second = ZrEsfManager::Find(ZrPath(u"scene.esf"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), second.Get());

    GraphErrorRecorder errors;
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph);
    ZrRefPtr<ZrSceneGraph::Descriptor> descriptor = MakeGraphDescriptor(u"scene.esf", "Root");
    ASSERT_TRUE(graph->StreamInit(descriptor.Get(), &errors)) << errors.GetErrorText().CStr();
    EXPECT_EQ(graph->GetPendingUpdates(), 0xCFu);
    EXPECT_STREQ(graph->GetRootNode()->GetName(), "Root");
    EXPECT_EQ(graph->GetRootNode()->GetWorldTranslation().m_fX, 5.0f);
    // The clone is the graph's own: the cached file's tree is untouched by moves.
    graph->GetRootNode()->SetLocalTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(static_cast<EnNode*>(first->GetObjectAt(0))->GetTranslate().m_fX, 5.0f);

    ZrSceneGraphNode* body = graph->GetNode(ZrString8("Body"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(graph->GetNode(ZrString8("Body")), body);
    EXPECT_NE(graph->GetNode(ZrString8("Twin")), nullptr);
    const u32 cached = graph->GetCachedNodeCount();
    EXPECT_EQ(graph->GetNode(ZrString8("Nobody")), nullptr);
    EXPECT_EQ(graph->GetCachedNodeCount(), cached);
}

TEST_F(SceneGraphFileTest, MissingRootsAndFilesAreReportedToTheContext)
{
    GraphErrorRecorder errors;
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph);
    ZrRefPtr<ZrSceneGraph::Descriptor> noRoot = MakeGraphDescriptor(u"scene.esf", "Roof");
    EXPECT_FALSE(graph->StreamInit(noRoot.Get(), &errors));
    EXPECT_STREQ(errors.GetErrorText().CStr(), "Cannot find the root node \"Roof\" in scene.esf");
    ZrRefPtr<ZrSceneGraph::Descriptor> noFile = MakeGraphDescriptor(u"absent.esf", "Root");
    EXPECT_FALSE(graph->StreamInit(noFile.Get(), &errors));
    EXPECT_STREQ(errors.GetErrorText().CStr(), "Cannot load absent.esf");
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "ZrEsfManager: cannot open absent.esf for reading\n"), 1);
}

TEST(ZrEsfTexturePolicyTest, RelativeNamesGoUnderTheTextureFolder)
{
    const ZrPath folder(u"Textures");
    EXPECT_FALSE(ZrEsfTexturePolicy::ResolveTexturePath("", folder).IsValid());
    EXPECT_STREQ(ZrToUtf8(ZrEsfTexturePolicy::ResolveTexturePath("grass.dds", folder)).CStr(),
                 ZrToUtf8(ZrPath(u"Textures\\grass.dds")).CStr());
    EXPECT_STREQ(ZrToUtf8(ZrEsfTexturePolicy::ResolveTexturePath("grass.dds", ZrPath())).CStr(), "grass.dds");
}
