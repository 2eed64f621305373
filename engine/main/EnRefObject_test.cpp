// EnRefObject_test: the reference rule, the smart pointer and the class-record chains.
#include "engine/main/EnRefObject.h"

#include "engine/main/EnClassRecords.h"
#include "tests/EnTestAllocatorScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class EnProbeObject : public EnRefObject
{
public:
    explicit EnProbeObject(u32* destroyed = nullptr) : m_puDestroyed(destroyed) {}
    ~EnProbeObject() override
    {
        if (m_puDestroyed)
            ++*m_puDestroyed;
    }
    u32* m_puDestroyed;
    double m_fPayload = 1.0;
};

class EnRefObjectTest : public testing::Test
{
protected:
    EnTestAllocatorScope m_kAllocator;
};
} // namespace

TEST_F(EnRefObjectTest, ThePointerThatDropsTheLastReferenceDeletes)
{
    u32 destroyed = 0;
    const u32 live = EnRefObject::GetTotalObjectCount();
    EnProbeObject* object = new EnProbeObject(&destroyed);
    EXPECT_EQ(object->GetRefCount(), 0u);
    EXPECT_EQ(EnRefObject::GetTotalObjectCount(), live + 1);
    {
        EnPointer<EnProbeObject> first(object);
        EXPECT_EQ(object->GetRefCount(), 1u);
        EnPointer<EnProbeObject> second = first;
        EXPECT_EQ(object->GetRefCount(), 2u);
        // Assigning a pointer its own object keeps the count (no destroy in between).
        first = object;
        first.Assign(first.Get());
        second = second;
        EXPECT_EQ(object->GetRefCount(), 2u);
        EXPECT_EQ(destroyed, 0u);
        second.Release();
        EXPECT_EQ(object->GetRefCount(), 1u);
    }
    EXPECT_EQ(destroyed, 1u);
    EXPECT_EQ(EnRefObject::GetTotalObjectCount(), live);
}

TEST_F(EnRefObjectTest, AssignDropsTheOldAndHoldsTheNew)
{
    u32 destroyedA = 0, destroyedB = 0;
    EnPointer<EnProbeObject> holder(new EnProbeObject(&destroyedA));
    EnProbeObject* b = new EnProbeObject(&destroyedB);
    holder.Assign(b);
    EXPECT_EQ(destroyedA, 1u);
    EXPECT_EQ(b->GetRefCount(), 1u);
    holder = nullptr;
    EXPECT_EQ(destroyedB, 1u);
}

TEST(EnClassRecords, ChainsWalkToTheirRoots)
{
    namespace R = EnClassRecords;
    struct Case
    {
        const EnRTTI* m_pkRecord;
        std::vector<const char*> m_kChain;
    };
    const Case cases[] = {
        {&R::EnTimeSyncController, {"EnTimeSyncController", "EnShaderTimeController", "EnTimeController", "EnObject"}},
        {&R::EnScreenElements,
         {"EnScreenElements", "EnTriShape", "EnTriBasedGeom", "EnGeometry", "EnAVObject", "EnObjectNET", "EnObject"}},
        {&R::EnScreenElementsData, {"EnScreenElementsData", "EnTriShapeData", "EnTriBasedGeomData", "EnGeometryData",
                                 "EnObject"}},
        {&R::EnShader, {"EnShader"}},
        {&R::EnGPUProgram, {"EnGPUProgram"}},
        {&R::EnRenderStep, {"EnRenderStep"}},
        {&R::EnFragmentShaderInstanceDescriptor,
         {"EnFragmentShaderInstanceDescriptor", "EnShader::EnShaderInstanceDescriptor"}},
        {&R::EnPSysModifierFloatCtlr, {"EnPSysModifierFloatCtlr", "EnPSysModifierCtlr", "EnSingleInterpController",
                                    "EnInterpController", "EnTimeController", "EnObject"}},
        {&R::AdditiveLightMapsMaterial,
         {"AdditiveLightMapsMaterial", "EnStandardMaterial", "EnFragmentMaterial", "EnMaterial"}},
        {&R::EnSkyRenderView, {"EnSkyRenderView", "En3DRenderView", "EnRenderView"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> chain;
        for (const EnRTTI* at = c.m_pkRecord; at; at = at->GetBaseRTTI())
            chain.push_back(at->GetName());
        EXPECT_EQ(chain, std::vector<std::string>(c.m_kChain.begin(), c.m_kChain.end())) << c.m_kChain[0];
    }
    EXPECT_TRUE(R::EnScreenElements.IsKindOf(&R::EnTriShape));
    EXPECT_TRUE(R::EnScreenElements.IsKindOf(&R::EnAVObject));
    EXPECT_TRUE(R::EnScreenElementsData.IsKindOf(&R::EnTriShapeData));
    EXPECT_FALSE(R::EnScreenElementsData.IsKindOf(&R::EnTriShape));
    EXPECT_FALSE(R::EnTriShape.IsKindOf(&R::EnScreenElements));
    EXPECT_FALSE(R::EnObject.IsKindOf(nullptr));

    char buffer[16];
    EXPECT_TRUE(R::EnObject.CopyName(buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "EnObject");
    EXPECT_FALSE(R::EnTimeSyncController.CopyName(buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "");
}
