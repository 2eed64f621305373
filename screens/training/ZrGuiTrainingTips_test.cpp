// ZrGuiTrainingTips tests: the counter panels a role's capacity, minimum and assigned players choose (the panel, the
// elements shown and their frames, the big counter of a one-player role, the twenty-four panel of the default
// layout), the silhouette's icon by what the exercise trains and the role's kind, each layout's panels filled on a
// movie of widgets, the treatment's bar, the tip movie by the slot's quadrant, the refill pass and the erase hold.
#include "screens/training/ZrGuiTrainingTips.h"

#include "core/ZrLogger.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "screens/training/ZrGuiTrainingSettings.h"
#include "tests/ZrLogCapture.h"
#include "training/ZrTrainingExercise.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Tips = ZrGuiTrainingTips;

// The plan's elements as one letter each: '.' hidden, 'W' white, 'R' red, 'S' selected.
std::string Letters(const Tips::CounterPlan& plan)
{
    std::string letters;
    for (Tips::ECounter counter : plan.m_kElements)
        letters += ".WRS"[counter];
    return letters;
}
} // namespace

TEST(TrainingTipPanelsTest, TheCapacityChoosesThePanelAndTheElementsTheirFrames)
{
    struct Row
    {
        u32 m_uAssigned, m_uCapacity, m_uMinimum;
        bool m_bTwentyFour;
        Tips::EPanel m_ePanel;
        char m_cBig;
        const char* m_pElements;
    };
    const Row rows[] = {
        // One player: only the big counter, selected when he is there, red when he is needed, else white.
        {1, 1, 1, false, Tips::PANEL_NINE, 'S', "........."},
        {0, 1, 1, false, Tips::PANEL_NINE, 'R', "........."},
        {0, 1, 0, false, Tips::PANEL_NINE, 'W', "........."},
        {1, 1, 0, true, Tips::PANEL_TWENTY_FOUR, '.', "........................"},
        {1, 3, 2, false, Tips::PANEL_NINE, '.', "...SRW..."},
        {0, 2, 0, false, Tips::PANEL_NINE, '.', "...WW...."},
        {2, 5, 3, false, Tips::PANEL_ELEVEN, '.', "...SSRWW..."},
        {0, 6, 6, false, Tips::PANEL_ELEVEN, '.', "...RRRRRR.."},
        {3, 8, 4, false, Tips::PANEL_NINE, '.', "SSSRWWWW."},
        {9, 9, 9, false, Tips::PANEL_NINE, '.', "SSSSSSSSS"},
        {1, 10, 2, false, Tips::PANEL_ELEVEN, '.', "SRWWWWWWWW."},
        // Twelve: all of the eleven panel in another layout, twelve of the twenty-four in the default one.
        {0, 12, 0, false, Tips::PANEL_ELEVEN, '.', "WWWWWWWWWWW"},
        {5, 12, 6, true, Tips::PANEL_TWENTY_FOUR, '.', "SSSSSRWWWWWW............"},
        {0, 30, 24, true, Tips::PANEL_TWENTY_FOUR, '.', "RRRRRRRRRRRRRRRRRRRRRRRR"},
        {0, 0, 0, false, Tips::PANEL_NINE, '.', "........."},
    };
    for (const Row& row : rows) {
        const Tips::CounterPlan plan = Tips::PlanCounters(row.m_uAssigned, row.m_uCapacity, row.m_uMinimum, row.m_bTwentyFour);
        SCOPED_TRACE("c " + std::to_string(row.m_uCapacity) + " m " + std::to_string(row.m_uMinimum) + " n " +
                     std::to_string(row.m_uAssigned));
        EXPECT_EQ(plan.m_ePanel, row.m_ePanel);
        EXPECT_EQ(".WRS"[plan.m_eBigCounter], row.m_cBig);
        EXPECT_EQ(Letters(plan), row.m_pElements);
    }
}

TEST(TrainingTipPanelsTest, TheCountersFramesAreTheCounterSettings)
{
    EXPECT_EQ(Tips::CounterFrame(Tips::COUNTER_WHITE), g_uGuiMiTrainingCounterWhite);
    EXPECT_EQ(Tips::CounterFrame(Tips::COUNTER_RED), g_uGuiMiTrainingCounterRed);
    EXPECT_EQ(Tips::CounterFrame(Tips::COUNTER_SELECTED), g_uGuiMiTrainingCounterSelected);
    EXPECT_EQ(Tips::CounterFrame(Tips::COUNTER_HIDDEN), 0u);
}

TEST(TrainingTipPanelsTest, TheSilhouetteShowsWhatTheExerciseTrainsGreenOnceTheRoleHasEnough)
{
    struct Row
    {
        u32 m_uType, m_uKind;
        bool m_bGreen;
        const u32* m_pFrame;
    };
    const Row rows[] = {
        {0, 0, false, &g_uGuiMiTrainingWhitePlayerSymbol},
        {0, 0, true, &g_uGuiMiTrainingGreenPlayerSymbol},
        {16, 0, false, &g_uGuiMiTrainingWhitePlayerSymbol},
        {59, 0, false, &g_uGuiMiTrainingWhitePlayerSymbol},
        {200, 3, true, &g_uGuiMiTrainingGreenPlayerSymbol},
        // Attack and defence: the attackers finish, the keeper keeps, the others mark.
        {4, 4, false, &g_uGuiMiTrainingFinishingIcon},
        {4, 8, false, &g_uGuiMiTrainingWhiteKeeperSymbol},
        {4, 8, true, &g_uGuiMiTrainingGreenKeeperSymbol},
        {4, 3, false, &g_uGuiMiTrainingMarkingIcon},
        // Corner kicks.
        {6, 1, false, &g_uGuiMiTrainingAerialSkillsIcon},
        {6, 7, true, &g_uGuiMiTrainingGreenFinishingIcon},
        {6, 8, false, &g_uGuiMiTrainingWhiteKeeperSymbol},
        {6, 2, false, &g_uGuiMiTrainingSetPiecesIcon},
        {40, 8, false, &g_uGuiMiTrainingWhiteKeeperSymbol},
        {40, 2, false, &g_uGuiMiTrainingFinishingIcon},
        {2, 5, false, &g_uGuiMiTrainingMatchIcon},
        {18, 0, true, &g_uGuiMiTrainingGreenPassingIcon},
        {21, 0, false, &g_uGuiMiTrainingInjuryIcon},
        {30, 0, false, &g_uGuiMiTrainingPunishmentsIcon},
        {58, 0, true, &g_uGuiMiTrainingGreenTeamWorkIcon},
        {14, 0, false, &g_uGuiMiTrainingWhiteKeeperSymbol},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Tips::GetTrainingIconFrame(row.m_bGreen, row.m_uKind, row.m_uType), *row.m_pFrame)
            << "type " << row.m_uType << " kind " << row.m_uKind << (row.m_bGreen ? " green" : "");
    // The defaults: the player symbols 1 and 2, the keeper's 3 and 4.
    EXPECT_EQ(Tips::GetTrainingIconFrame(false, 0, 0), 1u);
    EXPECT_EQ(Tips::GetTrainingIconFrame(true, 0, 0), 2u);
    EXPECT_EQ(Tips::GetTrainingIconFrame(false, 8, 14), 3u);
    EXPECT_EQ(Tips::GetTrainingIconFrame(true, 8, 14), 4u);
}

TEST(TrainingTipPlacesTest, ASlotsQuadrantChoosesItsTipMovieFallingBackTowardsTheFirst)
{
    // A 4 x 6 grid: slot 1 top left, 4 top right, 13 bottom left, 24 bottom right.
    struct Row
    {
        u32 m_uSlot, m_uQuadrant;
    };
    for (const Row& row : {Row{1, 0}, Row{3, 0}, Row{4, 1}, Row{6, 1}, Row{12, 1}, Row{13, 2}, Row{24, 3}, Row{19, 2}})
        EXPECT_EQ(Tips::TipQuadrant(row.m_uSlot, 4, 6), row.m_uQuadrant) << row.m_uSlot;
    EXPECT_EQ(Tips::TipQuadrant(1, 1, 1), 3u) << "one sector: both halves of nothing, falling back to the first movie";
    EXPECT_EQ(Tips::TipQuadrant(0, 4, 6), 0u);
    EXPECT_EQ(Tips::TipQuadrant(3, 3, 0), 0u);

    std::map<std::string, ZrString16> all = {{"TipsMovie", ZrString16(u"a")},
                                             {"TipsMovieRight", ZrString16(u"r")},
                                             {"TipsMovieDown", ZrString16(u"d")},
                                             {"TipsMovieDownRight", ZrString16(u"dr")}};
    struct Pick
    {
        u32 m_uQuadrant;
        const char* m_pKey;
    };
    for (const Pick& pick : {Pick{0, "TipsMovie"}, Pick{1, "TipsMovieRight"}, Pick{2, "TipsMovieDown"},
                             Pick{3, "TipsMovieDownRight"}}) {
        std::string key;
        EXPECT_FALSE(Tips::ChooseTipMovie(all, pick.m_uQuadrant, &key).IsEmpty());
        EXPECT_EQ(key, pick.m_pKey) << pick.m_uQuadrant;
    }
    // Without the down-right movie slot 24 takes the right one, then the first.
    std::map<std::string, ZrString16> some = all;
    some.erase("TipsMovieDownRight");
    std::string key;
    EXPECT_EQ(ZrNarrow(Tips::ChooseTipMovie(some, Tips::TipQuadrant(24, 4, 6), &key)), ZrString8("r"));
    EXPECT_EQ(key, "TipsMovieRight");
    some.erase("TipsMovieRight");
    EXPECT_EQ(ZrNarrow(Tips::ChooseTipMovie(some, 3, &key)), ZrString8("a"));
    EXPECT_EQ(key, "TipsMovie");
    // The lower half never falls back to the right movie.
    std::map<std::string, ZrString16> right = {{"TipsMovieRight", ZrString16(u"r")}};
    EXPECT_TRUE(Tips::ChooseTipMovie(right, 2).IsEmpty());
    EXPECT_TRUE(Tips::ChooseTipMovie({}, 0).IsEmpty());
}

namespace
{
// Counts the fills of each record's exercise type.
class CountingTips : public ZrGuiTrainingTips
{
public:
    std::vector<u32> m_kFilled;

protected:
    void FillTipPanels(TipRecord& record, const ZrTrainingGuiExercise& definition) override
    {
        EXPECT_EQ(definition.m_uType, record.m_kExercise->GetExerciseType());
        m_kFilled.push_back(definition.m_uType);
    }
};
} // namespace

TEST(TrainingTipRecordsTest, ATipWithoutItsDefinitionIsLoggedOnceAndSkippedWhileTheNextTipsStillFill)
{
    ZrLogger::Create();
    auto definitions = std::make_shared<ZrTrainingGuiDefinitions>();
    ZrTrainingGuiCategory category;
    for (u32 type : {18u, 40u}) {
        ZrTrainingGuiExercise exercise;
        exercise.m_uType = type;
        exercise.m_uLevel = 0;
        category.m_kExercises.push_back(exercise);
    }
    definitions->m_kCategories.push_back(category);
    ZrRefPtr<CountingTips> tips(new CountingTips());
    std::vector<ZrRefPtr<ZrTrainingExercise>> exercises;
    for (u32 type : {18u, 6u, 40u}) {
        exercises.emplace_back(new ZrTrainingExercise(nullptr, type, u32(exercises.size() + 1), 0, nullptr, nullptr));
        ZrGuiTrainingTips::TipRecord record;
        record.m_pDefinitions = definitions;
        record.m_kExercise = exercises.back();
        tips->AddTip(record);
    }
    // A record without definitions at all is missing too.
    exercises.emplace_back(new ZrTrainingExercise(nullptr, 18, 9, 0, nullptr, nullptr));
    ZrGuiTrainingTips::TipRecord bare;
    bare.m_kExercise = exercises.back();
    tips->AddTip(bare);
    for (const ZrRefPtr<ZrTrainingExercise>& exercise : exercises)
        tips->MarkDirty(exercise.Get());
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    tips->RefillDirtyTips();
    tips->RefillDirtyTips();
    EXPECT_EQ(tips->m_kFilled, (std::vector<u32>{18, 40})) << "the tip after the missing one fills, each once";
    const std::string log = ZrTestLogTextAfter(ZrLogger::ERROR, before);
    EXPECT_EQ(ZrTestCountIn(log, "Training tip: no definition of exercise type 6 level 0\n"), 1u) << log;
    EXPECT_EQ(ZrTestCountIn(log, "Training tip: no definition of exercise type 18 level 0\n"), 1u) << log;
    const std::vector<ZrGuiTrainingTips::TipRecord>& records = tips->GetTips();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_FALSE(records[0].m_bDirty);
    EXPECT_TRUE(records[1].m_bDirty) << "it waits for its definition";
    EXPECT_FALSE(records[2].m_bDirty);
    EXPECT_TRUE(records[3].m_bDirty);
    // Its definition arriving, the next pass fills it.
    ZrTrainingGuiExercise corner;
    corner.m_uType = 6;
    corner.m_uLevel = 0;
    definitions->m_kCategories[0].m_kExercises.push_back(corner);
    tips->RefillDirtyTips();
    EXPECT_EQ(tips->m_kFilled, (std::vector<u32>{18, 40, 6}));
    EXPECT_FALSE(tips->GetTips()[1].m_bDirty);
    EXPECT_EQ(tips->FindTip(nullptr), nullptr);
}

TEST(TrainingTipRecordsTest, TheEraseFiresSevenTenthsOfASecondAfterThePressAndAnEarlierReleaseEmptiesTheBar)
{
    ZrRefPtr<ZrGuiTrainingTips> tips(new ZrGuiTrainingTips());
    ZrRefPtr<ZrTrainingExercise> first(new ZrTrainingExercise(nullptr, 18, 1, 0, nullptr, nullptr));
    ZrRefPtr<ZrTrainingExercise> second(new ZrTrainingExercise(nullptr, 40, 2, 0, nullptr, nullptr));
    for (const ZrRefPtr<ZrTrainingExercise>& exercise : {first, second}) {
        ZrGuiTrainingTips::TipRecord record;
        record.m_kExercise = exercise;
        tips->AddTip(record);
    }
    const ZrTrainingExercise* erased = nullptr;
    EXPECT_FLOAT_EQ(tips->AdvanceErase(5.0f, &erased), -1.0f) << "nothing held";
    // Held from 10 s: 0.3 at the press, 0.65 at 10.35 s, the erase at 10.7 s.
    tips->PressErase(first.Get(), 10.0f);
    EXPECT_FALSE(tips->IsInputFree());
    EXPECT_NEAR(tips->AdvanceErase(10.0f, &erased), 0.3f, 1e-5f);
    EXPECT_NEAR(tips->AdvanceErase(10.35f, &erased), 0.65f, 1e-5f);
    EXPECT_EQ(erased, nullptr);
    EXPECT_LT(tips->AdvanceErase(10.69f, &erased), 1.0f);
    EXPECT_EQ(erased, nullptr);
    EXPECT_NEAR(tips->AdvanceErase(10.7f, &erased), 1.0f, 1e-5f);
    EXPECT_EQ(erased, first.Get());
    EXPECT_TRUE(tips->IsInputFree());
    ASSERT_EQ(tips->GetTips().size(), 1u) << "its tip went";
    EXPECT_EQ(tips->GetTips()[0].m_kExercise.Get(), second.Get());
    EXPECT_FLOAT_EQ(tips->AdvanceErase(11.0f, &erased), -1.0f);

    // Released at 0.5 s: the bar goes to 0 and nothing is erased later.
    tips->PressErase(second.Get(), 20.0f);
    tips->AdvanceErase(20.5f, &erased);
    tips->ReleaseErase();
    EXPECT_FLOAT_EQ(tips->GetReleasedBarValue(), 0.0f);
    EXPECT_TRUE(tips->IsInputFree());
    EXPECT_FLOAT_EQ(tips->AdvanceErase(30.0f, &erased), -1.0f);
    EXPECT_EQ(erased, nullptr);
    EXPECT_EQ(tips->GetTips().size(), 1u);
}

namespace
{
// A tip movie of widgets alone (no Flash): the panels are labels, the counters, big counters and silhouettes
// multi-icons, under the names of every layout's role kinds.
class TipMovieTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kMovie = new ZrGuiMovie();
        std::vector<Tips::PanelNames> sets = {Tips::DefaultPanelNames()};
        for (u32 layout : {1u, 2u, 3u, 5u, u32(Tips::LAYOUT_INDOOR)})
            for (u32 kind = 0; kind <= 9; ++kind) {
                Tips::PanelNames names;
                if (Tips::LayoutPanelNames(layout, kind, names))
                    sets.push_back(names);
            }
        for (const Tips::PanelNames& names : sets) {
            Add<ZrGuiLabel>(names.m_strNine);
            Add<ZrGuiLabel>(names.m_strEleven);
            Add<ZrGuiMultiIcon>(names.m_strBigCounter);
            Add<ZrGuiMultiIcon>(names.m_strSilhouette);
            for (u32 i = 1; i <= 11; ++i) {
                Add<ZrGuiMultiIcon>(Numbered(names.m_strNineElement, i));
                Add<ZrGuiMultiIcon>(Numbered(names.m_strElevenElement, i));
            }
        }
        Add<ZrGuiLabel>("TwentyFourElementsCounterPanel");
        for (u32 i = 1; i <= 24; ++i)
            Add<ZrGuiMultiIcon>("Counter" + std::to_string(i));
    }
    template <typename T> void Add(const std::string& name)
    {
        if (Widget(name))
            return;
        T* widget = new T();
        widget->SetName(ZrString8(name.c_str()));
        m_kMovie->AddChild(widget);
    }
    static std::string Numbered(const std::string& pattern, u32 number)
    {
        std::string name = pattern;
        name.replace(name.find("%1"), 2, std::to_string(number));
        return name;
    }
    ZrGuiWidget* Widget(const std::string& name) const
    {
        return ZrRttiKindCast<ZrGuiWidget>(m_kMovie->FindChildByName(ZrString8(name.c_str()), true));
    }
    // A counter's look: '.' hidden, else 'W', 'R' or 'S' by its frame.
    char Look(const std::string& name) const
    {
        auto* icon = ZrRttiKindCast<ZrGuiMultiIcon>(Widget(name));
        if (!icon)
            return '?';
        if (!icon->IsVisible())
            return '.';
        const u32 frame = u32(icon->GetCurrentIcon());
        return frame == g_uGuiMiTrainingCounterSelected ? 'S'
               : frame == g_uGuiMiTrainingCounterRed    ? 'R'
               : frame == g_uGuiMiTrainingCounterWhite  ? 'W'
                                                        : '?';
    }
    // The elements of a panel's pattern, 1 to count, as letters.
    std::string Looks(const std::string& pattern, u32 count) const
    {
        std::string looks;
        for (u32 i = 1; i <= count; ++i)
            looks += Look(Numbered(pattern, i));
        return looks;
    }
    bool Shown(const std::string& name) const { return Widget(name) && Widget(name)->IsVisible(); }
    i32 Icon(const std::string& name) const
    {
        auto* icon = ZrRttiKindCast<ZrGuiMultiIcon>(Widget(name));
        return icon ? icon->GetCurrentIcon() : -1;
    }
    static Tips::RoleCount Role(u32 kind, u32 capacity, u32 minimum, u32 assigned)
    {
        Tips::RoleCount role;
        role.m_uKind = kind;
        role.m_uCapacity = capacity;
        role.m_uMinimum = minimum;
        role.m_uAssigned = assigned;
        return role;
    }

    ZrRefPtr<ZrGuiMovie> m_kMovie;
};
} // namespace

// The default layout's one role: the panel, its elements and the big counter as the capacity, minimum and assigned
// players choose them; twelve or more on the twenty-four panel.
TEST_F(TipMovieTest, TheDefaultLayoutShowsARolesCountersOnThePanelItsCapacityChooses)
{
    const Tips::PanelNames names = Tips::DefaultPanelNames();
    struct Row
    {
        u32 m_uCapacity, m_uMinimum, m_uAssigned;
        const char* m_pPanel; // the panel shown
        char m_cBig;
        const char* m_pElements; // of the shown panel
    };
    const Row rows[] = {
        {1, 1, 1, "NineElementsCounterPanel", 'S', "........."},
        {1, 1, 0, "NineElementsCounterPanel", 'R', "........."},
        {1, 0, 0, "NineElementsCounterPanel", 'W', "........."},
        {3, 2, 1, "NineElementsCounterPanel", '.', "...SRW..."},
        {5, 0, 0, "ElevenElementsCounterPanel", '.', "...WWWWW..."},
        {12, 3, 2, "TwentyFourElementsCounterPanel", '.', "SSRWWWWWWWWW............"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("c " + std::to_string(row.m_uCapacity) + " m " + std::to_string(row.m_uMinimum) + " n " +
                     std::to_string(row.m_uAssigned));
        Tips::FillRolePanels(m_kMovie.Get(), 0, 18, {Role(0, row.m_uCapacity, row.m_uMinimum, row.m_uAssigned)});
        const std::string panel = row.m_pPanel;
        for (const char* each : {"NineElementsCounterPanel", "ElevenElementsCounterPanel", "TwentyFourElementsCounterPanel"})
            EXPECT_EQ(Shown(each), panel == each) << each;
        const std::string pattern = panel == "NineElementsCounterPanel"     ? names.m_strNineElement
                                    : panel == "ElevenElementsCounterPanel" ? names.m_strElevenElement
                                                                            : std::string("Counter%1");
        EXPECT_EQ(Looks(pattern, u32(std::strlen(row.m_pElements))), row.m_pElements);
        if (panel != "TwentyFourElementsCounterPanel") {
            EXPECT_EQ(Look(names.m_strBigCounter), row.m_cBig);
        }
    }
}

// Another layout takes a role of twelve on its eleven panel, whole; each served kind fills its own names and
// silhouette, and a kind the layout does not serve fills nothing; a plain role counts on the one-role panel.
TEST_F(TipMovieTest, OtherLayoutsFillTheirKindsOwnPanelsAndSilhouettes)
{
    using R = ZrTrainingExerciseRole;
    // Attack and defence (type 4) in the defence, attack and goal layout.
    Tips::FillRolePanels(m_kMovie.Get(), 3, 4,
                         {Role(R::ROLE_DEFEND, 12, 0, 0), Role(R::ROLE_ATTACK, 3, 2, 2), Role(R::ROLE_GOALKEEPING, 1, 1, 0),
                          Role(R::ROLE_HOME, 3, 0, 0)});
    EXPECT_TRUE(Shown("ElevenElementsCounterPanelDef"));
    EXPECT_FALSE(Shown("NineElementsCounterPanelDef"));
    EXPECT_FALSE(Shown("TwentyFourElementsCounterPanel")) << "only the default layout has it";
    EXPECT_EQ(Looks("Counter%1ElevenDef", 11), "WWWWWWWWWWW");
    EXPECT_EQ(Looks("Counter%1NineAtk", 9), "...SSW...");
    EXPECT_EQ(Look("BigCounterNineGoal"), 'R');
    // The attackers finish and have enough, the keeper keeps and has not, the defenders mark with nobody needed.
    EXPECT_EQ(Icon("PlayerSilhouetteMultiIconAtk"), i32(g_uGuiMiTrainingGreenFinishingIcon));
    EXPECT_EQ(Icon("PlayerSilhouetteMultiIconGoal"), i32(g_uGuiMiTrainingWhiteKeeperSymbol));
    EXPECT_EQ(Icon("PlayerSilhouetteMultiIconDef"), i32(g_uGuiMiTrainingGreenMarkingIcon));
    EXPECT_EQ(Icon(Tips::DefaultPanelNames().m_strSilhouette), 0) << "the default silhouette untouched";
    // The attack, take and defend layout's own names.
    Tips::FillRolePanels(m_kMovie.Get(), 2, 6, {Role(R::ROLE_ATTACK_CORNER_KICK, 2, 1, 1)});
    EXPECT_TRUE(Shown("CounterNine_attack"));
    EXPECT_EQ(Looks("CounterNine%1_attack", 9), "...SW....");
    EXPECT_EQ(Icon("SilhouetteMI_attack"), i32(g_uGuiMiTrainingGreenAerialSkillsIcon));
    // Past the last layout nothing is filled.
    Tips::FillRolePanels(m_kMovie.Get(), 7, 6, {Role(R::ROLE_ATTACK_CORNER_KICK, 2, 2, 0)});
    EXPECT_EQ(Looks("CounterNine%1_attack", 9), "...SW....");
    // A drill of one plain role on a two-by-three area (the passing pairs) counts on the one-role panel.
    const std::string plain = Tips::DefaultPanelNames().m_strNineElement;
    EXPECT_NE(Looks(plain, 9), "...SRW...") << "not counted there yet";
    Tips::FillRolePanels(m_kMovie.Get(), 4, 18, {Role(R::ROLE_NONE, 3, 2, 1)});
    EXPECT_TRUE(Shown("NineElementsCounterPanel"));
    EXPECT_EQ(Looks(plain, 9), "...SRW...");
}

// The default layout's one silhouette: green once the role has its minimum (none needed counts as enough), the
// last role deciding; a role the layout does not serve still sets it.
TEST_F(TipMovieTest, TheDefaultSilhouetteIsGreenOnceTheLastRoleHasEnough)
{
    using R = ZrTrainingExerciseRole;
    const std::string silhouette = Tips::DefaultPanelNames().m_strSilhouette;
    struct Row
    {
        u32 m_uMinimum, m_uAssigned;
        const u32* m_pFrame;
    };
    for (const Row& row : {Row{2, 1, &g_uGuiMiTrainingPassingIcon}, Row{2, 2, &g_uGuiMiTrainingGreenPassingIcon},
                           Row{2, 3, &g_uGuiMiTrainingGreenPassingIcon}, Row{0, 0, &g_uGuiMiTrainingGreenPassingIcon}}) {
        Tips::FillRolePanels(m_kMovie.Get(), 0, 18, {Role(R::ROLE_NONE, 4, row.m_uMinimum, row.m_uAssigned)});
        EXPECT_EQ(Icon(silhouette), i32(*row.m_pFrame)) << "m " << row.m_uMinimum << " n " << row.m_uAssigned;
    }
    Tips::FillRolePanels(m_kMovie.Get(), 0, 4, {Role(R::ROLE_NONE, 4, 0, 0), Role(R::ROLE_ATTACK, 4, 2, 0)});
    EXPECT_EQ(Icon(silhouette), i32(g_uGuiMiTrainingFinishingIcon)) << "the attacking role, last, not enough";
    Tips::FillRolePanels(m_kMovie.Get(), 0, 4, {Role(R::ROLE_GOALKEEPING, 1, 1, 1)});
    EXPECT_EQ(Icon(silhouette), i32(g_uGuiMiTrainingGreenKeeperSymbol));
}

// The treatment's bar: the days left rounded up and the percent of the day begun, 95 on a whole day; units per day
// below 1 count as 1 rather than dividing by 0.
TEST(TrainingTipPanelsTest, TheTreatmentsBarCountsTheDaysLeftAndThePercentOfTheDayBegun)
{
    struct Row
    {
        u32 m_uUnits, m_uPerDay, m_uDays, m_uPercent;
    };
    for (const Row& row : {Row{480, 240, 2, 95}, Row{250, 240, 2, 3}, Row{120, 240, 1, 47}, Row{0, 240, 0, 95},
                           Row{5, 0, 5, 95}, Row{7, 1, 7, 95}}) {
        u32 days = 99, percent = 99;
        Tips::TreatmentBar(row.m_uUnits, row.m_uPerDay, days, percent);
        EXPECT_EQ(days, row.m_uDays) << row.m_uUnits << " at " << row.m_uPerDay;
        EXPECT_EQ(percent, row.m_uPercent) << row.m_uUnits << " at " << row.m_uPerDay;
    }
}
