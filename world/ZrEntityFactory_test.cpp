// ZrEntityFactory tests: the variable tables of players and vehicles, the dress variants drawn from the player
// factory's pool, and the creations: the class found in a stream, the post-creation hook, entities around skinned
// models and the creation job of a handler.
#include "world/ZrEntityFactory.h"

#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrReplayTimeLineComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrString.h"
#include "data/ZrDataTable.h"
#include "data/ZrPlayerData.h"
#include "engine/main/EnSystem.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "match/officials/Zr4thOfficialAiComponent.h"
#include "match/officials/ZrAssistRefTaskComponent.h"
#include "match/officials/ZrAssistantRefereeAiComponent.h"
#include "match/officials/ZrForthOffTaskComponent.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "match/officials/ZrRefereeAiComponent.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrScriptManager.h"
#include "rtti/ZrScriptObject.h"
#include "scene/ZrComponent.h"
#include "scene/ZrModel.h"
#include "scene/ZrParameterTable.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"
#include "world/ZrChickenEntity.h"
#include "world/ZrOfficialEntities.h"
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

// An index of the factory's own range that no game class takes.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestFactoryEntity, "ZrTestFactoryEntity", ZrEntity, RTTI_MODULE_GAME, 0x02E7, 6, nullptr)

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
        data.SetDressingMode(static_cast<ZrPlayerMeshCollection::DressingMode>(row.m_uMode));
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

// The grounds' footballer, whose collections cannot dress him without a database (no row for his code), makes no
// entity, and the factory names the file in one line after the collections' own, never an empty line.
TEST_F(EntityFactoryCreationTest, AFootballerWhoseCollectionsFailIsNamedInOneLineAndMakesNoEntity)
{
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
    ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
    table->SetParam(ZrString8("playerRowId"), ZrString16(u"0x00000005"));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrEntityFactory::CreateAndInitialize(ZrPath(u"Character\\Player\\Common\\XML\\PlaygroundPlayer.xml"),
                                                      table.Get(), ZrEntity::GetStaticRtti(), nullptr));
    ZrFileSystem::SetCurrentDir(folder, true);
    const std::string errors = ZrTestLogTextAfter(ZrLogger::ERROR, mark);
    EXPECT_EQ(ZrTestCountIn(errors, "Cannot load Character\\Player\\Common\\XML\\PlaygroundPlayer.xml"), 1u) << errors;
    EXPECT_EQ(errors.find(" \n"), std::string::npos) << "an empty line: " << errors;
}

// Each official and the chicken is its own class around the skinned model, named, grouped and post-created.
TEST_F(EntityFactoryCreationTest, TheOfficialsAndTheChickenAreMadeAroundTheirSkinnedModels)
{
    WriteText("Skinned.xml", "<stream><object class=\"ZrSkinnedModel\" name=\"Body\"/></stream>");
    WriteText("Crates.xml", "<stream><object class=\"ZrObject\" name=\"Crate\"/></stream>");
    const ZrPath skinned(u"Skinned.xml");
    const ZrPath crates(u"Crates.xml");
    struct Row
    {
        ZrRefPtr<ZrPersonEntity> m_kMade;
        ZrRefPtr<ZrPersonEntity> m_kRefused;
        const ZrRttiClass* m_pClass;
        const char* m_pName;
        bool m_bAnimal;
        // The officials' match AI and task component; none for the chicken.
        const ZrRttiClass* m_pAiClass;
        ZrRttiClass* m_pTaskClass;
    };
    const auto person = [](const auto& made) { return ZrRefPtr<ZrPersonEntity>(made.Get()); };
    const Row rows[] = {
        {person(ZrEntityFactory::CreateRefereeEntity(skinned, nullptr)),
         person(ZrEntityFactory::CreateRefereeEntity(crates, nullptr)), ZrRefereeEntity::GetStaticRtti(), "Referee",
         false, ZrRefereeAiComponent::GetStaticRtti(), ZrRefTaskComponent::GetStaticRtti()},
        {person(ZrEntityFactory::CreateAssistantRefereeEntity(skinned, nullptr)),
         person(ZrEntityFactory::CreateAssistantRefereeEntity(crates, nullptr)),
         ZrAssistantRefereeEntity::GetStaticRtti(), "AssistantReferee", false,
         ZrAssistantRefereeAiComponent::GetStaticRtti(), ZrAssistRefTaskComponent::GetStaticRtti()},
        {person(ZrEntityFactory::Create4thOfficialEntity(skinned, nullptr)),
         person(ZrEntityFactory::Create4thOfficialEntity(crates, nullptr)), Zr4thOfficialEntity::GetStaticRtti(),
         "4thOfficial", false, Zr4thOfficialAiComponent::GetStaticRtti(), ZrForthOffTaskComponent::GetStaticRtti()},
        {person(ZrEntityFactory::CreateChickenEntity(skinned)), person(ZrEntityFactory::CreateChickenEntity(crates)),
         ZrChickenEntity::GetStaticRtti(), "Chicken", true, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(row.m_kMade) << row.m_pName;
        EXPECT_FALSE(row.m_kRefused) << row.m_pName;
        EXPECT_EQ(row.m_kMade->GetRtti(), row.m_pClass) << row.m_pName;
        EXPECT_EQ(row.m_kMade->GetName(), ZrConstString8(row.m_pName));
        EXPECT_EQ(row.m_kMade->GetLabel(), ZrLabel8(row.m_pName)) << row.m_pName;
        EXPECT_TRUE(row.m_kMade->IsInGroup(ZrLabel8("People"))) << row.m_pName;
        EXPECT_EQ(row.m_kMade->IsInGroup(ZrLabel8("Animal")), row.m_bAnimal) << row.m_pName;
        EXPECT_TRUE(ZrRttiClass::IsKindOf(row.m_kMade->GetSceneObject()->GetRtti(), ZrSkinnedModel::GetStaticRtti()));
        ASSERT_NE(row.m_kMade->GetAiComponent(), nullptr) << row.m_pName;
        EXPECT_EQ(ZrPersonAiComponent::FindIn(row.m_kMade.Get()), row.m_kMade->GetAiComponent()) << row.m_pName;
        if (!row.m_pAiClass)
            continue;
        EXPECT_EQ(row.m_kMade->GetAiComponent()->GetRtti(), row.m_pAiClass) << row.m_pName;
        ZrComponent* task = row.m_kMade->GetComponentByRtti(row.m_pTaskClass);
        ASSERT_NE(task, nullptr) << row.m_pName;
        EXPECT_EQ(task->GetOwner(), row.m_kMade.Get()) << row.m_pName;
    }
    // The typed accessors find the official's own AI class.
    ZrRefPtr<ZrRefereeEntity> referee = ZrEntityFactory::CreateRefereeEntity(skinned, nullptr);
    ASSERT_TRUE(referee);
    EXPECT_EQ(referee->GetRefereeAiComponent(), referee->GetAiComponent());
    EXPECT_EQ(referee->GetTaskComponent(), referee->GetComponentByRtti(ZrRefTaskComponent::GetStaticRtti()));
    ZrRefPtr<ZrAssistantRefereeEntity> assistant = ZrEntityFactory::CreateAssistantRefereeEntity(skinned, nullptr);
    ASSERT_TRUE(assistant);
    EXPECT_EQ(assistant->GetAssistantRefereeAiComponent(), assistant->GetAiComponent());
    // His flag in his hand (the model has no hand node: held unattached); a second object refused, the flag let go.
    ZrRefPtr<ZrEntity> flag(new ZrEntity());
    ZrRefPtr<ZrEntity> second(new ZrEntity());
    EXPECT_TRUE(assistant->SetHeldObject(flag.Get()));
    EXPECT_FALSE(assistant->SetHeldObject(second.Get()));
    EXPECT_EQ(assistant->GetHeldObject(), flag.Get());
    EXPECT_TRUE(assistant->SetHeldObject(nullptr));
    EXPECT_EQ(assistant->GetHeldObject(), nullptr);
    EXPECT_FALSE(assistant->SetHeldObject(nullptr));
    ZrRefPtr<Zr4thOfficialEntity> fourth = ZrEntityFactory::Create4thOfficialEntity(skinned, nullptr);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->Get4thOfficialAiComponent(), fourth->GetAiComponent());
    EXPECT_TRUE(fourth->SetHeldObject(second.Get()));
}

// The replay forms give each official an animation time line and then a transform time line with his thresholds.
TEST_F(EntityFactoryCreationTest, OfficialsMadeForReplaysCarryTheirTwoTimeLines)
{
    WriteText("Skinned.xml", "<stream><object class=\"ZrSkinnedModel\" name=\"Body\"/></stream>");
    const ZrPath skinned(u"Skinned.xml");
    const auto timeLines = [](ZrEntity* official) {
        std::vector<ZrReplayTimeLineComponent*> found;
        const ZrPriorityCollection& components = official->GetComponents();
        for (u32 i = 0; i < components.GetMainCount(); ++i) {
            ZrObject* component = components.GetMainEntry(i).m_pObject;
            if (component && ZrRttiClass::IsKindOf(component->GetRtti(), ZrReplayTimeLineComponent::GetStaticRtti()))
                found.push_back(static_cast<ZrReplayTimeLineComponent*>(component));
        }
        return found;
    };
    struct Row
    {
        ZrRefPtr<ZrEntity> m_kOfficial;
        f32 m_fOrientation;
    };
    const Row rows[] = {
        {ZrRefPtr<ZrEntity>(ZrEntityFactory::CreateRefereeEntity(skinned, nullptr, true).Get()), 0.0f},
        {ZrRefPtr<ZrEntity>(ZrEntityFactory::CreateAssistantRefereeEntity(skinned, nullptr, true).Get()), 5.0f},
        {ZrRefPtr<ZrEntity>(ZrEntityFactory::Create4thOfficialEntity(skinned, nullptr, true).Get()), 5.0f},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(row.m_kOfficial);
        const std::vector<ZrReplayTimeLineComponent*> lines = timeLines(row.m_kOfficial.Get());
        ASSERT_EQ(lines.size(), 2u) << row.m_kOfficial->GetName().CStr();
        EXPECT_EQ(lines[0]->GetTimeLineType(), ZrReplayTimeLineComponent::TIME_LINE_ANIMATION);
        EXPECT_EQ(lines[0]->GetOptimizerFlags(), 0u);
        EXPECT_EQ(lines[1]->GetTimeLineType(), ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM);
        EXPECT_EQ(lines[1]->GetOptimizerFlags(), 7u);
        EXPECT_FLOAT_EQ(lines[1]->GetDirectionThreshold(), 1.0f);
        EXPECT_FLOAT_EQ(lines[1]->GetOrientationThreshold(), row.m_fOrientation);
        EXPECT_FLOAT_EQ(lines[1]->GetDistanceThreshold(), 0.1f);
    }
    // Without replay, no time line.
    ZrRefPtr<ZrRefereeEntity> plain = ZrEntityFactory::CreateRefereeEntity(skinned, nullptr, false);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(timeLines(plain.Get()).empty());
}

// Scripts reach the loader, the fillers, the creation data and the enumerators by name; a loaded object outlives the
// call that made it.
TEST_F(EntityFactoryCreationTest, ScriptsSeeTheLoaderTheTableFillersAndTheEnumerations)
{
    WriteText("Props.xml", "<stream><object class=\"ZrTestFactoryEntity\" name=\"Mower\"/></stream>");
    const char* const script =
        "function enumerators()\n"
        "  return ZrEntityFactory!DRESSING_FASHIONABLE * 100 + ZrEntityFactory!LOCATION_OUTDOOR * 10 +\n"
        "         ZrEntityFactory!WARM_WEATHER + ZrEntityFactory!COLD_WEATHER + ZrEntityFactory!LOCATION_INDOOR +\n"
        "         ZrEntityFactory!DRESSING_SHARP\n"
        "end\n"
        "function vehicle()\n"
        "  local t = ZrParameterTable()\n"
        "  ZrEntityFactory!FillVehicleParameterTable(t, 2, true)\n"
        "  return t\n"
        "end\n"
        "function dresses(player)\n"
        "  local t = ZrParameterTable()\n"
        "  local d = ZrEntityFactory!PlayerCreationData()\n"
        "  d:SetKit(5) d:SetShowName(true) d:SetDressingMode(7) d:SetArmsCovered(true)\n"
        "  ZrEntityFactory!FillPlayerTrainingDressesParameters(t, player, d)\n"
        "  ZrEntityFactory!FillPlayerEntityParameterTable(t, 'ZrPlayerEntity', player)\n"
        "  return t\n"
        "end\n"
        "function mower()\n"
        "  return ZrEntityFactory!CreateFromStream(ZrPath('Props.xml'), 'ZrTestFactoryEntity', nil, nil)\n"
        "end\n"
        "function weather(setups)\n"
        "  return ZrEntityFactory!GetOutsideDressWeather(setups) * 10 + ZrEntityFactory!GetOutsideDressWeather(nil)\n"
        "end\n"
        "function nothing()\n"
        "  return ZrEntityFactory!CreateFromStream(ZrPath('Props.xml'), 'ZrNoSuchThing', nil, nil) == nil\n"
        "end\n";
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("factory"));
    ASSERT_TRUE(object->LoadFromMemory(script, static_cast<u32>(std::char_traits<char>::length(script)),
                                       "factory.lua"));

    ZrRttiArg result;
    ASSERT_TRUE(object->CallFunction("enumerators", nullptr, 0, ZrRttiType<i32>::Get(), &result));
    EXPECT_EQ(*static_cast<i32*>(ZrRttiArg::GetData(&result)), 111);

    ZrRttiArg table;
    ASSERT_TRUE(object->CallFunction("vehicle", nullptr, 0, ZrRttiType<ZrParameterTable*>::Get(), &table));
    ZrRefPtr<ZrParameterTable> vehicle(*static_cast<ZrParameterTable**>(ZrRttiArg::GetData(&table)));
    ZrRttiArg::Clear(&table);
    ASSERT_TRUE(vehicle);
    EXPECT_EQ(Param(*vehicle, "VehicleColor"), "${colour_03}");
    EXPECT_EQ(Param(*vehicle, "Time"), "Night");

    // A player in no table.
    ZrPlayerData player(0);
    ZrRttiArg argument;
    ZrPlayerData* pointer = &player;
    ZrRttiArg::SetResult(ZrRttiType<ZrPlayerData*>::Get(), &argument, &pointer);
    ASSERT_TRUE(object->CallFunction("dresses", &argument, 1, ZrRttiType<ZrParameterTable*>::Get(), &table));
    ZrRefPtr<ZrParameterTable> dresses(*static_cast<ZrParameterTable**>(ZrRttiArg::GetData(&table)));
    ZrRttiArg::Clear(&table);
    ASSERT_TRUE(dresses);
    EXPECT_EQ(Param(*dresses, "teamKit"), "0x05");
    EXPECT_EQ(Param(*dresses, "dressingMode"), "0x07");
    EXPECT_EQ(Param(*dresses, "scrimmageVest"), "-1");
    EXPECT_EQ(Param(*dresses, "armsCovered"), "1");
    EXPECT_EQ(Param(*dresses, "entityClass"), "ZrPlayerEntity");
    EXPECT_EQ(Param(*dresses, "playerRowId"), "0xFFFFFFFF");

    ZrRttiArg made;
    ASSERT_TRUE(object->CallFunction("mower", nullptr, 0, ZrRttiType<ZrObject*>::Get(), &made));
    ZrRefPtr<ZrObject> mower(*static_cast<ZrObject**>(ZrRttiArg::GetData(&made)));
    ZrRttiArg::Clear(&made);
    object->CollectGarbage();
    if (ZrScriptManager::Get())
        ZrScriptManager::Get()->ProcessDeferredDestroys();
    ASSERT_TRUE(mower);
    EXPECT_EQ(mower->GetName(), ZrConstString8("Mower"));
    EXPECT_EQ(mower->GetRefCount(), 1);

    ASSERT_TRUE(object->CallFunction("nothing", nullptr, 0, ZrRttiType<bool>::Get(), &result));
    EXPECT_TRUE(*static_cast<bool*>(ZrRttiArg::GetData(&result)));

    // A cold day's set-ups dress the squad for the cold; nobody knowing the weather dresses it warm.
    ZrRefPtr<ZrAiAgentSetupManager> setups(new ZrAiAgentSetupManager());
    setups->SetWeatherWord(ZrString16(u"Cold"));
    ZrAiAgentSetupManager* cold = setups.Get();
    ZrRttiArg::SetResult(ZrRttiType<ZrAiAgentSetupManager*>::Get(), &argument, &cold);
    ASSERT_TRUE(object->CallFunction("weather", &argument, 1, ZrRttiType<i32>::Get(), &result));
    EXPECT_EQ(*static_cast<i32*>(ZrRttiArg::GetData(&result)),
              i32(ZrEntityFactory::COLD_WEATHER) * 10 + i32(ZrEntityFactory::WARM_WEATHER));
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

// Off the pitch a player dresses for the day: warm clothes on a warm dry day, cold-weather clothes on a cold or wet
// one, warm when nobody knows the weather.
TEST(EntityFactoryOutsideDressTest, ThePlayersClothesFollowTheDaysWeather)
{
    EXPECT_EQ(ZrEntityFactory::GetOutsideDressWeather(nullptr), ZrEntityFactory::WARM_WEATHER);
    const struct
    {
        const char16_t* m_pWord;
        ZrEntityFactory::WeatherType m_eWeather;
    } days[] = {
        {u"", ZrEntityFactory::WARM_WEATHER},
        {u"Warm", ZrEntityFactory::WARM_WEATHER},
        {u"Cold", ZrEntityFactory::COLD_WEATHER},
        {u"Rainy", ZrEntityFactory::COLD_WEATHER},
    };
    for (const auto& day : days) {
        ZrRefPtr<ZrAiAgentSetupManager> setups(new ZrAiAgentSetupManager());
        setups->SetWeatherWord(ZrString16(day.m_pWord));
        EXPECT_EQ(ZrEntityFactory::GetOutsideDressWeather(setups.Get()), day.m_eWeather)
            << ZrNarrow(ZrString16(day.m_pWord)).CStr();
        // The day's clothes are the weather bit of the dressing word.
        ZrPlayerFactory::DestroyPendingJobs();
        ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
        ZrEntityFactory::FillPlayerNormalDressParamTable(table.Get(), ZrPlayerData(), 1,
                                                         ZrEntityFactory::GetOutsideDressWeather(setups.Get()),
                                                         ZrEntityFactory::LOCATION_OUTDOOR,
                                                         ZrEntityFactory::DRESSING_FASHIONABLE);
        EXPECT_EQ(Param(*table, "dressingMode"),
                  day.m_eWeather == ZrEntityFactory::WARM_WEATHER ? "0x1C00" : "0x1400");
    }
}
