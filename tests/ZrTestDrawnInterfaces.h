// ZrTestStartDrawnInterfaces: what the drawn screen tests start once their frame's renderer runs: the interface fonts'
// map, a Flash manager of its own on that renderer, and the interface manager unless one runs already.
#pragma once

#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "engine/frame/EnRenderer.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiManager.h"

#include <gtest/gtest.h>

// ownGui receives whether the interface manager was made here (the caller destroys it then).
inline void ZrTestStartDrawnInterfaces(bool& ownGui)
{
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
    ZrFlashManager::Destroy();
    ASSERT_TRUE(ZrFlashManager::Create(EnRenderer::GetRenderer()));
    ownGui = !ZrGuiManager::Get();
    if (ownGui) {
        ASSERT_TRUE(ZrGuiManager::Create());
    }
}
