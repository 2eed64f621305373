// ZrTestLoadLanguageFolders: the language files under the current data folder ("Settings\Language" and
// "Settings\Btv\Language"), read as the game reads them at start: the files hold every language and the game's
// filter keeps the chosen one's blocks. False (with the folder named) when a folder does not load.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlDocManager.h"

#include <gtest/gtest.h>

inline bool ZrTestLoadLanguageFolders()
{
    static const char16_t* const FOLDERS[] = {u"Settings\\Language", u"Settings\\Btv\\Language"};
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrXmlCoreAppFilter::AddCoreConditions(documents->GetFilter());
    const bool filtered = documents->IsFilterEnabled();
    documents->SetFilterEnabled(true);
    bool loaded = true;
    for (const char16_t* folder : FOLDERS) {
        const bool ok = ZrSettingsLoader::LoadFolder(ZrPath(folder), ZrSettings::RIGHTS_LANGUAGE, false);
        EXPECT_TRUE(ok) << ZrToUtf8(ZrPath(folder)).CStr();
        loaded = loaded && ok;
    }
    documents->SetFilterEnabled(filtered);
    documents->FlushCache();
    return loaded;
}
