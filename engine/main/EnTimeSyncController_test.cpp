// EnTimeSyncController tests: key ranges and gate flag, the time datum on a render object, the target kind, the
// chain an owner saves, the clone and the viewer line.
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnTimeSyncController.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{
class EnTimeSyncControllerTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

class SyncDrawn : public EnRenderObject
{
};

class SyncShaderController : public EnShaderTimeController
{
public:
    void Update(f32) override {}
    bool HasRequiredTargetType() const override { return true; }
};

class SyncNextController : public EnTimeController
{
public:
    void Update(f32) override {}
    bool HasRequiredTargetType() const override { return true; }
};

EnObject* CreateSyncNextController(const char* const*, u32)
{
    return new SyncNextController;
}

EnObject* CreateSyncDrawn(const char* const*, u32)
{
    return new SyncDrawn;
}

u32 CountSyncTimeData(EnObjectNET* pk)
{
    u32 u = 0;
    for (u32 i = 0; i < pk->GetExtraDataSize(); ++i)
        if (pk->GetExtraDataAt(i)->GetName().EqualsText(EnTimeSyncController::TIME_DATA_NAME))
            ++u;
    return u;
}
} // namespace

TEST_F(EnTimeSyncControllerTest, KeyRangesAndGateFlag)
{
    EnPointer<SyncShaderController> spShader(new SyncShaderController);
    EXPECT_EQ(spShader->GetLoKeyTime(), -FLT_MAX);
    EXPECT_EQ(spShader->GetHiKeyTime(), FLT_MAX);
    EXPECT_STREQ(spShader->GetClassName(), "EnShaderTimeController");

    EnPointer<EnTimeSyncController> sp(new EnTimeSyncController);
    EXPECT_EQ(sp->GetLoKeyTime(), 0.0f);
    EXPECT_EQ(sp->GetHiKeyTime(), 0.0f);
    EXPECT_EQ(sp->GetFlags() & EnTimeController::FLAG_COMPARE_SCALED, 0);
    EXPECT_TRUE(sp->IsActive());
    EXPECT_EQ(sp->GetTimeData(), nullptr);
    EXPECT_NE(EnDynamicCast<EnShaderTimeController>(sp.Get()), nullptr);
    EXPECT_FALSE(sp->IsStreamable());
}

TEST_F(EnTimeSyncControllerTest, PublishesTheTimeOnItsTarget)
{
    EnPointer<EnTimeSyncController> sp(new EnTimeSyncController);
    sp->Update(1.0f); // no target, no datum: nothing to change
    EXPECT_EQ(sp->GetTimeData(), nullptr);

    EnPointer<SyncDrawn> spDrawn(new SyncDrawn);
    sp->SetTarget(spDrawn);
    EnFloatExtraData* pkData = sp->GetTimeData();
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(spDrawn->GetExtraData(EnFixedString(EnTimeSyncController::TIME_DATA_NAME)), pkData);
    EXPECT_EQ(pkData->GetValue(), 0.0f);
    EXPECT_EQ(spDrawn->GetControllers(), sp.Get());

    // The time itself, though the key range is 0 to 0.
    sp->Update(2.5f);
    EXPECT_EQ(pkData->GetValue(), 2.5f);
    sp->Stop();
    sp->Update(3.0f); // the gate holds an inactive controller
    EXPECT_EQ(pkData->GetValue(), 2.5f);
    sp->Start(0.0f);
    sp->Update(3.0f);
    EXPECT_EQ(pkData->GetValue(), 3.0f);

    // Detached, it keeps its datum and writes nothing.
    sp->SetTarget(nullptr);
    EXPECT_EQ(sp->GetTimeData(), pkData);
    sp->Update(4.0f);
    EXPECT_EQ(pkData->GetValue(), 3.0f);
}

TEST_F(EnTimeSyncControllerTest, ReusesTheTargetsTimeDatum)
{
    EnPointer<SyncDrawn> spDrawn(new SyncDrawn);
    EnFloatExtraData* pkOld = new EnFloatExtraData(7.0f);
    pkOld->SetName(EnTimeSyncController::TIME_DATA_NAME);
    ASSERT_TRUE(spDrawn->AddExtraData(EnFixedString(EnTimeSyncController::TIME_DATA_NAME), pkOld));

    EnPointer<EnTimeSyncController> sp(new EnTimeSyncController);
    sp->SetTarget(spDrawn);
    EXPECT_EQ(sp->GetTimeData(), pkOld);
    EXPECT_EQ(CountSyncTimeData(spDrawn), 1u);
    EXPECT_EQ(spDrawn->GetExtraDataSize(), 1u);

    // Two controllers on one object share the datum too.
    EnPointer<EnTimeSyncController> spSecond(new EnTimeSyncController);
    spSecond->SetTarget(spDrawn);
    EXPECT_EQ(spSecond->GetTimeData(), pkOld);
    EXPECT_EQ(CountSyncTimeData(spDrawn), 1u);
}

TEST_F(EnTimeSyncControllerTest, TargetKind)
{
    EnPointer<EnTimeSyncController> sp(new EnTimeSyncController);
    EXPECT_FALSE(sp->HasRequiredTargetType());
    EnPointer<EnNode> spNode(new EnNode);
    sp->SetTarget(spNode);
    EXPECT_FALSE(sp->HasRequiredTargetType());
    EnPointer<SyncDrawn> spDrawn(new SyncDrawn);
    sp->SetTarget(spDrawn);
    EXPECT_TRUE(sp->HasRequiredTargetType());
}

TEST_F(EnTimeSyncControllerTest, AnOwnersSaveSkipsIt)
{
    // The abstract bases are saved under their own names: the test's subclasses stand in for them while loading.
    EnStream::RegisterCreateFunction("EnTimeController", &CreateSyncNextController);
    EnStream::RegisterCreateFunction("EnRenderObject", &CreateSyncDrawn);
    for (bool bFollowed : {true, false}) {
        EnPointer<SyncDrawn> spDrawn(new SyncDrawn);
        EnPointer<SyncNextController> spNext(new SyncNextController);
        if (bFollowed)
            spNext->SetTarget(spDrawn);
        EnPointer<EnTimeSyncController> spSync(new EnTimeSyncController);
        spSync->SetTarget(spDrawn);
        ASSERT_EQ(spDrawn->GetControllers(), spSync.Get());

        const std::vector<u8> kFile = EnSaveObjects({spDrawn});
        ASSERT_FALSE(kFile.empty());
        EXPECT_FALSE(EnContainsBytes(kFile, EnBytes().Text("EnTimeSyncController"))) << bFollowed;
        // The time datum is saved with its owner like any other.
        EXPECT_TRUE(EnContainsBytes(kFile, EnBytes().Text(EnTimeSyncController::TIME_DATA_NAME))) << bFollowed;

        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        auto* pkLoaded = EnDynamicCast<EnObjectNET>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        EnTimeController* pkFirst = pkLoaded->GetControllers();
        if (bFollowed) {
            ASSERT_NE(pkFirst, nullptr);
            EXPECT_NE(dynamic_cast<SyncNextController*>(pkFirst), nullptr);
            EXPECT_EQ(pkFirst->GetNext(), nullptr);
        } else {
            EXPECT_EQ(pkFirst, nullptr);
        }
    }
    EnStream::UnregisterCreateFunction("EnTimeController");
    EnStream::UnregisterCreateFunction("EnRenderObject");
}

TEST_F(EnTimeSyncControllerTest, CloneFindsItsOwnDatum)
{
    EnPointer<SyncDrawn> spDrawn(new SyncDrawn);
    EnPointer<EnTimeSyncController> sp(new EnTimeSyncController);
    sp->SetTarget(spDrawn);
    sp->SetFrequency(2.0f);
    EnPointer<EnObject> spClone(sp->Clone());
    auto* pkClone = EnDynamicCast<EnTimeSyncController>(spClone);
    ASSERT_NE(pkClone, nullptr);
    EXPECT_NE(pkClone, sp.Get());
    EXPECT_EQ(pkClone->GetFrequency(), 2.0f);
    EXPECT_EQ(pkClone->GetTimeData(), nullptr);

    EnPointer<SyncDrawn> spOther(new SyncDrawn);
    pkClone->SetTarget(spOther);
    ASSERT_NE(pkClone->GetTimeData(), nullptr);
    EXPECT_NE(pkClone->GetTimeData(), sp->GetTimeData());

    EnViewerStringArray kLines;
    sp->GetViewerStrings(&kLines);
    ASSERT_EQ(kLines.GetSize(), 1u);
    EXPECT_STREQ(kLines.GetAt(0), "--- EnTimeSyncController ---");
    EnFreeViewerStrings(kLines);
}
