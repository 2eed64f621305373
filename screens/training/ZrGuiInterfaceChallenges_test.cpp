// ZrGuiInterfaceChallenges tests: the scroll range and slot buttons by branch count, the scrolled selection, a branch
// without challenges, the target rows and the progress kept within 0 and the target.
#include "screens/training/ZrGuiInterfaceChallenges.h"

#include "club/progress/ZrChallenge.h"
#include "club/progress/ZrChallengeManager.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrPath.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiScrollBar.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestWidgetTree.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using C = ZrGuiInterfaceChallenges;

std::string ChallengeUtf8(const ZrStringBase16& text)
{
    std::string out;
    for (const char16_t* c = text.CStr(); *c; ++c)
        out += static_cast<char>(*c);
    return out;
}

class ChallengesScreenTest : public testing::Test, protected ZrTestWidgetTree
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kRoot = new ZrGuiWindow();
        Add<ZrGuiButton>("Cancel");
        Add<ZrGuiScrollBar>("ScrollBar");
        Add<ZrGuiLabel>("SuccessCounter");
        for (u32 i = 1; i <= 7; ++i)
            Add<ZrGuiRadioButton>("SlotButton" + std::to_string(i));
        for (u32 n = 1; n <= 5; ++n) {
            Add<ZrGuiPanel>("targetPanel" + std::to_string(n));
            for (u32 j = 1; j <= n; ++j) {
                Add<ZrGuiLabel>("Target" + std::to_string(n) + "Label" + std::to_string(j));
                Add<ZrGuiMultiIcon>("Target" + std::to_string(n) + "MultiIcon" + std::to_string(j));
            }
        }
        Add<ZrGuiPanel>("ApprovedPanel");
        for (const char* label : {"QuestTitleLabel", "CaptionText", "MinValueLabel", "MaxValueLabel", "movingCounterLabel"})
            Add<ZrGuiLabel>(label);
        Add<ZrGuiStatusIndicator>("CurrentValueIndicator");
        m_kManager = new ZrChallengeManager();
        m_kScreen = new C();
        m_kScreen->SetChallengeManager(m_kManager.Get());
        m_kScreen->Bind(m_kRoot.Get());
    }
    static ZrChallenge Challenge(i32 target, bool completed = false, bool awarded = false)
    {
        ZrChallenge challenge(ZrString8("ZR_CHALLENGE_TITLE"), ZrString8("ZR_CHALLENGE_CAPTION"), ZrString8(""),
                              ZrString8(""), ZrString8(""), ZrString8(""), target);
        challenge.m_bCompleted = completed;
        challenge.m_bAwarded = awarded;
        return challenge;
    }
    // Branches with these numbers of challenges, targets 10, 20, ... in each.
    void Branches(const std::vector<u32>& sizes)
    {
        m_kManager->m_kChallengeBranches.clear();
        for (size_t b = 0; b < sizes.size(); ++b) {
            ZrChallengeManager::ZrChallengeBranch branch;
            branch.m_strTopic = ZrString8(("ZR_BRANCH_" + std::to_string(b)).c_str());
            for (u32 j = 0; j < sizes[b]; ++j)
                branch.m_kChallenges.push_back(Challenge(i32(10 * (j + 1)), j == 0, j == 0));
            branch.m_uCurrent = sizes[b] > 1 ? 1 : 0;
            m_kManager->m_kChallengeBranches.push_back(branch);
        }
    }

    ZrRefPtr<ZrChallengeManager> m_kManager;
    ZrRefPtr<C> m_kScreen;
};
} // namespace

TEST_F(ChallengesScreenTest, TheScrollRangeAndTheSlotButtonsFollowTheBranchCount)
{
    struct Row
    {
        u32 m_uBranches;
        u32 m_uRange;
        u32 m_uEnabled;
    };
    const Row rows[] = {{7, 0, 7}, {8, 1, 7}, {3, 0, 3}, {12, 5, 7}, {0, 0, 0}};
    for (const Row& row : rows) {
        Branches(std::vector<u32>(row.m_uBranches, 2));
        m_kScreen->Fill();
        EXPECT_EQ(m_kScreen->GetScrollRange(), row.m_uRange) << row.m_uBranches;
        for (u32 i = 0; i < 7; ++i) {
            auto* button = W<ZrGuiRadioButton>("SlotButton" + std::to_string(i + 1));
            const bool enabled = i < row.m_uEnabled;
            EXPECT_EQ(button->IsDisabledFlag(), !enabled) << row.m_uBranches << " slot " << i;
            EXPECT_EQ(button->GetText().IsEmpty(), !enabled) << row.m_uBranches << " slot " << i;
            if (enabled) {
                EXPECT_EQ(std::string(button->GetText().CStr()), "ZR_BRANCH_" + std::to_string(i));
            }
        }
        EXPECT_EQ(m_kScreen->GetShownBranch(), row.m_uBranches ? 0 : C::NO_BRANCH);
    }
}

TEST_F(ChallengesScreenTest, ABranchWithoutChallengesClearsTheDetailsAndHidesEveryTargetRow)
{
    Branches({2, 0});
    m_kScreen->Fill();
    EXPECT_TRUE(W<ZrGuiLabel>("QuestTitleLabel")->IsVisible());
    W<ZrGuiRadioButton>("SlotButton2")->OnEvent(ZrGuiButton::EVENT_SELECTED, nullptr, 0);
    EXPECT_EQ(m_kScreen->GetSelectedSlot(), 1);
    EXPECT_EQ(m_kScreen->GetShownBranch(), C::NO_BRANCH);
    for (u32 n = 1; n <= 5; ++n)
        EXPECT_FALSE(W<ZrGuiPanel>("targetPanel" + std::to_string(n))->IsVisible()) << n;
    for (const char* name : {"ApprovedPanel", "QuestTitleLabel", "CaptionText", "MinValueLabel", "MaxValueLabel",
                             "movingCounterLabel"})
        EXPECT_FALSE(m_kRoot->FindChild(ZrString8(name))->IsVisible()) << name;
    auto* bar = W<ZrGuiStatusIndicator>("CurrentValueIndicator");
    EXPECT_EQ(bar->GetMinimum(), 0);
    EXPECT_EQ(bar->GetMaximum(), 0);
}

TEST_F(ChallengesScreenTest, ABranchOfFiveFillsOnlyTheFifthRowAndShowsItsCurrentChallenge)
{
    Branches({5});
    m_kScreen->Fill();
    for (u32 n = 1; n <= 5; ++n)
        EXPECT_EQ(W<ZrGuiPanel>("targetPanel" + std::to_string(n))->IsVisible(), n == 5) << n;
    for (u32 j = 1; j <= 5; ++j) {
        auto* label = W<ZrGuiLabel>("Target5Label" + std::to_string(j));
        EXPECT_EQ(ChallengeUtf8(label->GetText()), std::to_string(10 * j)) << j;
        EXPECT_EQ(label->IsDisabledFlag(), j == 1) << "an approved challenge's label is disabled";
        EXPECT_EQ(W<ZrGuiMultiIcon>("Target5MultiIcon" + std::to_string(j))->GetCurrentIcon(), j == 1 ? 2 : 1) << j;
    }
    EXPECT_TRUE(W<ZrGuiLabel>("Target4Label1")->GetText().IsEmpty()) << "the other rows stay empty";
    // The current challenge is the second: target 20, not completed, no progress.
    EXPECT_EQ(ChallengeUtf8(W<ZrGuiLabel>("MaxValueLabel")->GetText()), "20");
    EXPECT_EQ(ChallengeUtf8(W<ZrGuiLabel>("MinValueLabel")->GetText()), "0");
    EXPECT_EQ(ChallengeUtf8(W<ZrGuiLabel>("movingCounterLabel")->GetText()), "0");
    EXPECT_STREQ(W<ZrGuiLabel>("QuestTitleLabel")->GetTextKey().CStr(), "ZR_CHALLENGE_TITLE");
    EXPECT_FALSE(W<ZrGuiPanel>("ApprovedPanel")->IsVisible()) << "the branch's last challenge is not approved";
    EXPECT_EQ(W<ZrGuiStatusIndicator>("CurrentValueIndicator")->GetMaximum(), 20);
}

TEST_F(ChallengesScreenTest, TheShownValueIsKeptWithinZeroAndTheTarget)
{
    struct Row
    {
        i32 m_iValue;
        i32 m_iTarget;
        i32 m_iShown;
    };
    const Row rows[] = {{5, 10, 5}, {15, 10, 10}, {-3, 10, 0}, {10, 10, 10}, {0, 10, 0}, {4, 0, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(C::ClampToTarget(row.m_iValue, row.m_iTarget), row.m_iShown) << row.m_iValue << "/" << row.m_iTarget;
    // A completed challenge shows its target, whatever its statistic says.
    ZrStatisticsTracker stats;
    ZrChallenge above(ZrString8("T"), ZrString8("C"), ZrString8(""), ZrString8(""), ZrString8("goals"),
                      ZrString8(">="), 10);
    above.Bind(&stats, ZrPath());
    stats.EditStat(ZrString8("goals"), 25.0f);
    EXPECT_EQ(C::CurrentValue(above), 10) << "a value above the target shows the target";
    stats.EditStat(ZrString8("goals"), -40.0f);
    EXPECT_EQ(C::CurrentValue(above), 0) << "a negative value shows 0";
    above.m_bCompleted = true;
    EXPECT_EQ(C::CurrentValue(above), 10);
}

TEST_F(ChallengesScreenTest, ScrollingKeepsTheSelectionOnItsBranch)
{
    Branches(std::vector<u32>(10, 1));
    m_kScreen->Fill();
    W<ZrGuiRadioButton>("SlotButton3")->OnEvent(ZrGuiButton::EVENT_SELECTED, nullptr, 0);
    EXPECT_EQ(m_kScreen->GetSelectedSlot(), 2);
    EXPECT_EQ(m_kScreen->GetShownBranch(), 2);
    W<ZrGuiScrollBar>("ScrollBar")->OnEvent(ZrGuiScrollBar::EVENT_POSITION, [] {
        static ZrFlashValue position;
        position.SetNumber(2.0f);
        return &position;
    }(), 1);
    EXPECT_EQ(m_kScreen->GetFirstBranch(), 2u);
    EXPECT_EQ(m_kScreen->GetSelectedSlot(), 0) << "the same branch, now in the first slot";
    EXPECT_TRUE(W<ZrGuiRadioButton>("SlotButton1")->IsSelected());
    EXPECT_FALSE(W<ZrGuiRadioButton>("SlotButton3")->IsSelected());
    EXPECT_EQ(std::string(W<ZrGuiRadioButton>("SlotButton1")->GetText().CStr()), "ZR_BRANCH_2");
    // An unselected report only takes the focus away.
    W<ZrGuiRadioButton>("SlotButton5")->OnEvent(ZrGuiButton::EVENT_SELECTED, [] {
        static ZrFlashValue selected;
        selected.SetBool(false);
        return &selected;
    }(), 1);
    EXPECT_EQ(m_kScreen->GetSelectedSlot(), 0);
    EXPECT_EQ(m_kScreen->GetShownBranch(), 2);
    W<ZrGuiButton>("Cancel")->OnEvent(ZrGuiButton::EVENT_CLICK, nullptr, 0);
    EXPECT_EQ(m_kScreen->GetCloseCount(), 1u);
    m_kScreen->Unbind();
    EXPECT_EQ(W<ZrGuiScrollBar>("ScrollBar")->GetPositionHandlerCount(), 0u);
}
