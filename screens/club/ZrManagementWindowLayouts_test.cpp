// The small management windows' layouts and movies of the game data, loaded as the windows load them: every widget
// they bind is there with its class, and each window opens on its own layout.
#include "core/ZrLogger.h"
#include "core/ZrTaskScheduler.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiList.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMatchResult.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiScrollingList.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiTooltipBar.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrGuiInterfaceBuildingUpgrade.h"
#include "screens/club/ZrGuiInterfaceInjuryDetails.h"
#include "screens/club/ZrGuiInterfaceNewspaper.h"
#include "screens/club/ZrGuiInterfaceReport.h"
#include "screens/training/ZrGuiInterfaceInjuryList.h"
#include "tests/ZrGuiLayoutFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
class ManagementWindowLayoutsTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file :
             {"Flash/ZrTheme.gfx", "Flash/ZrGuiInjuryDetails.gfx", "Flash/Gui/ZrGuiInjuryDetails.xml",
              "Flash/ZrGuiInjuryList.gfx", "Flash/Gui/ZrGuiInjuryList.xml", "Flash/ZrGuiBuildingUpgrade.gfx",
              "Flash/Gui/BuildingUpgrade/ZrGuiBuildingUpgrade.xml", "Flash/ZrGuiPreMatchDialogueOptions.gfx",
              "Flash/Gui/Dialogue/ZrGuiPreMatchDialogueOptions.xml", "Flash/ZrGuiMonthlyReport.gfx",
              "Flash/Gui/MeetingRoom/ZrGuiMonthlyReport.xml", "Flash/ZrGuiNewspaper.gfx",
              "Flash/Gui/Newspaper/ZrGuiNewspaper.xml"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
    }
    using Expected = std::vector<std::pair<const char*, const ZrRttiGenericClass*>>;
    static void ExpectWidgets(const char* layout, const Expected& widgets)
    {
        const std::u16string path(layout, layout + std::char_traits<char>::length(layout));
        ZrRefPtr<ZrGuiMovie> movie = ZrGui3dInterface::LoadGuiFile(ZrPath(path.c_str()));
        ASSERT_NE(movie.Get(), nullptr) << layout;
        for (const auto& [name, type] : widgets) {
            ZrGuiObject* widget = movie->FindChildByName(ZrString8(name), true);
            ASSERT_NE(widget, nullptr) << layout << ": " << name;
            EXPECT_TRUE(ZrRttiClass::IsKindOf(widget->GetRtti(), type))
                << layout << ": " << name << " is a " << widget->GetRtti()->GetName();
        }
    }
};
} // namespace

TEST_F(ManagementWindowLayoutsTest, EveryWindowsLayoutHoldsTheWidgetsItBinds)
{
    Expected details = {{"PlayerStatistics", ZrGuiWindow::GetStaticRtti()}, {"Cancel", ZrGuiButton::GetStaticRtti()},
                        {"PlayerName", ZrGuiLabel::GetStaticRtti()},        {"InjuryTitle", ZrGuiLabel::GetStaticRtti()},
                        {"InjuryText", ZrGuiLabel::GetStaticRtti()},        {"RecoveryDays", ZrGuiLabel::GetStaticRtti()},
                        {"RecoveryIndicator", ZrGuiStatusIndicator::GetStaticRtti()}};
    for (u32 i = 0; i < ZrGuiInterfaceInjuryDetails::BODY_PART_COUNT; ++i)
        details.emplace_back(ZrGuiInterfaceInjuryDetails::GetButtonName(i), ZrGuiIconButton::GetStaticRtti());
    ExpectWidgets("Flash\\Gui\\ZrGuiInjuryDetails.xml", details);
    ExpectWidgets("Flash\\Gui\\ZrGuiInjuryList.xml",
                  {{"PlayerStatistics", ZrGuiWindow::GetStaticRtti()},
                   {"Cancel", ZrGuiButton::GetStaticRtti()},
                   {"PlayersInjuryScrollingList", ZrGuiScrollingList::GetStaticRtti()},
                   {"TooltipBar", ZrGuiTooltipBar::GetStaticRtti()}});
    Expected upgrade = {{"Confirm", ZrGuiButton::GetStaticRtti()},
                        {"buildingTitleText", ZrGuiLabel::GetStaticRtti()},
                        {"buildingText", ZrGuiLabel::GetStaticRtti()}};
    for (const char* name : {"building01", "building02", "building03"})
        upgrade.emplace_back(name, ZrGuiRadioButton::GetStaticRtti());
    for (const char* name : {"building01Mi", "building02Mi", "building03Mi"})
        upgrade.emplace_back(name, ZrGuiMultiIcon::GetStaticRtti());
    for (const char* name : {"featuresText01", "featuresText02", "featuresText03", "featuresText04", "featuresText05"})
        upgrade.emplace_back(name, ZrGuiLabel::GetStaticRtti());
    ExpectWidgets("Flash\\Gui\\BuildingUpgrade\\ZrGuiBuildingUpgrade.xml", upgrade);
    ExpectWidgets("./Flash/Gui/Dialogue/ZrGuiPreMatchDialogueOptions.xml",
                  {{"Button1", ZrGuiButton::GetStaticRtti()}, {"Button2", ZrGuiButton::GetStaticRtti()}});
    Expected report = {{"PlayerStatistics", ZrGuiWindow::GetStaticRtti()},
                       {"Close", ZrGuiButton::GetStaticRtti()},
                       {"TabGroup", ZrGuiButtonGroup::GetStaticRtti()},
                       {"LeftTabButton", ZrGuiButton::GetStaticRtti()},
                       {"RightTabButton", ZrGuiButton::GetStaticRtti()},
                       {"MatchSatisfactionPanel", ZrGuiPanel::GetStaticRtti()},
                       {"PerformancesPanel", ZrGuiPanel::GetStaticRtti()},
                       {"OverallTitle", ZrGuiLabel::GetStaticRtti()},
                       {"LeagueTrend", ZrGuiMultiIcon::GetStaticRtti()},
                       {"ListContainer", ZrGuiListContainer::GetStaticRtti()},
                       {"PerformancePercentage", ZrGuiLabel::GetStaticRtti()},
                       {"OverallIndicator", ZrGuiStatusIndicator::GetStaticRtti()}};
    for (const char* name : {"LeaguePercent", "TeamPercent", "SupportersPercent", "PressPercent", "TournamentPercent",
                             "TacticsPercent", "AchievementsPercent"})
        report.emplace_back(name, ZrGuiLabel::GetStaticRtti());
    for (const char* name : {"LeagueIndicator", "TeamIndicator", "SupportersIndicator", "PressIndicator",
                             "TournamentIndicator", "TacticsIndicator", "AchievementsIndicator"})
        report.emplace_back(name, ZrGuiStatusIndicator::GetStaticRtti());
    ExpectWidgets("Flash/Gui/MeetingRoom/ZrGuiMonthlyReport.xml", report);
    ExpectWidgets("Flash/Gui/Newspaper/ZrGuiNewspaper.xml",
                  {{"Cancel", ZrGuiButton::GetStaticRtti()},
                   {"TitleLabel", ZrGuiLabel::GetStaticRtti()},
                   {"SubTitleLabel", ZrGuiLabel::GetStaticRtti()},
                   {"DateLabel", ZrGuiLabel::GetStaticRtti()},
                   {"MatchRow", ZrGuiMatchResult::GetStaticRtti()},
                   {"NoNewsLabel", ZrGuiLabel::GetStaticRtti()}});
}

TEST_F(ManagementWindowLayoutsTest, TheWindowsOpenOnTheirLayouts)
{
    ZrRefPtr<ZrGuiInterfaceInjuryDetails> details(new ZrGuiInterfaceInjuryDetails(nullptr, nullptr));
    ASSERT_TRUE(details->Initialise());
    for (u32 i = 0; i < ZrGuiInterfaceInjuryDetails::BODY_PART_COUNT; ++i)
        EXPECT_NE(details->GetBodyPartButton(i), nullptr) << ZrGuiInterfaceInjuryDetails::GetButtonName(i);
    details->Detach();

    ZrRefPtr<ZrGuiInterfaceInjuryList> list(new ZrGuiInterfaceInjuryList(nullptr));
    ASSERT_TRUE(list->Initialise());
    EXPECT_EQ(list->GetStatus(), ZrGuiInterface::LOADED);
    EXPECT_NE(list->GetLoadedMovie(), nullptr);
    list->MarkCompleted();
    EXPECT_EQ(list->GetStatus(), ZrGuiInterface::COMPLETED);
    list->Detach();

    ZrRefPtr<ZrGuiInterfaceBuildingUpgrade> upgrade(new ZrGuiInterfaceBuildingUpgrade(nullptr, 1));
    ASSERT_TRUE(upgrade->Initialise());
    upgrade->MarkCompleted();
    EXPECT_EQ(upgrade->GetStatus(), ZrGuiInterface::COMPLETED);
    upgrade->Detach();

    ZrRefPtr<ZrGuiInterfaceReport> report(new ZrGuiInterfaceReport(nullptr));
    ASSERT_TRUE(report->Initialise());
    report->SetToday(0);
    report->MarkCompleted();
    EXPECT_EQ(report->GetStatus(), ZrGuiInterface::COMPLETED);
    EXPECT_FLOAT_EQ(report->GetOverall(), 0.0f);
    report->Detach();

    ZrRefPtr<ZrGuiInterfaceNewspaper> paper(new ZrGuiInterfaceNewspaper(nullptr));
    ASSERT_TRUE(paper->Initialise());
    EXPECT_FALSE(paper->HasNews());
    paper->Detach();
}

TEST_F(ManagementWindowLayoutsTest, TheInterfaceManagerOpensAWindowAsTheTopModalAndClosesIt)
{
    ZrGuiManager::Destroy();
    ASSERT_TRUE(ZrGuiManager::Create());
    ZrGuiManager* manager = ZrGuiManager::Get();
    ZrRefPtr<ZrGuiInterfaceNewspaper> paper(new ZrGuiInterfaceNewspaper(nullptr));
    ZrRefPtr<ZrGuiInterfaceInjuryList> list(new ZrGuiInterfaceInjuryList(nullptr));
    ASSERT_TRUE(manager->OpenInterface(paper.Get()));
    manager->UpdateStep(0.04f);
    EXPECT_EQ(paper->GetStatus(), ZrGuiInterface::COMPLETED);
    EXPECT_TRUE(manager->IsOpen(paper.Get()));
    EXPECT_EQ(manager->GetTopModal(), paper.Get());
    ASSERT_TRUE(manager->OpenInterface(list.Get()));
    manager->UpdateStep(0.04f);
    EXPECT_EQ(list->GetStatus(), ZrGuiInterface::COMPLETED);
    EXPECT_EQ(manager->GetTopModal(), list.Get());
    manager->CloseInterface(list.Get());
    manager->UpdateStep(0.04f);
    EXPECT_FALSE(manager->IsOpen(list.Get()));
    EXPECT_EQ(manager->GetTopModal(), paper.Get()) << "the newspaper is the top modal again";
    paper->Close();
    manager->UpdateStep(0.04f);
    EXPECT_FALSE(manager->IsOpen(paper.Get()));
    EXPECT_FALSE(manager->HasModal());
    ZrGuiManager::Destroy();
}

// The game's mode: each window's layout loads on a worker, under the Flash manager's lock, while the main thread
// steps the GUI and Flash managers; each completes on its layout with its main-thread part done (the pick model
// placed: one item). The threaded run of these loads under TSan.
TEST_F(ManagementWindowLayoutsTest, InTheGamesModeEachWindowLoadsOnAWorkerAndCompletesOnItsLayout)
{
    ASSERT_NE(ZrTaskScheduler::Get(), nullptr);
    ZrGuiManager::Destroy();
    ASSERT_TRUE(ZrGuiManager::Create());
    ZrGuiManager* manager = ZrGuiManager::Get();
    ZrGuiInterface::SetLoadJobsOnWorkers(true);
    {
        ZrRefPtr<ZrGuiInterfaceReport> report(new ZrGuiInterfaceReport(nullptr));
        report->SetToday(0);
        const ZrRefPtr<ZrGui3dInterface> windows[] = {
            ZrRefPtr<ZrGui3dInterface>(new ZrGuiInterfaceInjuryDetails(nullptr, nullptr)),
            ZrRefPtr<ZrGui3dInterface>(new ZrGuiInterfaceInjuryList(nullptr)),
            ZrRefPtr<ZrGui3dInterface>(new ZrGuiInterfaceBuildingUpgrade(nullptr, 1)),
            ZrRefPtr<ZrGui3dInterface>(report.Get()),
            ZrRefPtr<ZrGui3dInterface>(new ZrGuiInterfaceNewspaper(nullptr))};
        for (const auto& window : windows)
            manager->OpenInterface(window.Get());
        auto allOpen = [&] {
            for (const auto& window : windows)
                if (!manager->IsOpen(window.Get()))
                    return false;
            return true;
        };
        for (int i = 0; i < 4000 && !allOpen(); ++i) {
            manager->UpdateStep(0.04f);
            ZrFlashManager::Get()->Update(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(allOpen());
        ASSERT_NE(manager->GetTopModal(), nullptr);
        for (size_t i = 0; i < std::size(windows); ++i) {
            EXPECT_EQ(windows[i]->GetStatus(), ZrGuiInterface::COMPLETED) << i;
            EXPECT_FALSE(windows[i]->HasLoadJob()) << i;
            EXPECT_EQ(windows[i]->GetItemCount(), 1u) << i;
            // The window on top of the modal stack is shown with its panel's movie.
            if (windows[i].Get() == manager->GetTopModal() && windows[i]->GetItemCount() == 1) {
                EXPECT_TRUE(windows[i]->GetItem(0).m_kMovie->GetFlashMovie()->IsVisible()) << i;
            }
        }
        for (const auto& window : windows)
            manager->CloseInterface(window.Get());
        manager->UpdateStep(0.04f);
    }
    ZrGuiInterface::SetLoadJobsOnWorkers(false);
    ZrGuiManager::Destroy();
}

// A window whose layout is missing from the data says so in one "btv: " line and a box, and closes at once: nothing
// stays modal over the grounds (their HUD and Escape come back).
TEST_F(ManagementWindowLayoutsTest, AMissingLayoutGivesOneLineABoxAndTheGroundsBack)
{
    std::filesystem::remove(Work() / "Flash/Gui/Newspaper/ZrGuiNewspaper.xml");
    ZrGuiManager::Destroy();
    ASSERT_TRUE(ZrGuiManager::Create());
    ZrGuiManager* manager = ZrGuiManager::Get();
    struct Boxes
    {
        static void Show(const char16_t* text, void* self) { static_cast<Boxes*>(self)->m_aTexts.push_back(text); }
        std::vector<std::u16string> m_aTexts;
    } boxes;
    const auto callback = ZrLogger::s_pErrorCallback;
    void* const data = ZrLogger::s_pErrorUserData;
    ZrLogger::s_pErrorCallback = &Boxes::Show;
    ZrLogger::s_pErrorUserData = &boxes;
    ZrRefPtr<ZrGuiInterfaceNewspaper> paper(new ZrGuiInterfaceNewspaper(nullptr));
    ASSERT_TRUE(manager->OpenInterface(paper.Get()));
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        manager->UpdateStep(0.04f);
    const std::string lines = testing::internal::GetCapturedStderr();
    ZrLogger::s_pErrorCallback = callback;
    ZrLogger::s_pErrorUserData = data;
    std::vector<std::string> notes;
    for (size_t at = lines.find("btv: "); at != std::string::npos; at = lines.find("btv: ", at + 1))
        notes.push_back(lines.substr(at, lines.find('\n', at) - at));
    EXPECT_EQ(notes, std::vector<std::string>{"btv: the window's layout Flash/Gui/Newspaper/ZrGuiNewspaper.xml cannot "
                                              "be read; the window stays closed"});
    ASSERT_EQ(boxes.m_aTexts.size(), 1u);
    EXPECT_EQ(boxes.m_aTexts[0], u"The window's layout Flash/Gui/Newspaper/ZrGuiNewspaper.xml cannot be read; the window "
                                 u"stays closed.");
    EXPECT_FALSE(manager->IsOpen(paper.Get()));
    EXPECT_FALSE(manager->HasModal());
    ZrGuiManager::Destroy();
}
