// ZrEntityFactory tests: the variable tables of players and vehicles, the dress variants drawn from the player
// factory's pool, and the creations: the class found in a stream, the post-creation hook, entities around skinned
// models and the creation job of a handler.
#include "world/ZrEntityFactory.h"

#include "app/ZrEntity.h"
#include "data/ZrDataTable.h"
#include "data/ZrPlayerData.h"
#include "engine/main/EnSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrModel.h"
#include "scene/ZrParameterTable.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"
#include "world/ZrPlayerFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

// An entity that counts the factory's post-creation calls.
class ZrTestFactoryEntity : public ZrEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool PostCreate() override
    {
        ++m_uPostCreates;
        return true;
    }
    u32 m_uPostCreates = 0;
};

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestFactoryEntity, "ZrTestFactoryEntity", ZrEntity, RTTI_MODULE_GAME, 760, 6, nullptr)

namespace
{
std::string Param(const ZrParameterTable& table, const char* name)
{
    ZrString16 value;
    if (!table.GetParam(ZrConstString8(name), &value, nullptr))
        return "<none>";
    return ZrToUtf8(value).CStr();
}

class EntityFactoryTablesTest : public ZrTestDataWorld
{
};

class EntityFactoryCreationTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrStartSceneForTests();
        // Models hold engine scene graphs.
        if (!EnIsEngineStarted())
            EnEngineStartup();
    }
    static void WriteText(const std::string& name, const std::string& text) { std::ofstream(name) << text; }
};
} // namespace

TEST_F(EntityFactoryTablesTest, PlayerAndVehicleTablesHoldTheirFormattedValues)
{
    u32 player = 0;
    for (u32 i = 0; i <= 42; ++i)
        player = AddPlayer(1000 + i);
    ASSERT_EQ(ZrDataTable::GetRecordIndex(player), 42);
    ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
    ZrEntityFactory::FillPlayerEntityParameterTable(table.Get(), ZrConstString8("ZrPlayerEntity"),
                                                    ZrPlayerData(player));
    EXPECT_EQ(Param(*table, "entityClass"), "ZrPlayerEntity");
    EXPECT_EQ(Param(*table, "playerRowId"), "0x0000002A");
    // A row in no table.
    EXPECT_EQ(ZrToUtf8(ZrEntityFactory::FormatPlayerRowId(ZrPlayerData(0))).CStr(), std::string("0xFFFFFFFF"));

    struct Row
    {
        u32 m_uMode, m_uKit, m_uBandages;
        bool m_bGoalkeeper, m_bShowName, m_bVest, m_bArmsCovered;
        const char* m_pMode;
        const char* m_pKit;
        const char* m_pBandage;
        const char* m_pGoalkeeper;
        const char* m_pVest;
        const char* m_pArms;
    };
    const Row rows[] = {
        // A shown name takes the vest's place, whatever the vest flag says.
        {7, 5, 0x104, true, true, false, false, "0x07", "0x05", "0x0104", "1", "-1", "0"},
        {7, 5, 0x104, true, true, true, false, "0x07", "0x05", "0x0104", "1", "-1", "0"},
        {10, 0x1A3, 0x10000, false, false, true, true, "0x0A", "0x1A3", "0x10000", "0", "1", "1"},
        {0, 0, 0, false, false, false, false, "0x00", "0x00", "0x0000", "0", "0", "0"},
    };
    for (const Row& row : rows) {
        ZrEntityFactory::PlayerCreationData data;
        data.SetDressingMode(row.m_uMode);
        data.SetKit(row.m_uKit);
        data.SetBandages(row.m_uBandages);
        data.SetGoalkeeperKit(row.m_bGoalkeeper);
        data.SetShowName(row.m_bShowName);
        data.SetScrimmageVest(row.m_bVest);
        data.SetArmsCovered(row.m_bArmsCovered);
        ZrRefPtr<ZrParameterTable> dress(new ZrParameterTable());
        ZrEntityFactory::FillPlayerTrainingDressesParameters(dress.Get(), ZrPlayerData(player), data);
        EXPECT_EQ(Param(*dress, "playerRowId"), "0x0000002A");
        EXPECT_EQ(Param(*dress, "dressingMode"), row.m_pMode);
        EXPECT_EQ(Param(*dress, "teamKit"), row.m_pKit);
        EXPECT_EQ(Param(*dress, "bandage"), row.m_pBandage);
        EXPECT_EQ(Param(*dress, "hat"), "0x00");
        EXPECT_EQ(Param(*dress, "goalkeeperKit"), row.m_pGoalkeeper);
        EXPECT_EQ(Param(*dress, "scrimmageVest"), row.m_pVest) << row.m_bShowName << row.m_bVest;
        EXPECT_EQ(Param(*dress, "armBand"), "0");
        EXPECT_EQ(Param(*dress, "armsCovered"), row.m_pArms);
    }

    const struct
    {
        i32 m_iIndex;
        bool m_bNight;
        const char* m_pColor;
        const char* m_pTime;
    } vehicles[] = {{2, false, "${colour_03}", "Day"}, {0, true, "${colour_01}", "Night"},
                    {11, true, "${colour_12}", "Night"}, {99, false, "${colour_100}", "Day"}};
    for (const auto& v : vehicles) {
        ZrRefPtr<ZrParameterTable> vehicle(new ZrParameterTable());
        ZrEntityFactory::FillVehicleParameterTable(vehicle.Get(), v.m_iIndex, v.m_bNight);
        EXPECT_EQ(Param(*vehicle, "VehicleColor"), v.m_pColor);
        EXPECT_EQ(Param(*vehicle, "Time"), v.m_pTime);
    }
}

// Every variant of a set is drawn once before a fresh set; the weather, location and dressing bits sit above it.
TEST_F(EntityFactoryTablesTest, DressVariantsAreEachDrawnOnceBeforeTheSetRefills)
{
    ZrPlayerFactory::DestroyPendingJobs();
    const u32 player = AddPlayer(7);
    std::vector<u32> modes;
    for (u32 i = 0; i < 6; ++i) {
        ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
        ZrEntityFactory::FillPlayerNormalDressParamTable(table.Get(), ZrPlayerData(player), 6,
                                                         ZrEntityFactory::WARM_WEATHER,
                                                         ZrEntityFactory::LOCATION_OUTDOOR,
                                                         ZrEntityFactory::DRESSING_FASHIONABLE);
        const std::string mode = Param(*table, "dressingMode");
        ASSERT_EQ(mode.size(), 6u) << mode;
        modes.push_back(static_cast<u32>(std::stoul(mode, nullptr, 16)));
    }
    std::sort(modes.begin(), modes.end());
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(modes[i], 0x1C00u + i);
    EXPECT_EQ(ZrPlayerFactory::GetDressVariantsLeft(), 0u);

    // Cold, indoor and sharp leave the variant alone; a count of 1 draws variant 0.
    ZrRefPtr<ZrParameterTable> plain(new ZrParameterTable());
    ZrEntityFactory::FillPlayerNormalDressParamTable(plain.Get(), ZrPlayerData(player), 1,
                                                     ZrEntityFactory::COLD_WEATHER, ZrEntityFactory::LOCATION_INDOOR,
                                                     ZrEntityFactory::DRESSING_SHARP);
    EXPECT_EQ(Param(*plain, "dressingMode"), "0x0000");

    // The factory's reset empties a set half drawn; an empty pool with no count gives variant 0.
    ZrPlayerFactory::DrawDressVariant(10);
    EXPECT_EQ(ZrPlayerFactory::GetDressVariantsLeft(), 9u);
    ZrPlayerFactory::DestroyPendingJobs();
    EXPECT_EQ(ZrPlayerFactory::GetDressVariantsLeft(), 0u);
    EXPECT_EQ(ZrPlayerFactory::DrawDressVariant(0), 0u);
}

TEST_F(EntityFactoryCreationTest, TheWantedClassIsPickedOutAndEntitiesArePostCreated)
{
    WriteText("Props.xml", "<stream><object class=\"ZrObject\" name=\"Crate\"/>"
                           "<object class=\"ZrTestFactoryEntity\" name=\"Mower\"/></stream>");
    WriteText("Crates.xml", "<stream><object class=\"ZrObject\" name=\"Crate\"/></stream>");
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);

    ZrRefPtr<ZrObject> plain = ZrEntityFactory::CreateFromStream(ZrPath(u"Props.xml"),
                                                                 ZrConstString8("ZrTestFactoryEntity"), nullptr, nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(static_cast<ZrTestFactoryEntity*>(plain.Get())->m_uPostCreates, 0u);
    ZrRefPtr<ZrObject> created = ZrEntityFactory::CreateAndInitialize(
        ZrPath(u"Props.xml"), nullptr, ZrTestFactoryEntity::GetStaticRtti(), nullptr);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetName(), ZrConstString8("Mower"));
    EXPECT_EQ(static_cast<ZrTestFactoryEntity*>(created.Get())->m_uPostCreates, 1u);

    // No object of the class, a value class, an unknown class: one line each, no object.
    EXPECT_FALSE(ZrEntityFactory::CreateFromStream(ZrPath(u"Crates.xml"), ZrConstString8("ZrTestFactoryEntity"),
                                                   nullptr, nullptr));
    EXPECT_FALSE(ZrEntityFactory::CreateFromStream(ZrPath(u"Props.xml"), ZrConstString8("ZrVec3"), nullptr, nullptr));
    EXPECT_FALSE(ZrEntityFactory::CreateFromStream(ZrPath(u"Props.xml"), ZrConstString8("ZrNoSuchThing"), nullptr,
                                                   nullptr));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot find a ZrTestFactoryEntity in"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot find a class: \"ZrVec3\""), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot find a class: \"ZrNoSuchThing\""), 1u);

    // An entity class is instantiated; any other is not.
    EXPECT_TRUE(ZrEntityFactory::InstantiateEntity(ZrTestFactoryEntity::GetStaticRtti()));
    EXPECT_FALSE(ZrEntityFactory::InstantiateEntity(ZrObject::GetStaticRtti()));
}

// A file without a skinned model gives two lines: the loader's and the factory's own.
TEST_F(EntityFactoryCreationTest, AnEntityAroundASkinnedModelNeedsTheModel)
{
    WriteText("Skinned.xml", "<stream><object class=\"ZrSkinnedModel\" name=\"Body\"/></stream>");
    WriteText("Crates.xml", "<stream><object class=\"ZrObject\" name=\"Crate\"/></stream>");
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrEntity> entity = ZrEntityFactory::CreateFromSkinnedModel(
        ZrPath(u"Skinned.xml"), ZrConstString8("ZrTestFactoryEntity"), nullptr);
    ASSERT_TRUE(entity);
    EXPECT_TRUE(entity->GetSceneObject());
    EXPECT_TRUE(ZrRttiClass::IsKindOf(entity->GetSceneObject()->GetRtti(), ZrSkinnedModel::GetStaticRtti()));
    EXPECT_EQ(static_cast<ZrTestFactoryEntity*>(entity.Get())->m_uPostCreates, 1u);

    EXPECT_FALSE(ZrEntityFactory::CreateFromSkinnedModel(ZrPath(u"Crates.xml"), ZrConstString8("ZrTestFactoryEntity"),
                                                         nullptr));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot find a ZrSkinnedModel in"), 2u);
    // A class that is no entity leaves the model alone.
    EXPECT_FALSE(ZrEntityFactory::CreateFromSkinnedModel(ZrPath(u"Skinned.xml"), ZrConstString8("ZrObject"), nullptr));
}

// A handler's job runs once (as a worker's task would) and keeps what it made until the handler goes.
TEST_F(EntityFactoryCreationTest, AHandlersJobMakesTheEntityWhenItRuns)
{
    WriteText("Mower.xml", "<stream><object class=\"ZrTestFactoryEntity\" name=\"${mowerName}\"/></stream>");
    ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
    table->SetParam(ZrString8("mowerName"), ZrString16(u"GreenMower"));
    ZrRefPtr<ZrEntityFactory::EntityHandler> handler =
        ZrEntityFactory::NewEntityHandler(ZrPath(u"Mower.xml"), table.Get(), ZrTestFactoryEntity::GetStaticRtti());
    ASSERT_TRUE(handler);
    EXPECT_FALSE(handler->GetEntity());
    handler->GetJob()->Run();
    ZrRefPtr<ZrObject> entity = handler->GetEntity();
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->GetName(), ZrConstString8("GreenMower"));
    EXPECT_EQ(static_cast<ZrTestFactoryEntity*>(entity.Get())->m_uPostCreates, 1u);
}
