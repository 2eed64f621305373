// ZrGuiInterfaceCompetition over the game's competitions layout and a season built row by row: the drop-downs list
// the season's countries and competitions as cells holding their rows, a chosen entry rebuilds the views, the
// sub-tab and tab buttons follow the cup, and the cup-round and group buttons open what their rows hold.
#include "screens/club/ZrGuiInterfaceCompetition.h"

#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCompetitionsItem.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiScrollBar.h"
#include "gui/ZrGuiScrollingList.h"
#include "screens/club/ZrCompetitionView.h"
#include "screens/club/ZrGuiWidgetHelpers.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
std::string ScreenText(const ZrString16& text)
{
    std::string out;
    for (const char16_t* c = text.CStr(); *c; ++c)
        out += static_cast<char>(*c);
    return out;
}

ZrDbRowRef ScreenRow(u32 record)
{
    return ZrDbRowRef::FromRecord(record);
}

// The season rows, run beside the layout fixture.
class CompetitionData : public ZrTestCompetitions
{
public:
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using ZrTestCompetitions::AddCalendar;
    using ZrTestCompetitions::AddDivision;
    using ZrTestCompetitions::AddGroup;
    using ZrTestCompetitions::AddMatch;
    using ZrTestCompetitions::AddRound;
    using ZrTestCompetitions::AddSquad;
    using ZrTestCompetitions::Enter;
    using ZrTestCompetitions::m_pData;
};

class CompetitionScreenTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ZrGuiCompetitions.gfx",
                                 "Flash/Gui/Competitions/ZrGuiCompetitions.xml"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
        m_pWorld = std::make_unique<CompetitionData>();
        m_pWorld->Start();
        m_kManager = new (ZrAllocator::Alloc(sizeof(ZrDivisionManager), alignof(ZrDivisionManager)))
            ZrDivisionManager();
        ZrSettings::SetBoolUnsafe("ZR_GUI_COMPETITION_DISABLE_NEXT_ROUND", true);
    }
    void TearDown() override
    {
        if (m_kScreen)
            m_kScreen->Detach();
        m_kScreen = nullptr;
        m_kManager = nullptr;
        m_pWorld->Stop();
        m_pWorld.reset();
        ZrGuiLayoutFixture::TearDown();
    }
    u32 Nation(const char16_t* name, u8 icon)
    {
        const u32 n = m_pWorld->m_pData->GetNationsTable()->CreateRow().m_uRecord;
        ZrNationsDataTable::SetName(n, ZrString16(name));
        ZrNationsDataTable::SetInterfaceName(n, ZrString16(name));
        ZrNationsDataTable::SetGuiMultiIconIndex(n, icon);
        return n;
    }
    // A game division of the nation held by the season's manager.
    u32 Division(u32 nation, u8 type, const char16_t* name)
    {
        const u32 d = m_pWorld->AddDivision(type);
        ZrDivisionsDataTable::SetNation(d, ScreenRow(nation));
        ZrDivisionsDataTable::SetGameDivision(d, 1);
        ZrDivisionsDataTable::SetInterfaceName(d, ZrString16(name));
        ZrRefPtr<ZrDivision> division(new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision());
        division->m_kDivisionData = ZrDivisionData(d);
        division->m_uiYear = 2014;
        m_kManager->m_kDivisions.push_back(division);
        return d;
    }
    ZrGuiInterfaceCompetition& Open(u32 user)
    {
        m_kScreen = new ZrGuiInterfaceCompetition();
        m_kScreen->SetDivisionManager(m_kManager.Get());
        m_kScreen->SetUserSquad(ScreenRow(user));
        EXPECT_TRUE(m_kScreen->Initialise());
        EXPECT_EQ(m_kScreen->GetStatus(), ZrGuiInterface::LOADED);
        return *m_kScreen;
    }
    template <class T>
    T* W(const char* name) const
    {
        ZrGuiWidget* widget = m_kScreen->FindWidget(name);
        return widget ? ZrRttiKindCast<T>(widget) : nullptr;
    }
    // The entries of a drop-down: each cell's row and text.
    static std::string Entries(ZrGuiDropdownMenu* dropdown)
    {
        std::string out;
        for (u32 i = 0; i < dropdown->GetRowCount(); ++i) {
            auto* item = ZrRttiKindCast<ZrGuiCompetitionsItem>(dropdown->GetCellWidget(0, i));
            if (!item)
                return out + "no item cell";
            out += ScreenText(item->GetEntryText()) + "/" + std::to_string(item->GetEntryIcon()) + "/" +
                   std::to_string(GetWidgetRowValue(item).m_uRecord) + ",";
        }
        return out;
    }
    // A choice as the drop-down's node reports it.
    static void Choose(ZrGuiDropdownMenu* dropdown, i32 index)
    {
        dropdown->SetFlashPropertyInt(ZrGuiListContainer::PROPERTY_SELECTED_INDEX, index);
        dropdown->SetSelectedIndex(index);
        dropdown->OnEvent(ZrGuiDropdownMenu::EVENT_CHOSEN, nullptr, 0);
    }

    std::unique_ptr<CompetitionData> m_pWorld;
    ZrRefPtr<ZrDivisionManager> m_kManager;
    ZrRefPtr<ZrGuiInterfaceCompetition> m_kScreen;
};
} // namespace

TEST_F(CompetitionScreenTest, TheDropDownsHoldTheSeasonsCountriesAndCompetitionsAndAChoiceRebuildsTheViews)
{
    const u32 zed = Nation(u"Zedland", 4), bel = Nation(u"Belmark", 2), world = Nation(u"Allworld", 7);
    const u32 zedCup = Division(zed, 2, u"Zed Cup");
    const u32 zedLeague = Division(zed, 1, u"Zed First");
    const u32 belLeague = Division(bel, 1, u"Bel League");
    Division(world, 3, u"World Cup");
    ZrDivisionsDataTable::SetObjectiveImportance(zedLeague, 1.0f);
    const u32 round = m_pWorld->AddRound(zedCup, 1, 1.0f, true);
    ZrRoundsDataTable::SetTotMatch(round, 1);
    ZrRoundsDataTable::SetInterfaceName(round, ZrString16(u"Final %1"));
    const u32 user = m_pWorld->AddSquad(u"Zed United");
    ZrSquadsDataTable::SetNation(user, ScreenRow(zed));

    ZrGuiInterfaceCompetition& screen = Open(user);
    ZrGuiDropdownMenu* countries = screen.GetCountryDropDown();
    ZrGuiDropdownMenu* competitions = screen.GetCompetitionsDropDown();
    ASSERT_TRUE(countries && competitions);
    // By name, the international-only nation last; the flag icons and the nation rows in the cells.
    EXPECT_EQ(Entries(countries), "Belmark/2/" + std::to_string(bel) + ",Zedland/4/" + std::to_string(zed) +
                                      ",Allworld/7/" + std::to_string(world) + ",");
    EXPECT_EQ(countries->GetSelectedIndex(), 1) << "the user's nation";

    screen.SetVisible(true);
    // The league first (by type), its icon 4 x 3 - 1 + 2; the user's country's first entry chosen.
    EXPECT_EQ(Entries(competitions), "Zed First/13/" + std::to_string(zedLeague) + ",Zed Cup/11/" +
                                         std::to_string(zedCup) + ",");
    EXPECT_EQ(competitions->GetSelectedIndex(), 0);
    EXPECT_EQ(screen.GetSelectedCompetition().m_uRecord, zedLeague);
    ASSERT_NE(screen.GetView(ZrGuiInterfaceCompetition::TAB_STANDINGS), nullptr);

    // The cup chosen: the standings go, its one round becomes the final's sub-tab.
    Choose(competitions, 1);
    EXPECT_EQ(screen.GetSelectedCompetition().m_uRecord, zedCup);
    EXPECT_EQ(screen.GetView(ZrGuiInterfaceCompetition::TAB_STANDINGS), nullptr);
    ASSERT_NE(screen.GetRoundView(0), nullptr);
    EXPECT_EQ(screen.GetRoundView(0)->GetSuffix(), ZrString8("Finals"));
    EXPECT_EQ(GetWidgetRowValue(W<ZrGuiButton>("SubTab1")).m_uRecord, round) << "the round in its sub-tab";
    ZrFlashValue caption;
    W<ZrGuiButton>("SubTab1")->GetFlashProperty(ZrGuiButton::PROPERTY_CAPTION, caption);
    ASSERT_EQ(caption.GetType(), ZrFlashValue::TYPE_STRING);
    EXPECT_EQ(ScreenText(ZrString16(caption.GetString())), "Final 0");
    EXPECT_FALSE(W<ZrGuiButton>("SubTab1")->IsDisabledFlag());
    EXPECT_TRUE(GetWidgetRowValue(W<ZrGuiButton>("SubTab2")).IsEmpty());
    EXPECT_TRUE(W<ZrGuiButton>("SubTab2")->IsDisabledFlag()) << "no second round";
    EXPECT_TRUE(W<ZrGuiButton>("StandingsTabButton")->IsDisabledFlag()) << "a cup without groups";

    // Another country: its competitions replace the list and its league is built.
    Choose(countries, 0);
    EXPECT_EQ(screen.GetSelectedCountry().m_uRecord, bel);
    EXPECT_EQ(Entries(competitions), "Bel League/6/" + std::to_string(belLeague) + ",");
    EXPECT_EQ(screen.GetSelectedCompetition().m_uRecord, belLeague);
    ASSERT_NE(screen.GetView(ZrGuiInterfaceCompetition::TAB_FIXTURES), nullptr);
}

TEST_F(CompetitionScreenTest, ACupRoundsButtonsOpenTheirTiesAndItsBarScrollsThem)
{
    const u32 zed = Nation(u"Zedland", 1);
    const u32 cup = Division(zed, 2, u"Zed Cup");
    const u32 round = m_pWorld->AddRound(cup, 2, 1.0f, true);
    ZrRoundsDataTable::SetTotMatch(round, 32);
    const u32 calendar = m_pWorld->AddCalendar(cup, 2014);
    std::vector<u32> squads, first, second;
    for (u32 i = 0; i < 32; ++i)
        squads.push_back(m_pWorld->AddSquad(u"Club"));
    for (u32 t = 0; t < 16; ++t) {
        const u32 h = squads[2 * t], a = squads[2 * t + 1];
        first.push_back(m_pWorld->AddMatch(calendar, ZrDate(2014, 8, 2, 12, t), 1, h, a, u8(1), u8(0)));
        // Tie 3 level after 1-0 and 1-0, then penalties; tie 4 level on 1-0 and 2-1, its first leg's home side
        // through on away goals.
        const u8 home = t == 3 ? 1 : t == 4 ? 2 : 0, away = t == 4 ? 1 : 0;
        second.push_back(m_pWorld->AddMatch(calendar, ZrDate(2014, 8, 9, 12, t), 2, a, h, home, away));
        ZrCalendarMatchesDataTable::SetOtherLeg(first.back(), ScreenRow(second.back()));
        ZrCalendarMatchesDataTable::SetOtherLeg(second.back(), ScreenRow(first.back()));
    }
    ZrCalendarMatchesDataTable::SetHomePenalty(second[3], 4);
    ZrCalendarMatchesDataTable::SetAwayPenalty(second[3], 2);
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_COMPETITION_PENALTY_LETTER_HINT", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"On penalties")));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_COMPETITION_AWAYRULE_LETTER_HINT", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"On away goals")));
    ZrGuiInterfaceCompetition& screen = Open(squads[5]); // the user's tie is tie 2
    screen.BuildCompetitionViews(ScreenRow(cup));
    ZrCompetitionCupRoundView* view = screen.GetRoundView(0);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsVisible());
    ASSERT_EQ(view->GetSuffix(), ZrString8(""));

    // The decided ties' letters and hints: slots 3 and 4 (labels 4 and 5) hold ties 3 and 4, after the user's tie and ties 0 and 1.
    view->Refresh();
    const struct
    {
        const char* m_pLabel;
        const char* m_pKey;
        const char16_t* m_pHint;
    } letters[] = {{"Events4", "ZR_GUI_PENALTYSHOOTOUT_LETTER", u"On penalties"},
                   {"Events5", "ZR_GUI_AWAYRULE_LETTER", u"On away goals"},
                   {"Events1", nullptr, nullptr}};
    for (const auto& letter : letters) {
        ZrGuiLabel* label = W<ZrGuiLabel>(letter.m_pLabel);
        ASSERT_NE(label, nullptr) << letter.m_pLabel;
        EXPECT_EQ(label->IsVisible(), letter.m_pKey != nullptr) << letter.m_pLabel;
        if (!letter.m_pKey)
            continue;
        EXPECT_EQ(label->GetTextKey(), ZrString8(letter.m_pKey)) << letter.m_pLabel;
        ZrString16 hint;
        EXPECT_TRUE(label->GetHintText(hint)) << letter.m_pLabel;
        EXPECT_EQ(hint, ZrString16(letter.m_pHint)) << letter.m_pLabel;
    }

    // Each button opens the match it holds: the user's tie, then the others in order (second legs, both played).
    const struct
    {
        const char* m_pButton;
        u32 m_uMatch;
    } clicks[] = {{"myTeamButton", second[2]}, {"otherRoundButton2", second[0]}, {"otherRoundButton4", second[3]}};
    u32 calls = 0;
    for (const auto& click : clicks) {
        ZrGuiButton* button = W<ZrGuiButton>(click.m_pButton);
        ASSERT_NE(button, nullptr) << click.m_pButton;
        button->OnEvent(ZrGuiButton::EVENT_CLICK, nullptr, 0);
        EXPECT_EQ(screen.GetMatchResultsCalls(), ++calls) << click.m_pButton;
        ASSERT_NE(screen.GetLastMatchResults(), nullptr);
        EXPECT_EQ(screen.GetLastMatchResults()->GetMatch().m_uRecord, click.m_uMatch) << click.m_pButton;
    }
    // The bar's reported position scrolls the view: tie 8 first, the user's button gone.
    ZrFlashValue position;
    position.SetNumber(8.0f);
    W<ZrGuiScrollBar>("ScrollBar")->OnEvent(ZrGuiScrollBar::EVENT_POSITION, &position, 1);
    EXPECT_EQ(view->GetScrollPosition(), 8);
    EXPECT_FALSE(view->IsMyTeamButtonShown());
    W<ZrGuiButton>("otherRoundButton1")->OnEvent(ZrGuiButton::EVENT_CLICK, nullptr, 0);
    EXPECT_EQ(screen.GetLastMatchResults()->GetMatch().m_uRecord, second[8]);

    // A hidden view's buttons open nothing; a view gone leaves its buttons without handlers.
    calls = screen.GetMatchResultsCalls();
    view->SetVisible(false);
    W<ZrGuiButton>("otherRoundButton1")->OnEvent(ZrGuiButton::EVENT_CLICK, nullptr, 0);
    EXPECT_EQ(screen.GetMatchResultsCalls(), calls);
    screen.BuildCompetitionViews(ZrDbRowRef{0, 0});
    EXPECT_EQ(W<ZrGuiButton>("otherRoundButton1")->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u);
}

TEST_F(CompetitionScreenTest, AGroupStagesButtonsOpenTheirSquadsStepTheDaysAndItsBarScrollsTheGroups)
{
    const u32 world = Nation(u"Allworld", 1);
    const u32 cup = Division(world, 3, u"World Cup");
    const u32 round = m_pWorld->AddRound(cup, 6, 1.0f, true);
    ZrRoundsDataTable::SetTotMatch(round, 96);
    const u32 calendar = m_pWorld->AddCalendar(cup, 2014);
    std::vector<u32> squads;
    for (u32 g = 0; g < 16; ++g) {
        const u32 group = m_pWorld->AddGroup(round);
        for (u32 s = 0; s < 3; ++s) {
            squads.push_back(m_pWorld->AddSquad(u"Club"));
            const ZrDbRowRef row = m_pWorld->m_pData->GetSquadsGroupsTable()->CreateRow();
            ZrSquadsGroupsDataTable::SetYear(row.m_uRecord, 2014);
            ZrSquadsGroupsDataTable::SetSquad(row.m_uRecord, ScreenRow(squads.back()));
            ZrSquadsGroupsDataTable::SetGroup(row.m_uRecord, ScreenRow(group));
            ZrSquadsGroupsDataTable::SetPoint(row.m_uRecord, u8(3 - s));
        }
    }
    m_pWorld->AddMatch(calendar, ZrDate(2014, 9, 2, 12, 0), 1, squads[0], squads[1]);
    const u32 user = squads[1];
    ZrGuiInterfaceCompetition& screen = Open(user);
    screen.BuildCompetitionViews(ScreenRow(cup));
    auto* groups = static_cast<ZrCompetitionGroupsView*>(screen.GetView(ZrGuiInterfaceCompetition::TAB_STANDINGS));
    ASSERT_NE(groups, nullptr);
    screen.SetTab(ZrGuiInterfaceCompetition::TAB_STANDINGS);
    ASSERT_TRUE(groups->IsVisible());

    // Every line's two buttons hold its squad; the user's line offers its own button.
    u32 mine = 0;
    for (u32 r = 1; r <= 3; ++r) {
        const ZrDbRowRef squad = groups->GetLines()[r - 1].m_kSquad;
        const std::string other = "InternationalCupOtherTeam" + std::to_string(r);
        const std::string my = "InternationalCupMyTeam" + std::to_string(r);
        EXPECT_EQ(GetWidgetRowValue(W<ZrGuiButton>(other.c_str())), squad) << r;
        EXPECT_EQ(GetWidgetRowValue(W<ZrGuiButton>(my.c_str())), squad) << r;
        const bool isUser = squad.m_uRecord == user;
        EXPECT_EQ(W<ZrGuiButton>(my.c_str())->IsVisible(), isUser) << r;
        EXPECT_EQ(W<ZrGuiButton>(other.c_str())->IsVisible(), !isUser) << r;
        if (isUser)
            mine = r;
    }
    ASSERT_NE(mine, 0u);
    const std::string my = "InternationalCupMyTeam" + std::to_string(mine);
    W<ZrGuiButton>(my.c_str())->OnEvent(ZrGuiButton::EVENT_CLICK, nullptr, 0);
    EXPECT_EQ(screen.GetTeamInformationCalls(), 1u);
    EXPECT_EQ(screen.GetLastTeamInformation().m_uRecord, user);

    // The bar's reported position shows groups 14 to 16; a line beyond the squads opens nothing.
    ZrFlashValue position;
    position.SetNumber(13.0f);
    W<ZrGuiScrollBar>("ScrollBarInternational")->OnEvent(ZrGuiScrollBar::EVENT_POSITION, &position, 1);
    EXPECT_EQ(groups->GetScrollPosition(), 13);
    EXPECT_EQ(ScreenText(groups->GetGroupLabel(0)), "Group num14");
    W<ZrGuiButton>("InternationalCupOtherTeam9")->OnEvent(ZrGuiButton::EVENT_CLICK, nullptr, 0);
    EXPECT_EQ(screen.GetLastTeamInformation(), groups->GetLines()[8].m_kSquad);

    // The group stage's day buttons step its days within the round's six.
    ZrCompetitionCupRoundView* days = screen.GetRoundView(0);
    ASSERT_NE(days, nullptr);
    ASSERT_EQ(days->GetSuffix(), ZrString8("European"));
    EXPECT_EQ(days->GetMatchDay(), 0u);
    ZrGuiButton* left = W<ZrGuiButton>("EuropeanStepLeftButton");
    ZrGuiButton* right = W<ZrGuiButton>("EuropeanStepRightButton");
    ASSERT_TRUE(left && right);
    days->Refresh();
    EXPECT_TRUE(left->IsDisabledFlag()) << "the first day";
    left->OnEvent(ZrGuiButton::EVENT_CLICK, nullptr, 0);
    EXPECT_EQ(days->GetMatchDay(), 0u);
    for (int i = 0; i < 8; ++i)
        right->OnEvent(ZrGuiButton::EVENT_CLICK, nullptr, 0);
    EXPECT_EQ(days->GetMatchDay(), 5u);
    EXPECT_TRUE(right->IsDisabledFlag()) << "the last day";
    EXPECT_FALSE(left->IsDisabledFlag());
    left->OnEvent(ZrGuiButton::EVENT_CLICK, nullptr, 0);
    EXPECT_EQ(days->GetMatchDay(), 4u);
}

TEST_F(CompetitionScreenTest, TheShownFixturesPageSendsItsRowsWithTheClubsCrestsAndAHiddenOneWaitsUntilShown)
{
    const u32 zed = Nation(u"Zedland", 1);
    const u32 league = Division(zed, 1, u"Zed First");
    const u32 round = m_pWorld->AddRound(league, 3, 1.0f, true);
    ZrRoundsDataTable::SetTotMatch(round, 6);
    const u32 calendar = m_pWorld->AddCalendar(league, 2014);
    const u32 avon = m_pWorld->AddSquad(u"Avon"), brae = m_pWorld->AddSquad(u"Brae");
    const u32 cove = m_pWorld->AddSquad(u"Cove"), user = m_pWorld->AddSquad(u"Dale");
    u8 white[48], black[48] = {};
    std::memset(white, 0xFF, sizeof(white));
    ZrSquadsDataTable::SetLogo(avon, white, sizeof(white));
    ZrSquadsDataTable::SetLogo(brae, black, sizeof(black));
    m_pWorld->AddMatch(calendar, ZrDate(2014, 8, 2, 15, 0), 1, avon, brae, u8(2), u8(1));
    m_pWorld->AddMatch(calendar, ZrDate(2014, 8, 2, 17, 0), 1, cove, user, u8(0), u8(0));
    m_pWorld->AddMatch(calendar, ZrDate(2014, 8, 9, 15, 0), 2, brae, cove);
    m_pWorld->AddMatch(calendar, ZrDate(2014, 8, 9, 17, 0), 2, user, avon);

    ZrGuiInterfaceCompetition& screen = Open(user);
    screen.BuildCompetitionViews(ScreenRow(league));
    auto* fixtures = static_cast<ZrCompetitionFixturesView*>(screen.GetView(ZrGuiInterfaceCompetition::TAB_FIXTURES));
    ASSERT_NE(fixtures, nullptr);
    ASSERT_TRUE(fixtures->IsVisible());
    auto* list = W<ZrGuiScrollingList>("FixturesScrollingList");
    ASSERT_NE(list, nullptr);
    // Each row as "home score away", and the first colour's red of each crest.
    auto rows = [list]() {
        ZrFlashValue data;
        list->GetFlashProperty(ZrGuiScrollingList::PROPERTY_LIST_DATA, data);
        std::string out;
        if (data.GetType() != ZrFlashValue::TYPE_ARRAY)
            return std::string("no rows");
        auto red = [](const ZrFlashValue& crest) {
            if (crest.GetType() != ZrFlashValue::TYPE_ARRAY || crest.GetArray().size() != 3 ||
                crest.GetArray()[0].GetArray().empty())
                return std::string("?");
            return std::to_string(static_cast<int>(crest.GetArray()[0].GetArray()[0].GetNumber()));
        };
        for (const ZrFlashValue& row : data.GetArray()) {
            const std::vector<ZrFlashValue>& cells = row.GetArray();
            if (cells.size() != 5)
                return out + "bad row";
            out += ScreenText(cells[0].GetString()) + "(" + red(cells[1]) + ") " + ScreenText(cells[2].GetString()) +
                   " " + ScreenText(cells[4].GetString()) + "(" + red(cells[3]) + "),";
        }
        return out;
    };
    EXPECT_EQ(rows(), "Cove(0) 0 - 0 Dale(0),Avon(1) 2 - 1 Brae(0),") << "the user's match first";
    fixtures->StepRight();
    EXPECT_EQ(rows(), "Dale(0)  -  Avon(1),Brae(0)  -  Cove(0),");

    // Hidden, the page steps without sending; shown again, the list holds the page's rows.
    screen.SetTab(ZrGuiInterfaceCompetition::TAB_STATISTICS);
    fixtures->StepLeft();
    ASSERT_EQ(fixtures->GetPageScores().size(), 2u);
    EXPECT_EQ(ScreenText(fixtures->GetPageScores()[0]), "0 - 0");
    EXPECT_EQ(rows(), "Dale(0)  -  Avon(1),Brae(0)  -  Cove(0),");
    screen.SetTab(ZrGuiInterfaceCompetition::TAB_FIXTURES);
    EXPECT_EQ(rows(), "Cove(0) 0 - 0 Dale(0),Avon(1) 2 - 1 Brae(0),");

    // A crest changed shows with the next build of the views.
    ZrSquadsDataTable::SetLogo(avon, black, sizeof(black));
    screen.BuildCompetitionViews(ScreenRow(league));
    EXPECT_EQ(rows(), "Cove(0) 0 - 0 Dale(0),Avon(0) 2 - 1 Brae(0),");
}
