// EnMainSDM tests: the registered names and their order, a scene holding one object of every streamable class of
// the main library, and damaged links and lengths of those classes.
#include "engine/main/EnCollisionObject.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnSwitchNode.h"
#include "engine/main/EnTextureEffect.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
class EnMainSDMTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

class SceneLODData : public EnLODData
{
public:
    i32 GetLODLevel(EnCamera*, EnLODNode*) override { return 0; }
    void UpdateWorldData(EnLODNode*) override {}
    EnLODData* Duplicate() override { return new SceneLODData; }
    i32 GetLODIndex(i32 iLevel) override { return iLevel; }
};

class SceneCollision : public EnCollisionObject
{
public:
    void RecreateWorldData() override {}
    void UpdateWorldData() override {}
    EnObject* CreateClone(EnCloningProcess& kProcess) override
    {
        SceneCollision* pk = new SceneCollision;
        CopyMembers(pk, kProcess);
        return pk;
    }
};

class SceneController : public EnTimeController
{
public:
    void Update(f32) override {}
    bool HasRequiredTargetType() const override { return true; }
    EnObject* CreateClone(EnCloningProcess& kProcess) override
    {
        SceneController* pk = new SceneController;
        CopyMembers(pk, kProcess);
        return pk;
    }
};

// The abstract bases are saved under their own names: the test's subclasses stand in for them while loading.
EnObject* CreateSceneLODData(const char* const*, u32) { return new SceneLODData; }
EnObject* CreateSceneCollision(const char* const*, u32) { return new SceneCollision; }
EnObject* CreateSceneController(const char* const*, u32) { return new SceneController; }

const char* const NEW_NAMES[] = {
    "EnAlphaProperty",       "EnAmbientLight",      "EnBinaryExtraData",       "EnBooleanExtraData",
    "EnColorExtraData",      "EnDirectionalLight",  "EnDitherProperty",        "EnFloatExtraData",
    "EnFloatsExtraData",     "EnFogProperty",       "EnIntegerExtraData",      "EnIntegersExtraData",
    "EnLODNode",             "EnMaterialProperty",  "EnPointLight",            "EnRendererSpecificProperty",
    "EnShadeProperty",       "EnSortAdjustNode",    "EnSpecularProperty",      "EnSpotLight",
    "EnStencilProperty",     "EnStringsExtraData",  "EnSwitchNode",            "EnSwitchStringExtraData",
    "EnTextureEffect",       "EnVectorExtraData",   "EnVertexColorProperty",   "EnWireframeProperty",
};

EnPointer<EnNode> MakeSceneOfEveryClass()
{
    EnPointer<EnNode> spRoot(new EnNode);
    spRoot->SetName("Root");
    const char* const TEXTS[] = {"one", nullptr};
    const f32 FLOATS[] = {0.5f};
    const i32 INTS[] = {3, 4};
    EnBinaryExtraData* pkBinary = new EnBinaryExtraData;
    pkBinary->SetValue("\x01\x02", 2);
    EnStringsExtraData* pkStrings = new EnStringsExtraData;
    pkStrings->SetArray(2, TEXTS);
    EnSwitchStringExtraData* pkSwitch = new EnSwitchStringExtraData;
    pkSwitch->SetArray(2, TEXTS);
    pkSwitch->SetIndex(0);
    EnIntegersExtraData* pkInts = new EnIntegersExtraData;
    pkInts->SetArray(2, INTS);
    EnExtraData* const DATA[] = {pkBinary,       new EnBooleanExtraData(true), new EnColorExtraData,
                                 new EnFloatExtraData(2.5f), new EnFloatsExtraData(1, FLOATS), new EnIntegerExtraData(9),
                                 pkInts,         pkStrings,                    pkSwitch,
                                 new EnVectorExtraData};
    for (EnExtraData* pk : DATA)
        spRoot->AddExtraDataAutoName(pk);

    EnSwitchNode* pkSwitchNode = new EnSwitchNode;
    EnLODNode* pkLOD = new EnLODNode;
    EnSortAdjustNode* pkSort = new EnSortAdjustNode;
    spRoot->AttachChild(pkSwitchNode);
    spRoot->AttachChild(pkLOD);
    spRoot->AttachChild(pkSort);
    pkSwitchNode->AttachChild(new EnNode);
    pkSwitchNode->SetIndex(0);
    pkLOD->SetLODData(new SceneLODData);
    pkLOD->AttachChild(new EnNode);
    pkSort->SetSortingMode(EnSortAdjustNode::SORTING_OFF);

    EnProperty* const PROPERTIES[] = {new EnAlphaProperty,       new EnDitherProperty,   new EnFogProperty,
                                      new EnMaterialProperty,    new EnRendererSpecificProperty,
                                      new EnShadeProperty,       new EnSpecularProperty, new EnStencilProperty,
                                      new EnVertexColorProperty, new EnWireframeProperty};
    for (EnProperty* pk : PROPERTIES)
        pkSort->AddProperty(pk);

    EnDynamicEffect* const EFFECTS[] = {new EnAmbientLight, new EnDirectionalLight, new EnPointLight, new EnSpotLight,
                                        new EnTextureEffect};
    for (EnDynamicEffect* pk : EFFECTS) {
        spRoot->AttachChild(pk);
        spRoot->AttachEffect(pk);
    }
    SceneCollision* pkCollision = new SceneCollision;
    pkCollision->SetSceneObject(pkSwitchNode);
    SceneController* pkController = new SceneController;
    pkController->SetTarget(pkSort);
    return spRoot;
}
} // namespace

TEST_F(EnMainSDMTest, RegistersSixtySixNamesInOrder)
{
    ASSERT_EQ(EnMainSDM::GetClassNameCount(), 66u);
    for (u32 i = 1; i < EnMainSDM::GetClassNameCount(); ++i)
        EXPECT_NE(EnMainSDM::GetClassNameAt(i - 1), nullptr);
    for (const char* pc : NEW_NAMES) {
        EXPECT_NE(EnStream::FindCreateFunction(pc), nullptr) << pc;
        bool bListed = false;
        for (u32 i = 0; i < EnMainSDM::GetClassNameCount(); ++i)
            bListed = bListed || std::strcmp(EnMainSDM::GetClassNameAt(i), pc) == 0;
        EXPECT_TRUE(bListed) << pc;
    }
    // The table follows the library's order, in which these neighbours stand so.
    const char* const PAIRS[][2] = {{"EnAlphaProperty", "EnAmbientLight"}, {"EnLODNode", "EnMaterialProperty"},
                                    {"EnSourceTexture", "EnSpecularProperty"}, {"EnSwitchStringExtraData", "EnTextureEffect"},
                                    {"EnVertexColorProperty", "EnVertWeightsExtraData"},
                                    {"EnAlphaAccumulator", "EnAlphaProperty"}, {"EnZBufferProperty", "EnAdditionalGeometryData"},
                                    {"EnTriStrips", "EnTriStripsData"}};
    auto IndexOf = [](const char* pc) {
        for (u32 i = 0; i < EnMainSDM::GetClassNameCount(); ++i)
            if (std::strcmp(EnMainSDM::GetClassNameAt(i), pc) == 0)
                return i32(i);
        return i32(-1);
    };
    for (const auto& k : PAIRS) {
        if (IndexOf(k[0]) >= 0) {
            EXPECT_LT(IndexOf(k[0]), IndexOf(k[1])) << k[0];
        }
    }
    EXPECT_EQ(EnMainSDM::GetClassNameAt(66), nullptr);
}

TEST_F(EnMainSDMTest, ASceneOfEveryClassRoundTrips)
{
    EnPointer<EnNode> spRoot = MakeSceneOfEveryClass();
    EnStream::RegisterCreateFunction("EnLODData", &CreateSceneLODData);
    EnStream::RegisterCreateFunction("EnCollisionObject", &CreateSceneCollision);
    EnStream::RegisterCreateFunction("EnTimeController", &CreateSceneController);
    EnStream kStream;
    const bool bLoaded = EnLoadObjects(kStream, EnSaveObjects({spRoot}));
    for (const char* pc : {"EnLODData", "EnCollisionObject", "EnTimeController"})
        EnStream::UnregisterCreateFunction(pc);
    ASSERT_TRUE(bLoaded) << kStream.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(spRoot));
    EXPECT_TRUE(spRoot->IsEqual(pkLoaded));
    auto* pkSwitch = EnDynamicCast<EnSwitchNode>(pkLoaded->GetAt(0));
    ASSERT_NE(pkSwitch, nullptr);
    ASSERT_NE(pkSwitch->GetCollisionObject(), nullptr);
    EXPECT_EQ(static_cast<EnCollisionObject*>(pkSwitch->GetCollisionObject())->GetSceneObject(), pkSwitch);

    // Every object prints its lines within their buffers (the sanitizer build sees any overrun).
    EnPtrList<EnAVObject> kObjects;
    u32 uLines = 0;
    std::vector<EnObject*> kAll = {pkLoaded, pkSwitch->GetCollisionObject()};
    for (u32 i = 0; i < pkLoaded->GetArrayCount(); ++i)
        kAll.push_back(pkLoaded->GetAt(i));
    for (u32 i = 0; i < pkLoaded->GetExtraDataSize(); ++i)
        kAll.push_back(pkLoaded->GetExtraDataAt(i));
    auto* pkSort = EnDynamicCast<EnSortAdjustNode>(pkLoaded->GetAt(2));
    ASSERT_NE(pkSort, nullptr);
    for (auto* pkPos = pkSort->GetPropertyList().GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        kAll.push_back(pkPos->m_pkElement);
    kAll.push_back(pkSort->GetControllers());
    for (EnObject* pk : kAll) {
        ASSERT_NE(pk, nullptr);
        EnViewerStringArray kLines;
        pk->GetViewerStrings(&kLines);
        for (u32 i = 0; i < kLines.GetSize(); ++i)
            uLines += kLines.GetAt(i) && std::strlen(kLines.GetAt(i)) > 0;
        EnFreeViewerStrings(kLines);
    }
    EXPECT_GT(uLines, kAll.size());
    // A clone lists properties in reverse, so only the switch node with its collision object is compared whole.
    EnPointer<EnObject> spClone(spRoot->GetAt(0)->Clone());
    EXPECT_TRUE(spClone->IsEqual(spRoot->GetAt(0)));
    auto* pkClonedCollision = static_cast<EnCollisionObject*>(static_cast<EnNode*>(spClone.Get())->GetCollisionObject());
    ASSERT_NE(pkClonedCollision, nullptr);
    EXPECT_EQ(pkClonedCollision->GetSceneObject(), spClone.Get());
}

TEST_F(EnMainSDMTest, DamagedLinksAndLengthsFail)
{
    const u32 V = 0x14060000;
    auto NodePart = [V](EnEsfBuilder& k) {
        k.NamedPart(V).Spatial().U32(0).U32(0xFFFFFFFF).U32(0).U32(0);
    };
    struct Case
    {
        const char* pcWhat;
        std::string kClass;
        std::vector<u8> kBody;
    };
    std::vector<Case> kCases;
    {
        EnEsfBuilder k;
        NodePart(k);
        k.U16(0).U32(0xFFFFFFFF).U32(5); // switch flags, index, data link
        kCases.push_back({"LOD data link", "EnLODNode", k.m_kBytes});
    }
    {
        EnEsfBuilder k;
        k.NamedPart(V).Spatial().U32(0).U32(0xFFFFFFFF).U8(1).U32(0);
        for (u32 i = 0; i < 12; ++i)
            k.F32(0.0f);
        k.U32(0).U16(1).U32(0).U32(0).U32(0).U32(9).U8(0).F32(1).F32(0).F32(0).F32(0);
        kCases.push_back({"texture link", "EnTextureEffect", k.m_kBytes});
    }
    {
        EnEsfBuilder k;
        k.NamedPart(V).U32(2).U32(0xFFFF).Text("ab");
        kCases.push_back({"strings text length", "EnStringsExtraData", k.m_kBytes});
    }
    {
        EnEsfBuilder k;
        k.NamedPart(V).U32(1).U32(0x7FFFFFFF).U32(0);
        kCases.push_back({"switch-string text length", "EnSwitchStringExtraData", k.m_kBytes});
    }
    {
        EnEsfBuilder k;
        k.U32(0xFFFFFFFF).U32(3).F32(1.0f);
        kCases.push_back({"floats count", "EnFloatsExtraData", k.m_kBytes});
    }
    {
        EnEsfBuilder k;
        k.NamedPart(V).U32(0xFFFFFFFF).U32(0); // name index far beyond an empty table
        kCases.push_back({"property name index", "EnFogProperty", k.m_kBytes});
    }
    for (const Case& c : kCases) {
        EnStream kStream;
        EXPECT_FALSE(EnLoadObjects(kStream, EnEsfBuilder::File(V, {{c.kClass, c.kBody}}))) << c.pcWhat;
        EXPECT_EQ(kStream.GetLastError(), u32(EnStream::ERROR_DAMAGED)) << c.pcWhat << ": " << kStream.GetLastErrorMessage();
        EXPECT_EQ(kStream.GetObjectCount(), 0u) << c.pcWhat;
    }
}

TEST_F(EnMainSDMTest, ShutdownRemovesEveryName)
{
    EnTestEngineScope kOwn;
    EnMainSDM::Shutdown();
    for (const char* pc : NEW_NAMES)
        EXPECT_EQ(EnStream::FindCreateFunction(pc), nullptr) << pc;
    EnMainSDM::Init();
    for (const char* pc : NEW_NAMES)
        EXPECT_NE(EnStream::FindCreateFunction(pc), nullptr) << pc;
}
