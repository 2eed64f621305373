// ZrWorldIconTypes tests: the ids by name (also through the reflected enumeration), the activity types, and the
// definitions reader (first id stays, unknown ids, phases with spaces, optional building, required phases).
#include "world/ZrWorldIconTypes.h"

#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using T = ZrWorldIconTypes;

TEST(WorldIconTypes, NamesGiveTheirIdsAndEveryOtherTextTheDummyIcon)
{
    const struct
    {
        const char16_t* m_pText;
        u32 m_uId;
    } rows[] = {
        {u"RADIO_ID", 0},           {u"FANCLUB_ID", 3},           {u"DISCO_ID", 7},         {u"GYMNASIUM_BUILDING_ID", 11},
        {u"PUB_BUILDING_ID", 24},   {u"TRIBUNE_BUILDING_ID", 32}, {u"CLUBINFO_ID", 38},     {u"TACTICALEDITOR_ID", 44},
        {u"DOWHATYOUWANT_ID", 52},  {u"DUMMY_ICON", 53},          {u"radio_id", 53},        {u"RADIO_ID ", 53},
        {u"", 53},                  {u"RADIO", 53},
    };
    for (const auto& row : rows)
        EXPECT_EQ(u32(T::ParseIconsId(ZrString16(row.m_pText))), row.m_uId) << ZrString8().FromString16(ZrString16(row.m_pText)).CStr();
    for (u32 id = 0; id < T::ICON_COUNT; ++id) {
        ZrString16 name;
        name.FromUtf8(T::GetIconName(id));
        EXPECT_EQ(u32(T::ParseIconsId(name)), id) << T::GetIconName(id);
    }
    EXPECT_EQ(T::GetIconName(T::ICON_COUNT), nullptr);

    const struct
    {
        const char16_t* m_pText;
        u32 m_uType;
    } types[] = {
        {u"ICON_ACTIVITY_TYPE_BUILDING", 0},          {u"ICON_ACTIVITY_TYPE_ACTIVITY", 1},
        {u"ICON_ACTIVITY_TYPE_INTERFACE", 2},         {u"ICON_ACTIVITY_TYPE_INTERFACE_OUTDOOR", 3},
        {u"ICON_ACTIVITY_TYPE_INTERFACE_AUGMENT", 4}, {u"icon_activity_type_building", 5},
        {u"", 5},
    };
    for (const auto& row : types)
        EXPECT_EQ(u32(T::ParseActivityType(ZrString16(row.m_pText))), row.m_uType);
}

// Tips and the people AI find an id through the reflected enumeration by its name.
TEST(WorldIconTypes, TheReflectedEnumerationHoldsEveryIdUnderItsName)
{
    ZrStartObjectModelForTests();
    const auto* icons =
        dynamic_cast<const ZrRttiEnumeratorType*>(ZrRttiManager::GetRttiByName("ZrWorldIconTypes::IconsId"));
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->GetTotEnumeratorConstants(), T::ICON_COUNT);
    for (const auto& [name, id] : {std::pair{"GYMNASIUM_BUILDING_ID", 11u}, {"DUMMY_ICON", 53u}, {"RADIO_ID", 0u}}) {
        const i32 index = icons->FindEnumeratorConstantIndexByName(name);
        ASSERT_GE(index, 0) << name;
        ZrRttiArg value;
        icons->GetEnumeratorConstantValue(u32(index), &value);
        u32 read = 0xFFFFFFFFu;
        ASSERT_NE(ZrRttiArg::GetData(&value), nullptr);
        std::memcpy(&read, ZrRttiArg::GetData(&value), sizeof(read));
        EXPECT_EQ(read, id) << name;
    }
    EXPECT_LT(icons->FindEnumeratorConstantIndexByName("gymnasium_building_id"), 0);
}

class WorldIconDefinitionsTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTempFolderFixture::SetUp();
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrSettings::SetUint("ZR_TEST_WORLD_ICON_ASSET", ZrSettings::RIGHTS_CONFIG, 77);
    }
    // Loads the elements, wrapped in a definitions file, into the table.
    bool Load(const std::string& elements)
    {
        WriteFile(Work() / "Icons.xml", "<GameplaySpecs>" + elements + "</GameplaySpecs>");
        ZrWorldIconDefinitionsLoader loader(&m_kTable);
        return loader.LoadXmlFile(ZrPath(u"Icons.xml"), false);
    }

    ZrWorldIconDefinitions m_kTable;
};

TEST_F(WorldIconDefinitionsTest, AnIconReadsEveryFieldAndPhasesLoseTheirSpaces)
{
    Load(R"(<WorldIcon Id="PUB_BUILDING_ID" Type="ICON_ACTIVITY_TYPE_ACTIVITY" AssetId="ZR_TEST_WORLD_ICON_ASSET"
                       hint="Drinks" FixedSize="1.5">
              <Text Text="Pub"/><PositionObject Name="Pub_Door"/>
              <Building Name="Pub" Activity="Poker" BuildingControlsIconVisibility="TRUE"/>
              <ActivePhases Phases=" Morning ,Evening,  Night"/>
            </WorldIcon>)");
    ASSERT_EQ(m_kTable.size(), 1u);
    const ZrWorldIconDefinition& pub = m_kTable.at(T::PUB_BUILDING_ID);
    EXPECT_EQ(pub.m_eIconId, T::PUB_BUILDING_ID);
    EXPECT_EQ(pub.m_eActivityType, T::ICON_ACTIVITY_TYPE_ACTIVITY);
    EXPECT_EQ(pub.m_uAssetId, 77u);
    EXPECT_EQ(pub.m_fFixedSize, 1.5f);
    EXPECT_STREQ(pub.m_strText.CStr(), "Pub");
    EXPECT_STREQ(pub.m_strHint.CStr(), "Drinks");
    EXPECT_STREQ(pub.m_strPositionObject.CStr(), "Pub_Door");
    EXPECT_STREQ(pub.m_strBuilding.CStr(), "Pub");
    EXPECT_STREQ(pub.m_strBuildingActivity.CStr(), "Poker");
    EXPECT_TRUE(pub.m_bBuildingControlsIconVisibility);
    EXPECT_EQ(pub.m_kActivePhases, (std::set<u32>{ZrLabel8("Morning").m_uValue, ZrLabel8("Evening").m_uValue,
                                                  ZrLabel8("Night").m_uValue}));
}

TEST_F(WorldIconDefinitionsTest, TheFirstDefinitionOfAnIdStaysAndIncompleteOnesAreDropped)
{
    Load(R"(<WorldIcon Id="RADIO_ID" Type="ICON_ACTIVITY_TYPE_BUILDING" AssetId="ZR_TEST_WORLD_ICON_ASSET" FixedSize="1">
              <PositionObject Name="first"/><ActivePhases Phases="Day"/></WorldIcon>
            <WorldIcon Id="RADIO_ID" Type="ICON_ACTIVITY_TYPE_BUILDING" AssetId="ZR_TEST_WORLD_ICON_ASSET" FixedSize="1">
              <PositionObject Name="second"/><ActivePhases Phases="Day"/></WorldIcon>
            <WorldIcon Id="NO_SUCH_ICON" Type="odd" AssetId="ZR_TEST_WORLD_ICON_ASSET" FixedSize="1">
              <PositionObject Name="dummy one"/><ActivePhases Phases="Day"/><Sparkle/></WorldIcon>
            <WorldIcon Id="ANOTHER_UNKNOWN" Type="odd" AssetId="ZR_TEST_WORLD_ICON_ASSET" FixedSize="1">
              <PositionObject Name="dummy two"/><ActivePhases Phases="Day"/></WorldIcon>
            <WorldIcon Id="DISCO_ID" Type="ICON_ACTIVITY_TYPE_BUILDING" AssetId="ZR_TEST_WORLD_ICON_ASSET" FixedSize="1">
              <PositionObject Name="no phases"/></WorldIcon>
            <WorldIcon Id="CLUBINFO_ID" Type="ICON_ACTIVITY_TYPE_INTERFACE" AssetId="ZR_TEST_WORLD_ICON_ASSET">
              <PositionObject Name="no size"/><ActivePhases Phases="Day"/></WorldIcon>
            <WorldIcon Id="MARKET_ID" Type="ICON_ACTIVITY_TYPE_INTERFACE" AssetId="ZR_TEST_WORLD_ICON_ASSET" FixedSize="2">
              <ActivePhases Phases="Day"/></WorldIcon>)");
    ASSERT_EQ(m_kTable.size(), 2u);
    EXPECT_STREQ(m_kTable.at(T::RADIO_ID).m_strPositionObject.CStr(), "first");
    // Without a building the icon is valid; unknown texts give the dummy icon and type 5, and an unknown child
    // is logged and skipped.
    const ZrWorldIconDefinition& dummy = m_kTable.at(T::DUMMY_ICON);
    EXPECT_STREQ(dummy.m_strPositionObject.CStr(), "dummy one");
    EXPECT_EQ(dummy.m_eActivityType, T::ICON_ACTIVITY_TYPE_UNKNOWN);
    EXPECT_TRUE(dummy.m_strBuilding.IsEmpty());
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Invalid World Icon node"), 1);
    EXPECT_EQ(m_kTable.count(T::DISCO_ID), 0u);
    EXPECT_EQ(m_kTable.count(T::CLUBINFO_ID), 0u);
    EXPECT_EQ(m_kTable.count(T::MARKET_ID), 0u);
}
} // namespace
