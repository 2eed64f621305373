// ZrMatchPlayerLabelsManager tests: it needs the level's match activity, its enable counter, it lets its labels
// interface go when detached, and it labels each team's players nearest the ball.
#include "screens/match/ZrMatchPlayerLabelsManager.h"

#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "match/ZrMatchActivity.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchLevel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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
    ZrRefPtr<ZrGuiInterfacePlayerIcons> icons(new ZrGuiInterfacePlayerIcons());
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

namespace
{
// An entity without a scene object has no position.
void Place(ZrEntity* entity, f32 x)
{
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
    EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
    EXPECT_TRUE(entity->SetSceneObject(object.Get()));
    entity->SetTranslation(ZrVec3(x, 0.0f, 0.0f));
}

class MatchPlayerLabelsTest : public testing::Test, protected ZrTestMatchLevel
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        m_kBall = new ZrBallEntity();
        Place(m_kBall.Get(), 0.0f);
        m_kActivity->SetBall(m_kBall.Get());
        m_kLabels = new ZrMatchPlayerLabelsManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kLabels.Get()));
        m_kIcons = new ZrGuiInterfacePlayerIcons();
        m_kLabels->SetLabelsInterface(m_kIcons.Get());
    }
    ZrPlayerEntity* Player(u32 team, f32 x)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        player->SetTeam(team);
        Place(player.Get(), x);
        m_kActivity->GetTeam(team).m_kPlayers.push_back(player);
        return player.Get();
    }
    void Step()
    {
        ZrUpdateContext context;
        m_kLabels->Update(context);
    }

    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrRefPtr<ZrMatchPlayerLabelsManager> m_kLabels;
    ZrRefPtr<ZrGuiInterfacePlayerIcons> m_kIcons;
};
} // namespace

TEST_F(MatchPlayerLabelsTest, TheNearestPlayerOfEachSideWithinNineOfTheBallIsLabelled)
{
    ZrPlayerEntity* homeFar = Player(0, 5.0f);
    ZrPlayerEntity* homeNear = Player(0, 2.0f);
    ZrPlayerEntity* awayOut = Player(1, -9.0f);
    Step();
    EXPECT_TRUE(m_kIcons->HasNameLabel(homeNear));
    EXPECT_FALSE(m_kIcons->HasNameLabel(homeFar));
    // 9 away is not nearer than 9: that side shows no label.
    EXPECT_FALSE(m_kIcons->HasNameLabel(awayOut));
    EXPECT_EQ(m_kIcons->GetNameLabelCount(), 1u);

    // A player sent off loses his label though he is nearest; the next one takes it.
    homeNear->SetMatchState(5);
    Step();
    EXPECT_FALSE(m_kIcons->HasNameLabel(homeNear));
    EXPECT_TRUE(m_kIcons->HasNameLabel(homeFar));

    // Without the distance limit any distance will do.
    ZrSettings::SetBoolUnsafe("ZR_GAME_MATCH_PLAYER_LABELS_USE_DISTANCE", false);
    Step();
    ZrSettings::SetBoolUnsafe("ZR_GAME_MATCH_PLAYER_LABELS_USE_DISTANCE", true);
    EXPECT_TRUE(m_kIcons->HasNameLabel(awayOut));

    // Disabled, every label goes and nothing is labelled until enabled again.
    m_kLabels->Disable();
    EXPECT_EQ(m_kIcons->GetNameLabelCount(), 0u);
    Step();
    EXPECT_EQ(m_kIcons->GetNameLabelCount(), 0u);
    m_kLabels->Enable();
    Step();
    EXPECT_TRUE(m_kIcons->HasNameLabel(homeFar));

    // Substituted (taken to the bench), the labelled player loses his label at the next update too.
    ZrPlayerEntity* homeSub = Player(0, 1.0f);
    Step();
    ASSERT_TRUE(m_kIcons->HasNameLabel(homeSub));
    homeSub->SetMatchState(ZrPlayerEntity::BENCH_STATE);
    Step();
    EXPECT_FALSE(m_kIcons->HasNameLabel(homeSub));
    EXPECT_TRUE(m_kIcons->HasNameLabel(homeFar));

    // Not displayed (the match is not set up yet): the labels stay as they are.
    m_kLabels->SetDisplayed(false);
    homeNear->SetMatchState(0);
    Step();
    EXPECT_TRUE(m_kIcons->HasNameLabel(homeFar));
    EXPECT_FALSE(m_kIcons->HasNameLabel(homeNear));
}

namespace
{
// The labels with their movies: the match name layout, its movie and the theme in the layout fixture's folder.
class MatchNameLayouts : public ZrGuiLayoutFixture
{
public:
    void Start()
    {
        SetUp();
        WriteFile(Work() / "Flash/Gui/Character/ZrGuiMatchPlayerName.xml",
                  ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/Gui/Character/ZrGuiMatchPlayerName.xml"));
        WriteFile(Work() / "Flash/ZrGuiMatchPlayerName.gfx",
                  ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrGuiMatchPlayerName.gfx"));
        WriteFile(Work() / "Flash/ZrTheme.gfx", ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrTheme.gfx"));
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    void Stop() { TearDown(); }
    void TestBody() override {}
};

class MatchPlayerLabelMoviesTest : public MatchPlayerLabelsTest
{
protected:
    void SetUp() override
    {
        MatchPlayerLabelsTest::SetUp();
        m_kLayouts.Start();
    }
    void TearDown() override
    {
        m_kIcons->OnClose();
        m_kLayouts.Stop();
    }
    // Null: the player has no match name label.
    std::optional<bool> SelectedLine(ZrPlayerEntity* player)
    {
        ZrGuiInterfacePlayerIcons::PlayerIconsData* data = m_kIcons->FindData(player);
        ZrGuiMovie* movie = data ? data->m_aMovies[ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME].Get() : nullptr;
        auto* line = movie ? ZrRttiKindCast<ZrGuiWidget>(
                                 movie->FindChildByName(ZrConstString8("selectedPlayerName"), true))
                           : nullptr;
        if (!line)
            return std::nullopt;
        return line->ReadVisible();
    }

    MatchNameLayouts m_kLayouts;
};
} // namespace

// The selected player's label shows its second line; the line moves with the selection and goes when it is
// cleared; a selected player who gets his label later shows it then.
TEST_F(MatchPlayerLabelMoviesTest, TheSelectedPlayersLabelShowsItsSecondLine)
{
    ZrPlayerEntity* home = Player(0, 2.0f);
    ZrPlayerEntity* away = Player(1, -3.0f);
    ZrPlayerEntity* homeFar = Player(0, 30.0f);
    Step();
    ASSERT_EQ(SelectedLine(home), std::optional<bool>(false));
    ASSERT_EQ(SelectedLine(away), std::optional<bool>(false));
    ASSERT_EQ(SelectedLine(homeFar), std::nullopt);

    const struct
    {
        const char* m_pCase;
        ZrPlayerEntity* m_pSelected;
        bool m_bHome;
        bool m_bAway;
    } rows[] = {
        {"home selected", home, true, false},
        {"moved to away", away, false, true},
        {"cleared", nullptr, false, false},
        {"home again", home, true, false},
        {"moved to a player without a label", homeFar, false, false},
    };
    for (const auto& row : rows) {
        m_kLabels->SetSelectedPlayer(row.m_pSelected);
        EXPECT_EQ(m_kLabels->GetSelectedPlayer(), row.m_pSelected) << row.m_pCase;
        EXPECT_EQ(SelectedLine(home), std::optional<bool>(row.m_bHome)) << row.m_pCase;
        EXPECT_EQ(SelectedLine(away), std::optional<bool>(row.m_bAway)) << row.m_pCase;
        EXPECT_EQ(SelectedLine(homeFar), std::nullopt) << row.m_pCase;
    }

    // The far player comes nearest the ball: his new label shows the line, the label he took has none.
    homeFar->SetTranslation(ZrVec3(1.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(SelectedLine(homeFar), std::optional<bool>(true));
    EXPECT_EQ(SelectedLine(away), std::optional<bool>(false));
    EXPECT_FALSE(m_kIcons->HasNameLabel(home));

    // Cleared, no label shows it; labelled again later, the old selection stays gone.
    m_kLabels->SetSelectedPlayer(nullptr);
    EXPECT_EQ(SelectedLine(homeFar), std::optional<bool>(false));
    homeFar->SetTranslation(ZrVec3(30.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(SelectedLine(home), std::optional<bool>(false));
}
