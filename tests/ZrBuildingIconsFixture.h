// ZrBuildingIconsFixture: the bundled building-button layouts and movies copied into the working folder, so that the
// building icons load their movies as the game does.
#pragma once

#include "core/ZrXmlDocManager.h"
#include "tests/ZrGuiLayoutFixture.h"

#include <string>

class ZrBuildingIconsFixture : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        for (const char* name : {"GuiBuildingButton", "ZrGuiActivityIcon", "ZrGuiInterfaceButton", "ZrGuiTrainingButton"}) {
            const std::string layout = std::string("Flash/Gui/BuildingButton/") + name + ".xml";
            const std::string movie = std::string("Flash/") + name + ".gfx";
            WriteFile(Work() / layout, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + layout));
            WriteFile(Work() / movie, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + movie));
        }
        WriteFile(Work() / "Flash/ZrTheme.gfx", ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrTheme.gfx"));
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
};
