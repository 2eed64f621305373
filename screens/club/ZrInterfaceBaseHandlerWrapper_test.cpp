// ZrInterfaceBaseHandlerWrapper tests: a script target's method called on a click, a change and a selection change;
// the click set's listener with the first and last delegate; a method of the wrong arguments or name and a widget
// of the wrong class; the registered classes found by name with their bases.
#include "screens/club/ZrInterfaceBaseHandlerWrapper.h"

#include "core/ZrLibraryModule.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiModule.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/club/ZrGuiRegisteredInterfaces.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

namespace
{
// A script's target: the methods a wrapper may bind, and one it may not.
class ZrTestWrapperTarget : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    void OnButton(ZrGuiButton* button, i32 value)
    {
        m_pButton = button;
        m_iValue = value;
        ++m_uClicks;
    }
    void OnGroup(ZrGuiButtonGroup* group, ZrGuiButton* selected)
    {
        m_pGroup = group;
        m_pButton = selected;
        ++m_uChanges;
    }
    void OnMenu(ZrGuiDropdownMenu* menu)
    {
        m_pMenu = menu;
        ++m_uSelections;
    }
    void Wrong(i32 value) { m_iValue = value; }

    ZrGuiButton* m_pButton = nullptr;
    ZrGuiButtonGroup* m_pGroup = nullptr;
    ZrGuiDropdownMenu* m_pMenu = nullptr;
    i32 m_iValue = -1;
    u32 m_uClicks = 0, m_uChanges = 0, m_uSelections = 0;
};

void BuildTestWrapperTarget(ZrRttiGenericClass* type)
{
    using T = ZrTestWrapperTarget;
    ZrRttiRegisterMethod<T, &T::OnButton>(type, "OnButton");
    ZrRttiRegisterMethod<T, &T::OnGroup>(type, "OnGroup");
    ZrRttiRegisterMethod<T, &T::OnMenu>(type, "OnMenu");
    ZrRttiRegisterMethod<T, &T::Wrong>(type, "Wrong");
}

class HandlerWrapperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartObjectModelForTests();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kTarget = new ZrTestWrapperTarget();
        m_kButton = new ZrGuiButton();
        m_kGroup = new ZrGuiButtonGroup();
        m_kMenu = new ZrGuiDropdownMenu();
    }
    ZrRefPtr<ZrTestWrapperTarget> m_kTarget;
    ZrRefPtr<ZrGuiButton> m_kButton;
    ZrRefPtr<ZrGuiButtonGroup> m_kGroup;
    ZrRefPtr<ZrGuiDropdownMenu> m_kMenu;
};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestWrapperTarget, "ZrTestWrapperTarget", ZrObject, RTTI_MODULE_GAME, 770, 6,
                             BuildTestWrapperTarget)

TEST_F(HandlerWrapperTest, AClickCallsTheNamedMethodAndTheLastRemovalSwitchesTheSetOff)
{
    ZrRefPtr<ZrInterfaceBaseHandlerWrapper> wrapper(
        ZrInterfaceBaseHandlerWrapper::Create(m_kTarget.Get(), m_kButton.Get(), ZrString8("OnButton")));
    ASSERT_NE(wrapper.Get(), nullptr);
    // The wrapper finds the method through the target's own class.
    EXPECT_EQ(m_kTarget->GetRtti(), ZrTestWrapperTarget::GetStaticRtti());
    EXPECT_EQ(wrapper->GetMethodIndex(), 0u);
    wrapper->AddOnClickGuiButtonHandler();
    EXPECT_EQ(m_kButton->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 1u) << "the first delegate";
    wrapper->AddOnClickGuiButtonHandler();
    EXPECT_EQ(m_kButton->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 1u) << "a second add does nothing";

    ZrFlashValue value;
    value.SetNumber(0.0f);
    m_kButton->OnEvent(ZrGuiButton::EVENT_CLICK, &value, 1);
    EXPECT_EQ(m_kTarget->m_uClicks, 1u);
    EXPECT_EQ(m_kTarget->m_pButton, m_kButton.Get());
    EXPECT_EQ(m_kTarget->m_iValue, 0);

    // The script's direct call passes its own arguments.
    wrapper->HandleClick(m_kButton.Get(), 2);
    EXPECT_EQ(m_kTarget->m_iValue, 2);

    wrapper->RemoveOnClickGuiButtonHandler();
    EXPECT_EQ(m_kButton->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u);
    m_kButton->OnEvent(ZrGuiButton::EVENT_CLICK, &value, 1);
    EXPECT_EQ(m_kTarget->m_uClicks, 2u) << "the direct call counted, the removed delegate not";
}

TEST_F(HandlerWrapperTest, GroupChangesAndMenuSelectionsReachTheirMethods)
{
    ZrRefPtr<ZrInterfaceBaseHandlerWrapper> group(
        ZrInterfaceBaseHandlerWrapper::Create(m_kTarget.Get(), m_kGroup.Get(), ZrString8("OnGroup")));
    ASSERT_NE(group.Get(), nullptr);
    group->AddOnChangeGuiButtonGroupHandler();
    EXPECT_EQ(m_kGroup->GetChoiceHandlerCount(), 1u);
    group->HandleChange(m_kGroup.Get(), m_kButton.Get());
    EXPECT_EQ(m_kTarget->m_uChanges, 1u);
    EXPECT_EQ(m_kTarget->m_pGroup, m_kGroup.Get());
    EXPECT_EQ(m_kTarget->m_pButton, m_kButton.Get());
    group->RemoveOnChangeGuiButtonGroupHandler();
    EXPECT_EQ(m_kGroup->GetChoiceHandlerCount(), 0u);

    ZrRefPtr<ZrInterfaceBaseHandlerWrapper> menu(
        ZrInterfaceBaseHandlerWrapper::Create(m_kTarget.Get(), m_kMenu.Get(), ZrString8("OnMenu")));
    ASSERT_NE(menu.Get(), nullptr);
    menu->AddOnSelectionChangeGuiDropdownMenuHandler();
    menu->HandleSelectionChange(m_kMenu.Get());
    EXPECT_EQ(m_kTarget->m_pMenu, m_kMenu.Get());
    menu->RemoveOnSelectionChangeGuiDropdownMenuHandler();
}

TEST_F(HandlerWrapperTest, AWrongMethodOrWidgetCreatesOrAddsNothing)
{
    ZrLogger::Create();
    struct Row
    {
        ZrGuiWidget* m_pWidget;
        const char* m_pMethod;
    };
    const Row rows[] = {
        {m_kButton.Get(), "NoSuchMethod"}, {m_kButton.Get(), "Wrong"},  {m_kButton.Get(), "OnGroup"},
        {m_kGroup.Get(), "OnButton"},      {m_kMenu.Get(), "OnButton"}, {nullptr, "OnButton"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZrInterfaceBaseHandlerWrapper::Create(m_kTarget.Get(), row.m_pWidget, ZrString8(row.m_pMethod)),
                  nullptr)
            << row.m_pMethod;
    EXPECT_EQ(ZrInterfaceBaseHandlerWrapper::Create(nullptr, m_kButton.Get(), ZrString8("OnButton")), nullptr);

    // A wrapper of a drop-down given to the button's Add: a line and nothing added anywhere.
    ZrRefPtr<ZrInterfaceBaseHandlerWrapper> menu(
        ZrInterfaceBaseHandlerWrapper::Create(m_kTarget.Get(), m_kMenu.Get(), ZrString8("OnMenu")));
    ASSERT_NE(menu.Get(), nullptr);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    menu->AddOnClickGuiButtonHandler();
    menu->AddOnChangeGuiButtonGroupHandler();
    const std::string logged = ZrTestLogTextAfter(ZrLogger::ERROR, before);
    EXPECT_EQ(ZrTestCountIn(logged, "the wrapper's widget is not a"), 2u) << logged;
    EXPECT_EQ(m_kButton->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u);
}

TEST_F(HandlerWrapperTest, TheRegisteredClassesAreFoundByNameWithTheirBases)
{
    struct Row
    {
        const char* m_pClass;
        const char* m_pBase;
    };
    const Row rows[] = {
        {"ZrGuiInterfaceClinic", "ZrGuiInterfaceTrainingBase"}, {"ZrGuiInterfaceGym", "ZrGuiInterfaceTrainingBase"},
        {"ZrGuiInterfaceLocker", "ZrGuiInterfaceTrainingBase"}, {"ZrGuiInterfacePhysio", "ZrGuiInterfaceTrainingBase"},
        {"ZrGuiInterfaceEndSeason", "ZrGui3dInterface"},        {"ZrGuiInterfaceNewspaper", "ZrGui3dInterface"},
        {"ZrGuiInterfaceGamePause", "ZrGui2dInterface"},        {"ZrGuiInterfaceMatchOptions", "ZrGui2dInterface"},
        {"ZrGuiExerciseDefinitions", "ZrObject"},               {"ZrInterfaceBaseHandlerWrapper", "ZrObject"},
    };
    for (const Row& row : rows) {
        const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName(row.m_pClass));
        ASSERT_NE(type, nullptr) << row.m_pClass;
        ASSERT_NE(type->GetParent(), nullptr) << row.m_pClass;
        EXPECT_STREQ(type->GetParent()->GetName(), row.m_pBase) << row.m_pClass;
    }
    const ZrRttiGenericClass* wrapper = ZrInterfaceBaseHandlerWrapper::GetStaticRtti();
    const char* const order[] = {"HandleSelectionChange", "AddOnSelectionChangeGuiDropdownMenuHandler",
                                 "RemoveOnSelectionChangeGuiDropdownMenuHandler", "AddOnChangeGuiButtonGroupHandler",
                                 "RemoveOnChangeGuiButtonGroupHandler", "HandleClick", "HandleChange",
                                 "AddOnClickGuiButtonHandler", "RemoveOnClickGuiButtonHandler"};
    ASSERT_GE(wrapper->m_uMethodCount, 9u);
    for (u32 i = 0; i < 9; ++i)
        EXPECT_STREQ(wrapper->m_pMethods[i].m_pName, order[i]);
}
