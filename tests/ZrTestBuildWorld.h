// ZrTestBuildWorld: loads the build's generated world (main, formations and training images) into the game
// databases, for the tests of saves and days that write and read them whole.
#pragma once

#include "data/ZrDataTables.h"
#include "game/app/ZrGameApplication.h"
#include "world/ZrFacesManager.h"

#include <gtest/gtest.h>

#include <string>

inline ZrPath ZrTestUtf8Path(const std::string& path)
{
    ZrString16 text;
    text.FromUtf8(path.c_str());
    return ZrPath(text);
}

// folder: a gamedata folder whose "DB" holds the main, formations and training images; false at the first image
// that does not load (its reader logs why). The faces manager is made too, as the game application makes it. Also
// for the benchmarks, which have no test framework to assert with.
inline bool ZrTestLoadGameDatabases(const std::string& folder)
{
    const struct
    {
        ZrGameApplication::EDatabase m_eDatabase;
        const char* m_pFile;
    } images[] = {{ZrGameApplication::DATABASE_MAIN, "/DB/Main.zrdb"},
                  {ZrGameApplication::DATABASE_FORMATIONS, "/DB/FormationsSettings.zrdb"},
                  {ZrGameApplication::DATABASE_TRAINING, "/DB/Training.zrdb"}};
    for (const auto& image : images)
        if (!ZrGameApplication::LoadDatabaseFile(image.m_eDatabase, ZrTestUtf8Path(folder + image.m_pFile)))
            return false;
    // The world's players wear their own faces, which the game application's faces manager makes; this one has no
    // output folder, so nothing is written.
    return ZrFacesManager::Get() || ZrFacesManager::Create();
}

// folder: the build's gamedata folder, whose "DB" holds the images.
inline void ZrTestLoadBuildWorld(const std::string& folder)
{
    ASSERT_TRUE(ZrTestLoadGameDatabases(folder)) << folder;
}

// The user's club as a new career takes it: the first active squad of a league the game plays; 0 when none.
inline u32 ZrTestFirstPlayedLeagueSquad()
{
    ZrDivisionsSquadsDataTable* members = ZrDivisionsSquadsDataTable::GetBound();
    for (u32 slot = 0; members && slot < members->GetRowCount(); ++slot) {
        const ZrDbRowRef row = members->GetRowAt(slot);
        const ZrDbRowRef division =
            row.IsEmpty() ? ZrDbRowRef{0, 0} : ZrDivisionsSquadsDataTable::GetDivision(row.m_uRecord);
        if (!division.IsEmpty() && ZrDivisionsDataTable::GetDivisionType(division.m_uRecord) == 1 &&
            ZrDivisionsDataTable::GetGameDivision(division.m_uRecord) &&
            ZrDivisionsSquadsDataTable::GetActive(row.m_uRecord))
            return ZrDivisionsSquadsDataTable::GetSquad(row.m_uRecord).m_uRecord;
    }
    return 0;
}
