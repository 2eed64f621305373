// ZrMatchPlayerLabelsManager tests: it needs the level's match activity, its enable counter, and it lets its labels
// interface go when detached.
#include "screens/match/ZrMatchPlayerLabelsManager.h"

#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "gui/ZrGuiInterface.h"
#include "match/ZrMatchActivity.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

TEST(MatchPlayerLabelsManager, ItNeedsAMatchActivityCountsItsEnablesAndLetsItsInterfaceGo)
{
    ZrTestStartSceneFramework();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrMatchPlayerLabelsManager> labels(new ZrMatchPlayerLabelsManager());
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "Cannot find the match activity in the match manager");
    EXPECT_FALSE(level->AttachComponent(labels.Get()));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Cannot find the match activity in the match manager") - before, 1u);

    ZrRefPtr<ZrMatchActivity> activity(new ZrMatchActivity());
    ASSERT_TRUE(level->AttachActivity(activity.Get()));
    labels = new ZrMatchPlayerLabelsManager();
    ASSERT_TRUE(level->AttachComponent(labels.Get()));
    ZrRefPtr<ZrGuiInterface> icons(new ZrGuiInterface());
    labels->SetLabelsInterface(icons.Get());
    EXPECT_EQ(labels->GetLabelsInterface(), icons.Get());

    // Enabled while the counter is 0 or more.
    EXPECT_TRUE(labels->IsEnabled());
    labels->Disable();
    labels->Disable();
    EXPECT_FALSE(labels->IsEnabled());
    labels->Enable();
    EXPECT_FALSE(labels->IsEnabled());
    labels->Enable();
    EXPECT_TRUE(labels->IsEnabled());

    ASSERT_TRUE(level->DetachComponent(labels.Get()));
    EXPECT_EQ(labels->GetLabelsInterface(), nullptr);
    level->DetachAll();
}
