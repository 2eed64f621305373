// ZrTestPitches: a fresh pitch utility over the bundled pitch file of the game data's sources, for the match tests
// that place players on a real pitch.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "match/ZrPitchUtility.h"
#include "tests/ZrMemoryXmlFiles.h"

#include <cstring>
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

// A fresh pitch utility over one made-up pitch of 105 x 68 m centred on the origin, "BigPitch", kept in files for as
// long as the caller keeps them.
inline bool ZrTestLoadBigPitch(ZrMemoryXmlFiles& files)
{
    files.Set(u"Pitches.xml",
              "<config><pitch name=\"BigPitch\" physics_scene=\"Scene\" center_x=\"0\" center_y=\"0\" "
              "center_z=\"0\" width=\"68\" length=\"105\" box_width=\"40\" box_length=\"16\" "
              "six_yards_box_width=\"18\" six_yards_box_length=\"6\" goal_width=\"8\" goal_length=\"2\" "
              "goal_high=\"2.5\" center_circle_radius=\"9\" /></config>");
    ZrPitchUtility::CreateInstance();
    return ZrPitchUtility::Instance()->LoadPitches(ZrPath(ZrConstString16(u"Scripts/PitchInfo/Pitches.xml")));
}

// The stadium's pitch: 105 x 68 m about the origin, its length along x, "BigPitch" of the "StadiumPhysics" scene.
inline const char* ZrTestStadiumPitchXml()
{
    return "<config><pitch name=\"BigPitch\" physics_scene=\"StadiumPhysics\" center_x=\"0\" center_y=\"0\" "
           "center_z=\"0\" width=\"68\" length=\"105\" box_width=\"40.32\" box_length=\"16.5\" "
           "six_yards_box_width=\"18.32\" six_yards_box_length=\"5.5\" goal_width=\"7.32\" goal_length=\"2\" "
           "goal_high=\"2.44\" center_circle_radius=\"9.15\"/></config>";
}

// The pitch utility (made when there is none) holding the stadium's pitch; the one made here, else null, for the
// caller to destroy.
inline ZrPitchUtility* ZrTestLoadStadiumPitch()
{
    ZrPitchUtility* made = ZrPitchUtility::CreateInstance();
    const char* text = ZrTestStadiumPitchXml();
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text), u32(std::strlen(text)), &line);
    if (root && ZrPitchUtility::Instance())
        ZrPitchUtility::Instance()->LoadPitchesRoot(root.Get());
    return made;
}
