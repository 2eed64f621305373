// The competitions and club information layouts of the game data, loaded as the screens load them: every widget
// the screens and their views bind is there with its class, and the load leaves the screens LOADED.
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiClubInfoItem.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiScrollBar.h"
#include "gui/ZrGuiScrollingList.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrCompetitionView.h"
#include "screens/club/ZrGuiCameraController.h"
#include "screens/club/ZrGuiInterfaceClubInfo.h"
#include "screens/club/ZrGuiInterfaceCompetition.h"
#include "screens/club/ZrGuiInterfaceMarket.h"
#include "core/ZrTaskScheduler.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGuiManager.h"
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "app/ZrGameStream.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrFileSystem.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrScene.h"
#include "scene/ZrTagList.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestCompetitions.h"
#include "data/ZrDataTables.h"
#include "platform/flash/ZrFxMovieView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace
{
class CompetitionLayoutsTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ZrGuiCompetitions.gfx", "Flash/GuiClubInformation.gfx",
                                 "Flash/Gui/Competitions/ZrGuiCompetitions.xml", "Flash/Gui/GuiClubInformation.xml",
                                 "Flash/ZrGuiMarket.gfx", "Flash/Gui/Market/ZrGuiMarket.xml"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
    }
    template <class T>
    static void ExpectWidget(ZrGuiWidget* root, const std::string& name)
    {
        ZrGuiWidget* widget = root->FindChild(ZrString8(name.c_str()));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_NE(ZrRttiKindCast<T>(widget), nullptr) << name << " is a " << widget->GetRtti()->GetName();
    }
};
} // namespace

TEST_F(CompetitionLayoutsTest, TheCompetitionsLayoutHoldsEveryWidgetTheScreenAndItsViewsBind)
{
    ZrRefPtr<ZrGuiInterfaceCompetition> screen(new ZrGuiInterfaceCompetition());
    ASSERT_TRUE(screen->Initialise());
    for (int i = 0; i < 2000 && screen->GetStatus() != ZrGuiInterface::LOADED; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(screen->GetStatus(), ZrGuiInterface::LOADED);
    ASSERT_NE(screen->GetLoadedMovie(), nullptr);
    ZrGuiWidget* root = screen->GetRootWidget();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(screen->GetView(ZrGuiInterfaceCompetition::TAB_STATISTICS), nullptr);
    EXPECT_EQ(screen->GetView(ZrGuiInterfaceCompetition::TAB_STATISTICS)->GetPanel(), screen->FindWidget("StatisticsPanel"));

    ExpectWidget<ZrGuiButton>(root, "Cancel");
    for (const char* d : {"CountryDropDown", "CompetitionsDropDown"})
        ExpectWidget<ZrGuiDropdownMenu>(root, d);
    for (const char* g : {"ButtonGroup", "ButtonGroupSubTab"})
        ExpectWidget<ZrGuiButtonGroup>(root, g);
    for (const char* b : {"FixturesTabButton", "StandingsTabButton", "StatisticsTabButton", "StepLeftButton",
                          "StepRightButton", "StatisticsStepLeftButton", "StatisticsStepRightButton"})
        ExpectWidget<ZrGuiButton>(root, b);
    for (int i = 1; i <= 6; ++i)
        ExpectWidget<ZrGuiButton>(root, "SubTab" + std::to_string(i));
    for (const char* p : {"SubtabPanel", "arrowPanel", "FixturesPanel", "StandingsPanel", "StatisticsPanel",
                          "InternationalCups", "roundCups", "QuarterFinalsCups", "SemiFinalsCups", "FinalsCups",
                          "EuropeanCup"})
        ExpectWidget<ZrGuiPanel>(root, p);
    for (const char* l : {"FixturesScrollingList", "StandingsScrollingList", "StatisticsScrollingList"})
        ExpectWidget<ZrGuiScrollingList>(root, l);
    for (const char* l : {"StepperLabel", "StatisticsTitleLabel", "playerScoreHeaderLabel"})
        ExpectWidget<ZrGuiLabel>(root, l);
    // The groups table: nine rows.
    ExpectWidget<ZrGuiScrollBar>(root, "ScrollBarInternational");
    for (int r = 1; r <= 9; ++r) {
        const std::string n = std::to_string(r);
        for (const char* l : {"PosTeam", "PlayedRow", "WonRow", "TiedtandingRow", "LostRow", "GoalRow",
                              "GoalAgainstRow", "PointsRow"})
            ExpectWidget<ZrGuiLabel>(root, l + n);
        ExpectWidget<ZrGuiLabel>(root, "Team" + n + "International");
        ExpectWidget<ZrGuiTeamLogoNew>(root, "logoTeam" + n + "International");
        for (int i = 1; i <= 4; ++i)
            ExpectWidget<ZrGuiMultiIcon>(root, "LastFive" + std::to_string(i) + "Row" + n);
        ExpectWidget<ZrGuiButton>(root, "InternationalCupOtherTeam" + n);
        ExpectWidget<ZrGuiButton>(root, "InternationalCupMyTeam" + n);
    }
    // The five cup-round layouts with their suffixed widgets.
    const struct
    {
        const char* m_pSuffix;
        int m_iSlots;
    } cups[] = {{"European", 6}, {"", 8}, {"Quarter", 4}, {"Semi", 2}, {"Finals", 1}};
    for (const auto& cup : cups) {
        const std::string s = cup.m_pSuffix;
        ExpectWidget<ZrGuiMultiIcon>(root, "cups" + s);
        ExpectWidget<ZrGuiButton>(root, "myTeamButton" + s);
        ExpectWidget<ZrGuiPanel>(root, "SingleScore" + s);
        ExpectWidget<ZrGuiPanel>(root, "DoubleScore" + s);
        for (int k = 0; k < cup.m_iSlots; ++k) {
            const std::string one = std::to_string(2 * k + 1), two = std::to_string(2 * k + 2);
            for (const char* l : {"Team", "SingleScoreTeam", "TopScoreTeam", "ScoreTeam"}) {
                ExpectWidget<ZrGuiLabel>(root, l + one + s);
                ExpectWidget<ZrGuiLabel>(root, l + two + s);
            }
            ExpectWidget<ZrGuiTeamLogoNew>(root, "logoTeam" + one + s);
            ExpectWidget<ZrGuiSkillLabel>(root, "SingleEvents" + std::to_string(k + 1) + s);
            ExpectWidget<ZrGuiSkillLabel>(root, "Events" + std::to_string(k + 1) + s);
            ExpectWidget<ZrGuiButton>(root, "otherRoundButton" + std::to_string(k + 1) + s);
        }
    }
    ExpectWidget<ZrGuiScrollBar>(root, "ScrollBar");
    ExpectWidget<ZrGuiScrollBar>(root, "ScrollBarEuropean");
    ExpectWidget<ZrGuiLabel>(root, "WinnerTeamFinals");
    ExpectWidget<ZrGuiTeamLogoNew>(root, "WinnerlogoTeamFinals");
    ExpectWidget<ZrGuiLabel>(root, "Group6European");
    ExpectWidget<ZrGuiButton>(root, "EuropeanStepLeftButton");
    ExpectWidget<ZrGuiLabel>(root, "EuropeanStepperLabel");
    screen->Detach();
}

TEST_F(CompetitionLayoutsTest, TheClubInformationLayoutHoldsEveryWidgetTheScreenBinds)
{
    ZrRefPtr<ZrGuiInterfaceClubInfo> screen(new ZrGuiInterfaceClubInfo(nullptr, ZrDbRowRef{0, 0}));
    ASSERT_TRUE(screen->Initialise());
    for (int i = 0; i < 2000 && screen->GetStatus() != ZrGuiInterface::LOADED; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(screen->GetStatus(), ZrGuiInterface::LOADED);
    ASSERT_NE(screen->GetLoadedMovie(), nullptr);
    ZrGuiWidget* root = screen->GetLoadedMovie()->GetWindow();
    ASSERT_NE(root, nullptr);
    ExpectWidget<ZrGuiDropdownMenu>(root, "CountryDropDown");
    ExpectWidget<ZrGuiDropdownMenu>(root, "CompetitionsDropDown");
    ExpectWidget<ZrGuiScrollingList>(root, "PlayersScrollingList");
    for (int i = 0; i < 5; ++i)
        ExpectWidget<ZrGuiIconButton>(root, "Column" + std::to_string(i));
    ExpectWidget<ZrGuiButtonGroup>(root, "ButtonGroup");
    for (const char* b : {"Cancel", "PlayerListTabBtn", "AwardsWonTabBtn"})
        ExpectWidget<ZrGuiButton>(root, b);
    ExpectWidget<ZrGuiTeamLogoNew>(root, "SquadLogo");
    for (const char* l : {"CityTextLabel", "StadiumTextLabel", "NationTextLabel"})
        ExpectWidget<ZrGuiLabel>(root, l);
    for (const char* p : {"shirtLoadingPanel", "PlayerListPanel", "HonoursPanel", "AwardWarningPanel"})
        ExpectWidget<ZrGuiPanel>(root, p);
    screen->Detach();
}

namespace
{
// The season rows, set up beside the layout fixture.
class ClubInfoLayoutData : public ZrTestCompetitions
{
public:
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using ZrTestCompetitions::AddDivision;
    using ZrTestCompetitions::AddSquad;
    using ZrTestCompetitions::Enter;
    using ZrTestCompetitions::m_pData;
};

// The text the movie shows for a widget, found by its id.
std::string ShownTextOf(ZrGuiMovie* movie, const ZrGuiObject* widget)
{
    ZrFxMovieView* view = movie->GetFlashMovie()->GetView();
    for (u32 n = 0; widget && view && n < view->GetNodeCount(); ++n)
        if (static_cast<i32>(view->GetGuiId(n)) == widget->GetPrimaryGuiId())
            return view->GetNodeShownText(n);
    return "<no node>";
}
} // namespace

TEST_F(CompetitionLayoutsTest, ClubInformationsSquadDropDownListsTheNationsSquadsInEntriesThatRegister)
{
    ClubInfoLayoutData world;
    world.Start();
    const u32 nation = world.m_pData->GetNationsTable()->CreateRow().m_uRecord;
    ZrNationsDataTable::SetName(nation, ZrString16(u"Norland"));
    const u32 league = world.AddDivision(1);
    ZrDivisionsDataTable::SetNation(league, ZrDbRowRef::FromRecord(nation));
    ZrDivisionsDataTable::SetGameDivision(league, 1);
    u32 squads[3] = {};
    const char16_t* const names[3] = {u"Varn", u"Alder", u"Brook"};
    for (u32 i = 0; i < 3; ++i) {
        squads[i] = world.AddSquad(names[i]);
        ZrSquadsDataTable::SetNation(squads[i], ZrDbRowRef::FromRecord(nation));
        world.Enter(league, squads[i]);
    }
    ZrRefPtr<ZrGuiInterfaceClubInfo> screen(
        new ZrGuiInterfaceClubInfo(nullptr, ZrDbRowRef::FromRecord(squads[2])));
    ASSERT_TRUE(screen->Initialise());
    ASSERT_EQ(screen->GetStatus(), ZrGuiInterface::LOADED);
    screen->MarkCompleted();
    ZrGuiMovie* movie = screen->GetLoadedMovie();
    ASSERT_NE(movie, nullptr);
    // The hidden panel's movie advances as a shown one would: the entries announce themselves.
    ZrFlashMovie* flash = movie->GetFlashMovie();
    flash->Lock();
    for (int i = 0; i < 2; ++i) // the items, then the children they make
        flash->GetView()->Advance(0.0f);
    flash->Unlock();
    auto* dropdown = ZrRttiKindCast<ZrGuiDropdownMenu>(movie->GetWindow()->FindChild(ZrString8("CompetitionsDropDown")));
    ASSERT_NE(dropdown, nullptr);
    ASSERT_EQ(dropdown->GetRowCount(), 3u);
    // By name, each entry an item whose name label registered in the movie and shows the squad's name.
    const char* const sorted[3] = {"Alder", "Brook", "Varn"};
    for (u32 row = 0; row < 3; ++row) {
        auto* item = ZrRttiKindCast<ZrGuiClubInfoItem>(dropdown->GetCellWidget(0, row));
        ASSERT_NE(item, nullptr) << row;
        ASSERT_NE(item->GetLabel(), nullptr) << row;
        EXPECT_NE(item->GetLabel()->GetPrimaryGuiId(), ZrGuiObject::NO_GUI_ID) << row;
        EXPECT_EQ(ShownTextOf(movie, item->GetLabel()), sorted[row]) << row;
        ASSERT_NE(item->GetIndicator(), nullptr) << row;
        EXPECT_NE(item->GetIndicator()->GetPrimaryGuiId(), ZrGuiObject::NO_GUI_ID) << row;
    }
    EXPECT_EQ(dropdown->GetSelectedIndex(), 1) << "the shown squad is selected";
    EXPECT_EQ(screen->GetSquad(), ZrDbRowRef::FromRecord(squads[2]));
    // The drop-down's button shows the chosen squad's name, which its item draws in its label (by the advance after
    // the label took it).
    auto buttonText = [&] {
        flash->Lock();
        ZrFxMovieView* shown = flash->GetView();
        shown->Advance(0.0f);
        const i32 button = shown->FindPath("ClubInformation.CompetitionsDropDown.CompetitionsDropDownButtonElement");
        const std::string text = button >= 0 ? shown->GetNodeShownText(static_cast<u32>(button)) : "<no button>";
        flash->Unlock();
        return text;
    };
    EXPECT_EQ(buttonText(), "Brook");

    // A click on the third entry shows that squad.
    flash->Lock();
    ZrFxMovieView* view = flash->GetView();
    const i32 entry =
        view->FindPath("ClubInformation.CompetitionsDropDown.CompetitionsDropDownPopup.CompetitionsDropDownSe2");
    ASSERT_GE(entry, 0);
    view->ClickNode(static_cast<u32>(entry), false);
    view->Advance(0.0f);
    flash->Unlock();
    EXPECT_EQ(dropdown->GetSelectedIndex(), 2);
    EXPECT_EQ(screen->GetSquad(), ZrDbRowRef::FromRecord(squads[0]));
    EXPECT_EQ(buttonText(), "Varn");
    screen->Detach();
    world.Stop();
}

TEST_F(CompetitionLayoutsTest, ClubInformationsPadTriggersStepItsTabsAndCloseItInTheJoypadModeOnly)
{
    ZrRefPtr<ZrGuiInterfaceClubInfo> screen(new ZrGuiInterfaceClubInfo(nullptr, ZrDbRowRef{0, 0}));
    ASSERT_TRUE(screen->Initialise());
    ASSERT_EQ(screen->GetStatus(), ZrGuiInterface::LOADED);
    screen->MarkCompleted();
    ASSERT_GT(screen->GetItemCount(), 0u);
    using Pad = ZrGuiInterfaceClubInfo::PadInput;
    auto pad = [](bool Pad::*trigger) {
        Pad input;
        input.*trigger = true;
        return input;
    };
    const struct
    {
        Pad m_kInput;
        bool m_bJoypad;
        u32 m_uTab;
        bool m_bVisible;
    } steps[] = {
        {pad(&Pad::m_bPadR2), false, 0, true},    // keyboard and mouse: the pad's triggers do nothing
        {pad(&Pad::m_bPadL2), true, 0, true},     // left of the player list: nothing
        {pad(&Pad::m_bPadR2), true, 1, true},     // to the honours
        {pad(&Pad::m_bPadR2), true, 1, true},     // right of the honours: nothing
        {pad(&Pad::m_bMenuLeft), true, 0, true},  // the menu's left as the pad's L2
        {pad(&Pad::m_bMenuRight), true, 1, true}, // and its right as R2
        {pad(&Pad::m_bPadB), false, 1, true},     // PAD_B outside the joypad mode: nothing
        {pad(&Pad::m_bForceClose), false, 1, false}, // a forced close counts in every mode
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        screen->ZrGui3dInterface::SetVisible(true);
        screen->HandlePadInput(steps[i].m_kInput, steps[i].m_bJoypad);
        EXPECT_EQ(screen->GetTab(), steps[i].m_uTab) << i;
        EXPECT_EQ(screen->IsVisible(), steps[i].m_bVisible) << i;
    }
    screen->ZrGui3dInterface::SetVisible(true);
    screen->SetPaused(true);
    screen->HandlePadInput(pad(&Pad::m_bPadB), true);
    EXPECT_TRUE(screen->IsVisible()) << "paused";
    screen->SetPaused(false);
    screen->HandlePadInput(pad(&Pad::m_bPadB), true);
    EXPECT_FALSE(screen->IsVisible());
    screen->Detach();
}

namespace
{
class RiversidePanelsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
    }
    ZrMemoryXmlFiles m_kFiles;
};
} // namespace

TEST_F(RiversidePanelsTest, EveryPanelShowsWholeFromItsCameraIn16By9And4By3Windows)
{
    // The level's own lines for the volumes and cameras, streamed as the level streams them.
    struct Pair
    {
        const char* m_pVolume;
        const char* m_pCamera;
    };
    const Pair pairs[] = {{"CompetitionPanelVolume", "ClubInfoPanelCamera"},
                          {"ClubInfoPanelVolume", "ClubInfoPanelCamera"},
                          {"ClubInfoPanelVolume", "MarketPanelCamera"},
                          {"ClubInfoPanelVolume", "ReportPanelCamera"},
                          {"InjuriesListMenu", "InjuryListPanelCamera"},
                          {"BuildingUpgradeInterfaceTargetVolume", "BuildingUpgradeInterfaceCameraTargetVolume"},
                          {"NewspaperPanelVolume", "NewspaperPanelCamera"}};
    std::ifstream in(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Level/Playground_Riverside/Playground_Riverside.xml");
    const std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string objects;
    std::vector<std::string> taken;
    for (const Pair& pair : pairs)
        for (const char* name : {pair.m_pVolume, pair.m_pCamera}) {
            if (std::find(taken.begin(), taken.end(), name) != taken.end())
                continue;
            taken.emplace_back(name);
            const size_t at = level.find(std::string("name=\"") + name + "\"");
            ASSERT_NE(at, std::string::npos) << name;
            const size_t begin = level.rfind("<object", at), end = level.find("</object>", at);
            objects += level.substr(begin, end + 9 - begin);
        }
    ZrXmlDocManager::GetInstance()->FlushCache();
    m_kFiles.Set(u"panels.xml", "<stream>" + objects + "</stream>");
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"panels.xml"), false)) << stream.GetLastErrorMessage().CStr();
    auto find = [&](const char* name) {
        return ZrRttiKindCast<ZrTargetVolume>(stream.GetScene()->FindObjectByName(ZrString8(name)));
    };
    // The competitions and club information share their volume: club information, called from the competitions,
    // stands 0.1 in front of them.
    ASSERT_TRUE(find("CompetitionPanelVolume") && find("ClubInfoPanelVolume"));
    EXPECT_FLOAT_EQ(find("CompetitionPanelVolume")->Prop_GetTranslation().m_fX,
                    find("ClubInfoPanelVolume")->Prop_GetTranslation().m_fX);

    // The camera's final pose: at the camera object, looking at its position plus its first rotation column, the
    // level screen's vertical field of view kept and the window's aspect taken.
    const f32 fovY = ZrSettings::GetFloatUnsafe("ZR_LEVEL_SCREEN_CAMERA_FOVY") * 3.14159265f / 180.0f;
    ASSERT_GT(fovY, 0.0f);
    const f32 tanY = std::tan(fovY * 0.5f);
    auto dot = [](const ZrVec3& a, const ZrVec3& b) { return a.m_fX * b.m_fX + a.m_fY * b.m_fY + a.m_fZ * b.m_fZ; };
    for (const Pair& pair : pairs) {
        ZrTargetVolume* volume = find(pair.m_pVolume);
        ZrTargetVolume* camera = find(pair.m_pCamera);
        ASSERT_TRUE(volume && camera) << pair.m_pVolume;
        const ZrVec3 eye = camera->Prop_GetTranslation();
        const ZrMat3 c = camera->Prop_GetRotation();
        ZrVec3 forward(c[0], c[3], c[6]);
        forward.Unitize();
        ZrVec3 right(forward.m_fY, -forward.m_fX, 0.0f); // forward x up(0, 0, 1)
        right.Unitize();
        const ZrVec3 up(right.m_fY * forward.m_fZ - right.m_fZ * forward.m_fY,
                        right.m_fZ * forward.m_fX - right.m_fX * forward.m_fZ,
                        right.m_fX * forward.m_fY - right.m_fY * forward.m_fX);
        // The management layouts' plane, 1.6 x 0.9, hangs from its top edge's middle at the volume, in the volume's
        // x-z plane.
        const ZrVec3 at = volume->Prop_GetTranslation();
        const ZrMat3 r = volume->Prop_GetRotation();
        for (const f32 aspect : {1280.0f / 720.0f, 1024.0f / 768.0f}) {
            const f32 tanX = tanY * aspect;
            f32 left = 1.0f, rightmost = 0.0f, top = 1.0f, bottom = 0.0f;
            for (const f32 u : {-0.8f, 0.8f})
                for (const f32 v : {0.0f, -0.9f}) {
                    const ZrVec3 corner(at.m_fX + r[0] * u + r[2] * v, at.m_fY + r[3] * u + r[5] * v,
                                        at.m_fZ + r[6] * u + r[8] * v);
                    const ZrVec3 d(corner.m_fX - eye.m_fX, corner.m_fY - eye.m_fY, corner.m_fZ - eye.m_fZ);
                    const f32 depth = dot(d, forward);
                    ASSERT_GT(depth, 0.1f) << pair.m_pVolume << " in front of " << pair.m_pCamera;
                    // Window fractions: x from the left, y from the top.
                    const f32 x = 0.5f + 0.5f * dot(d, right) / (depth * tanX);
                    const f32 y = 0.5f - 0.5f * dot(d, up) / (depth * tanY);
                    left = std::min(left, x);
                    rightmost = std::max(rightmost, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            const std::string where = std::string(pair.m_pVolume) + " from " + pair.m_pCamera + " at " +
                                      std::to_string(aspect);
            // Wholly inside the window, with a margin, and centred on it.
            EXPECT_GE(left, 0.02f) << where;
            EXPECT_LE(rightmost, 0.98f) << where;
            EXPECT_GE(top, 0.02f) << where;
            EXPECT_LE(bottom, 0.98f) << where;
            EXPECT_NEAR(left + rightmost, 1.0f, 0.02f) << where;
            EXPECT_NEAR(top + bottom, 1.0f, 0.02f) << where;
            // Large enough to read: over half the window's width.
            EXPECT_GE(rightmost - left, 0.5f) << where;
        }
    }
}

TEST_F(RiversidePanelsTest, TheGroundsHoldTheGroundHeightTheBuildingsFocalTargetsAndTheDropHotSpots)
{
    std::ifstream in(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Level/Playground_Riverside/Playground_Riverside.xml");
    const std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* const names[] = {"GroundHeight", "Clubhouse_FocalTarget", "MediaRoom_FocalTarget",
                                 "MainPitch_BenchHotSpot", "TrainingPitch_ExerciseHotSpot"};
    std::string objects;
    for (const char* name : names) {
        const size_t at = level.find(std::string("name=\"") + name + "\"");
        ASSERT_NE(at, std::string::npos) << name;
        const size_t begin = level.rfind("<object", at), end = level.find("</object>", at);
        objects += level.substr(begin, end + 9 - begin);
    }
    ZrXmlDocManager::GetInstance()->FlushCache();
    m_kFiles.Set(u"targets.xml", "<stream>" + objects + "</stream>");
    // The hot spots' pick boxes are read from the build's data, where the build writes them.
    struct FolderScope
    {
        ZrPath m_kBefore;
        bool m_bHad = ZrFileSystem::GetCurrentDir(m_kBefore);
        ~FolderScope()
        {
            if (m_bHad)
                ZrFileSystem::SetCurrentDir(m_kBefore, true);
        }
    } folder;
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(BTV_GAMEDATA_BUILD_DIR), true));
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"targets.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ZrScene* scene = stream.GetScene();
    auto* ground = ZrRttiKindCast<ZrTargetVolume>(scene->FindObjectByName(ZrString8("GroundHeight")));
    ASSERT_NE(ground, nullptr);
    EXPECT_FLOAT_EQ(ground->Prop_GetTranslation().m_fZ, 0.0f) << "the carried are held over the ground plane z = 0";
    // Each focal target names its building in its tag.
    struct Focal
    {
        const char* m_pName;
        const char16_t* m_pTag;
    };
    for (const Focal& focal : {Focal{"Clubhouse_FocalTarget", u"CameraFocalTarget=Clubhouse"},
                               Focal{"MediaRoom_FocalTarget", u"CameraFocalTarget=MediaRoom"}}) {
        ZrObject* target = scene->FindObjectByName(ZrString8(focal.m_pName));
        ASSERT_NE(ZrRttiKindCast<ZrTargetVolume>(target), nullptr) << focal.m_pName;
        EXPECT_TRUE(ZrTagList::ToString(target->GetTags()) == focal.m_pTag) << focal.m_pName;
    }
    // The bench is a plain hot spot, the training pitch's centre a training-exercise one; both carry a model the
    // pointer's picker takes, its pick box one of the grounds' drop hot spots.
    ZrObject* bench = scene->FindObjectByName(ZrString8("MainPitch_BenchHotSpot"));
    ZrObject* exercise = scene->FindObjectByName(ZrString8("TrainingPitch_ExerciseHotSpot"));
    ASSERT_TRUE(bench && exercise);
    EXPECT_TRUE(ZrTagList::HasTag(bench->GetTags(), ZrLabel8("HotSpot")));
    EXPECT_FALSE(ZrTagList::HasTag(bench->GetTags(), ZrLabel8("TrainingExerciseHotSpot")));
    EXPECT_TRUE(ZrTagList::HasTag(exercise->GetTags(), ZrLabel8("HotSpot")));
    EXPECT_TRUE(ZrTagList::HasTag(exercise->GetTags(), ZrLabel8("TrainingExerciseHotSpot")));
    for (ZrObject* spot : {bench, exercise}) {
        auto* entity = ZrEntity::DynamicCast(spot);
        ASSERT_NE(entity, nullptr);
        ZrSceneObject* model = entity->GetSceneObject();
        ASSERT_NE(ZrRttiKindCast<ZrModel>(model), nullptr) << entity->GetName().CStr();
        EXPECT_TRUE(ZrTagList::ContainsName(model->GetTags(), ZrConstString8("pickable"))) << entity->GetName().CStr();
    }
}

// The game's mode: the three screens' layouts load on workers, under the Flash manager's lock, while the main thread
// steps the GUI and Flash managers and asks the movie registry; each screen then completes with its widget tree
// and with what its main-thread part read of the database. The threaded run of these loads under TSan.
TEST_F(CompetitionLayoutsTest, TheScreensLoadTheirLayoutsOnWorkersWhileTheMainThreadSteps)
{
    ASSERT_NE(ZrTaskScheduler::Get(), nullptr);
    ClubInfoLayoutData world;
    world.Start();
    const u32 nation = world.m_pData->GetNationsTable()->CreateRow().m_uRecord;
    const u32 league = world.AddDivision(1);
    ZrDivisionsDataTable::SetNation(league, ZrDbRowRef::FromRecord(nation));
    ZrDivisionsDataTable::SetGameDivision(league, 1);
    u32 squad = 0;
    for (const char16_t* name : {u"Varn", u"Alder", u"Brook"}) {
        squad = world.AddSquad(name);
        ZrSquadsDataTable::SetNation(squad, ZrDbRowRef::FromRecord(nation));
        world.Enter(league, squad);
    }
    ZrGuiManager::Destroy();
    ASSERT_TRUE(ZrGuiManager::Create());
    ZrGuiManager* gui = ZrGuiManager::Get();
    ZrFlashManager* flash = ZrFlashManager::Get();
    ZrGuiInterface::SetLoadJobsOnWorkers(true);
    {
        ZrRefPtr<ZrGuiInterfaceCompetition> competition(new ZrGuiInterfaceCompetition());
        ZrRefPtr<ZrGuiInterfaceClubInfo> info(new ZrGuiInterfaceClubInfo(nullptr, ZrDbRowRef::FromRecord(squad)));
        ZrRefPtr<ZrGuiInterfaceMarket> market(new ZrGuiInterfaceMarket());
        market->SetUserSquad(ZrDbRowRef::FromRecord(squad));
        const ZrGuiInterface* screens[] = {competition.Get(), info.Get(), market.Get()};
        for (ZrGuiInterface* screen : {static_cast<ZrGuiInterface*>(competition.Get()),
                                       static_cast<ZrGuiInterface*>(info.Get()),
                                       static_cast<ZrGuiInterface*>(market.Get())})
            gui->OpenInterface(screen);
        ZrFlashOverlayMovie* own = flash->CreateOverlayMovie(ZrPath(u"Flash/ZrTheme.swf"), 0);
        ASSERT_NE(own, nullptr);
        u32 lost = 0;
        auto allOpen = [&] {
            for (const ZrGuiInterface* screen : screens)
                if (!gui->IsOpen(screen))
                    return false;
            return true;
        };
        for (int i = 0; i < 4000 && !allOpen(); ++i) {
            gui->UpdateStep(0.04f);
            flash->Update(false);
            lost += flash->IsRegistered(own) ? 0 : 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(allOpen());
        EXPECT_EQ(lost, 0u);
        for (const ZrGuiInterface* screen : screens) {
            EXPECT_EQ(screen->GetStatus(), ZrGuiInterface::COMPLETED);
            EXPECT_FALSE(screen->HasLoadJob());
        }
        ASSERT_NE(competition->GetRootWidget(), nullptr);
        ExpectWidget<ZrGuiDropdownMenu>(competition->GetRootWidget(), "CountryDropDown");
        // The squads of the user's nation: read on the main thread once the layout job ended.
        auto* squads = ZrRttiKindCast<ZrGuiDropdownMenu>(
            info->GetLoadedMovie()->GetWindow()->FindChild(ZrString8("CompetitionsDropDown")));
        ASSERT_NE(squads, nullptr);
        EXPECT_EQ(squads->GetRowCount(), 3u);
        EXPECT_FALSE(market->HasLoadFailed());
        ASSERT_NE(market->GetLoadedMovie(), nullptr);
        ExpectWidget<ZrGuiWidget>(market->GetLoadedMovie()->GetWindow(), "OutboundList");
        for (ZrGuiInterface* screen : {static_cast<ZrGuiInterface*>(competition.Get()),
                                       static_cast<ZrGuiInterface*>(info.Get()),
                                       static_cast<ZrGuiInterface*>(market.Get())})
            gui->CloseInterface(screen);
        gui->UpdateStep(0.04f);
        flash->DestroyMovie(own);
        flash->Update(false);
    }
    ZrGuiInterface::SetLoadJobsOnWorkers(false);
    ZrGuiManager::Destroy();
    world.Stop();
}

// Either drop-down's events pass its property 768 to the list widgets beside it (false disables the players list,
// the column headers and both tabs); choosing a squad and hiding the screen enable them again, and the hide also
// closes both lists.
TEST_F(CompetitionLayoutsTest, ClubInformationsDropDownEventsDisableAndEnableTheListWidgets)
{
    ClubInfoLayoutData world;
    world.Start();
    const u32 nation = world.m_pData->GetNationsTable()->CreateRow().m_uRecord;
    const u32 league = world.AddDivision(1);
    ZrDivisionsDataTable::SetNation(league, ZrDbRowRef::FromRecord(nation));
    ZrDivisionsDataTable::SetGameDivision(league, 1);
    u32 squad = 0;
    for (const char16_t* name : {u"Varn", u"Alder"}) {
        squad = world.AddSquad(name);
        ZrSquadsDataTable::SetNation(squad, ZrDbRowRef::FromRecord(nation));
        world.Enter(league, squad);
    }
    ZrGuiManager::Destroy();
    ASSERT_TRUE(ZrGuiManager::Create());
    {
        ZrRefPtr<ZrGuiInterfaceClubInfo> screen(new ZrGuiInterfaceClubInfo(nullptr, ZrDbRowRef::FromRecord(squad)));
        ASSERT_TRUE(screen->Initialise());
        screen->MarkCompleted();
        ZrGuiWidget* root = screen->GetLoadedMovie()->GetWindow();
        const char* const listWidgets[] = {"PlayersScrollingList", "Column0", "Column1", "Column2", "Column3",
                                           "Column4", "AwardsWonTabBtn", "PlayerListTabBtn"};
        auto disabledCount = [&] {
            u32 n = 0;
            for (const char* name : listWidgets) {
                ZrGuiWidget* widget = root->FindChild(ZrString8(name));
                EXPECT_NE(widget, nullptr) << name;
                n += widget && widget->IsDisabledFlag() ? 1 : 0;
            }
            return n;
        };
        auto* country = ZrRttiKindCast<ZrGuiDropdownMenu>(root->FindChild(ZrString8("CountryDropDown")));
        auto* team = ZrRttiKindCast<ZrGuiDropdownMenu>(root->FindChild(ZrString8("CompetitionsDropDown")));
        ASSERT_NE(country, nullptr);
        ASSERT_NE(team, nullptr);
        const struct
        {
            ZrGuiDropdownMenu* m_pDropDown;
            bool m_bValue;
            u32 m_uDisabled;
        } events[] = {{country, false, 8}, {country, true, 0}, {team, false, 8}, {team, true, 0}, {team, false, 8}};
        for (size_t i = 0; i < std::size(events); ++i) {
            events[i].m_pDropDown->SetFlashPropertyBool(ZrGuiDropdownMenu::PROPERTY_OPEN, events[i].m_bValue);
            events[i].m_pDropDown->OnEvent(516, nullptr, 0);
            EXPECT_EQ(disabledCount(), events[i].m_uDisabled) << i;
        }
        // A squad chosen from the list enables them.
        team->SetSelectedIndex(0);
        team->OnEvent(ZrGuiDropdownMenu::EVENT_CHOSEN, nullptr, 0);
        EXPECT_EQ(disabledCount(), 0u);
        // Hiding from the top of the modal stack enables them and closes both lists.
        team->SetFlashPropertyBool(ZrGuiDropdownMenu::PROPERTY_OPEN, false);
        team->OnEvent(516, nullptr, 0);
        ASSERT_EQ(disabledCount(), 8u);
        screen->SetVisible(true);
        ASSERT_EQ(ZrGuiManager::Get()->GetTopModal(), screen.Get());
        country->SetFlashPropertyBool(ZrGuiDropdownMenu::PROPERTY_OPEN, true);
        screen->SetVisible(false);
        EXPECT_EQ(disabledCount(), 0u);
        for (ZrGuiDropdownMenu* dropdown : {country, team}) {
            bool open = true;
            dropdown->GetFlashPropertyBool(open, ZrGuiDropdownMenu::PROPERTY_OPEN);
            EXPECT_FALSE(open);
        }
        screen->Detach();
    }
    ZrGuiManager::Destroy();
    world.Stop();
}

// Club information opened by another screen (the competitions' row click) stands 0.1 in front of its volume, along
// the volume's negative local y, and leaves the camera where that screen flew it; opened alone it stands at the
// volume and flies the camera to its own camera point.
TEST_F(CompetitionLayoutsTest, ClubInformationCalledByAnotherScreenStandsOffItsVolumeAndLeavesTheCamera)
{
    ZrTestStartSceneFramework();
    ZrStartSceneForTests();
    ClubInfoLayoutData world;
    world.Start();
    const u32 squad = world.AddSquad(u"Varn");
    ZrGuiManager::Destroy();
    ASSERT_TRUE(ZrGuiManager::Create());
    {
        ZrRefPtr<ZrLevel> level(new ZrLevel());
        ZrRefPtr<ZrCamera> camera(new ZrCamera());
        level->SetActiveCamera(camera.Get());
        // The controller the calling screen left driving the camera, and the club information's own flight.
        ZrRefPtr<ZrGuiCameraController> driving(new ZrGuiCameraController()), flight(new ZrGuiCameraController());
        ASSERT_TRUE(camera->SetActiveController(driving.Get()));
        auto place = [&](ZrSceneObject* object, ZrSceneObject::Descriptor* descriptor, const char* name,
                         const ZrVec3& at, const ZrMat3& rotation) {
            ZrRefPtr<ZrSceneObject> kept(object);
            ZrRefPtr<ZrSceneObject::Descriptor> keptDescriptor(descriptor);
            descriptor->Prop_SetTranslation(at);
            descriptor->Prop_SetRotation(rotation);
            EXPECT_TRUE(object->StreamInit(descriptor, nullptr)) << name;
            object->SetName(ZrString8(name));
            EXPECT_TRUE(level->Attach(object)) << name;
            object->GetSceneGraphRoot()->GetEngineObject()->Update(0.0f);
            return kept;
        };
        // The volume turned a quarter about z: its local y is the world's -x.
        ZrRefPtr<ZrSceneObject> volume = place(new ZrTargetVolume(), new ZrTargetVolume::Descriptor(),
                                               "ClubInfoPanelVolume", ZrVec3(5.0f, 6.0f, 7.0f),
                                               ZrMat3(0, -1, 0, 1, 0, 0, 0, 0, 1));
        ZrRefPtr<ZrSceneObject> point = place(new ZrSceneObject(), new ZrSceneObject::Descriptor(),
                                              "ClubInfoPanelCamera", ZrVec3(5.0f, -4.0f, 8.0f),
                                              ZrMat3(1, 0, 0, 0, 1, 0, 0, 0, 1));
        ZrRefPtr<ZrGuiInterfaceCompetition> caller(new ZrGuiInterfaceCompetition());
        const struct
        {
            bool m_bCalled;
            ZrVec3 m_vAt;
        } rows[] = {{true, ZrVec3(5.1f, 6.0f, 7.0f)}, {false, ZrVec3(5.0f, 6.0f, 7.0f)}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.m_bCalled);
            ZrRefPtr<ZrGuiInterfaceClubInfo> info(new ZrGuiInterfaceClubInfo(level.Get(), ZrDbRowRef::FromRecord(squad)));
            ASSERT_TRUE(info->Initialise());
            info->MarkCompleted();
            ASSERT_GT(info->GetItemCount(), 0u);
            info->SetCameraController(flight.Get());
            if (row.m_bCalled)
                info->SetCallingInterface(caller.Get());
            info->SetVisible(true);
            const ZrVec3 at = info->GetItem(info->GetItemCount() - 1).m_kModel->GetSceneGraphRoot()->GetLocalTranslation();
            EXPECT_NEAR(at.m_fX, row.m_vAt.m_fX, 1e-5f);
            EXPECT_NEAR(at.m_fY, row.m_vAt.m_fY, 1e-5f);
            EXPECT_NEAR(at.m_fZ, row.m_vAt.m_fZ, 1e-5f);
            EXPECT_EQ(camera->GetActiveController(), row.m_bCalled ? driving.Get() : flight.Get());
            info->SetVisible(false);
            info->Detach();
            ASSERT_TRUE(camera->SetActiveController(driving.Get()));
        }
        camera->SetActiveController(nullptr);
        camera->DetachAllComponents(false);
        level->SetActiveCamera(nullptr);
    }
    ZrGuiManager::Destroy();
    world.Stop();
}
