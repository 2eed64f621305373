// ZrTestGeneratedWorld: a fixture that generates a world description as zrworld does and loads its three images,
// with the simulation configuration and the game's formation boxes read, for the tests of generated worlds.
#pragma once

#include "core/ZrRandomizer.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrFormationInformation.h"
#include "data/ZrSimulationConfig.h"
#include "db/ZrDb.h"
#include "io/ZrMemStream.h"
#include "tests/ZrTestDataImages.h"
#include "tools/world/ZrWorldGenerator.h"
#include "tools/world/ZrWorldWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string ZrTestReadGameFile(const std::string& name)
{
    std::ifstream in(std::string(BTV_WORLD_DIR) + "/../" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline ZrRefPtr<ZrXmlNode> ZrTestParseXml(const std::string& bytes)
{
    u32 line = 0;
    return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(bytes.data()), u32(bytes.size()), &line);
}

class ZrTestGeneratedWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        // Fixed seeds: the statistical checks on simulated matches see the same draws in every run.
        u32 index = 0;
        for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext(), ++index) {
            if (!r->GetSeedSetting())
                continue;
            m_vSavedSeeds.push_back(*r->GetSeedSetting());
            *r->GetSeedSetting() = static_cast<i32>(20131 + index);
        }
        ZrTestStartDataModel();
        ZrRefPtr<ZrXmlNode> config = ZrTestParseXml(ZrTestReadGameFile("Scripts/Simulation/Configuration.xml"));
        ASSERT_TRUE(config && ZrSimulationConfig::Instance()->LoadRoot(config.Get()));
        ZrRefPtr<ZrXmlNode> boxes = ZrTestParseXml(ZrTestReadGameFile("Scripts/Formation/FormationBoxes.xml"));
        ASSERT_TRUE(boxes && m_kBoxes.ParseRoot(boxes.Get()));
    }
    void TearDown() override
    {
        ZrDataCacheRegistry::Flush();
        ZrDataDatabase::DestroyInstance();
        ZrDataDatabase::CreateInstance();
        size_t k = 0;
        for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext())
            if (r->GetSeedSetting() && k < m_vSavedSeeds.size())
                *r->GetSeedSetting() = m_vSavedSeeds[k++];
    }

    // Generates the world file (or the description text when one is given) as zrworld does (seed 1, captains by the
    // game's rule) and loads its three images.
    void LoadWorld(const char* file, ZrWorldDescription* out, const std::string& given = std::string())
    {
        ZrWorldDescription& description = *out;
        const std::string text = given.empty() ? ZrTestReadGameFile(file) : given;
        ASSERT_TRUE(description.Parse(reinterpret_cast<const u8*>(text.data()), u32(text.size())));
        ZrWorld world;
        ZrWorldGenerator generator(description, 1, &m_kBoxes);
        generator.SetSimulationConfig(ZrSimulationConfig::Instance());
        ASSERT_TRUE(generator.Generate(&world));
        ZrDataDatabase::DestroyInstance();
        ZrDataDatabase::CreateInstance();
        ASSERT_TRUE(ZrWorldWriter::ChooseCaptains(&world, ZrDate(description.m_uYear, 7, 1)));

        ZrDb* dbs[ZrDataSchema::DATABASE_COUNT];
        for (ZrDb*& db : dbs)
            db = ZrDb::Create();
        ASSERT_TRUE(ZrWorldWriter::Write(world, dbs));
        ZrDataDatabase* data = ZrDataDatabase::Instance();
        for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
            ZrMemStream image;
            ASSERT_TRUE(dbs[d]->Save(&image));
            ZrDb::Destroy(dbs[d]);
            ZrMemStream in(image.GetData(), image.GetSize());
            u32 version = 0;
            const bool ok = d == ZrDataSchema::DATABASE_FORMATION ? data->LoadFormationDb(&in, version) && data->BindFormationTables()
                            : d == ZrDataSchema::DATABASE_TRAINING ? data->LoadTrainDb(&in, version) && data->BindTrainTables()
                                                                   : data->LoadMainDb(&in, version) && data->BindMainTables();
            ASSERT_TRUE(ok) << d;
        }
    }

    ZrFormationInformation m_kBoxes;
    std::vector<i32> m_vSavedSeeds;
};
