// ZrMainMenuPageFixture: the bundled main-menu frame (footer, popup and every page's clip) loaded from gamedata, a
// menu of a chosen variant and helpers that click buttons and end page and popup animations.
#pragma once

#include "app/ZrGameStream.h"
#include "core/ZrXmlDocManager.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiMainMenuSubWindowManager.h"
#include "gui/ZrGuiMovie.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrScene.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"
#include "tests/ZrGuiLayoutFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ZrMainMenuPageFixture : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        for (const char* file : {"Flash/ZrGuiMainMenuPages.gfx", "Flash/Gui/ZrGuiMainMenuPages.xml", "Flash/ZrTheme.gfx"})
            WriteFile(Work() / file, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + file));
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrGuiObject::Descriptor::BeginLayout();
        ASSERT_TRUE(stream.Load(ZrPath(u"Flash\\Gui\\ZrGuiMainMenuPages.xml"), false))
            << stream.GetLastErrorMessage().CStr();
        m_kScene = stream.GetScene();
        const auto& tops = m_kScene->GetModuleElements();
        ASSERT_FALSE(tops.empty());
        m_pMovie = ZrRttiKindCast<ZrGuiMovie>(tops.back().Get());
        ASSERT_NE(m_pMovie, nullptr);
        m_pMovie->OnActionScriptReady(false);
    }
    void TearDown() override
    {
        for (auto& menu : m_akMenus)
            if (menu)
                menu->ShutdownSubWindows();
        m_pMovie = nullptr;
        m_kScene = nullptr;
        for (auto& menu : m_akMenus)
            menu = nullptr;
        ZrGuiLayoutFixture::TearDown();
    }
    ZrGuiMainMenu* Menu(ZrGuiMainMenu::EVariant variant = ZrGuiMainMenu::VARIANT_FRONT_END)
    {
        if (!m_akMenus[variant])
            m_akMenus[variant] = new ZrGuiMainMenu(variant);
        return m_akMenus[variant].Get();
    }
    // Registers the page under kind in its menu and initialises it there; false when Initialize failed.
    bool Install(ZrGuiMainMenuSubWindow* page, u32 kind)
    {
        ZrGuiMainMenu* menu = page->GetOwner();
        EXPECT_TRUE(menu->SetSubWindow(kind, page));
        return menu->InitializeSubWindows(Widget<ZrGuiWidget>("mainWindow"), Widget<ZrGuiWidget>("childWindow")) == 1;
    }
    template <class T>
    T* Widget(const char* name)
    {
        return ZrRttiKindCast<T>(m_pMovie->FindChildByName(ZrConstString8(name), true));
    }
    ZrGuiButton* Button(const char* name) { return Widget<ZrGuiButton>(name); }
    static void Click(ZrGuiButton* button)
    {
        ASSERT_NE(button, nullptr);
        ZrFlashValue value;
        value.SetNumber(0.0f);
        button->OnEvent(ZrGuiButton::EVENT_CLICK, &value, 1);
    }
    void Click(const char* name) { Click(Button(name)); }
    void EndAnimation(const char* manager, u32 event)
    {
        auto* widget = Widget<ZrGuiMainMenuSubWindowManager>(manager);
        ASSERT_NE(widget, nullptr) << manager;
        widget->OnEvent(event, nullptr, 0);
    }
    // Opens the page and ends its open animation (a page without one opens at once).
    void Open(ZrGuiMainMenuSubWindow* page, const char* manager)
    {
        page->Open(0, false);
        if (manager)
            EndAnimation(manager, ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED);
        ASSERT_EQ(page->GetState(), ZrGuiMainMenuSubWindow::STATE_OPEN);
    }
    void EndPopupOpen() { EndAnimation("popupAnimationManager", ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED); }
    void EndPopupClose() { EndAnimation("popupAnimationManager", ZrGuiMainMenuSubWindowManager::EVENT_CLOSE_FINISHED); }
    // Answers the open popup with its confirm or cancel button and ends its animations.
    void AnswerPopup(bool confirm)
    {
        EndPopupOpen();
        Click(confirm ? "popupConfirmBtn" : "popupCancelBtn");
        EndPopupClose();
    }
    bool Visible(const char* name)
    {
        ZrGuiWidget* widget = Widget<ZrGuiWidget>(name);
        return widget && widget->IsVisible();
    }

    ZrRefPtr<ZrScene> m_kScene;
    ZrGuiMovie* m_pMovie = nullptr;
    ZrRefPtr<ZrGuiMainMenu> m_akMenus[3];
};
