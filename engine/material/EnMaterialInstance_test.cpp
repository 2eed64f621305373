// EnMaterialInstance tests: when an instance asks its material, what a failing geometry set-up leaves, and the
// renumbering of its adapter table against the mesh's texture coordinates.
#include "engine/material/EnMaterialInstance.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshSDM.h"
#include "tests/EnTestFragmentShader.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

#include <vector>

// Named, as the tests of one folder share a translation unit.
namespace en_material_instance_test
{
// Hands out one shader and counts the questions.
class AskedMaterial : public EnMaterial
{
public:
    explicit AskedMaterial(EnShader* pkShader) : EnMaterial(EnFixedString("Asked")), m_spShader(pkShader) {}
    bool IsShaderCurrent(EnShader*, EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void* pkExtra) override
    {
        ++m_uCurrentCalls;
        m_pvExtra = pkExtra;
        return m_bCurrent;
    }
    EnShader* GetCurrentShader(EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void* pkExtra) override
    {
        ++m_uShaderCalls;
        m_pvExtra = pkExtra;
        return m_spShader;
    }
    void UnloadShaders() override {}

    EnPointer<EnShader> m_spShader;
    u32 m_uCurrentCalls = 0;
    u32 m_uShaderCalls = 0;
    void* m_pvExtra = nullptr;
    bool m_bCurrent = false;
};

class EnMaterialInstanceTest : public testing::Test
{
protected:
    EnMaterialInstanceTest()
    {
        if (!EnMeshSDM::IsInitialized()) {
            EnMeshSDM::Init();
            m_bMesh = true;
        }
    }
    ~EnMaterialInstanceTest() override
    {
        if (m_bMesh)
            EnMeshSDM::Shutdown();
    }

    EnTestMaterialScope m_kScope;
    bool m_bMesh = false;
};

TEST_F(EnMaterialInstanceTest, TheStateDecidesWhenTheMaterialIsAsked)
{
    EnPointer<EnTestFragmentShader> spShader = new EnTestFragmentShader(nullptr);
    EnPointer<AskedMaterial> spMaterial = new AskedMaterial(spShader);
    EnPointer<EnMesh> spMesh = new EnMesh();
    EnMaterialInstance kInstance(spMaterial, 5);
    EXPECT_EQ(kInstance.GetUpdateState(), u32(EnMaterialInstance::UPDATE_ALWAYS));

    // State 1: asked; the shader set up the geometry.
    EXPECT_EQ(kInstance.GetCurrentShader(spMesh, nullptr, nullptr), spShader.Get());
    EXPECT_EQ(spMaterial->m_uShaderCalls, 1u);
    EXPECT_EQ(reinterpret_cast<intptr_t>(spMaterial->m_pvExtra), 5);
    EXPECT_EQ(spShader->m_uSetupCalls, 1u);
    EXPECT_EQ(kInstance.GetUpdateState(), u32(EnMaterialInstance::UPDATE_ON_FLAG));

    // State 2: asked only while the object says its materials need it, and a current shader is kept.
    spMesh->SetMaterialNeedsUpdate(false);
    EXPECT_EQ(kInstance.GetCurrentShader(spMesh, nullptr, nullptr), spShader.Get());
    EXPECT_EQ(spMaterial->m_uCurrentCalls, 0u);
    spMesh->SetMaterialNeedsUpdate(true);
    spMaterial->m_bCurrent = true;
    EXPECT_EQ(kInstance.GetCurrentShader(spMesh, nullptr, nullptr), spShader.Get());
    EXPECT_EQ(spMaterial->m_uCurrentCalls, 1u);
    EXPECT_EQ(spMaterial->m_uShaderCalls, 1u);

    // State 0: the cached shader without asking, then state 2.
    spMaterial->m_bCurrent = false;
    kInstance.SetUpdateState(EnMaterialInstance::UPDATE_NONE);
    EXPECT_EQ(kInstance.GetCurrentShader(spMesh, nullptr, nullptr), spShader.Get());
    EXPECT_EQ(spMaterial->m_uCurrentCalls, 1u);
    EXPECT_EQ(spMaterial->m_uShaderCalls, 1u);
    EXPECT_EQ(kInstance.GetUpdateState(), u32(EnMaterialInstance::UPDATE_ON_FLAG));

    // No extra data travels as -1; without a material the cached shader stands.
    EnMaterialInstance kPlain(spMaterial);
    kPlain.GetCurrentShader(spMesh, nullptr, nullptr);
    EXPECT_EQ(reinterpret_cast<intptr_t>(spMaterial->m_pvExtra), -1);
    EnMaterialInstance kEmpty;
    EXPECT_EQ(kEmpty.GetCurrentShader(spMesh, nullptr, nullptr), nullptr);
    EXPECT_EQ(kEmpty.GetUpdateState(), u32(EnMaterialInstance::UPDATE_ALWAYS));
}

TEST_F(EnMaterialInstanceTest, AFailingGeometrySetUpLeavesNoShader)
{
    EnPointer<EnTestFragmentShader> spShader = new EnTestFragmentShader(nullptr);
    spShader->m_bSetupGeometry = false;
    EnPointer<AskedMaterial> spMaterial = new AskedMaterial(spShader);
    EnPointer<EnMesh> spMesh = new EnMesh();
    EnMaterialInstance kInstance(spMaterial);
    EXPECT_EQ(kInstance.GetCurrentShader(spMesh, nullptr, nullptr), nullptr);
    EXPECT_EQ(kInstance.GetCachedShader(), nullptr);
    EXPECT_EQ(spShader->m_uSetupCalls, 1u);
    EXPECT_EQ(kInstance.GetSemanticAdapterTable().GetEntryCount(), 0u);
}

TEST_F(EnMaterialInstanceTest, TextureCoordinatesAreRenumberedToTheMeshsIndices)
{
    const EnFixedString kTexCoord("TEXCOORD");
    const EnFixedString kPosition("POSITION");
    const struct
    {
        std::vector<u32> m_kMeshSets;
        u8 m_uFirst;
        u8 m_uSecond;
    } CASES[] = {
        {{2, 3}, 2, 3},    // moved to what the mesh has
        {{3}, 0, 1},       // too few: left as the shader's
        {{0, 1, 2}, 0, 1}, // everything there: untouched
        {{1, 4}, 1, 4},
    };
    for (const auto& kCase : CASES) {
        EnPointer<EnTestFragmentShader> spShader = new EnTestFragmentShader(nullptr);
        EnSemanticAdapterTable& kTable = spShader->GetSemanticAdapterTable();
        kTable.ResetTable(4);
        kTable.SetGenericSemantic(0, kPosition, 0);
        kTable.SetGenericSemantic(1, kTexCoord, 0);
        kTable.SetGenericSemantic(2, kTexCoord, 1);
        kTable.SetRendererSemantic(2, kTexCoord, 5);
        EnPointer<EnMesh> spMesh = new EnMesh();
        const float afData[12] = {};
        spMesh->AddStream(kPosition, 0, EnDataStreamElement::F_FLOAT32_3, 1, 0x11, EnDataStream::USAGE_VERTEX, afData);
        for (u32 uSet : kCase.m_kMeshSets)
            spMesh->AddStream(kTexCoord, uSet, EnDataStreamElement::F_FLOAT32_2, 1, 0x11, EnDataStream::USAGE_VERTEX,
                              afData);
        EnMaterialInstance* pkInstance = nullptr;
        spShader->m_pfnSetupGeometry = [&](EnRenderObject* pkObject, void* pvInstance) {
            pkInstance = static_cast<EnMaterialInstance*>(pvInstance);
            pkInstance->UpdateSemanticAdapterTable(static_cast<EnMesh*>(pkObject));
            return true;
        };
        EnPointer<AskedMaterial> spMaterial = new AskedMaterial(spShader);
        EnMaterialInstance kInstance(spMaterial);
        ASSERT_TRUE(kInstance.GetCurrentShader(spMesh, nullptr, nullptr));
        ASSERT_EQ(pkInstance, &kInstance);
        const EnSemanticAdapterTable& kCopy = kInstance.GetSemanticAdapterTable();
        ASSERT_EQ(kCopy.GetEntryCount(), 4u);
        EXPECT_EQ(kCopy.GetEntry(0).m_uGenericIndex, 0u);
        EXPECT_EQ(kCopy.GetEntry(1).m_uGenericIndex, kCase.m_uFirst);
        EXPECT_EQ(kCopy.GetEntry(2).m_uGenericIndex, kCase.m_uSecond);
        EXPECT_EQ(kCopy.GetEntry(2).m_uRendererIndex, 5u);
        EXPECT_TRUE(kCopy.GetEntry(3).IsEmpty());
        // The shader's own table is not touched.
        EXPECT_EQ(kTable.GetEntry(1).m_uGenericIndex, 0u);
        EXPECT_EQ(kTable.GetEntry(2).m_uGenericIndex, 1u);
        kInstance.ClearCachedShader();
        EXPECT_EQ(kInstance.GetSemanticAdapterTable().GetEntryCount(), 0u);
    }
}

TEST_F(EnMaterialInstanceTest, WithoutAShaderTheMaterialIsAskedWhileTheFlagIsSet)
{
    EnPointer<AskedMaterial> spMaterial = new AskedMaterial(nullptr);
    EnMaterialInstance kInstance(spMaterial);
    EnPointer<EnMesh> spMesh = new EnMesh();
    EXPECT_EQ(kInstance.GetCurrentShader(spMesh, nullptr, nullptr), nullptr);
    spMesh->SetMaterialNeedsUpdate(true);
    EXPECT_EQ(kInstance.GetCurrentShader(spMesh, nullptr, nullptr), nullptr);
    EXPECT_EQ(spMaterial->m_uShaderCalls, 2u);
    // A render object's pushed-down state sets the flag again.
    spMesh->SetMaterialNeedsUpdate(false);
    spMesh->UpdateEffectsDownward(nullptr);
    EXPECT_TRUE(spMesh->GetMaterialNeedsUpdate());
}
TEST_F(EnMaterialInstanceTest, MaterialsAppliedToAnObjectKeepOneInstanceEach)
{
    EnPointer<EnTestFragmentShader> spShader = new EnTestFragmentShader(nullptr);
    EnPointer<AskedMaterial> spFirst = new AskedMaterial(spShader);
    EnPointer<AskedMaterial> spSecond = new AskedMaterial(nullptr);
    EnPointer<AskedMaterial> spThird = new AskedMaterial(nullptr);
    EnPointer<EnMesh> spMesh = new EnMesh();
    EXPECT_EQ(EnMaterialInstanceList::GetActiveShader(spMesh), nullptr);
    EXPECT_FALSE(EnMaterialInstanceList::ApplyMaterial(spMesh, nullptr, 0));
    EXPECT_TRUE(EnMaterialInstanceList::ApplyMaterial(spMesh, spFirst, 3));
    EXPECT_FALSE(EnMaterialInstanceList::ApplyMaterial(spMesh, spFirst, 3));
    EnMaterialInstanceList* pkList = EnMaterialInstanceList::Get(spMesh, false);
    ASSERT_TRUE(pkList);
    EXPECT_EQ(pkList->GetActive(), EnMaterialInstanceList::NO_ACTIVE);
    EXPECT_EQ(pkList->GetAt(0)->GetExtraData(), 3u);

    // Through the renderer's service, as the default material is applied.
    ASSERT_TRUE(EnRenderer::GetMaterialServices().m_pfnApplyAndActivateMaterial);
    EXPECT_TRUE(EnRenderer::GetMaterialServices().m_pfnApplyAndActivateMaterial(spMesh, spSecond, 0));
    EXPECT_EQ(pkList->GetCount(), 2u);
    EXPECT_EQ(pkList->GetActive(), 1);
    EXPECT_TRUE(EnMaterialInstanceList::ApplyAndActivateMaterial(spMesh, spThird, 0));
    EXPECT_EQ(pkList->GetCount(), 3u);
    EXPECT_EQ(pkList->GetActive(), 2);
    // Applying one already there activates it where it is, adding nothing, its extra data kept.
    EXPECT_TRUE(EnMaterialInstanceList::ApplyAndActivateMaterial(spMesh, spFirst, 9));
    EXPECT_EQ(pkList->GetCount(), 3u);
    EXPECT_EQ(pkList->GetActive(), 0);
    EXPECT_EQ(pkList->GetAt(0)->GetExtraData(), 3u);
    EXPECT_TRUE(EnMaterialInstanceList::SetActiveMaterial(spMesh, spFirst));
    EXPECT_EQ(EnMaterialInstanceList::GetActiveShader(spMesh), spShader.Get());

    // Removing moves the last into the gap; the active one keeps being active where it moves.
    EXPECT_TRUE(EnMaterialInstanceList::SetActiveMaterial(spMesh, spThird));
    EXPECT_TRUE(EnMaterialInstanceList::RemoveMaterial(spMesh, spSecond));
    EXPECT_EQ(pkList->GetCount(), 2u);
    EXPECT_EQ(pkList->GetAt(1)->GetMaterial(), spThird.Get());
    EXPECT_EQ(pkList->GetActive(), 1);
    EXPECT_FALSE(EnMaterialInstanceList::RemoveMaterial(spMesh, spSecond));
    EXPECT_TRUE(EnMaterialInstanceList::RemoveMaterial(spMesh, spThird));
    EXPECT_EQ(pkList->GetActive(), EnMaterialInstanceList::NO_ACTIVE);
    EXPECT_FALSE(EnMaterialInstanceList::SetActiveMaterial(spMesh, spThird));
    EXPECT_TRUE(EnMaterialInstanceList::ApplyAndActivateMaterial(spMesh, nullptr, 0));
    EXPECT_EQ(pkList->GetActive(), EnMaterialInstanceList::NO_ACTIVE);

    // The object's end lets the materials go.
    const u32 uRefs = spFirst->GetRefCount();
    EnRefObject* pkKeep = spMesh->GetMaterialInstances();
    EnAddRef(pkKeep);
    const u32 uMeshRefs = spMesh->GetRefCount();
    spMesh = nullptr;
    EXPECT_EQ(uMeshRefs, 1u);
    EXPECT_EQ(pkKeep->GetRefCount(), 1u);
    EnDropRef(pkKeep);
    EXPECT_EQ(spFirst->GetRefCount(), uRefs - 1);
}
} // namespace en_material_instance_test
