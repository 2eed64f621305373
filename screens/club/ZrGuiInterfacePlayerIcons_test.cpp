// ZrGuiInterfacePlayerIcons tests: the visible slot of a person's icons (non-persistent over persistent, lower slot
// first) through fades and expiry, removing with and without a fade, the border arrows' directions, colours and
// places, the border movies of the filter and issue slots, the pause applied once and the registered frames.
#include "screens/club/ZrGuiInterfacePlayerIcons.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrPlayerData.h"
#include "engine/main/EnNode.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiRegistrations.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/match/ZrPlayerIconEntity.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "world/ZrPersonEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Icons = ZrGuiInterfacePlayerIcons;
using Icon = ZrPlayerIconEntity;

class PlayerIconsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_kIcons = new Icons();
        m_kPerson = new ZrEntity();
    }
    // Steps of a tenth of a second.
    void Run(f32 seconds)
    {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += 0.1f)
            m_kIcons->AdvanceIcons(0.1f);
    }
    Icons::PlayerIconsData* Data() { return m_kIcons->FindData(m_kPerson.Get()); }
    Icon* SlotIcon(u32 slot) { return Data()->m_aIcons[slot].Get(); }

    ZrRefPtr<Icons> m_kIcons;
    ZrRefPtr<ZrEntity> m_kPerson;
};
} // namespace

TEST_F(PlayerIconsTest, AMoodOverAPersistentIssueShowsAndTheIssueFadesBackWhenTheMoodEnds)
{
    m_kIcons->ShowIssueIcon(m_kPerson.Get(), 0);
    EXPECT_EQ(Data()->m_uVisibleSlot, u32(Icons::SLOT_ISSUE));
    Run(2.0f);
    EXPECT_EQ(SlotIcon(Icons::SLOT_ISSUE)->GetState(), u32(Icon::STATE_SHOWN));
    m_kIcons->ShowSlot(m_kPerson.Get(), Icons::SLOT_MOOD, false);
    EXPECT_EQ(Data()->m_uVisibleSlot, u32(Icons::SLOT_MOOD));
    EXPECT_EQ(SlotIcon(Icons::SLOT_ISSUE)->GetState(), u32(Icon::STATE_FADING_OUT));
    EXPECT_TRUE(SlotIcon(Icons::SLOT_MOOD)->IsRising()) << "a mood that is not kept rises as it goes";
    // Fade in at 0.5 a second, then 2 s shown: the mood expires and fades, the issue comes back.
    Run(2.0f);
    EXPECT_EQ(SlotIcon(Icons::SLOT_MOOD)->GetState(), u32(Icon::STATE_SHOWN));
    Run(2.1f);
    EXPECT_FALSE(SlotIcon(Icons::SLOT_MOOD)->IsActive());
    EXPECT_EQ(Data()->m_uVisibleSlot, u32(Icons::SLOT_ISSUE));
    EXPECT_EQ(SlotIcon(Icons::SLOT_ISSUE)->GetState(), u32(Icon::STATE_FADING_IN));
    EXPECT_EQ(SlotIcon(Icons::SLOT_MOOD)->GetState(), u32(Icon::STATE_FADING_OUT));
    Run(4.0f);
    EXPECT_EQ(SlotIcon(Icons::SLOT_ISSUE)->GetState(), u32(Icon::STATE_SHOWN));
    EXPECT_EQ(SlotIcon(Icons::SLOT_MOOD)->GetState(), u32(Icon::STATE_HIDDEN));
    EXPECT_GT(SlotIcon(Icons::SLOT_MOOD)->GetRise(), 0.0f);
}

TEST_F(PlayerIconsTest, OfTwoPersistentIconsTheLowerSlotShowsAndRemovingItWithoutFadeShowsTheOther)
{
    m_kIcons->ShowIssueIcon(m_kPerson.Get(), 1);
    m_kIcons->ShowSlot(m_kPerson.Get(), Icons::SLOT_LABEL, true);
    EXPECT_EQ(Data()->m_uVisibleSlot, u32(Icons::SLOT_LABEL));
    m_kIcons->RemoveIcon(m_kPerson.Get(), Icons::SLOT_LABEL, false);
    EXPECT_EQ(SlotIcon(Icons::SLOT_LABEL)->GetState(), u32(Icon::STATE_HIDDEN));
    EXPECT_EQ(SlotIcon(Icons::SLOT_LABEL)->GetAlpha(), 0.0f);
    EXPECT_EQ(Data()->m_uVisibleSlot, u32(Icons::SLOT_ISSUE));
    // A hidden icon removed with a fade stays hidden and inactive.
    m_kIcons->RemoveIcon(m_kPerson.Get(), Icons::SLOT_LABEL, true);
    EXPECT_EQ(SlotIcon(Icons::SLOT_LABEL)->GetState(), u32(Icon::STATE_HIDDEN));
    EXPECT_FALSE(SlotIcon(Icons::SLOT_LABEL)->IsActive());
    // A second issue re-arms the icon and keeps the first kind; nobody else's data is touched.
    m_kIcons->ShowIssueIcon(m_kPerson.Get(), 3);
    EXPECT_EQ(Data()->m_eIssueKind, 1);
    EXPECT_EQ(m_kIcons->GetDataCount(), 1u);
    ZrRefPtr<ZrEntity> stranger(new ZrEntity());
    m_kIcons->RemoveIcon(stranger.Get(), Icons::SLOT_ISSUE, true);
    EXPECT_EQ(m_kIcons->FindData(stranger.Get()), nullptr);
}

TEST_F(PlayerIconsTest, BorderArrowsPointAlongTheCrossedEdgeInTheColourOfTheVisibleIcon)
{
    const struct
    {
        f32 m_fX, m_fY;
        u32 m_uDirection;
    } rows[] = {
        {0.0f, -2.0f, Icons::ARROW_DOWN},        {0.9f, -1.0f, Icons::ARROW_DOWN_RIGHT},
        {-0.9f, -1.0f, Icons::ARROW_DOWN_LEFT},  {0.0f, 3.0f, Icons::ARROW_UP},
        {0.3f, 1.0f, Icons::ARROW_UP},           {-2.0f, 0.1f, Icons::ARROW_LEFT},
        {2.0f, 1.9f, Icons::ARROW_UP_RIGHT},     {-2.0f, -1.9f, Icons::ARROW_DOWN_LEFT},
    };
    for (const auto& row : rows) {
        u32 direction = 99;
        f32 ix = 0.0f, iy = 0.0f;
        ASSERT_TRUE(Icons::ComputeArrowDirection(row.m_fX, row.m_fY, direction, ix, iy)) << row.m_fX << row.m_fY;
        EXPECT_EQ(direction, row.m_uDirection) << row.m_fX << " " << row.m_fY;
    }
    // The intersection x of 0.45 is past the no-corner range (0.43).
    u32 direction = 0;
    f32 ix = 0.0f, iy = 0.0f;
    ASSERT_TRUE(Icons::ComputeArrowDirection(0.9f, -1.0f, direction, ix, iy));
    EXPECT_FLOAT_EQ(ix, 0.45f);
    EXPECT_EQ(direction, u32(Icons::ARROW_DOWN_RIGHT));
    EXPECT_FALSE(Icons::ComputeArrowDirection(0.2f, 0.1f, direction, ix, iy)) << "on the screen: no edge";
    // Colours: the green row for issue kind 2, blue for the mood-read and skill slots, red otherwise.
    EXPECT_EQ(Icons::ArrowFrame(Icons::ARROW_DOWN, Icons::SLOT_ISSUE, 2),
              ZrSettings::GetUintUnsafe("ZR_GUI_MI_RADAR_GREEN_ARROW_DOWN"));
    EXPECT_EQ(Icons::ArrowFrame(Icons::ARROW_LEFT, Icons::SLOT_SKILL_CHANGE, 0),
              ZrSettings::GetUintUnsafe("ZR_GUI_MI_RADAR_BLUE_ARROW_LEFT"));
    EXPECT_EQ(Icons::ArrowFrame(Icons::ARROW_UP, Icons::SLOT_ISSUE, 0), 1u);
    EXPECT_EQ(Icons::ArrowFrame(Icons::ARROW_UP_LEFT, Icons::SLOT_LABEL, 2), 8u);
}

TEST_F(PlayerIconsTest, TheIssueIconsBorderHandlerShowsAndPlacesTheArrowOffTheScreenOnly)
{
    m_kIcons->SetScreenSize(1280, 720);
    Icon* issue = m_kIcons->ShowIssueIcon(m_kPerson.Get(), 2);
    ASSERT_TRUE(issue->HasOutOfScreenHandler());
    issue->ReportProjection(0.0f, -2.0f);
    EXPECT_TRUE(Data()->m_bRadarArrowsShown);
    EXPECT_EQ(Data()->m_uArrowFrame, ZrSettings::GetUintUnsafe("ZR_GUI_MI_RADAR_GREEN_ARROW_DOWN"));
    // w = 1250, h = 690: the bottom edge's middle.
    EXPECT_EQ(Data()->m_iArrowX, 625);
    EXPECT_EQ(Data()->m_iArrowY, 690);
    issue->ReportProjection(0.1f, 0.1f);
    EXPECT_FALSE(Data()->m_bRadarArrowsShown);
}

TEST_F(PlayerIconsTest, AVisibleFilterHidesTheArrowMovieButNotTheFilterMovie)
{
    Icon* issue = m_kIcons->ShowIssueIcon(m_kPerson.Get(), 0);
    Icon* filter = m_kIcons->ShowFilterIcon(m_kPerson.Get(), 5);
    ASSERT_EQ(Data()->m_uVisibleSlot, u32(Icons::SLOT_FILTER));
    issue->ReportProjection(0.0f, -2.0f);
    filter->ReportProjection(0.0f, -2.0f);
    EXPECT_TRUE(Data()->m_bRadarFiltersShown);
    Icons::ChooseVisibleSlot(*Data());
    EXPECT_FALSE(Data()->m_bRadarArrowsShown);
    EXPECT_TRUE(Data()->m_bRadarFiltersShown);
    // Any other slot visible hides the filter movie.
    m_kIcons->RemoveIcon(m_kPerson.Get(), Icons::SLOT_FILTER, true);
    EXPECT_EQ(Data()->m_uVisibleSlot, u32(Icons::SLOT_ISSUE));
    EXPECT_FALSE(Data()->m_bRadarFiltersShown);
}

// Without their movies a visible issue or filter icon gives the cursor nothing, with its warning.
TEST_F(PlayerIconsTest, AVisibleIconWithoutItsMovieGivesTheCursorNothingAndSaysSo)
{
    const u32 empty = ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kIcons->ShowIssueIcon(m_kPerson.Get(), 0);
    EXPECT_EQ(m_kIcons->GetVisibleIcon(m_kPerson.Get()), empty);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "Issue icon is currently visible, but no corresponding "
                                                           "movie object has been found."),
              1u);
    m_kIcons->ShowFilterIcon(m_kPerson.Get(), 5);
    EXPECT_EQ(m_kIcons->GetVisibleIcon(m_kPerson.Get()), empty);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "Filter icon is currently visible, but no corresponding "
                                                           "movie object has been found."),
              1u);
}

TEST_F(PlayerIconsTest, PausingTwiceActsOnceAndMatchCommandsNeedAMatch)
{
    m_kIcons->SetPaused(true);
    m_kIcons->SetPaused(true);
    EXPECT_EQ(m_kIcons->GetPauseChanges(), 1u);
    m_kIcons->SetPaused(false);
    EXPECT_EQ(m_kIcons->GetPauseChanges(), 2u);
    EXPECT_EQ(m_kIcons->ShowMatchCommandIcon(m_kPerson.Get(), ZrString8("Run")), nullptr);
    EXPECT_EQ(m_kIcons->FindData(m_kPerson.Get()), nullptr);
}

TEST_F(PlayerIconsTest, TheMultiIconFramesAreRegisteredWithTheirDefaults)
{
    const struct
    {
        const char* m_pKey;
        u32 m_uDefault;
    } rows[] = {{"ZR_GUI_MI_RADAR_RED_ARROW_UP", 1},          {"ZR_GUI_MI_RADAR_RED_ARROW_UP_LEFT", 8},
                {"ZR_GUI_MI_RADAR_YELLOW_ARROW_UP", 9},       {"ZR_GUI_MI_RADAR_BLUE_QUESTION_ARROW_UP", 33},
                {"ZR_GUI_MI_RADAR_GOLD_ARROW_UP", 41},        {"ZR_GUI_MI_RADAR_SILVER_ARROW_UP_LEFT", 56},
                {"ZR_GUI_MI_COMMAND_GO", 17},                 {"ZR_GUI_MI_FEEDBACK_COMPETITIVENESS", 2},
                {"ZR_GUI_MI_MINI_CONTINENTAL_CUP", 1},        {"ZR_GUI_MI_CURSOR_BIN", 10},
                {"ZR_GUI_MI_ISSUE_BLUE_QUESTION_MARK", 5},    {"ZR_GUI_MI_CURSOR_MOOD_UNMOTIVATED", 102},
                {"ZR_GUI_MI_DIALOGUE_UP", 12},                {"ZR_GUI_MI_ACTIVITY_C_ATTACK_ICON", 23}};
    for (const auto& row : rows) {
        ASSERT_NE(ZrSettings::Find(row.m_pKey), nullptr) << row.m_pKey;
        EXPECT_EQ(ZrSettings::GetUintUnsafe(row.m_pKey), row.m_uDefault) << row.m_pKey;
    }
    // The mood rule: 4 and 7 share the serene frame, 9 shows none.
    EXPECT_EQ(Icons::MoodFrame(4), Icons::MoodFrame(7));
    EXPECT_EQ(Icons::MoodFrame(8), ZrSettings::GetUintUnsafe("ZR_GUI_MI_DIALOGUE_ANGRY"));
    EXPECT_EQ(Icons::MoodFrame(9), 0u);
}

namespace
{
struct HintSeen
{
    static void OnShow(void* self, const ZrEventMessage& message)
    {
        auto* seen = static_cast<HintSeen*>(self);
        const auto* hint = static_cast<const ZrGuiHintText*>(message.GetData());
        seen->m_strText = hint ? hint->m_strText : ZrString16();
        ++seen->m_uShown;
    }
    static void OnRemove(void* self, const ZrEventMessage&) { ++static_cast<HintSeen*>(self)->m_uRemoved; }
    ZrString16 m_strText;
    u32 m_uShown = 0;
    u32 m_uRemoved = 0;
};

class PlayerHintTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        MakeSquad(1);
        ZrEventsManager* events = ZrEventsManager::Instance();
        events->Subscribe(&g_kEventGuiShowHintText, ZrEventDelegate{&m_kSeen, &HintSeen::OnShow});
        events->Subscribe(&g_kEventGuiRemoveHintText, ZrEventDelegate{&m_kSeen, &HintSeen::OnRemove});
        events->ApplyPendingSubscriptions();
    }
    void TearDown() override
    {
        ZrEventsManager* events = ZrEventsManager::Instance();
        events->Unsubscribe(&g_kEventGuiShowHintText, ZrEventDelegate{&m_kSeen, &HintSeen::OnShow});
        events->Unsubscribe(&g_kEventGuiRemoveHintText, ZrEventDelegate{&m_kSeen, &HintSeen::OnRemove});
        events->ApplyPendingSubscriptions();
        ZrTestCareerClub::TearDown();
    }
    // The shirt number, two spaces and the player's display name.
    ZrString16 ExpectedHint(u32 number) const
    {
        ZrString16 expected;
        expected.FromUtf8(std::to_string(number).c_str());
        expected.Append(u"  ");
        const ZrString16 name = ZrPlayerData(m_kPlayers[0]).GetDisplayName();
        expected.Append(name.CStr());
        return expected;
    }

    HintSeen m_kSeen;
};
} // namespace

TEST_F(PlayerHintTest, AHoveredPlayersHintIsHisShirtNumberTwoSpacesAndHisName)
{
    ZrPlayerData(m_kPlayers[0]).SetShirtNumber(7);
    EXPECT_TRUE(Icons::ShowPlayerHint(Entity(0)));
    Icons::RemovePlayerHint();
    // Somebody without player data gets no hint.
    ZrRefPtr<ZrEntity> stranger(new ZrEntity());
    EXPECT_FALSE(Icons::ShowPlayerHint(stranger.Get()));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_kSeen.m_uShown, 1u);
    EXPECT_EQ(m_kSeen.m_uRemoved, 1u);
    EXPECT_TRUE(m_kSeen.m_strText == ExpectedHint(7).CStr());
}

// The grounds' hover of a player shows his hint beside the cursor; leaving him removes it, leaving somebody else
// does not, and hovering a thing that is no player shows nothing.
TEST_F(PlayerHintTest, HoveringAPlayerOnTheGroundsShowsHisHintAndLeavingHimRemovesIt)
{
    ZrPlayerData(m_kPlayers[0]).SetShirtNumber(11);
    ZrRefPtr<ZrPlaygroundGuiManager> grounds(new ZrPlaygroundGuiManager());
    ZrRefPtr<ZrEntity> thing(new ZrEntity());
    ZrEventsManager* events = ZrEventsManager::Instance();
    grounds->OnEntityHoverBegin(thing.Get());
    grounds->OnEntityHoverBegin(Entity(0));
    events->DispatchQueuedMessages();
    EXPECT_EQ(m_kSeen.m_uShown, 1u);
    EXPECT_TRUE(m_kSeen.m_strText == ExpectedHint(11).CStr());
    EXPECT_EQ(grounds->GetHoveredPlayer(), Entity(0));
    ZrRefPtr<ZrPlayerBaseEntity> other(new ZrPlayerBaseEntity());
    grounds->OnEntityHoverEnd(other.Get());
    grounds->OnEntityHoverEnd(thing.Get());
    events->DispatchQueuedMessages();
    EXPECT_EQ(m_kSeen.m_uRemoved, 0u);
    grounds->OnEntityHoverEnd(Entity(0));
    events->DispatchQueuedMessages();
    EXPECT_EQ(m_kSeen.m_uRemoved, 1u);
    EXPECT_EQ(grounds->GetHoveredPlayer(), nullptr);
}

namespace
{
// The bundled character layouts and movies, so that the slots load their movies as in the game.
class PlayerIconMoviesTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGuiLayoutFixture::SetUp();
        for (const char* name : {"ZrGuiPlayerIssueIcon", "ZrGuiRadarArrows", "ZrGuiPlayerMoodIcon",
                                 "ZrGuiPlayerFilters", "ZrGuiPlayerRadarFilters", "ZrGuiPlayerActivity",
                                 "ZrGuiCharacterLabelLight", "ZrGuiMatchPlayerName"}) {
            const std::string layout = std::string("Flash/Gui/Character/") + name + ".xml";
            const std::string movie = std::string("Flash/") + name + ".gfx";
            WriteFile(Work() / layout, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + layout));
            WriteFile(Work() / movie, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + movie));
        }
        WriteFile(Work() / "Flash/ZrTheme.gfx", ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrTheme.gfx"));
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kLevel = new ZrLevel();
        ZrRefPtr<ZrActivity> activity(new ZrActivity());
        activity->SetName(ZrString8("GuiIconsActivity"));
        ASSERT_TRUE(m_kLevel->AttachActivity(activity.Get()));
        m_kIcons = new Icons();
        m_kIcons->SetLevel(m_kLevel.Get());
        ASSERT_TRUE(m_kIcons->Initialise());
        m_kPerson = new ZrEntity();
        // A body, so that the person has a place.
        ZrRefPtr<ZrSceneObject> body(new ZrSceneObject());
        body->SetSceneGraph(new ZrSceneGraph());
        ASSERT_TRUE(m_kPerson->SetSceneObject(body.Get()));
    }
    void TearDown() override
    {
        m_kIcons->OnClose();
        m_kIcons = nullptr;
        m_kPerson = nullptr;
        m_kCamera = nullptr;
        m_kLevel = nullptr;
        ZrGuiLayoutFixture::TearDown();
    }
    static bool Shown(ZrGuiMovie* movie) { return movie && movie->GetFlashMovie()->IsVisible(); }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<Icons> m_kIcons;
    ZrRefPtr<ZrEntity> m_kPerson;
};

struct Clicked
{
    std::vector<ZrEntity*> m_aPeople;
    static void On(void* self, ZrEntity* person) { static_cast<Clicked*>(self)->m_aPeople.push_back(person); }
};
} // namespace

TEST_F(PlayerIconMoviesTest, AnIssueIconRidesItsModelInTheIconsActivityAndItsClickNamesThePerson)
{
    Icon* issue = m_kIcons->ShowIssueIcon(m_kPerson.Get(), 0);
    Icons::PlayerIconsData* data = m_kIcons->FindData(m_kPerson.Get());
    ZrGuiMovie* movie = data->m_aMovies[Icons::SLOT_ISSUE].Get();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(m_kIcons->GetItemCount(), 1u);
    EXPECT_EQ(issue->GetSceneObject(), m_kIcons->GetItem(0).m_kModel.Get()) << "the icon carries the movie's model";
    EXPECT_EQ(issue->GetActivity(), m_kIcons->GetIconsActivity());
    ASSERT_NE(data->m_kRadarArrows.Get(), nullptr);
    EXPECT_FALSE(Shown(data->m_kRadarArrows.Get())) << "the border movie waits hidden";

    Clicked clicked;
    ZrDelegate delegate(&clicked, static_cast<ZrDelegate::Function0>(nullptr));
    delegate.m_pFunction = reinterpret_cast<ZrDelegate::AnyFunction>(&Clicked::On);
    m_kIcons->m_kIssueClicked.Add(delegate);
    auto* button = ZrRttiKindCast<ZrGuiButton>(movie->FindChildByName(ZrConstString8("issueButton"), true));
    ASSERT_NE(button, nullptr);
    ZrFlashValue first;
    first.SetNumber(0.0f);
    button->OnEvent(ZrGuiButton::EVENT_CLICK, &first, 1);
    EXPECT_EQ(clicked.m_aPeople, std::vector<ZrEntity*>{m_kPerson.Get()});

    // Closing removes the slots from the activity and lets the movies go.
    m_kIcons->OnClose();
    EXPECT_EQ(issue->GetActivity(), nullptr);
    EXPECT_EQ(m_kIcons->GetItemCount(), 0u);
    EXPECT_EQ(m_kIcons->GetDataCount(), 0u);
}

// Each Show fills the widgets of its slot's movie, when the icon is made and when it is shown again: the frames of
// the multi-icons and the issue button's icon.
TEST_F(PlayerIconMoviesTest, EachShowFillsItsSlotsMovieWithItsFrames)
{
    ZrEntity* person = m_kPerson.Get();
    const auto key = [](const char* name) { return ZrSettings::GetUintUnsafe(name); };
    const struct
    {
        const char* m_pCase;
        std::function<void()> m_fnShow;
        u32 m_uSlot;
        const char* m_pWidget;
        u32 m_uFrame;
    } rows[] = {
        {"angry mood", [&] { m_kIcons->ShowMoodIcon(person, 8, false, 1); }, Icons::SLOT_MOOD, "moodIcon",
         key("ZR_GUI_MI_DIALOGUE_ANGRY")},
        {"the mood's arrow down", [] {}, Icons::SLOT_MOOD, "ArrowMultiIcon", key("ZR_GUI_MI_SKILL_DOWN")},
        {"mood up, shown again", [&] { m_kIcons->ShowMoodChangeIcon(person, true, false); }, Icons::SLOT_MOOD,
         "moodIcon", key("ZR_GUI_MI_DIALOGUE_UP")},
        {"a mood change has no arrow", [] {}, Icons::SLOT_MOOD, "ArrowMultiIcon", key("ZR_GUI_MI_EMPTY")},
        {"injury 1", [&] { m_kIcons->ShowInjuryIcon(person, 1); }, Icons::SLOT_INJURY, "moodIcon",
         key("ZR_GUI_MI_DIALOGUE_YELLOW_INJURY")},
        {"injury 7", [&] { m_kIcons->ShowInjuryIcon(person, 7); }, Icons::SLOT_INJURY, "moodIcon",
         key("ZR_GUI_MI_DIALOGUE_RED_INJURY")},
        {"skill gained", [&] { m_kIcons->ShowSkillChangeIcon(person, 0, 21, true); }, Icons::SLOT_SKILL_CHANGE,
         "IconsMultiIcon", 21},
        {"the skill's arrow up", [] {}, Icons::SLOT_SKILL_CHANGE, "ArrowMultiIcon", key("ZR_GUI_MI_SKILL_UP")},
        {"drag feedback", [&] { m_kIcons->ShowDragFeedbackIcon(person, 9); }, Icons::SLOT_DRAG_FEEDBACK,
         "IconsMultiIcon", 9},
        {"filter", [&] { m_kIcons->ShowFilterIcon(person, 5); }, Icons::SLOT_FILTER, "IconsMultiIcon", 5},
        {"filter shown again", [&] { m_kIcons->ShowFilterIcon(person, 6); }, Icons::SLOT_FILTER, "IconsMultiIcon", 6},
        {"green issue", [&] { m_kIcons->ShowIssueIcon(person, 2); }, Icons::SLOT_ISSUE, "issueButton",
         key("ZR_GUI_MI_ISSUE_GREEN")},
        {"unknown issue kind", [&] { m_kIcons->ShowIssueIcon(person, 9); }, Icons::SLOT_ISSUE, "issueButton",
         key("ZR_GUI_MI_EMPTY")},
    };
    for (const auto& row : rows) {
        row.m_fnShow();
        Icons::PlayerIconsData* data = m_kIcons->FindData(person);
        ASSERT_NE(data, nullptr) << row.m_pCase;
        ZrGuiMovie* movie = data->m_aMovies[row.m_uSlot].Get();
        ASSERT_NE(movie, nullptr) << row.m_pCase;
        ZrGuiObject* widget = movie->FindChildByName(ZrConstString8(row.m_pWidget), true);
        if (auto* button = ZrRttiKindCast<ZrGuiIconButton>(widget)) {
            EXPECT_EQ(button->GetIconIndex(), row.m_uFrame) << row.m_pCase;
            continue;
        }
        auto* icon = ZrRttiKindCast<ZrGuiMultiIcon>(widget);
        ASSERT_NE(icon, nullptr) << row.m_pCase;
        EXPECT_EQ(icon->GetCurrentIcon(), i32(row.m_uFrame)) << row.m_pCase;
    }
}

// The cursor reads the visible icon's frame: the filter's own, the issue's moved to the cursor's row; nothing for a
// person without icons or while another slot is the visible one.
TEST_F(PlayerIconMoviesTest, TheCursorReadsTheFrameOfTheVisibleIcon)
{
    ZrEntity* person = m_kPerson.Get();
    const auto key = [](const char* name) { return ZrSettings::GetUintUnsafe(name); };
    const u32 empty = key("ZR_GUI_MI_EMPTY");
    ZrRefPtr<ZrEntity> stranger(new ZrEntity());
    EXPECT_EQ(m_kIcons->GetVisibleIcon(stranger.Get()), empty);
    const u32 row = key("ZR_GUI_MI_CURSOR_FILTER_ISSUE_GREEN_ICON") - key("ZR_GUI_MI_ACTIVITY_FILTER_ISSUE_GREEN_ICON");
    m_kIcons->ShowIssueIcon(person, 2);
    ASSERT_EQ(m_kIcons->FindData(person)->m_uVisibleSlot, u32(Icons::SLOT_ISSUE));
    EXPECT_EQ(m_kIcons->GetVisibleIcon(person), key("ZR_GUI_MI_ISSUE_GREEN") + row);
    m_kIcons->ShowFilterIcon(person, 5);
    ASSERT_EQ(m_kIcons->FindData(person)->m_uVisibleSlot, u32(Icons::SLOT_FILTER));
    EXPECT_EQ(m_kIcons->GetVisibleIcon(person), 5u);
    m_kIcons->ShowMoodIcon(person, 8, false, 1);
    ASSERT_EQ(m_kIcons->FindData(person)->m_uVisibleSlot, u32(Icons::SLOT_MOOD));
    EXPECT_EQ(m_kIcons->GetVisibleIcon(person), empty);
}

// The activity bar writes each of its widgets only when its own value changed: a widget changed behind its back keeps
// what it was given until the bar's value for it changes.
TEST_F(PlayerIconMoviesTest, TheActivityBarWritesEachOfItsWidgetsOnlyWhenItsValueChanges)
{
    ZrEntity* person = m_kPerson.Get();
    ASSERT_NE(m_kIcons->ShowActivityBar(person, 3, 40, 50), nullptr);
    ZrGuiMovie* movie = m_kIcons->FindData(person)->m_aMovies[Icons::SLOT_ACTIVITY_BAR].Get();
    ASSERT_NE(movie, nullptr);
    auto* icon = ZrRttiKindCast<ZrGuiMultiIcon>(movie->FindChildByName(ZrConstString8("IconsMultiIcon"), true));
    auto* progress = ZrRttiKindCast<ZrGuiStatusIndicator>(movie->FindChildByName(ZrConstString8("progress"), true));
    auto* text = ZrRttiKindCast<ZrGuiLabel>(movie->FindChildByName(ZrConstString8("text"), true));
    ASSERT_TRUE(icon && progress && text);
    EXPECT_EQ(icon->GetCurrentIcon(), 3);
    EXPECT_EQ(progress->GetValue(), progress->ValueForFraction(0.5f));
    EXPECT_EQ(text->GetText(), ZrString16(u"40"));

    icon->SetIcon(7);
    progress->SetValueFraction(0.1f);
    text->SetText(ZrString16(u"x"));
    m_kIcons->ShowActivityBar(person, 3, 40, 50);
    EXPECT_EQ(icon->GetCurrentIcon(), 7) << "the same frame is not written again";
    EXPECT_EQ(progress->GetValue(), progress->ValueForFraction(0.1f));
    EXPECT_EQ(text->GetText(), ZrString16(u"x"));

    const struct
    {
        u32 m_uFrame;
        i32 m_iNumber, m_iPercentage;
    } rows[] = {{4, 40, 50}, {4, 41, 50}, {4, 41, 80}};
    for (const auto& row : rows) {
        m_kIcons->ShowActivityBar(person, row.m_uFrame, row.m_iNumber, row.m_iPercentage);
        EXPECT_EQ(icon->GetCurrentIcon(), 4);
    }
    EXPECT_EQ(text->GetText(), ZrString16(u"41"));
    EXPECT_EQ(progress->GetValue(), progress->ValueForFraction(0.8f));
}

TEST_F(PlayerIconMoviesTest, APersonsIconsStandAtTheHeadHisAiFindsAndWithoutANeckAtHisTranslation)
{
    m_kCamera = new ZrCamera();
    m_kCamera->SetFrustum(EnFrustum(-0.5f, 0.5f, 0.3f, -0.3f, 1.0f, 1000.0f, false));
    m_kCamera->SetTranslation(ZrVec3(-20.0f, 0.0f, 10.0f));
    m_kCamera->LookAt(ZrVec3(0.0f, 0.0f, 0.0f));
    // A skeleton whose neck stands 1.6 above the root, the root moved to (1, 2, 0).
    EnNode* root = new EnNode;
    root->SetName("Bip01");
    EnNode* neck = new EnNode;
    neck->SetName("Bip01 Neck");
    neck->SetTranslate(EnPoint3(0.0f, 0.0f, 1.6f));
    root->AttachChild(neck);
    // No engine update: the head is where the bones stand now.
    root->SetTranslate(EnPoint3(1.0f, 2.0f, 0.0f));
    ZrRefPtr<ZrSceneObject> body(new ZrSceneObject());
    body->SetSceneGraph(new ZrSceneGraph(root));
    ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
    ASSERT_TRUE(person->SetSceneObject(body.Get()));
    ASSERT_TRUE(person->PostCreate());
    ASSERT_NE(person->GetAiComponent(), nullptr);
    // The fixture's person is released after the icons.
    m_kPerson = person.Get();

    Icon* issue = m_kIcons->ShowIssueIcon(person.Get(), 2);
    m_kIcons->PlaceIcons(m_kCamera.Get());
    const ZrVec3 at = issue->GetTranslation();
    EXPECT_NEAR(at.m_fX, 1.0f, 1e-5f);
    EXPECT_NEAR(at.m_fY, 2.0f, 1e-5f);
    EXPECT_NEAR(at.m_fZ, 1.6f + issue->GetHeightOffset(), 1e-5f) << "over the head, not at the root";
    const ZrVec3 floating = issue->GetFloatPosition();
    EXPECT_NEAR(floating.m_fZ, 1.6f + issue->GetHeightOffset(), 1e-5f);
    // A smaller person: the neck comes down with the root's scale.
    root->SetScale(0.5f);
    m_kIcons->PlaceIcons(m_kCamera.Get());
    EXPECT_NEAR(issue->GetTranslation().m_fZ, 0.8f + issue->GetHeightOffset(), 1e-5f);

    // A model without a neck: the person's translation, as for any entity.
    ZrRefPtr<ZrSceneObject> plain(new ZrSceneObject());
    plain->SetSceneGraph(new ZrSceneGraph());
    ASSERT_TRUE(person->SetSceneObject(plain.Get()));
    person->SetTranslation(ZrVec3(3.0f, 4.0f, 0.5f));
    m_kIcons->PlaceIcons(m_kCamera.Get());
    const ZrVec3 without = issue->GetTranslation();
    EXPECT_NEAR(without.m_fX, 3.0f, 1e-5f);
    EXPECT_NEAR(without.m_fY, 4.0f, 1e-5f);
    EXPECT_NEAR(without.m_fZ, 0.5f + issue->GetHeightOffset(), 1e-5f);

    // A skeleton with a pelvis: the icons stand over it at the male icon height (he has no animation that says
    // otherwise), whatever the neck.
    EnNode* hips = new EnNode;
    hips->SetName("Bip01");
    EnNode* pelvis = new EnNode;
    pelvis->SetName("Bip01 Pelvis");
    pelvis->SetTranslate(EnPoint3(0.1f, 0.0f, 0.95f));
    hips->AttachChild(pelvis);
    EnNode* upper = new EnNode;
    upper->SetName("Bip01 Neck");
    upper->SetTranslate(EnPoint3(0.0f, 0.0f, 0.6f));
    pelvis->AttachChild(upper);
    hips->SetTranslate(EnPoint3(-2.0f, 1.0f, 0.0f));
    ZrRefPtr<ZrSceneObject> figure(new ZrSceneObject());
    figure->SetSceneGraph(new ZrSceneGraph(hips));
    ASSERT_TRUE(person->SetSceneObject(figure.Get()));
    m_kIcons->PlaceIcons(m_kCamera.Get());
    const ZrVec3 over = issue->GetTranslation();
    EXPECT_NEAR(over.m_fX, -1.9f, 1e-5f);
    EXPECT_NEAR(over.m_fY, 1.0f, 1e-5f);
    EXPECT_NEAR(over.m_fZ, 0.95f + ZrSettings::GetFloatUnsafe("ZR_GAME_PLAYER_ICONS_HEIGHT_MALE") +
                               issue->GetHeightOffset(),
                1e-5f);
    EXPECT_NEAR(issue->GetFloatPosition().m_fZ, over.m_fZ, 1e-5f);
}

TEST_F(PlayerIconMoviesTest, IconsFollowTheirPersonAndTheBorderMovieShowsOnlyWhileHeIsOffTheScreen)
{
    m_kCamera = new ZrCamera();
    m_kCamera->SetFrustum(EnFrustum(-0.5f, 0.5f, 0.3f, -0.3f, 1.0f, 1000.0f, false));
    m_kCamera->SetTranslation(ZrVec3(-20.0f, 0.0f, 10.0f));
    m_kCamera->LookAt(ZrVec3(0.0f, 0.0f, 0.0f));
    f32 x, y;
    m_kCamera->WorldPointToScreenPoint(ZrVec3(0.0f, 0.0f, 0.0f), x, y);
    Icon* issue = m_kIcons->ShowIssueIcon(m_kPerson.Get(), 2);
    Icons::PlayerIconsData* data = m_kIcons->FindData(m_kPerson.Get());
    m_kPerson->SetTranslation(ZrVec3(1.0f, 2.0f, 0.0f));
    m_kIcons->PlaceIcons(m_kCamera.Get());
    const ZrVec3 at = issue->GetTranslation();
    EXPECT_NEAR(at.m_fX, 1.0f, 1e-5f);
    EXPECT_NEAR(at.m_fY, 2.0f, 1e-5f);
    EXPECT_NEAR(at.m_fZ, issue->GetHeightOffset(), 1e-5f);
    EXPECT_FALSE(Shown(data->m_kRadarArrows.Get()));
    // Far to the camera's left, then behind it: off the screen, the arrow shows.
    for (const ZrVec3& away : {ZrVec3(0.0f, 400.0f, 0.0f), ZrVec3(-60.0f, 0.0f, 0.0f)}) {
        m_kPerson->SetTranslation(away);
        m_kIcons->PlaceIcons(m_kCamera.Get());
        EXPECT_TRUE(Shown(data->m_kRadarArrows.Get()));
        EXPECT_TRUE(issue->IsOutOfScreen());
    }
    m_kPerson->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    m_kIcons->PlaceIcons(m_kCamera.Get());
    EXPECT_FALSE(Shown(data->m_kRadarArrows.Get()));
    // The icon turns to the camera: its second axis is the view direction.
    const ZrVec3 dir = m_kCamera->GetWorldDirection();
    const ZrMat3 rotation = issue->GetRotation();
    const ZrVec3 second(rotation.GetRow(0).m_fY, rotation.GetRow(1).m_fY, rotation.GetRow(2).m_fY);
    EXPECT_NEAR(second.m_fX, dir.m_fX, 1e-4f);
    EXPECT_NEAR(second.m_fY, dir.m_fY, 1e-4f);
    EXPECT_NEAR(second.m_fZ, dir.m_fZ, 1e-4f);
}

TEST_F(PlayerIconMoviesTest, TheBorderMoviesStandWhereTheirHandlersPlaceThemOnTheScreen)
{
    m_kIcons->SetScreenSize(1280, 720);
    Icon* issue = m_kIcons->ShowIssueIcon(m_kPerson.Get(), 2);
    Icon* filter = m_kIcons->ShowFilterIcon(m_kPerson.Get(), 5);
    Icons::PlayerIconsData* data = m_kIcons->FindData(m_kPerson.Get());
    ASSERT_TRUE(data->m_kRadarArrows && data->m_kRadarFilters);
    ZrFlashMovie* arrows = data->m_kRadarArrows->GetFlashMovie();
    ZrFlashMovie* filters = data->m_kRadarFilters->GetFlashMovie();
    const i32 size = i32(std::trunc(720.0f * ZrSettings::GetFloatUnsafe("ZR_GAME_FILTER_RADAR_ICON_SCALE")));
    // The arrow at its own size where the crossed edge is met (w = 1250, h = 690); the filter icon at its square,
    // moved in from the full width or height.
    const struct
    {
        f32 m_fX, m_fY;
        i32 m_iArrowX, m_iArrowY, m_iFilterX, m_iFilterY;
    } rows[] = {
        {0.0f, -2.0f, 625, 690, 640, 720 - size},
        {2.0f, 0.0f, 1250, 345, 1280 - size, 360},
        {-0.25f, 1.0f, 469, 0, 320, 0},
    };
    for (const auto& row : rows) {
        issue->ReportProjection(row.m_fX, row.m_fY);
        filter->ReportProjection(row.m_fX, row.m_fY);
        i32 x, y, w, h, bw, bh;
        f32 alpha;
        u32 flags;
        arrows->GetViewport(x, y, w, h, alpha, flags, bw, bh);
        EXPECT_EQ(x, row.m_iArrowX) << row.m_fX << "," << row.m_fY;
        EXPECT_EQ(y, row.m_iArrowY) << row.m_fX << "," << row.m_fY;
        EXPECT_EQ(w, i32(arrows->GetNativeWidth()));
        EXPECT_EQ(h, i32(arrows->GetNativeHeight()));
        EXPECT_EQ(bw, 1280);
        EXPECT_EQ(bh, 720);
        filters->GetViewport(x, y, w, h, alpha, flags, bw, bh);
        EXPECT_EQ(x, row.m_iFilterX) << row.m_fX << "," << row.m_fY;
        EXPECT_EQ(y, row.m_iFilterY) << row.m_fX << "," << row.m_fY;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }
}

// The label, vice change and match name slots with their timings, and what each call writes into its movie: the
// vice change's bar and number only when its movie already stands and the bar is asked for.
TEST_F(PlayerIconMoviesTest, TheLabelViceAndMatchNameSlotsKeepTheirTimingsAndFillTheirMovies)
{
    ZrEntity* person = m_kPerson.Get();
    const auto key = [](const char* name) { return ZrSettings::GetUintUnsafe(name); };
    const auto movie = [&](u32 slot) { return m_kIcons->FindData(person)->m_aMovies[slot].Get(); };
    const auto frame = [&](u32 slot, const char* name) {
        auto* icon = ZrRttiKindCast<ZrGuiMultiIcon>(movie(slot)->FindChildByName(ZrConstString8(name), true));
        return icon ? icon->GetCurrentIcon() : -1;
    };
    const auto text = [&](u32 slot) {
        auto* label = ZrRttiKindCast<ZrGuiLabel>(movie(slot)->FindChildByName(ZrConstString8("text"), true));
        return label ? ZrToUtf8(label->GetText()) : ZrString8("?");
    };
    const auto bar = [&](u32 slot) {
        return ZrRttiKindCast<ZrGuiStatusIndicator>(movie(slot)->FindChildByName(ZrConstString8("progress"), true));
    };
    const struct
    {
        const char* m_pCase;
        std::function<Icon*()> m_fnShow;
        u32 m_uSlot;
        bool m_bPersistent, m_bRising;
        f32 m_fFadeIn, m_fFadeOut, m_fScale;
    } rows[] = {
        {"kept label", [&] { return m_kIcons->ShowCharacterLabel(person, true); }, Icons::SLOT_LABEL, true, false,
         0.5f, 0.1f, 1.0f},
        {"passing vice change", [&] { return m_kIcons->ShowViceChangeIcon(person, 1, 65, false, 40, 40, true); },
         Icons::SLOT_VICE_CHANGE, false, true, 0.5f, 0.3f, 1.0f},
        {"match name", [&] { return m_kIcons->ShowMatchPlayerName(person); }, Icons::SLOT_MATCH_NAME, true, false,
         0.5f, 0.1f, 0.8f},
    };
    for (const auto& row : rows) {
        Icon* icon = row.m_fnShow();
        ASSERT_NE(icon, nullptr) << row.m_pCase;
        EXPECT_EQ(m_kIcons->FindData(person)->m_aIcons[row.m_uSlot].Get(), icon) << row.m_pCase;
        ASSERT_NE(movie(row.m_uSlot), nullptr) << row.m_pCase;
        EXPECT_EQ(icon->IsPersistent(), row.m_bPersistent) << row.m_pCase;
        EXPECT_EQ(icon->IsRising(), row.m_bRising) << row.m_pCase;
        EXPECT_FLOAT_EQ(icon->GetFadeInSpeed(), row.m_fFadeIn) << row.m_pCase;
        EXPECT_FLOAT_EQ(icon->GetFadeOutSpeed(), row.m_fFadeOut) << row.m_pCase;
        EXPECT_FLOAT_EQ(icon->GetScale(), row.m_fScale) << row.m_pCase;
    }
    // The passing vice change beats the kept label and name.
    EXPECT_EQ(m_kIcons->FindData(person)->m_uVisibleSlot, u32(Icons::SLOT_VICE_CHANGE));

    const struct
    {
        const char* m_pCase;
        i32 m_iArrow, m_iVice, m_iNumber;
        bool m_bBar;
        u32 m_uArrowFrame, m_uViceFrame;
        const char* m_pText;
        i32 m_iProgress;
    } vices[] = {
        // The call that made the movie (above) set the two multi-icons only: the bar was never written.
        {"made: icons only", 1, 65, 40, true, key("ZR_GUI_MI_SKILL_DOWN"), key("ZR_GUI_MI_ACTIVITY_ALCOHOL_ICON"), "",
         -1},
        {"shown again with the bar", 0, 68, 55, true, key("ZR_GUI_MI_SKILL_UP"),
         key("ZR_GUI_MI_ACTIVITY_GAMBLING_ICON"), "55", 55},
        {"without the bar: the bar and the number stay", 2, 64, 70, false, key("ZR_GUI_MI_EMPTY"),
         key("ZR_GUI_MI_ACTIVITY_FOOD_ICON"), "55", 55},
        {"no vice code", 0, 12, 10, true, key("ZR_GUI_MI_SKILL_UP"), key("ZR_GUI_MI_EMPTY"), "10", 10},
    };
    for (const auto& row : vices) {
        if (row.m_iVice != 65 || row.m_iNumber != 40)
            m_kIcons->ShowViceChangeIcon(person, row.m_iArrow, row.m_iVice, true, row.m_iNumber, row.m_iNumber,
                                         row.m_bBar);
        EXPECT_EQ(frame(Icons::SLOT_VICE_CHANGE, "ArrowMultiIcon"), i32(row.m_uArrowFrame)) << row.m_pCase;
        EXPECT_EQ(frame(Icons::SLOT_VICE_CHANGE, "IconsMultiIcon"), i32(row.m_uViceFrame)) << row.m_pCase;
        EXPECT_EQ(text(Icons::SLOT_VICE_CHANGE), ZrString8(row.m_pText)) << row.m_pCase;
        ZrGuiStatusIndicator* progress = bar(Icons::SLOT_VICE_CHANGE);
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->GetValue(),
                  row.m_iProgress < 0 ? i32(ZrGuiStatusIndicator::NO_VALUE) : progress->ValueForFraction(f32(row.m_iProgress) / 100.0f))
            << row.m_pCase;
    }
    // Somebody without player data: the label and the name stand empty.
    auto* name = ZrRttiKindCast<ZrGuiLabel>(movie(Icons::SLOT_MATCH_NAME)->FindChildByName(ZrConstString8("playerName"), true));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->GetText().IsEmpty());
}

// The grounds make their icons activity after the common interfaces opened: an icon made then still joins it, and
// one made before it existed stays out of it and leaves quietly on close.
TEST_F(PlayerIconMoviesTest, AnIconsActivityMadeAfterTheInterfaceOpenedStillTakesTheNewIcons)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<Icons> icons(new Icons());
    icons->SetLevel(level.Get());
    ASSERT_TRUE(icons->Initialise());
    EXPECT_EQ(icons->GetIconsActivity(), nullptr);
    ZrRefPtr<ZrEntity> early(new ZrEntity());
    Icon* before = icons->ShowIssueIcon(early.Get(), 0);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->GetActivity(), nullptr);
    ZrRefPtr<ZrActivity> activity(new ZrActivity());
    activity->SetName(ZrString8("GuiIconsActivity"));
    ASSERT_TRUE(level->AttachActivity(activity.Get()));
    Icon* after = icons->ShowMoodIcon(m_kPerson.Get(), 5, false, 2);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(icons->GetIconsActivity(), activity.Get());
    EXPECT_EQ(after->GetActivity(), activity.Get());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    icons->OnClose();
    EXPECT_EQ(after->GetActivity(), nullptr);
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, mark), "");
}

namespace
{
// The activator's last pick, as its hit test leaves it.
class PickedIcons : public Icons
{
public:
    void Pick(u32 movie) { m_uPickedMovie = movie; }
};
} // namespace

// A picked icon movie stands for the person it floats over; any other pick for the interface itself.
TEST_F(PlayerIconMoviesTest, APickedIconMovieNamesItsPersonAndAnyOtherPickTheInterface)
{
    ZrRefPtr<PickedIcons> icons(new PickedIcons());
    icons->SetLevel(m_kLevel.Get());
    ASSERT_TRUE(icons->Initialise());
    ZrRefPtr<ZrEntity> other(new ZrEntity());
    icons->ShowIssueIcon(m_kPerson.Get(), 0);
    icons->ShowMoodIcon(other.Get(), 3, false, 2);
    ZrGuiMovie* issue = icons->FindData(m_kPerson.Get())->m_aMovies[Icons::SLOT_ISSUE].Get();
    ZrGuiMovie* mood = icons->FindData(other.Get())->m_aMovies[Icons::SLOT_MOOD].Get();
    ZrGuiMovie* arrows = icons->FindData(m_kPerson.Get())->m_kRadarArrows.Get();
    ASSERT_TRUE(issue && mood && arrows);
    const struct
    {
        const char* m_pCase;
        u32 m_uPicked;
        ZrObject* m_pExpected;
    } rows[] = {
        {"nothing picked", 0, icons.Get()},
        {"the issue icon", issue->m_uObjectId, m_kPerson.Get()},
        {"the other's mood icon", mood->m_uObjectId, other.Get()},
        {"a border movie is no icon", arrows->m_uObjectId, icons.Get()},
    };
    for (const auto& row : rows) {
        icons->Pick(row.m_uPicked);
        EXPECT_EQ(icons->GetPickedEntity(), row.m_pExpected) << row.m_pCase;
    }
    icons->OnClose();
}

namespace
{
// The layout fixture's working folder, fonts and Flash manager inside a career test.
class LayoutScope : public ZrGuiLayoutFixture
{
public:
    void Start()
    {
        SetUp();
        for (const char* name : {"ZrGuiCharacterLabelLight", "ZrGuiMatchPlayerName"}) {
            const std::string layout = std::string("Flash/Gui/Character/") + name + ".xml";
            const std::string movie = std::string("Flash/") + name + ".gfx";
            WriteFile(Work() / layout, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + layout));
            WriteFile(Work() / movie, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + movie));
        }
        WriteFile(Work() / "Flash/ZrTheme.gfx", ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrTheme.gfx"));
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    void Stop() { TearDown(); }
    void TestBody() override {}
};

class PlayerLabelMoviesTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        MakeSquad(1);
        m_kLayouts.Start();
        m_kIcons = new ZrGuiInterfacePlayerIcons();
    }
    void TearDown() override
    {
        m_kIcons->OnClose();
        m_kIcons = nullptr;
        m_kLayouts.Stop();
        ZrTestCareerClub::TearDown();
    }
    ZrGuiObject* Widget(u32 slot, const char* name)
    {
        ZrGuiMovie* movie = m_kIcons->FindData(Entity(0))->m_aMovies[slot].Get();
        return movie ? movie->FindChildByName(ZrConstString8(name), true) : nullptr;
    }
    ZrString8 Text(u32 slot, const char* name)
    {
        auto* label = ZrRttiKindCast<ZrGuiLabel>(Widget(slot, name));
        return label ? ZrToUtf8(label->GetText()) : ZrString8("?");
    }
    i32 Frame(u32 slot, const char* name)
    {
        auto* icon = ZrRttiKindCast<ZrGuiMultiIcon>(Widget(slot, name));
        return icon ? icon->GetCurrentIcon() : -1;
    }

    LayoutScope m_kLayouts;
    ZrRefPtr<ZrGuiInterfacePlayerIcons> m_kIcons;
};
} // namespace

// A player's character label carries his compact name, his first role's symbol and text; his match name label his
// shirt number, one space and his display name with his role's arrow. The label is filled when made only, the
// name each time.
TEST_F(PlayerLabelMoviesTest, ThePlayersLabelAndMatchNameCarryHisNameRoleAndNumber)
{
    const ZrPlayerData player(m_kPlayers[0]);
    player.SetShirtNumber(9);
    const auto key = [](const char* name) { return i32(ZrSettings::GetUintUnsafe(name)); };
    const struct
    {
        u32 m_uRole;
        const char* m_pSymbol;
        const char* m_pArrow;
    } roles[] = {
        {64, "ZR_GUI_MI_CHARACTER_LABEL_ROLE_GOALKEEPER", "ZR_GUI_MI_PLAYER_NAME_ARROW_KEEPER"},
        {65, "ZR_GUI_MI_CHARACTER_LABEL_ROLE_DEFENDER", "ZR_GUI_MI_PLAYER_NAME_ARROW_DEFENDER"},
        {70, "ZR_GUI_MI_CHARACTER_LABEL_ROLE_MIDFIELDER", "ZR_GUI_MI_PLAYER_NAME_ARROW_MIDFIELDER"},
        {99, "ZR_GUI_MI_CHARACTER_LABEL_ROLE_ATTACKER", "ZR_GUI_MI_PLAYER_NAME_ARROW_ATTACKER"},
    };
    for (const auto& row : roles) {
        ZrPlayersDataTable::SetFirstRole(player.GetRecord(), i8(row.m_uRole));
        ASSERT_EQ(player.GetFirstRole(), row.m_uRole);
        m_kIcons->OnClose();
        ASSERT_NE(m_kIcons->ShowCharacterLabel(Entity(0), true), nullptr);
        EXPECT_EQ(Text(ZrGuiInterfacePlayerIcons::SLOT_LABEL, "playerName"), ZrToUtf8(player.GetCompactName())) << row.m_uRole;
        EXPECT_EQ(Frame(ZrGuiInterfacePlayerIcons::SLOT_LABEL, "roleSymbol"), key(row.m_pSymbol)) << row.m_uRole;
        EXPECT_EQ(Text(ZrGuiInterfacePlayerIcons::SLOT_LABEL, "roleLabel"), ZrToUtf8(ZrPlayerData::GetRoleLabel(row.m_uRole)))
            << row.m_uRole;
        ASSERT_NE(m_kIcons->ShowMatchPlayerName(Entity(0)), nullptr);
        ZrString8 name("9 ");
        name.Append(ZrToUtf8(player.GetDisplayName()).CStr());
        EXPECT_EQ(Text(ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME, "playerName"), name) << row.m_uRole;
        EXPECT_EQ(Text(ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME, "selectedPlayerName"), name) << row.m_uRole;
        EXPECT_EQ(Frame(ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME, "DownArrowMultiIcon"), key(row.m_pArrow)) << row.m_uRole;
    }
    // Shown again, the label is only re-armed; the name label is refilled.
    player.SetShirtNumber(4);
    auto* label = ZrRttiKindCast<ZrGuiLabel>(Widget(ZrGuiInterfacePlayerIcons::SLOT_LABEL, "playerName"));
    ASSERT_NE(label, nullptr);
    label->SetText(ZrString16(u"changed"));
    m_kIcons->ShowCharacterLabel(Entity(0), false);
    EXPECT_EQ(Text(ZrGuiInterfacePlayerIcons::SLOT_LABEL, "playerName"), ZrString8("changed"));
    EXPECT_FALSE(m_kIcons->FindData(Entity(0))->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_LABEL]->IsPersistent());
    m_kIcons->ShowMatchPlayerName(Entity(0));
    EXPECT_EQ(Text(ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME, "playerName").CStr()[0], '4');
}

TEST_F(PlayerLabelMoviesTest, TheMatchNamesSecondLineShowsOnlyWhileHisPlayerIsSelected)
{
    EXPECT_FALSE(m_kIcons->SetMatchPlayerNameSelected(Entity(0), true)) << "no match name label yet";
    ASSERT_NE(m_kIcons->ShowMatchPlayerName(Entity(0)), nullptr);
    auto visible = [&](const char* name) {
        auto* widget = ZrRttiKindCast<ZrGuiWidget>(Widget(ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME, name));
        return widget && widget->ReadVisible();
    };
    EXPECT_TRUE(visible("playerName"));
    EXPECT_FALSE(visible("selectedPlayerName")) << "one line over an unselected player";
    for (const bool selected : {true, false, true}) {
        ASSERT_TRUE(m_kIcons->SetMatchPlayerNameSelected(Entity(0), selected));
        EXPECT_EQ(visible("selectedPlayerName"), selected);
        EXPECT_TRUE(visible("playerName")) << selected;
    }
    // Refilled, the label keeps his selection.
    m_kIcons->ShowMatchPlayerName(Entity(0));
    EXPECT_TRUE(visible("selectedPlayerName"));
}
