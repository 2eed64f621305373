// ZrGuiInterfaceBuildingIcons tests: one entry per owner (outdoor icons apart), the presses, clicks and holds of the
// buttons and the lists they reach, the training-command fill, the camera height, the buildings' open state, the
// players count, the edge frames, the icon entity's name and its one size on screen.
#include "screens/club/ZrGuiInterfaceBuildingIcons.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/main/EnCamera.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrBuildingIconsFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using BuildingIcons = ZrGuiInterfaceBuildingIcons;

struct IconLists
{
    std::vector<i32> m_aClicked, m_aRight, m_aOver, m_aOut;
    static void Clicked(void* o, const BuildingIcons::Pointer& p) { static_cast<IconLists*>(o)->m_aClicked.push_back(p.m_iId); }
    static void Right(void* o, const BuildingIcons::Pointer& p) { static_cast<IconLists*>(o)->m_aRight.push_back(p.m_iId); }
    static void Over(void* o, const BuildingIcons::Pointer& p) { static_cast<IconLists*>(o)->m_aOver.push_back(p.m_iId); }
    static void Out(void* o, const BuildingIcons::Pointer& p) { static_cast<IconLists*>(o)->m_aOut.push_back(p.m_iId); }
};

class BuildingIconsTest : public ZrBuildingIconsFixture
{
protected:
    void SetUp() override
    {
        // The object model first: what it starts outlives the fixture's engine scope.
        ZrStartObjectModelForTests();
        ZrBuildingIconsFixture::SetUp();
        ZrGuiManager::Destroy();
        ASSERT_TRUE(ZrGuiManager::Create());
        m_kLevel = new ZrLevel();
        m_kIcons = new BuildingIcons();
        m_kIcons->SetLevel(m_kLevel.Get());
        m_kIcons->m_kIconClicked.Add(BuildingIcons::MakeDelegate(&m_kHeard, &IconLists::Clicked));
        m_kIcons->m_kIconRightClicked.Add(BuildingIcons::MakeDelegate(&m_kHeard, &IconLists::Right));
        m_kIcons->m_kIconMouseOver.Add(BuildingIcons::MakeDelegate(&m_kHeard, &IconLists::Over));
        m_kIcons->m_kIconMouseOut.Add(BuildingIcons::MakeDelegate(&m_kHeard, &IconLists::Out));
        m_kOwner = new ZrEntity();
        m_kOwner->SetName(ZrString8("Casino"));
    }
    void TearDown() override
    {
        m_kIcons->Close();
        m_kIcons = nullptr;
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->DispatchQueuedMessages();
        m_kCamera = nullptr;
        m_kLevel = nullptr;
        ZrGuiManager::Destroy();
        ZrBuildingIconsFixture::TearDown();
    }
    i32 Add(ZrObject* owner, u32 kind, bool hideWhileOpen = false, u32 frame = 2)
    {
        return m_kIcons->AddIconToBuilding(owner, ZrConstString8("ZR_TEST_CAPTION"), 0.0f, ZrConstString8(""), kind,
                                           frame, hideWhileOpen, ZrConstString8(""));
    }
    ZrGuiButton* Button(i32 id) { return ZrRttiKindCast<ZrGuiButton>(m_kIcons->FindEntry(id)->m_pButton); }
    static void Send(ZrGuiWidget* button, u32 code, i32 mouseButton)
    {
        ZrFlashValue argument;
        argument.SetNumber(f32(mouseButton));
        button->OnEvent(code, &argument, 1);
    }
    // The GUI clock moves in steps of 0.05 s; the icons update after each.
    void Hold(f32 seconds)
    {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += 0.05f) {
            ZrGuiManager::Get()->UpdateStep(0.05f);
            m_kIcons->Update();
        }
    }
    // A camera at the height looking at the origin from the side.
    void PlaceCamera(const ZrVec3& at, const ZrVec3& target)
    {
        if (!m_kCamera) {
            m_kCamera = new ZrCamera();
            m_kLevel->SetActiveCamera(m_kCamera.Get());
        }
        m_kCamera->SetFrustum(EnFrustum(-0.5f, 0.5f, 0.3f, -0.3f, 1.0f, 1000.0f, false));
        m_kCamera->SetTranslation(at);
        m_kCamera->LookAt(target);
        // The engine camera's world data as the frame's update would leave it.
        f32 x, y;
        m_kCamera->WorldPointToScreenPoint(target, x, y);
    }
    static bool Shown(const BuildingIcons::BuildingIconsData* entry) { return entry->m_kMovie->GetFlashMovie()->IsVisible(); }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<BuildingIcons> m_kIcons;
    ZrRefPtr<ZrEntity> m_kOwner;
    IconLists m_kHeard;
};
} // namespace

TEST_F(BuildingIconsTest, AnOwnerKeepsOneIconExceptOutdoorIconsWhichAreAlwaysNew)
{
    for (u32 kind : {0u, 1u, 2u, 4u}) {
        SCOPED_TRACE(kind);
        ZrRefPtr<ZrEntity> owner(new ZrEntity());
        const i32 first = Add(owner.Get(), kind);
        ASSERT_NE(first, BuildingIcons::NO_ICON);
        const u32 count = m_kIcons->GetEntryCount();
        EXPECT_EQ(Add(owner.Get(), kind), first);
        EXPECT_EQ(Add(owner.Get(), BuildingIcons::KIND_BUILDING), first);
        EXPECT_EQ(m_kIcons->GetEntryCount(), count);
        m_kIcons->RemoveIconFromBuilding(first);
    }
    const i32 outdoor = Add(m_kOwner.Get(), BuildingIcons::KIND_OUTDOOR_INTERFACE);
    EXPECT_NE(Add(m_kOwner.Get(), BuildingIcons::KIND_OUTDOOR_INTERFACE), outdoor);
    EXPECT_EQ(m_kIcons->GetEntryCount(), 2u);
    // The entity is named after the owner; without an owner after the anchor.
    EXPECT_STREQ(m_kIcons->FindEntry(outdoor)->m_kEntity->GetName().CStr(), "CasinoIcon");
    const i32 anchored = m_kIcons->AddIconToBuilding(nullptr, ZrConstString8(""), 0.0f, ZrConstString8("PitchAnchor"),
                                                     BuildingIcons::KIND_INTERFACE, 0, false, ZrConstString8(""));
    EXPECT_STREQ(m_kIcons->FindEntry(anchored)->m_kEntity->GetName().CStr(), "PitchAnchorIcon");
    // A kind outside the table makes nothing.
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(Add(m_kOwner.Get(), 5), BuildingIcons::NO_ICON);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "unknown icon kind"), 1u);
}

TEST_F(BuildingIconsTest, ACaptionOfTheLanguageFilesIsReadWithTheirRights)
{
    // The language files create their texts as open keys that only their own rights may read.
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_TEST_LANGUAGE_CAPTION", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"Clubhouse")));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    const i32 id = m_kIcons->AddIconToBuilding(m_kOwner.Get(), ZrConstString8("ZR_GUI_TEST_LANGUAGE_CAPTION"), 0.0f,
                                               ZrConstString8(""), BuildingIcons::KIND_BUILDING, 0, false,
                                               ZrConstString8(""));
    ASSERT_NE(id, BuildingIcons::NO_ICON);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::FATAL, mark, "rights different"), 0u);
    ZrFlashValue caption;
    Button(id)->GetFlashProperty(BuildingIcons::PROPERTY_CAPTION, caption);
    ASSERT_EQ(caption.GetType(), ZrFlashValue::TYPE_STRING);
    EXPECT_EQ(caption.GetString(), ZrString16(u"Clubhouse"));
}

TEST_F(BuildingIconsTest, APressOfTheSecondButtonInvokesOnlyTheRightClickedListAndStartsNoFill)
{
    const i32 id = Add(m_kOwner.Get(), BuildingIcons::KIND_ACTIVITY);
    Send(Button(id), BuildingIcons::EVENT_PRESS, 1);
    EXPECT_EQ(m_kHeard.m_aRight, std::vector<i32>{id});
    EXPECT_FALSE(m_kIcons->FindEntry(id)->m_bFilling);
    Hold(2.0f);
    EXPECT_TRUE(m_kHeard.m_aClicked.empty());
}

TEST_F(BuildingIconsTest, AnActivityIconReleasedEarlyInvokesNothingAndHeldFullInvokesTheClickOnceFromTheUpdate)
{
    const i32 id = Add(m_kOwner.Get(), BuildingIcons::KIND_ACTIVITY);
    const BuildingIcons::BuildingIconsData* entry = m_kIcons->FindEntry(id);
    ASSERT_NE(entry->m_pProgress, nullptr);
    Send(Button(id), BuildingIcons::EVENT_PRESS, 0);
    Hold(1.0f);
    EXPECT_TRUE(entry->m_pProgress->IsVisible());
    EXPECT_GT(entry->m_pProgress->GetValue(), 0);
    Send(Button(id), BuildingIcons::EVENT_CLICK, 0);
    Hold(1.0f);
    EXPECT_TRUE(m_kHeard.m_aClicked.empty());
    EXPECT_FALSE(entry->m_pProgress->IsVisible());

    Send(Button(id), BuildingIcons::EVENT_PRESS, 0);
    Hold(1.4f);
    EXPECT_TRUE(m_kHeard.m_aClicked.empty());
    Hold(0.15f);
    EXPECT_EQ(m_kHeard.m_aClicked, std::vector<i32>{id});
    // The click that ends the hold adds nothing, nor do later updates.
    Send(Button(id), BuildingIcons::EVENT_CLICK, 0);
    Hold(2.0f);
    EXPECT_EQ(m_kHeard.m_aClicked.size(), 1u);
    // A disabled activity does not fill.
    m_kIcons->SetActivityIconState(id, false, true);
    EXPECT_EQ(ZrRttiKindCast<ZrGuiIconButton>(Button(id))->GetIconIndex(), u32(BuildingIcons::ICON_DISABLED));
    Send(Button(id), BuildingIcons::EVENT_PRESS, 0);
    EXPECT_FALSE(entry->m_bFilling);
}

TEST_F(BuildingIconsTest, ABuildingButtonClicksOnTheReleaseOfItsPressAndPointerEventsReachTheirLists)
{
    const i32 id = Add(m_kOwner.Get(), BuildingIcons::KIND_BUILDING);
    Send(Button(id), BuildingIcons::EVENT_CLICK, 0);
    EXPECT_TRUE(m_kHeard.m_aClicked.empty()) << "no press came first";
    Send(Button(id), BuildingIcons::EVENT_PRESS, 0);
    Send(Button(id), BuildingIcons::EVENT_CLICK, 0);
    EXPECT_EQ(m_kHeard.m_aClicked, std::vector<i32>{id});
    Send(Button(id), BuildingIcons::EVENT_PRESS, 0);
    Send(Button(id), BuildingIcons::EVENT_RELEASE, 0);
    Send(Button(id), BuildingIcons::EVENT_CLICK, 0);
    EXPECT_EQ(m_kHeard.m_aClicked.size(), 1u) << "a release clears the press";
    Button(id)->OnEvent(ZrGuiWidget::EVENT_POINTER_OVER, nullptr, 0);
    Button(id)->OnEvent(ZrGuiWidget::EVENT_POINTER_OUT, nullptr, 0);
    EXPECT_EQ(m_kHeard.m_aOver, std::vector<i32>{id});
    EXPECT_EQ(m_kHeard.m_aOut, std::vector<i32>{id});
    // Hovering the owner in the world reaches the same lists.
    m_kIcons->OnOwnerHovered(m_kOwner.Get(), true);
    EXPECT_EQ(m_kHeard.m_aOver.size(), 2u);
    // A button that lost its entity says so and does nothing.
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrGuiButton* button = Button(id);
    ZrRefPtr<ZrGuiMovie> keep(m_kIcons->FindEntry(id)->m_kMovie);
    m_kIcons->RemoveIconFromBuilding(id);
    m_kIcons->OnPress(button, 0);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "no icon entity associated with button"), 1u);
}

TEST_F(BuildingIconsTest, AnIconsRecordHoldsOneReferenceOfItsMovieAndNoneEmptiesIt)
{
    const i32 id = Add(m_kOwner.Get(), BuildingIcons::KIND_BUILDING);
    BuildingIcons::BuildingIconsData* entry = m_kIcons->FindEntry(id);
    ZrRefPtr<ZrGuiMovie> keep(entry->m_kMovie);
    ASSERT_TRUE(keep);
    const i32 held = keep->GetRefCount();
    entry->SetIconObject(nullptr);
    EXPECT_FALSE(entry->m_kMovie);
    EXPECT_EQ(keep->GetRefCount(), held - 1);
    entry->SetIconObject(keep);
    EXPECT_EQ(entry->m_kMovie.Get(), keep.Get());
    EXPECT_EQ(keep->GetRefCount(), held);
}

TEST_F(BuildingIconsTest, TheTrainingCommandFillIsShownEasedAndEndsInOneClick)
{
    EXPECT_FLOAT_EQ(BuildingIcons::ShownTrainingFill(0.5f), 0.8f);
    EXPECT_FLOAT_EQ(BuildingIcons::ShownTrainingFill(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(BuildingIcons::ShownTrainingFill(1.0f), 1.0f);
    const i32 id = Add(m_kOwner.Get(), BuildingIcons::KIND_TRAINING_COMMANDS, false, 6);
    auto* button = ZrRttiKindCast<ZrGuiIconButton>(Button(id));
    EXPECT_EQ(button->GetIconIndex(), 6u);
    button->OnEvent(ZrGuiWidget::EVENT_POINTER_OVER, nullptr, 0);
    EXPECT_EQ(button->GetIconIndex(), 7u) << "the frame after it while the pointer is over";
    button->OnEvent(ZrGuiWidget::EVENT_POINTER_OUT, nullptr, 0);
    EXPECT_EQ(button->GetIconIndex(), 6u);
    Send(button, BuildingIcons::EVENT_PRESS, 0);
    Hold(0.75f);
    EXPECT_NEAR(BuildingIcons::GetFill(*m_kIcons->FindEntry(id)), 0.5f, 1e-4f);
    Hold(0.8f);
    EXPECT_EQ(m_kHeard.m_aClicked, std::vector<i32>{id});
    EXPECT_FALSE(m_kIcons->FindEntry(id)->m_bFilling);
}

TEST_F(BuildingIconsTest, BuildingButtonsShowOnlyAboveTheHideHeightAndWhileTheirBuildingIsClosed)
{
    ZrRefPtr<ZrBuildingEntity> building(new ZrBuildingEntity());
    ZrRefPtr<ZrBuildingModel> model(new ZrBuildingModel());
    ASSERT_TRUE(building->SetSceneObject(model.Get()));
    model->StepState();
    const i32 hiding = Add(building.Get(), BuildingIcons::KIND_BUILDING, true);
    const i32 staying = Add(m_kOwner.Get(), BuildingIcons::KIND_BUILDING, false);
    const i32 activity = Add(nullptr, BuildingIcons::KIND_ACTIVITY);
    struct Row
    {
        f32 m_fHeight;
        bool m_bShown;
    };
    for (const Row& row : {Row{5.0f, false}, Row{5.01f, true}, Row{4.0f, false}, Row{30.0f, true}}) {
        SCOPED_TRACE(row.m_fHeight);
        PlaceCamera(ZrVec3(-20.0f, 0.0f, row.m_fHeight), ZrVec3(0.0f, 0.0f, 0.0f));
        m_kIcons->Update();
        EXPECT_EQ(Shown(m_kIcons->FindEntry(hiding)), row.m_bShown);
        EXPECT_EQ(Shown(m_kIcons->FindEntry(staying)), row.m_bShown);
    }
    EXPECT_TRUE(Shown(m_kIcons->FindEntry(activity))) << "activity icons ignore the height";
    // The building opens: only its hide-while-open icon goes, and stays gone whatever the height.
    building->SetBuildingOpen(true);
    model->StepState();
    ASSERT_EQ(building->GetOpenState(), 1u);
    m_kIcons->OnBuildingStateChanged(ZrEventMessage(&g_kEventGameBuildingStateChangedEvent, building.Get()));
    m_kIcons->Update();
    EXPECT_FALSE(Shown(m_kIcons->FindEntry(hiding)));
    EXPECT_TRUE(m_kIcons->FindEntry(hiding)->m_bHiddenByBuilding);
    EXPECT_TRUE(Shown(m_kIcons->FindEntry(staying)));
    building->SetOpenState(0);
    model->StepState();
    m_kIcons->OnBuildingStateChanged(ZrEventMessage(&g_kEventGameBuildingStateChangedEvent, building.Get()));
    m_kIcons->Update();
    EXPECT_TRUE(Shown(m_kIcons->FindEntry(hiding)));
}

TEST_F(BuildingIconsTest, ThePlayersPanelShowsTheCountAndHidesAtZero)
{
    const i32 id = Add(m_kOwner.Get(), BuildingIcons::KIND_BUILDING);
    BuildingIcons::BuildingIconsData* entry = m_kIcons->FindEntry(id);
    ASSERT_NE(entry->m_pPlayersPanel, nullptr);
    for (u32 i = 0; i < 3; ++i)
        m_kIcons->OnPlayerInBuilding(m_kOwner.Get(), true);
    EXPECT_EQ(entry->m_uPlayersShown, 3u);
    EXPECT_TRUE(entry->m_pPlayersPanel->IsVisible());
    m_kIcons->SetPlayersShown(*entry, 0);
    EXPECT_FALSE(entry->m_pPlayersPanel->IsVisible());
    m_kIcons->OnPlayerInBuilding(m_kOwner.Get(), false);
    EXPECT_EQ(entry->m_uPlayersShown, 0u) << "never below 0";
    m_kIcons->OnPlayerInBuilding(m_kOwner.Get(), true);
    EXPECT_TRUE(entry->m_pPlayersPanel->IsVisible());
    EXPECT_EQ(entry->m_pPlayersLabel->GetText(), ZrString16(u"1"));
}

TEST_F(BuildingIconsTest, EdgeFramesFollowTheSettingsAndAnOwnerWithoutUpgradeShowsTheDefault)
{
    EXPECT_EQ(m_kIcons->GetEdgeFrame(m_kOwner.Get()), 1u);
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_GUI_MI_BUILDING_BUTTON_EDGE_BRONZE"), 3u);
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_GUI_MI_BUILDING_BUTTON_EDGE_SILVER"), 5u);
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_GUI_MI_BUILDING_BUTTON_EDGE_GOLD"), 7u);
    const i32 id = Add(m_kOwner.Get(), BuildingIcons::KIND_BUILDING, false, 4);
    ZrGuiMovie* movie = m_kIcons->FindEntry(id)->m_kMovie.Get();
    auto* left = ZrRttiKindCast<ZrGuiMultiIcon>(movie->FindChildByName(ZrConstString8("EdgeMultiIconLeft"), true));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetCurrentIcon(), 1);
    EXPECT_EQ(ZrRttiKindCast<ZrGuiIconButton>(Button(id))->GetIconIndex(), 4u);
    m_kIcons->UpdateBuildingIcon(m_kOwner.Get(), 9);
    EXPECT_EQ(ZrRttiKindCast<ZrGuiIconButton>(Button(id))->GetIconIndex(), 9u);
}

TEST_F(BuildingIconsTest, AnIconWithoutAScaleKeepsOneSizeOnScreenAtAnyDistance)
{
    const ZrVec3 point(0.0f, 0.0f, 2.0f);
    f32 previous = 0.0f;
    for (f32 distance : {20.0f, 40.0f, 60.0f}) {
        PlaceCamera(ZrVec3(-distance, 0.0f, 10.0f), point);
        const EnCamera* camera = m_kCamera->GetEnCamera();
        const f32 scale = ZrBuildingIconEntity::ScreenConstantScale(camera, point);
        ASSERT_GT(scale, previous);
        previous = scale;
        // The icon's height on screen: its scaled unit projected.
        const EnPoint3 up = camera->GetWorldUpVector();
        f32 x0, y0, x1, y1;
        camera->WorldPtToScreenPt(EnPoint3(point.m_fX, point.m_fY, point.m_fZ), x0, y0);
        camera->WorldPtToScreenPt(EnPoint3(point.m_fX, point.m_fY, point.m_fZ) + up * scale, x1, y1);
        EXPECT_NEAR(std::hypot(x1 - x0, y1 - y0), 0.2f, 0.002f) << distance;
    }
    // Behind the camera: no scale.
    EXPECT_EQ(ZrBuildingIconEntity::ScreenConstantScale(m_kCamera->GetEnCamera(), ZrVec3(-200.0f, 0.0f, 10.0f)), 0.0f);
}

// Without a mouse the keys choose among the shown building buttons in the order they came, round and round; Enter
// clicks the chosen one as the pointer would. Activity icons and buttons of a building that is open are passed over.
TEST_F(BuildingIconsTest, TheKeysChooseAShownBuildingButtonInTurnAndOpenIt)
{
    ZrRefPtr<ZrEntity> second(new ZrEntity());
    ZrRefPtr<ZrEntity> third(new ZrEntity());
    ZrRefPtr<ZrEntity> fourth(new ZrEntity());
    const i32 a = Add(m_kOwner.Get(), BuildingIcons::KIND_BUILDING);
    Add(second.Get(), BuildingIcons::KIND_ACTIVITY);
    const i32 b = Add(third.Get(), BuildingIcons::KIND_BUILDING);
    const i32 hidden = Add(fourth.Get(), BuildingIcons::KIND_BUILDING);
    m_kIcons->FindEntry(hidden)->m_bHiddenByBuilding = true;
    // Above the height where the buttons hide.
    PlaceCamera(ZrVec3(-20.0f, 0.0f, 30.0f), ZrVec3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_kIcons->OpenKeyChoice()) << "nothing chosen yet";
    const struct
    {
        i32 m_iStep;
        i32 m_iChosen;
    } steps[] = {{1, a}, {1, b}, {1, a}, {-1, b}, {-1, a}};
    for (const auto& step : steps) {
        m_kIcons->MoveKeyChoice(step.m_iStep);
        EXPECT_EQ(m_kIcons->GetKeyChoice(), step.m_iChosen) << step.m_iStep;
    }
    EXPECT_TRUE(m_kIcons->OpenKeyChoice());
    EXPECT_EQ(m_kHeard.m_aClicked, std::vector<i32>{a});
    // Leaving from no choice backwards takes the last one.
    ZrRefPtr<BuildingIcons> fresh(new BuildingIcons());
    fresh->SetLevel(m_kLevel.Get());
    const i32 c = fresh->AddIconToBuilding(m_kOwner.Get(), ZrConstString8("ZR_TEST_CAPTION"), 0.0f, ZrConstString8(""),
                                           BuildingIcons::KIND_BUILDING, 2, false, ZrConstString8(""));
    const i32 d = fresh->AddIconToBuilding(third.Get(), ZrConstString8("ZR_TEST_CAPTION"), 0.0f, ZrConstString8(""),
                                           BuildingIcons::KIND_BUILDING, 2, false, ZrConstString8(""));
    fresh->MoveKeyChoice(-1);
    EXPECT_EQ(fresh->GetKeyChoice(), d);
    EXPECT_NE(c, d);
    fresh->Close();
}
