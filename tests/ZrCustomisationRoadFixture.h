// ZrCustomisationRoadFixture: the team customisation's road through the menu over the career pages' frame and the
// generated world, from the hub through kit, logo and players to a career started with the customised team; a test
// may hand the pages its own footballer and check the confirmed kit on him.
#pragma once

#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "game/app/ZrBtvApp.h"
#include "game/screens/ZrMainMenuTestScreen.h"
#include "gui/ZrGuiColorPicker.h"
#include "gui/ZrGuiLoadButton.h"
#include "gui/ZrGuiTextInput.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeAddKitDetailsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeColorSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeKitDetailsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeKitPortionSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeLogoDetailsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizePlayersSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeTeamMainSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSelectNationSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSelectSquadSubWindow.h"
#include "tests/ZrKitEditorPagesFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The application, idle: the new career's slot and rows are made without a screen switch.
class ZrCustomisationRoadIdleApp : public ZrBtvApp
{
public:
    ZrCustomisationRoadIdleApp() { m_eSwitchState = SWITCH_STATE_IDLE; }
};

class ZrCustomisationRoadFixture : public ZrKitEditorPagesFixture
{
protected:
    void SetUp() override
    {
        ZrKitEditorPagesFixture::SetUp();
        PreparePlayer();
        if (HasFatalFailure())
            return;
        SetText8("ZR_GUI_KIT_EDITOR_KIT_DETAIL_GROUP_0", m_pGroup);
        LogoCode base;
        for (u32 layer = 1; layer <= LogoCode::LAYER_COUNT; ++layer)
            base.SetSymbol(layer, layer <= 2 ? layer : LogoCode::NO_SYMBOL);
        SetText8("ZR_KIT_EDITOR_LOGO_RANDOM_BASES", base.ToText().CStr());
        SetText8("ZR_KIT_EDITOR_LOGO_RANDOM_COLORS_PALETTES", "0,0,255\n255,255,255\n255,0,0\n0,0,0");
        m_pHub = AddEditorPage<ZrGuiMainMenuCustomizeTeamMainSubWindow>(18);
        m_pLogoLayers = AddEditorPage<ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow>(20);
        AddEditorPage<ZrGuiMainMenuCustomizeLogoDetailsSubWindow>(21);
        m_pPlayers = AddEditorPage<ZrGuiMainMenuCustomizePlayersSubWindow>(22);
        AddEditorPage<ZrGuiMainMenuCustomizeKitTypeSubWindow>(23);
        AddEditorPage<ZrGuiMainMenuCustomizeKitPortionSubWindow>(24);
        m_pKitLayers = AddEditorPage<ZrGuiMainMenuCustomizeAddKitDetailsSubWindow>(25);
        m_pKitDetails = AddEditorPage<ZrGuiMainMenuCustomizeKitDetailsSubWindow>(26);
        AddEditorPage<ZrGuiMainMenuCustomizeColorSubWindow>(27);
        // The pages' own words, so that a placeholder they leave unfilled shows.
        LoadLanguageTexts();
        StartPages(9);
        m_kMenu->m_kNewGameRequested.Add(ZrDelegate(this, &OnNewGame));
        const std::vector<ZrDbRowRef> nations = ZrGuiMainMenuSelectNationSubWindow::ListSelectableNations();
        ASSERT_GE(nations.size(), 2u);
        const auto divisions = ZrGuiMainMenuSelectSquadSubWindow::BuildDivisions(nations[1]);
        ASSERT_FALSE(divisions.empty());
        m_kClub = divisions[0].m_kSquads[0];
        Params().SetNation(nations[1]);
        Params().SetTeam(m_kClub);
        ZrGuiMainMenuSelectSquadSubWindow::CopySquadInto(m_kClub, Params());
    }
    static void OnNewGame(void* object, void* parameters, void*)
    {
        static_cast<ZrCustomisationRoadFixture*>(object)->m_kStarted.push_back(
            *static_cast<const ZrMainMenuNewGameParameters*>(parameters));
    }
    // One update of the menu; the closing page's and the opening page's animations end.
    void Step(const char* closing, const char* opening, u32 expected)
    {
        m_kMenu->Update();
        Widget<ZrGuiMainMenuSubWindowManager>(closing)->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_CLOSE_FINISHED,
                                                                nullptr, 0);
        Widget<ZrGuiMainMenuSubWindowManager>(opening)->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED,
                                                                nullptr, 0);
        ASSERT_EQ(m_kMenu->GetCurrentSubWindowIndex(), expected);
        EXPECT_EQ(UnfilledTexts(), std::vector<std::string>()) << "a placeholder shown on " << opening;
    }
    void Select(const char* name)
    {
        ZrFlashValue on;
        on.SetBool(true);
        Widget<ZrGuiWidget>(name)->OnEvent(ZrGuiButton::EVENT_SELECTED, &on, 1);
    }
    void Footer(ZrGuiMainMenuSubWindow* page, u32 bit) { Click(page->GetFooterButton(bit)); }
    // The player the pages are handed (the fixture's bare one unless a test brings its own), and what the test
    // checks once the edited kit is confirmed.
    virtual void PreparePlayer() {}
    virtual void OnKitConfirmed(const ZrKitEditorPlayerEntityComponent::GenerationCode&) {}

    // From the hub: Kit, the first kit, Shirt, layer 1, edit detail, the group's second pattern in the palette's
    // red, Confirm and Confirm; Back and Back to the hub; Logo, Random, Confirm; Players, a new surname, Confirm;
    // the hub's Confirm hands the customised parameters to the new game, and the career started with them holds
    // the edited kit, the logo and the surname in its rows.
    void WalkTheRoad()
    {
        using Page = ZrGuiMainMenuSubWindow;
        using KitCode = ZrKitEditorPlayerEntityComponent::GenerationCode;
        m_kMenu->ServeRequest(18);
        Widget<ZrGuiMainMenuSubWindowManager>("modifyAnimationManager")
            ->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED, nullptr, 0);
        ASSERT_EQ(m_pHub->GetState(), Page::STATE_OPEN);

        // Kit, the first kit, Shirt.
        Click(Widget<ZrGuiButton>("kitBtn"));
        Step("modifyAnimationManager", "kitAnimationManager", 23);
        Click(Widget<ZrGuiButton>("kit1Btn"));
        Step("kitAnimationManager", "kitChoiceAnimationManager", 24);
        Click(Widget<ZrGuiButton>("editShirtBtn"));
        Step("kitChoiceAnimationManager", "modifyKitAnimationManager", 25);
        // Layer 1, edit detail: the second pattern in the palette's red.
        Select("kitDetail3");
        ASSERT_EQ(m_pKitLayers->GetSelected(), 0);
        Click(Widget<ZrGuiButton>("editKitDetailBtn"));
        Step("modifyKitAnimationManager", "kit2AnimationManager", 26);
        Select("modifyKitDetail2");
        ZrFlashValue red;
        red.SetNumber(0.0f);
        Widget<ZrGuiColorPicker>("kitDetailsPicker")->OnEvent(ZrGuiColorPicker::EVENT_CHOSEN, &red, 1);
        EXPECT_EQ(PlayerComponent()->GetGenerationCode().GetPattern(0, 1), m_uPattern) << "the player shows the choice";
        Footer(m_pKitDetails, Page::BUTTON_CONFIRM);
        Step("kit2AnimationManager", "modifyKitAnimationManager", 25);
        Footer(m_pKitLayers, Page::BUTTON_CONFIRM);
        Step("modifyKitAnimationManager", "kitChoiceAnimationManager", 24);
        const KitCode kit0 = KitOf(Params().m_aKits[0]);
        EXPECT_EQ(kit0.GetPattern(0, 1), m_uPattern);
        EXPECT_TRUE(Same(kit0.GetColor(1), ZrColorAlpha(1, 0, 0, 1)));
        OnKitConfirmed(kit0);
        if (HasFatalFailure())
            return;
        // Back, Back to the hub.
        Click(Widget<ZrGuiButton>("kitChoiceBackBtn"));
        Step("kitChoiceAnimationManager", "kitAnimationManager", 23);
        Click(Widget<ZrGuiButton>("kitClipBackBtn"));
        Step("kitAnimationManager", "modifyAnimationManager", 18);

        // Logo, Random, Confirm.
        Click(Widget<ZrGuiButton>("logoDetailsBtn"));
        Step("modifyAnimationManager", "detailsAnimationManager", 20);
        Click(Widget<ZrGuiButton>("randomBtn"));
        const LogoCode randomLogo = CurrentLogo();
        EXPECT_EQ(randomLogo.GetSymbol(1), 1u) << "the random base's symbols";
        Footer(m_pLogoLayers, Page::BUTTON_CONFIRM);
        Step("detailsAnimationManager", "modifyAnimationManager", 18);
        EXPECT_TRUE(LogoOf(Params().m_aLogo) == randomLogo);

        // Players: a new surname for the first row, Confirm.
        Click(Widget<ZrGuiButton>("customizePlayersBtn"));
        Step("modifyAnimationManager", "playersAnimationManager", 22);
        const u32 entry = m_pPlayers->GetOrder()[0];
        ZrGuiTextInput* surname = m_pPlayers->GetInput(0, ZrGuiMainMenuCustomizePlayersSubWindow::TEXT_SURNAME);
        m_pPlayers->OnInputFocusGained(surname);
        surname->SetText(ZrString16(u"Quillfeather"));
        m_pPlayers->OnInputFocusLost(surname);
        Footer(m_pPlayers, Page::BUTTON_CONFIRM);
        Step("playersAnimationManager", "modifyAnimationManager", 18);
        EXPECT_TRUE(Params().m_bTeamModified);

        // The hub's Confirm starts the career (over a clash warning, if the kits clash).
        Click(Widget<ZrGuiButton>("customizeConfirmBtn"));
        if (m_pHub->IsClashWarningShown())
            AnswerPopup("popupConfirmBtn");
        m_kMenu->Update();
        ASSERT_EQ(m_kStarted.size(), 1u);
        const ZrMainMenuNewGameParameters& started = m_kStarted[0];
        EXPECT_TRUE(started.m_bCustomiseTeam);
        EXPECT_EQ(std::memcmp(started.m_aKits[0], kit0.m_auData, KitCode::BYTES), 0);
        EXPECT_EQ(std::memcmp(started.m_aLogo, randomLogo.m_auData, LogoCode::BYTES), 0);
        ASSERT_LT(entry, started.m_uPlayerCount);
        EXPECT_TRUE(started.m_aPlayers[entry].m_strSurname == ZrString16(u"Quillfeather"));

        ZrCustomisationRoadIdleApp app;
        app.ResetCaches();
        ASSERT_TRUE(ZrMainMenuTestScreen::LaunchNewCareer(started));
        const u32 squad = m_kClub.m_uRecord;
        EXPECT_EQ(app.GetUserCurrentSquad(), m_kClub);
        const ZrDataBlock kit = ZrSquadsDataTable::GetKit1(squad);
        ASSERT_EQ(kit.m_uLength, ZrSquadData::KIT_BYTES);
        // The career rewrites the row's summary fields; the edited layer's pattern and colour stay.
        KitCode row;
        std::memcpy(row.m_auData, kit.m_pBytes, ZrSquadData::KIT_BYTES);
        EXPECT_EQ(row.GetPattern(0, 1), m_uPattern);
        EXPECT_TRUE(Same(row.GetColor(1), ZrColorAlpha(1, 0, 0, 1)));
        const ZrDataBlock logo = ZrSquadsDataTable::GetLogo(squad);
        ASSERT_EQ(logo.m_uLength, LogoCode::BYTES);
        EXPECT_EQ(std::memcmp(logo.m_pBytes, randomLogo.m_auData, LogoCode::BYTES), 0);
        EXPECT_EQ(ZrToUtf8(ZrPlayersDataTable::GetSurname(started.m_aPlayers[entry].m_kRow.m_uRecord)),
                  ZrString8("Quillfeather"));
    }

    ZrGuiMainMenuCustomizeTeamMainSubWindow* m_pHub = nullptr;
    ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow* m_pLogoLayers = nullptr;
    ZrGuiMainMenuCustomizePlayersSubWindow* m_pPlayers = nullptr;
    ZrGuiMainMenuCustomizeAddKitDetailsSubWindow* m_pKitLayers = nullptr;
    ZrGuiMainMenuCustomizeKitDetailsSubWindow* m_pKitDetails = nullptr;
    // The detail group's patterns; the road picks the second.
    const char* m_pGroup = "30,31,32";
    u32 m_uPattern = 31;
    ZrDbRowRef m_kClub{0, 0};
    std::vector<ZrMainMenuNewGameParameters> m_kStarted;
};
