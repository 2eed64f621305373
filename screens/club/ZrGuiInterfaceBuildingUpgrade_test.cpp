// ZrGuiInterfaceBuildingUpgrade tests: two options of a branch's level over a widget tree of the layout's names, the
// first shown, the third button disabled; what each close commits; a type or version outside the table commits
// nothing; the owner's second camera controller over the observer while the window is open; a window left open while
// its level goes.
#include "screens/club/ZrGuiInterfaceBuildingUpgrade.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "game/presentation/ZrInterfaceObserverCameraController.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiWindow.h"
#include "screens/club/ZrGuiInterfaceBuildingIcons.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Upgrade = ZrGuiInterfaceBuildingUpgrade;
using Defs = ZrEnvironmentUpgradeDefinitions;

// Counts its activations.
class CountingController : public ZrCameraController
{
public:
    void OnActivated() override
    {
        ZrCameraController::OnActivated();
        ++m_uActivations;
    }
    u32 m_uActivations = 0;
};

class BuildingUpgradeTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartObjectModelForTests();
        ZrStartSceneForTests();
        ZrTestDataWorld::SetUp();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kRoot = new ZrGuiWindow();
        m_pConfirm = Widget<ZrGuiButton>("Confirm");
        for (const char* name : {"building01", "building02", "building03"})
            m_apOptions.push_back(Widget<ZrGuiRadioButton>(name));
        for (const char* name : {"building01Mi", "building02Mi", "building03Mi"})
            m_apIcons.push_back(Widget<ZrGuiMultiIcon>(name));
        m_pTitle = Widget<ZrGuiLabel>("buildingTitleText");
        m_pText = Widget<ZrGuiLabel>("buildingText");
        for (const char* name : {"featuresText01", "featuresText02", "featuresText03", "featuresText04", "featuresText05"})
            m_apFeatures.push_back(Widget<ZrGuiLabel>(name));
        m_pConfirm->SetDisabled(true);

        m_kManager = new ZrEnvironmentUpgradeManager();
        Defs& defs = m_kManager->GetDefinitions();
        AddUpgrade(defs, ENVIRONMENT_UPGRADE_TYPE_STAND, "ZR_STAND", 2, 7);
        AddUpgrade(defs, ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM, "ZR_GYM", 3, 9);
        Defs::LevelDefinition level;
        level.m_uNumber = 1;
        level.m_kUpgradeChoices.push_back(Defs::UpgradeItem{ENVIRONMENT_UPGRADE_TYPE_STAND, 2, true});
        level.m_kUpgradeChoices.push_back(Defs::UpgradeItem{ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM, 3, true});
        defs.m_kBranchLevels[GOALS_UPGRADE_BRANCH].push_back(level);
        m_kManager->m_uCurrentLevel[GOALS_UPGRADE_BRANCH] = 1;
    }
    template <class T>
    T* Widget(const char* name)
    {
        T* widget = new T();
        widget->SetName(ZrString8(name));
        m_kRoot->AddChild(widget);
        return widget;
    }
    static void AddUpgrade(Defs& defs, u32 type, const std::string& key, u8 number, i32 icon)
    {
        Defs::UpgradeDefinition upgrade;
        upgrade.m_eType = type;
        upgrade.m_strName = ZrString8((key + "_TITLE").c_str());
        upgrade.m_strDescription = ZrString8((key + "_TEXT").c_str());
        Defs::VersionDefinition version;
        version.m_uNumber = number;
        version.m_iIcon = icon;
        for (u32 i = 0; i < 5; ++i)
            version.m_strTexts[i] = ZrString8((key + "_FEATURE" + std::to_string(i + 1)).c_str());
        upgrade.m_kVersions[number] = version;
        defs.m_kUpgrades[type] = upgrade;
    }
    ZrRefPtr<Upgrade> Open(u32 type)
    {
        ZrRefPtr<Upgrade> window(new Upgrade(nullptr, type));
        window->SetUpgradeManager(m_kManager.Get());
        window->Bind(m_kRoot.Get());
        window->Prepare(m_kManager.Get());
        return window;
    }
    void Click(ZrGuiRadioButton* button)
    {
        ZrFlashValue value;
        value.SetNumber(0.0f);
        button->OnEvent(ZrGuiButton::EVENT_CLICK, &value, 1);
    }

    ZrRefPtr<ZrGuiWindow> m_kRoot;
    ZrGuiButton* m_pConfirm = nullptr;
    std::vector<ZrGuiRadioButton*> m_apOptions;
    std::vector<ZrGuiMultiIcon*> m_apIcons;
    ZrGuiLabel *m_pTitle = nullptr, *m_pText = nullptr;
    std::vector<ZrGuiLabel*> m_apFeatures;
    ZrRefPtr<ZrEnvironmentUpgradeManager> m_kManager;
};
} // namespace

TEST_F(BuildingUpgradeTest, TwoOptionsDisableTheThirdButtonAndShowTheFirst)
{
    ZrRefPtr<Upgrade> window = Open(GOALS_UPGRADE_BRANCH);
    ASSERT_EQ(window->GetOptions().size(), 2u);
    EXPECT_FALSE(m_apOptions[0]->IsDisabledFlag());
    EXPECT_FALSE(m_apOptions[1]->IsDisabledFlag());
    EXPECT_TRUE(m_apOptions[2]->IsDisabledFlag());
    EXPECT_EQ(m_apIcons[0]->GetCurrentIcon(), 7);
    EXPECT_EQ(m_apIcons[1]->GetCurrentIcon(), 9);
    EXPECT_EQ(m_apIcons[2]->GetCurrentIcon(), 0) << "the third icon keeps its frame";
    EXPECT_EQ(window->GetSelectedOption(), 0u);
    EXPECT_STREQ(m_pTitle->GetTextKey().CStr(), "ZR_STAND_TITLE");
    EXPECT_STREQ(m_pText->GetTextKey().CStr(), "ZR_STAND_TEXT");
    EXPECT_STREQ(m_apFeatures[4]->GetTextKey().CStr(), "ZR_STAND_FEATURE5");
    EXPECT_FALSE(m_pConfirm->IsDisabledFlag()) << "Confirm is enabled once details show";

    Click(m_apOptions[1]);
    EXPECT_EQ(window->GetSelectedOption(), 1u);
    EXPECT_STREQ(m_pTitle->GetTextKey().CStr(), "ZR_GYM_TITLE");
    EXPECT_STREQ(m_apFeatures[0]->GetTextKey().CStr(), "ZR_GYM_FEATURE1");
}

TEST_F(BuildingUpgradeTest, EveryCloseCommitsTheSelectedOption)
{
    ZrRefPtr<Upgrade> clicked = Open(GOALS_UPGRADE_BRANCH);
    const Upgrade::Item* second = clicked->GetOptions()[1];
    Click(m_apOptions[1]);
    clicked->Detach();
    EXPECT_EQ(clicked->GetCommitted(), second) << "building02 then close commits option 1";
    EXPECT_EQ(m_kManager->m_uCurrentUpgradeLevel[GOALS_UPGRADE_BRANCH], 1u);
    EXPECT_EQ(m_apOptions[0]->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u) << "handlers removed";
    clicked->Detach();
    EXPECT_EQ(clicked->GetCommitted(), second) << "a second close commits nothing more";

    ZrRefPtr<Upgrade> untouched = Open(GOALS_UPGRADE_BRANCH);
    const Upgrade::Item* first = untouched->GetOptions()[0];
    ZrFlashValue value;
    m_pConfirm->OnEvent(ZrGuiButton::EVENT_CLICK, &value, 1);
    EXPECT_EQ(untouched->GetCommitted(), first) << "Confirm without an option click commits option 0";
}

TEST_F(BuildingUpgradeTest, ATypeOutsideTheTableOrAnUnrecordedVersionCommitsNothing)
{
    ZrRefPtr<Upgrade> outside = Open(12);
    EXPECT_TRUE(outside->GetOptions().empty());
    EXPECT_TRUE(m_apOptions[0]->IsDisabledFlag());
    EXPECT_EQ(Upgrade::RecordedVersion(m_kManager.Get(), 12), Upgrade::NO_VERSION);
    outside->Detach();
    EXPECT_EQ(outside->GetCommitted(), nullptr);

    m_kManager->m_uCurrentLevel[GOALS_UPGRADE_BRANCH] = 255;
    ZrRefPtr<Upgrade> unrecorded = Open(GOALS_UPGRADE_BRANCH);
    unrecorded->Detach();
    EXPECT_EQ(unrecorded->GetCommitted(), nullptr);
    EXPECT_EQ(m_kManager->m_uCurrentUpgradeLevel[GOALS_UPGRADE_BRANCH], 0u);

    ZrRefPtr<Upgrade> unmanaged(new Upgrade(nullptr, GOALS_UPGRADE_BRANCH));
    unmanaged->Bind(m_kRoot.Get());
    unmanaged->Prepare(nullptr);
    unmanaged->Detach();
    EXPECT_EQ(unmanaged->GetCommitted(), nullptr);
}

// Only over the observer controller does the second controller take the camera, once; the close gives the camera
// back to the observer, or leaves it to the controller the return move made active.
TEST_F(BuildingUpgradeTest, TheSecondCameraControllerTakesOverFromTheObserverUntilTheWindowCloses)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    level->SetActiveCamera(camera.Get());
    ZrRefPtr<ZrInterfaceObserverCameraController> observer(new ZrInterfaceObserverCameraController());
    ZrRefPtr<CountingController> ground(new CountingController()), second(new CountingController());
    for (ZrCameraController* controller : {static_cast<ZrCameraController*>(ground.Get()),
                                           static_cast<ZrCameraController*>(observer.Get()),
                                           static_cast<ZrCameraController*>(second.Get())})
        ASSERT_TRUE(camera->AttachComponent(controller));
    ASSERT_TRUE(camera->SetActiveController(ground.Get()));
    second->m_uActivations = 0;

    ZrRefPtr<Upgrade> window(new Upgrade(level.Get(), GOALS_UPGRADE_BRANCH));
    window->SetSecondCameraController(second.Get());
    window->Update();
    EXPECT_EQ(camera->GetActiveController(), ground.Get()) << "another controller drives the view: nothing";
    ASSERT_TRUE(camera->SetActiveController(observer.Get()));
    window->Update();
    window->Update();
    EXPECT_EQ(camera->GetActiveController(), second.Get());
    EXPECT_EQ(second->m_uActivations, 1u) << "activated once";
    window->Detach();
    EXPECT_EQ(camera->GetActiveController(), observer.Get()) << "the close switches it off";

    // A controller already moving the camera back at the close keeps it; without a second controller the
    // observer stays in charge.
    ZrRefPtr<Upgrade> again(new Upgrade(level.Get(), GOALS_UPGRADE_BRANCH));
    again->SetSecondCameraController(second.Get());
    again->Update();
    ASSERT_TRUE(camera->SetActiveController(ground.Get()));
    again->Detach();
    EXPECT_EQ(camera->GetActiveController(), ground.Get());
    ASSERT_TRUE(camera->SetActiveController(observer.Get()));
    ZrRefPtr<Upgrade> plain(new Upgrade(level.Get(), GOALS_UPGRADE_BRANCH));
    plain->Update();
    EXPECT_EQ(camera->GetActiveController(), observer.Get());
    plain->Detach();
    camera->SetActiveController(nullptr);
    camera->DetachAllComponents(false);
    level->SetActiveCamera(nullptr);
}

// Nobody answers an offer in a headless career, so the window stays open while its level goes and a new day's level
// comes: it lets go of the level's controllers and upgrade manager, and the close at quit touches none of them.
TEST_F(BuildingUpgradeTest, AWindowLeftOpenWhileItsLevelGoesClosesWithoutTouchingTheLevelsObjects)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    level->SetActiveCamera(camera.Get());
    ZrRefPtr<CountingController> flight(new CountingController()), second(new CountingController());
    ZrRefPtr<ZrObject> anchor(new ZrObject());
    ZrRefPtr<Upgrade> window(new Upgrade(level.Get(), GOALS_UPGRADE_BRANCH));
    window->SetUpgradeManager(m_kManager.Get());
    window->Bind(m_kRoot.Get());
    window->Prepare(m_kManager.Get());
    window->SetCameraController(flight.Get());
    window->SetSecondCameraController(second.Get());
    window->SetAnchor(anchor.Get());
    ASSERT_EQ(window->GetOptions().size(), 2u);

    level->SetActiveCamera(nullptr);
    level = nullptr;
    EXPECT_EQ(window->GetLevel(), nullptr);
    EXPECT_EQ(window->GetCameraController(), nullptr);
    EXPECT_EQ(window->GetSecondCameraController(), nullptr);
    EXPECT_EQ(window->GetAnchor(), nullptr);
    EXPECT_EQ(window->GetActiveCamera(), nullptr);
    window->Update();
    window->Detach();
    EXPECT_EQ(window->GetCommitted(), nullptr) << "the gone level's manager is not handed the choice";
    EXPECT_EQ(m_kManager->m_uCurrentUpgradeLevel[GOALS_UPGRADE_BRANCH], 0u);
    EXPECT_EQ(flight->m_uActivations, 0u) << "no return flight of the gone level's controller";
}

// A building button's edges show the version of its owner's upgrade that stands: bronze, silver and gold for
// versions 1, 2 and 3, the default edges without a version or for an owner no upgrade names.
TEST_F(BuildingUpgradeTest, ABuildingButtonsEdgesShowTheVersionOfItsOwnersUpgrade)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ASSERT_TRUE(level->AttachComponent(m_kManager.Get()));
    // The attach reads the bundled definitions: the stand is named after its owner here.
    Defs::UpgradeDefinition& stand = m_kManager->GetDefinitions().m_kUpgrades[ENVIRONMENT_UPGRADE_TYPE_STAND];
    stand.m_eType = ENVIRONMENT_UPGRADE_TYPE_STAND;
    stand.m_strObjectName = ZrString8("Casino");
    ZrRefPtr<ZrEntity> owner(new ZrEntity()), stranger(new ZrEntity());
    owner->SetName(ZrString8("Casino"));
    stranger->SetName(ZrString8("Nowhere"));
    ZrRefPtr<ZrGuiInterfaceBuildingIcons> icons(new ZrGuiInterfaceBuildingIcons());
    icons->SetLevel(level.Get());
    EXPECT_EQ(icons->GetEdgeFrame(owner.Get()), ZrSettings::GetUintUnsafe("ZR_GUI_MI_BUILDING_BUTTON_EDGE_DEFAULT"));
    const struct
    {
        u8 m_uVersion;
        u32 m_uFrame;
    } rows[] = {{1, 3}, {2, 5}, {3, 7}};
    for (const auto& row : rows) {
        m_kManager->EnableVersion(ENVIRONMENT_UPGRADE_TYPE_STAND, row.m_uVersion);
        ASSERT_EQ(m_kManager->GetUpgradeVersion(ENVIRONMENT_UPGRADE_TYPE_STAND), row.m_uVersion);
        EXPECT_EQ(icons->GetEdgeFrame(owner.Get()), row.m_uFrame) << int(row.m_uVersion);
        EXPECT_EQ(icons->GetEdgeFrame(stranger.Get()), ZrSettings::GetUintUnsafe("ZR_GUI_MI_BUILDING_BUTTON_EDGE_DEFAULT"));
    }
    level->DetachAllComponents(false);
}
