// EnShaderInfo_test: shader information records, attribute names, technique records, shader library bases, the
// constant-map cache extra data, stream-output descriptions and the shared shader tables.
#include "engine/main/EnShaderInfo.h"

#include "engine/main/EnSCMExtraData.h"
#include "engine/main/EnShaderLibraryBase.h"
#include "engine/main/EnShaderTechniquesInfo.h"
#include "engine/main/EnStreamOutputDesc.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class EnShaderInfoTest : public testing::Test
{
protected:
    EnTestEngineScope m_kScope;
};

// Counts its destructions, to tell an outright delete from a dropped reference.
class EnCountedShaderInfo : public EnShaderInfo
{
public:
    ~EnCountedShaderInfo() override { ++s_uDestroyed; }
    static u32 s_uDestroyed;
};
u32 EnCountedShaderInfo::s_uDestroyed = 0;
} // namespace

TEST_F(EnShaderInfoTest, RangesStartEmptyAndWidenWithEachValue)
{
    EnPointer<EnShaderInfo> spInfo = new EnShaderInfo;
    for (u32 range = 0; range < EnShaderInfo::RANGE_COUNT; ++range) {
        EXPECT_EQ(spInfo->GetMinimum(range), 0xFFFFFFFFu);
        EXPECT_EQ(spInfo->GetMaximum(range), 0u);
    }
    spInfo->AddToRange(2, 0x200);
    spInfo->AddToRange(2, 0x100);
    EXPECT_EQ(spInfo->GetMinimum(2), 0x100u);
    EXPECT_EQ(spInfo->GetMaximum(2), 0x200u);
    EXPECT_EQ(spInfo->GetMinimum(1), 0xFFFFFFFFu);
    EXPECT_EQ(spInfo->GetShortValue(), 0xFFFF);
    EXPECT_EQ(spInfo->GetFlags(), 0u);
    spInfo->SetFlags(0x2A);
    spInfo->SetFlag(EnShaderInfo::FLAG_BIT3, false);
    EXPECT_TRUE(spInfo->HasFlag(EnShaderInfo::FLAG_BIT1));
    EXPECT_FALSE(spInfo->HasFlag(EnShaderInfo::FLAG_BIT3));
    EXPECT_TRUE(spInfo->HasFlag(EnShaderInfo::FLAG_BIT5));
    spInfo->ClearFlags(0x20);
    EXPECT_EQ(spInfo->GetFlags(), 0x02u);
}

TEST_F(EnShaderInfoTest, NamesAreOwnedCopiesAndAttributeNamesHaveNoBlanks)
{
    EnPointer<EnShaderInfo> spInfo = new EnShaderInfo;
    spInfo->SetName("");
    EXPECT_EQ(spInfo->GetName(), nullptr);
    std::string text = "Skin";
    spInfo->SetName(text.c_str());
    text[0] = 'X';
    EXPECT_STREQ(spInfo->GetName(), "Skin");
    spInfo->SetDescription(nullptr);
    EXPECT_EQ(spInfo->GetDescription(), nullptr);

    const std::pair<const char*, const char*> names[] = {
        {"a b", "a_b"}, {"tab\there", "tab_here"}, {"plain", "plain"}, {" both\r\n", "_both__"},
    };
    EnPointer<EnShaderAttributeDesc> spAttribute = new EnShaderAttributeDesc;
    for (const auto& [given, stored] : names) {
        spAttribute->SetName(given);
        EXPECT_STREQ(spAttribute->GetName(), stored) << given;
    }
    spAttribute->SetName(nullptr);
    EXPECT_EQ(spAttribute->GetName(), nullptr);
}

TEST_F(EnShaderInfoTest, LibraryRecordsFillTheFirstEmptySlot)
{
    EnPointer<EnShaderLibraryInfo> spLibrary = new EnShaderLibraryInfo;
    EXPECT_FALSE(spLibrary->AddShaderInfo(nullptr));
    EXPECT_EQ(spLibrary->GetShaderInfoCount(), 0u);
    EnPointer<EnShaderInfo> spA = new EnShaderInfo, spB = new EnShaderInfo;
    EXPECT_TRUE(spLibrary->AddShaderInfo(spA));
    EXPECT_TRUE(spLibrary->AddShaderInfo(spB));
    EXPECT_EQ(spLibrary->GetShaderInfoCount(), 2u);
    EXPECT_EQ(spLibrary->GetShaderInfo(1), spB.Get());
    EXPECT_EQ(spA->GetRefCount(), 2u);
    spLibrary = nullptr;
    EXPECT_EQ(spA->GetRefCount(), 1u);
}

TEST_F(EnShaderInfoTest, TechniqueRecordsGrowToTheirIndexAndAreOwned)
{
    EnCountedShaderInfo::s_uDestroyed = 0;
    EnShaderTechniquesInfo* info = new EnShaderTechniquesInfo;
    info->IncRefCount();
    info->SetTechniqueCount(2);
    EnCountedShaderInfo* technique = new EnCountedShaderInfo;
    info->SetTechniqueInfo(5, technique);
    EXPECT_EQ(info->GetTechniques().GetCapacity(), 6u);
    EXPECT_EQ(info->GetTechniqueInfo(5), technique);
    EXPECT_EQ(info->GetTechniques().GetEffectiveSize(), 1u);
    info->SetTechniqueInfo(1, new EnCountedShaderInfo);
    EXPECT_EQ(info->GetTechniques().GetCapacity(), 6u);

    EnShaderAttributeDesc* attribute = new EnShaderAttributeDesc;
    attribute->IncRefCount();
    info->AddAttribute(attribute);
    info->AddAttribute(nullptr);
    EXPECT_EQ(info->GetAttributes().GetCount(), 1u);
    EXPECT_EQ(attribute->GetRefCount(), 2u);
    info->DecRefCount();
    EXPECT_EQ(EnCountedShaderInfo::s_uDestroyed, 2u);
    EXPECT_EQ(attribute->GetRefCount(), 1u);
    attribute->DecRefCount();
}

namespace
{
class EnTestShaderLibrary : public EnShaderLibraryBase
{
public:
    EnTestShaderLibrary() : EnShaderLibraryBase("EnTestShaderLibrary") {}
};
} // namespace

TEST_F(EnShaderInfoTest, TheBaseLibraryFindsNoShaderAndCountsItsInformationOnce)
{
    EnPointer<EnTestShaderLibrary> spLibrary = new EnTestShaderLibrary;
    EXPECT_STREQ(spLibrary->GetName(), "EnTestShaderLibrary");
    EXPECT_EQ(spLibrary->GetShader(nullptr, "Any", 0), nullptr);
    EXPECT_FALSE(spLibrary->ReleaseShader(nullptr));
    EXPECT_FALSE(spLibrary->ReleaseShaderByName("Any", 0));
    EXPECT_EQ(spLibrary->GetLibraryInfo(), nullptr);
    EnPointer<EnShaderLibraryInfo> spInfo = new EnShaderLibraryInfo;
    spLibrary->SetLibraryInfo(spInfo);
    EXPECT_EQ(spInfo->GetRefCount(), 2u);
    spLibrary->SetLibraryInfo(spInfo);
    EXPECT_EQ(spInfo->GetRefCount(), 2u);
    EXPECT_EQ(spLibrary->GetLibraryInfo(), spInfo.Get());
    spLibrary = nullptr;
    EXPECT_EQ(spInfo->GetRefCount(), 1u);
}

TEST_F(EnShaderInfoTest, ConstantMapCacheListsAreSizedAndNeverSavedOrCloned)
{
    EnPointer<EnSCMExtraData> spData = new EnSCMExtraData("__EDL_SCMData", 3, 0, 2);
    EXPECT_EQ(spData->GetCapacity(1), 3u);
    EXPECT_NE(spData->GetEntries(1), nullptr);
    EXPECT_EQ(spData->GetCapacity(2), 0u);
    EXPECT_EQ(spData->GetEntries(2), nullptr);
    EXPECT_EQ(spData->GetCapacity(3), 2u);
    EXPECT_NE(spData->GetEntries(3), nullptr);
    for (u32 list = 1; list <= 3; ++list)
        EXPECT_EQ(spData->GetCount(list), 0u);
    spData->GetEntries(3)[1] = {7, spData};
    spData->SetCount(3, 2);
    EXPECT_EQ(spData->GetCount(3), 2u);
    EXPECT_FALSE(spData->IsStreamable());
    EXPECT_FALSE(spData->IsCloneable());
    EXPECT_STREQ(spData->GetName(), "__EDL_SCMData");
    EXPECT_TRUE(spData->GetRTTI()->IsKindOf(&EnClassRecords::EnExtraData));
}

TEST_F(EnShaderInfoTest, StreamOutputTargetsKeepTheirOrder)
{
    EnPointer<EnStreamOutputDesc> spDesc = new EnStreamOutputDesc;
    EXPECT_EQ(spDesc->GetCapacity(), 0u);
    EXPECT_FALSE(spDesc->GetAppend());
    EXPECT_EQ(spDesc->AddTargetName("Positions"), 0);
    EXPECT_EQ(spDesc->AddTargetName("Normals"), 1);
    spDesc->SetAppend(true);
    EXPECT_STREQ(spDesc->GetTargetName(0), "Positions");
    EXPECT_STREQ(spDesc->GetTargetName(1), "Normals");
    EXPECT_EQ(spDesc->GetTargetName(2), nullptr);
    EXPECT_EQ(spDesc->GetTargetCount(), 2u);
}

TEST_F(EnShaderInfoTest, MaterialOptionNamesAndTypeTablesExistWhileTheMainLibraryRuns)
{
    EXPECT_TRUE(EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_NONE).IsNull());
    EXPECT_STREQ(EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_TRANSFORM_SKINNED), "TRANSFORM_SKINNED");
    EXPECT_STREQ(EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_TRANSFORM_INSTANCED), "TRANSFORM_INSTANCED");
    EXPECT_STREQ(EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_MORPHING), "MORPHING");
    EXPECT_TRUE(EnShaderTables::GetMaterialOptionName(9).IsNull());
    // One set of shared strings: the option name is the interned handle.
    EXPECT_EQ(EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_MORPHING), EnFixedString("MORPHING"));
    ASSERT_TRUE(EnShaderTables::ms_bAttributeTypesFilled && EnShaderTables::ms_bConstantTypesFilled);
    for (u32 i = 0; i < EnShaderTables::ATTRIBUTE_TYPE_COUNT; ++i)
        EXPECT_EQ(EnShaderTables::ms_auAttributeTypeBytes[i] + 0u, i);
    EXPECT_EQ(EnShaderTables::ms_auConstantTypeFlags[15], 15u << 8);
    EXPECT_EQ(EnShaderTables::ms_auConstantTypes[15], 15u);
}
