// ZrBenchWorld: the default world as zrworld makes it, at a scale, for the benchmarks and tools that run over it: game
// files read from the bundled data, the three images made in memory, loading them into a fresh data database, and a
// season played day by day as the club's simulation plays it, with its transfer window.
#pragma once

#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataSchema.h"
#include "db/ZrDb.h"
#include "io/ZrMemStream.h"
#include "rtti/ZrScriptManager.h"
#include "rtti/ZrScriptSymbolTable.h"
#include "data/ZrSimulationConfig.h"
#include "season/ZrDivisionManager.h"
#include "season/ZrPlayerTransfer.h"
#include "tests/ZrTestDataImages.h"
#include "tools/world/ZrWorldDescription.h"
#include "tools/world/ZrWorldGenerator.h"
#include "tools/world/ZrWorldWriter.h"

#include <fstream>
#include <iterator>
#include <string>

struct ZrBenchWorldImages
{
    std::string m_astrBytes[ZrDataSchema::DATABASE_COUNT];
};

// A file of the bundled game data; empty when it cannot be read.
inline std::string ZrBenchGameFile(const std::string& name)
{
    std::ifstream in(std::string(BTV_WORLD_DIR) + "/../" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline ZrRefPtr<ZrXmlNode> ZrBenchXml(const std::string& name)
{
    const std::string bytes = ZrBenchGameFile(name);
    u32 line = 0;
    return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(bytes.data()), u32(bytes.size()), &line);
}

// The world of the description text (by default the default world) at the scale (that many times its nations) and
// the seed, as three images.
inline bool ZrBenchMakeWorld(u32 scale, const ZrFormationInformation& boxes, ZrBenchWorldImages* images, u32 seed = 1,
                             std::string text = std::string())
{
    if (text.empty())
        text = ZrBenchGameFile("World/Default.xml");
    ZrWorldDescription description;
    ZrWorld world;
    ZrWorldGenerator generator(description, seed, &boxes);
    generator.SetSimulationConfig(ZrSimulationConfig::Instance());
    if (!description.Parse(reinterpret_cast<const u8*>(text.data()), u32(text.size())) || !description.Scale(scale) ||
        !generator.Generate(&world) || !ZrWorldWriter::ChooseCaptains(&world, ZrDate(description.m_uYear, 7, 1)))
        return false;
    ZrDb* dbs[ZrDataSchema::DATABASE_COUNT];
    for (ZrDb*& db : dbs)
        db = ZrDb::Create();
    bool ok = ZrWorldWriter::Write(world, dbs);
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
        ZrMemStream stream;
        ok = ok && dbs[d]->Save(&stream);
        images->m_astrBytes[d].assign(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
        ZrDb::Destroy(dbs[d]);
    }
    return ok;
}

// Loads and binds the three images into the current data database.
inline bool ZrBenchLoadAndBind(const ZrBenchWorldImages& images)
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrMemStream formation(images.m_astrBytes[0].data(), images.m_astrBytes[0].size());
    ZrMemStream training(images.m_astrBytes[1].data(), images.m_astrBytes[1].size());
    ZrMemStream main(images.m_astrBytes[2].data(), images.m_astrBytes[2].size());
    u32 version = 0;
    return data->LoadFormationDb(&formation, version) && data->BindFormationTables() &&
           data->LoadTrainDb(&training, version) && data->BindTrainTables() && data->LoadMainDb(&main, version) &&
           data->BindMainTables();
}

// Makes the world at the scale and loads it into a fresh data database.
inline bool ZrBenchLoadWorld(u32 scale, const ZrFormationInformation& boxes)
{
    ZrBenchWorldImages images;
    if (!ZrBenchMakeWorld(scale, boxes, &images))
        return false;
    ZrDataCacheRegistry::Flush();
    ZrDataDatabase::DestroyInstance();
    ZrDataDatabase::CreateInstance();
    return ZrBenchLoadAndBind(images);
}

// A division manager reading the bundled competition scripts.
inline ZrRefPtr<ZrDivisionManager> ZrBenchNewManager()
{
    ZrRefPtr<ZrDivisionManager> manager =
        new (ZrAllocator::Alloc(sizeof(ZrDivisionManager), alignof(ZrDivisionManager))) ZrDivisionManager();
    ZrString16 folder;
    folder.FromUtf8(BTV_WORLD_DIR "/../Scripts/Simulation/");
    manager->SetScriptFolder(ZrPath(folder));
    return manager;
}

// Every division with rounds has finished its season.
inline bool ZrBenchSeasonFinished(const ZrDivisionManager& manager)
{
    for (u32 i = 0; i < manager.GetDivisionCount(); ++i) {
        const ZrDivision* d = manager.GetDivisionAt(i);
        std::vector<ZrRoundData> rounds;
        d->m_kDivisionData.GetRounds(&rounds);
        if (!rounds.empty() && !d->m_bIsFinished)
            return false;
    }
    return true;
}

// One day as the club's simulation plays it: the day's matches with their rules, the matches left before the next
// day, then the rules of any round they completed. The day moves on by one.
inline void ZrBenchPlayDay(ZrDivisionManager* manager, ZrDate* day)
{
    manager->SimulationStep(*day);
    ZrDate next = *day;
    next.AddDifference(ZrDateDifference(86400));
    manager->SimulateMatchesBefore(next);
    manager->ApplyRulesOfCompletedRounds();
    *day = next;
}

// The transfer window of the season that ends with year, on the date, with the bundled market script.
inline void ZrBenchRunWindow(const ZrDate& date, u32 year)
{
    ZrString16 aging;
    aging.FromUtf8(BTV_WORLD_DIR "/../Scripts/TransferMarket/PlayerAging.lua");
    ZrRefPtr<ZrPlayerTransfer> market = new (ZrAllocator::Alloc(sizeof(ZrPlayerTransfer), alignof(ZrPlayerTransfer)))
        ZrPlayerTransfer(ZrPath(aging), date);
    market->RunMarket(date, ZrSquadData(), false, year);
}

// The 2013 season as the club's simulation plays it, up to the transfer window, then the window and the start of the
// 2014 season; false when a season does not start.
inline bool ZrBenchPlaySeasonAndTurn(ZrDivisionManager* manager)
{
    if (!manager->StartSeason(2013))
        return false;
    ZrDate day(2013, 7, 1);
    const ZrDate window(2014, 6, 30);
    while (day < window && !ZrBenchSeasonFinished(*manager))
        ZrBenchPlayDay(manager, &day);
    ZrBenchRunWindow(window, 2013);
    manager->ApplySquadTransfers(2013);
    return manager->StartSeason(2014);
}

// The game's simulation configuration and its pitch boxes from the bundled data; false when they do not load.
inline bool ZrBenchLoadSimulationData(ZrFormationInformation* boxes)
{
    ZrRefPtr<ZrXmlNode> config = ZrBenchXml("Scripts/Simulation/Configuration.xml");
    ZrRefPtr<ZrXmlNode> boxesRoot = ZrBenchXml("Scripts/Formation/FormationBoxes.xml");
    return config && ZrSimulationConfig::Instance()->LoadRoot(config.Get()) && boxesRoot &&
           boxes->ParseRoot(boxesRoot.Get());
}

// The data model and the simulation data, with the generators seeded as a career seeds them; false when the data
// does not load.
inline bool ZrBenchStartSeasonData(ZrFormationInformation* boxes)
{
    ZrTestStartDataModel();
    // The script names are made at the first script state: in a run of every benchmark one that started the system
    // without the data model may have run a script first, and the competition scripts would then find no method of
    // a division. The manager starts again, so that the next state names every class registered now.
    ZrRttiGenericType* type = nullptr;
    u32 kind = 0;
    const char division[] = "ZrDivision";
    if (ZrScriptSymbolTable* table = ZrScriptManager::GetSymbolTable())
        if (table->FindGlobal(division, sizeof(division) - 1, &type, &kind) < 0) {
            ZrScriptManager::Destroy();
            ZrScriptManager::Create();
        }
    ZrSettings::SetInt("RANDOMIZER_SHUFFLE", 1, 1);
    ZrRandomizer::SeedAll();
    return ZrBenchLoadSimulationData(boxes);
}
