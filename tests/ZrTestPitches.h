// ZrTestPitches: a fresh pitch utility over the bundled pitch file of the game data's sources, for the match tests
// that place players on a real pitch.
#pragma once

#include "core/ZrXmlDocManager.h"
#include "match/ZrPitchUtility.h"
#include "tests/ZrMemoryXmlFiles.h"

#include <fstream>
#include <sstream>
#include <string>

// False when the file or the document manager is missing or the pitches do not load.
inline bool ZrTestLoadBundledPitches(const ZrTestXmlDocumentsScope& documents)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/PitchInfo/PitchesInfo.xml", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    if (!file.good() || !documents.IsReady())
        return false;
    // Read at once: the memory reader stands in for the files only meanwhile.
    ZrMemoryXmlFiles files;
    files.Set(u"PitchesInfo.xml", bytes.str());
    ZrPitchUtility::DestroyInstance();
    const bool loaded = ZrPitchUtility::CreateInstance() && ZrPitchUtility::Instance()->LoadPitches();
    ZrXmlDocManager::GetInstance()->FlushCache();
    return loaded;
}
