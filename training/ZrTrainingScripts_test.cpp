// Training scripts tests: a script reads the shipped exercise definitions through their registered methods, and the
// exercise types, levels, location categories and injured body parts by their enumerators' names.
#include "club/ZrVice.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrScriptObject.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExerciseDefinition.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace
{
using Definition = ZrTrainingExerciseDefinition;
using Types = ZrTrainingExercisesDataTypes;

const char TRAINING_SCRIPT[] = R"(
function ShotsName(pitch)
  return pitch:GetTypeDefinition(ZrTrainingExercisesDataTypes!EXERCISE_TYPE_SHOTS):GetName()
end
function ShotsLabel(pitch)
  return pitch:GetTypeDefinition(ZrTrainingExercisesDataTypes!EXERCISE_TYPE_SHOTS):GetNameLabel()
end
function Building(location) return location:GetBuildingLabel() end
function HasType(location, type) return location:GetTypeDefinition(type) ~= nil end
function ChickenVice(track)
  return track:GetTypeDefinition(ZrTrainingExercisesDataTypes!EXERCISE_TYPE_PUNISHMENT_CATCH_THE_CHICKEN):GetViceType()
end
function Constant(name) return loadstring("return " .. name)() end
function LegAndFoot() return ZrTrainingExerciseData!LEG + ZrTrainingExerciseData!FOOT end
)";

std::string ReadShippedFile(const char* name)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class TrainingScriptsTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrLogger::Create();
        ZrTempFolderFixture::SetUp();
        ZrXmlDocManager::GetInstance()->FlushCache();
        const char* file = "/Scripts/Gameplay/TrainingExercises/TrainingExerciseDefinitions.xml";
        std::filesystem::create_directories(Work() / "Scripts" / "Gameplay" / "TrainingExercises");
        WriteFile(Work() / (file + 1), ReadShippedFile(file));
        ASSERT_TRUE(Definition::LoadDefinitions(
            ZrPath(u"Scripts/Gameplay/TrainingExercises/TrainingExerciseDefinitions.xml"), m_kLocations, m_kBuildings));
        m_kScript = new ZrScriptObject("training");
        ASSERT_TRUE(m_kScript->LoadFromMemory(TRAINING_SCRIPT, u32(sizeof(TRAINING_SCRIPT) - 1), "training.lua"));
    }
    void TearDown() override
    {
        m_kScript = nullptr;
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrTempFolderFixture::TearDown();
    }
    Definition* Location(u32 category)
    {
        const auto found = m_kLocations.find(category);
        return found == m_kLocations.end() ? nullptr : &found->second;
    }
    // Calls function with the location (or with the location and a number) and returns the result of type T.
    template <class T>
    T Call(const char* function, Definition* location, ZrRttiGenericType* type, const u32* number = nullptr)
    {
        ZrRttiArg args[2], result;
        args[0].Set(ZrRttiType<Definition*>::Get(), location);
        if (number)
            args[1].Set(ZrRttiType<u32>::Get(), *number);
        EXPECT_TRUE(m_kScript->CallFunction(function, args, number ? 2 : 1, type, &result)) << function;
        if (result.GetType() != type)
            return T();
        return *static_cast<const T*>(ZrRttiArg::GetData(&result));
    }
    i64 Constant(const char* name)
    {
        ZrRttiArg arg, result;
        ZrString8 text(name);
        arg.Set(ZrRttiType<ZrString8>::Get(), text);
        EXPECT_TRUE(m_kScript->CallFunction("Constant", &arg, 1, ZrRttiType<i32>::Get(), &result)) << name;
        return ZrRttiArg::GetIntegerValue(&result);
    }

    std::map<u32, Definition> m_kLocations;
    std::map<u32, u32> m_kBuildings;
    ZrRefPtr<ZrScriptObject> m_kScript;
};

TEST_F(TrainingScriptsTest, ScriptsReadTheShippedDefinitionsThroughTheirMethods)
{
    Definition* pitch = Location(Types::LOCATION_CATEGORY_MAIN_PITCH);
    Definition* gym = Location(Types::LOCATION_CATEGORY_GYMNASIUM);
    Definition* track = Location(Types::LOCATION_CATEGORY_RUNNING_TRACK);
    ASSERT_TRUE(pitch && gym && track);

    const ZrString8 name = Call<ZrString8>("ShotsName", pitch, ZrRttiType<ZrString8>::Get());
    EXPECT_STREQ(name.CStr(), "Shots");
    EXPECT_EQ(Call<u32>("ShotsLabel", pitch, ZrRttiType<u32>::Get()), ZrLabel8("Shots").m_uValue);
    EXPECT_EQ(Call<u32>("Building", gym, ZrRttiType<u32>::Get()), ZrLabel8("Gymnasium").m_uValue);
    EXPECT_EQ(Call<u32>("Building", pitch, ZrRttiType<u32>::Get()), ZrLabel8().m_uValue);
    EXPECT_EQ(Call<u32>("ChickenVice", track, ZrRttiType<u32>::Get()), u32(Vice_Party));

    // A type the location does not offer is nil to the script.
    const u32 shots = Types::EXERCISE_TYPE_SHOTS;
    const u32 bench = Types::EXERCISE_TYPE_BENCH_PRESS;
    EXPECT_TRUE(Call<bool>("HasType", pitch, ZrRttiType<bool>::Get(), &shots));
    EXPECT_FALSE(Call<bool>("HasType", pitch, ZrRttiType<bool>::Get(), &bench));
    EXPECT_TRUE(Call<bool>("HasType", gym, ZrRttiType<bool>::Get(), &bench));
}

TEST_F(TrainingScriptsTest, ScriptsSeeTheEnumeratorsByName)
{
    const struct
    {
        const char* m_pName;
        i64 m_iValue;
    } cases[] = {
        {"ZrTrainingExercisesDataTypes!EXERCISE_TYPE_3_VS_3", 0},
        {"ZrTrainingExercisesDataTypes!EXERCISE_TYPE_PASSING", 18},
        {"ZrTrainingExercisesDataTypes!EXERCISE_TYPE_SUPERTRAINING_MINIGOLF", 23},
        {"ZrTrainingExercisesDataTypes!EXERCISE_TYPE_SUPERTRAINING_DANCING_COREOGRAPHY", 58},
        {"ZrTrainingExercisesDataTypes!EXERCISE_LEVEL_LIGHT", 0},
        {"ZrTrainingExercisesDataTypes!EXERCISE_LEVEL_SUPER", 3},
        {"ZrTrainingExercisesDataTypes!LOCATION_CATEGORY_GOALKEEPER_PITCH", 0},
        {"ZrTrainingExercisesDataTypes!LOCATION_CATEGORY_MAIN_PITCH", 3},
        {"ZrTrainingExercisesDataTypes!LOCATION_CATEGORY_SMALL_PITCH", 7},
        {"ZrTrainingExerciseData!NONE", 0},
        {"ZrTrainingExerciseData!UPPER_BODY", 2},
        {"ZrTrainingExerciseData!ARM", 8},
        {"ZrTrainingExerciseData!LEG", 128},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Constant(c.m_pName), c.m_iValue) << c.m_pName;

    // Each enumeration holds every enumerator of its kind.
    const struct
    {
        const char* m_pType;
        u32 m_uCount;
    } types[] = {
        {"ZrTrainingExercisesDataTypes::ExerciseType", Types::EXERCISE_TYPE_NONE},
        {"ZrTrainingExercisesDataTypes::ExerciseLevel", Types::EXERCISE_LEVEL_INVALID},
        {"ZrTrainingExercisesDataTypes::LocationCategory", Types::LOCATION_CATEGORY_NONE},
        {"ZrTrainingExerciseData::InjuryBodyPart", 9},
    };
    for (const auto& t : types) {
        auto* type = static_cast<ZrRttiEnumeratorType*>(ZrRttiManager::GetRttiByName(t.m_pType));
        ASSERT_NE(type, nullptr) << t.m_pType;
        EXPECT_EQ(type->GetTotEnumeratorConstants(), t.m_uCount) << t.m_pType;
    }
}

TEST_F(TrainingScriptsTest, ScriptsNameTheBodyPartsTheShippedLongRunInjures)
{
    ZrTrainingExerciseData data;
    const std::string info = std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/Gameplay/TrainingExercises/TrainingInfo.xml";
    ASSERT_TRUE(data.LoadExerciseData(ZrPath(ZrString16().FromUtf8(info.c_str()))));
    const ZrTrainingExerciseData::Entry* entry =
        data.FindEntry(ZrLabel8("LongRun"), ZrLabel8(""), Types::EXERCISE_LEVEL_LIGHT);
    ASSERT_NE(entry, nullptr);
    ZrRttiArg result;
    ASSERT_TRUE(m_kScript->CallFunction("LegAndFoot", nullptr, 0, ZrRttiType<u32>::Get(), &result));
    EXPECT_EQ(ZrRttiArg::GetIntegerValue(&result), i64(entry->m_uBodyParts));
    EXPECT_EQ(data.GetRtti(), ZrRttiManager::GetRttiByName("ZrTrainingExerciseData"));
}
} // namespace
