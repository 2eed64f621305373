// ZrKitEditorPagesFixture: the career pages' frame with the kit editor's player and logo entities handed to every
// page, a small editor palette, and helpers that read and write the working codes of the new-game parameters; the
// settings the customisation tests write are put back afterwards.
#pragma once

#include "core/ZrSettings.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"
#include "tests/ZrCareerPagesFixture.h"
#include "tests/ZrKitEditorTestScript.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

class ZrKitEditorPagesFixture : public ZrCareerPagesFixture
{
protected:
    using KitCode = ZrKitEditorPlayerEntityComponent::GenerationCode;
    using LogoCode = ZrKitEditorLogoEntityComponent::GenerationCode;
    using Parameters = ZrMainMenuNewGameParametersWithEvents;

    // Red, blue, white, black: the palette entries 0 to 3.
    static constexpr const char* PALETTE = "255,0,0\n0,0,255\n255,255,255\n0,0,0";

    void SetUp() override
    {
        ZrCareerPagesFixture::SetUp();
        m_kPlayer = new ZrKitEditorPlayerEntity();
        ASSERT_TRUE(m_kPlayer->AttachToLevel());
        m_kLogo = new ZrKitEditorLogoEntity();
        ASSERT_TRUE(m_kLogo->AttachToLevel());
        SetText8("ZR_KIT_EDITOR_SELECT_COLORS", PALETTE);
    }
    void TearDown() override
    {
        for (const std::string& key : m_kText8)
            ZrSettings::SetString8Unsafe(key.c_str(), ZrString8(""));
        for (const std::string& key : m_kText16)
            ZrSettings::SetString16Value(key.c_str(), ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrCareerPagesFixture::TearDown();
        m_kLogo = nullptr;
        m_kPlayer = nullptr;
    }
    // An 8-bit (tunable) or 16-bit (language) setting, emptied again at the end.
    void SetText8(const char* key, const std::string& value)
    {
        ZrSettings::SetString8Unsafe(key, ZrString8(value.c_str()));
        m_kText8.push_back(key);
    }
    void SetText16(const char* key, const char16_t* value)
    {
        ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_LANGUAGE, ZrString16(value));
        m_kText16.push_back(key);
    }
    // The page registered, handed the entities as the menu manager hands them.
    template <class Page>
    Page* AddEditorPage(u32 kind)
    {
        Page* page = AddPage<Page>(kind);
        page->SetKitEditorPlayerEntity(m_kPlayer.Get());
        page->SetKitEditorLogoEntity(m_kLogo.Get());
        return page;
    }
    // The pages initialised and completed as the menu completes them, then the parameters reset and handed over.
    void StartPages(u32 expected)
    {
        ASSERT_EQ(InitializePages(), expected);
        for (u32 kind = 0; kind < ZrGuiMainMenu::SUB_WINDOW_COUNT; ++kind)
            if (ZrGuiMainMenuSubWindow* page = m_kMenu->GetSubWindow(kind))
                page->OnMenuCompleted();
        m_kMenu->ResetNewGameParameters();
    }
    Parameters& Params() { return m_kMenu->GetNewGameParameters(); }
    KitCode CurrentKit() { return KitOf(Params().m_aCurrentKit); }
    LogoCode CurrentLogo() { return LogoOf(Params().m_aCurrentLogo); }
    static KitCode KitOf(const u8* bytes)
    {
        KitCode code;
        std::memcpy(code.m_auData, bytes, KitCode::BYTES);
        return code;
    }
    static LogoCode LogoOf(const u8* bytes)
    {
        LogoCode code;
        std::memcpy(code.m_auData, bytes, LogoCode::BYTES);
        return code;
    }
    static bool Same(const ZrColorAlpha& a, const ZrColorAlpha& b, f32 tolerance = 1.0f / 64.0f)
    {
        return std::abs(a.m_fR - b.m_fR) < tolerance && std::abs(a.m_fG - b.m_fG) < tolerance &&
               std::abs(a.m_fB - b.m_fB) < tolerance;
    }
    ZrKitEditorPlayerEntityComponent* PlayerComponent() { return m_kPlayer->GetKitEditorComponent(); }
    ZrKitEditorLogoEntityComponent* LogoComponent() { return m_kLogo->GetLogoComponent(); }

    ZrKitEditorTestScriptScope m_kScript;
    ZrRefPtr<ZrKitEditorPlayerEntity> m_kPlayer;
    ZrRefPtr<ZrKitEditorLogoEntity> m_kLogo;
    std::vector<std::string> m_kText8, m_kText16;
};
