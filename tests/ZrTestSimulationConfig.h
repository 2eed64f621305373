// ZrTestSimulationConfig: loads the bundled simulation configuration into the process's instance, so rating tests
// weigh skills as the game does (test binaries that define BTV_GAMEDATA_SOURCE_DIR).
#pragma once

#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrSimulationConfig.h"

#include <fstream>
#include <sstream>
#include <string>

inline std::string ZrTestBundledSimulationConfig()
{
    std::ifstream in(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/Configuration.xml", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// True when the instance exists and the bundled file loaded into it.
inline bool ZrTestLoadSimulationConfig()
{
    ZrSimulationConfig* config = ZrSimulationConfig::Instance();
    const std::string text = ZrTestBundledSimulationConfig();
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
    return config && root && config->LoadRoot(root.Get());
}
