// ZrCareerPagesFixture: the main menu's career pages' frame loaded as the game loads it, over the generated world and
// the application module (save slots in a temporary saved-games folder), with a menu to register pages in and
// helpers that open pages, click widgets, answer the popup and read the movie's nodes.
#pragma once

#include "app/ZrGameStream.h"
#include "core/ZrXmlDocManager.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiMainMenuSubWindowManager.h"
#include "gui/ZrGuiMovie.h"
#include "platform/flash/ZrFxMovieView.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrScene.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ZrCareerPagesFixture : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        ZrLibraryModule::Start(GetApplicationModule());
        m_pSaves = ZrSaveGameHelper::Instance();
        ASSERT_NE(m_pSaves, nullptr);
        m_pSaves->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
        for (const char* file :
             {"Flash/ZrGuiMainMenuCareerPages.gfx", "Flash/Gui/ZrGuiMainMenuCareerPages.xml", "Flash/ZrTheme.gfx"})
            WriteFile(Work() / file, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + file));
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kMenu = new ZrGuiMainMenu();
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrGuiObject::Descriptor::BeginLayout();
        ASSERT_TRUE(stream.Load(ZrPath(u"Flash\\Gui\\ZrGuiMainMenuCareerPages.xml"), false))
            << stream.GetLastErrorMessage().CStr();
        m_kScene = stream.GetScene();
        m_pMovie = ZrRttiKindCast<ZrGuiMovie>(m_kScene->GetModuleElements().back().Get());
        ASSERT_NE(m_pMovie, nullptr);
        m_pMovie->OnActionScriptReady(false);
    }
    void TearDown() override
    {
        m_kMenu->ShutdownSubWindows();
        for (u32 kind = 0; kind < ZrGuiMainMenu::SUB_WINDOW_COUNT; ++kind)
            if (m_kMenu->GetSubWindow(kind))
                m_kMenu->SetSubWindow(kind, nullptr);
        m_kPages.clear();
        m_pMovie = nullptr;
        m_kScene = nullptr;
        m_kMenu = nullptr;
        m_pSaves->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrGuiLayoutFixture::TearDown();
    }
    // The page, owned by the fixture, as the menu's page of the kind.
    template <class Page>
    Page* AddPage(u32 kind)
    {
        m_kPages.emplace_back(new Page(m_kMenu.Get()));
        Page* page = static_cast<Page*>(m_kPages.back().get());
        EXPECT_TRUE(m_kMenu->SetSubWindow(kind, page));
        return page;
    }
    // Initialises the menu's pages; answers how many succeeded.
    u32 InitializePages()
    {
        return m_kMenu->InitializeSubWindows(Widget<ZrGuiWidget>("mainWindow"), Widget<ZrGuiWidget>("childWindow"));
    }
    template <class T>
    T* Widget(const char* name)
    {
        return ZrRttiKindCast<T>(m_pMovie->FindChildByName(ZrConstString8(name), true));
    }
    // Opens the page and ends its open animation.
    void Open(ZrGuiMainMenuSubWindow* page, const char* manager)
    {
        page->Open(0, false);
        Widget<ZrGuiMainMenuSubWindowManager>(manager)->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED,
                                                                nullptr, 0);
        ASSERT_EQ(page->GetState(), ZrGuiMainMenuSubWindow::STATE_OPEN);
    }
    static void Click(ZrGuiWidget* widget)
    {
        ZrFlashValue value;
        value.SetNumber(0.0f);
        widget->OnEvent(ZrGuiButton::EVENT_CLICK, &value, 1);
    }
    // Answers the popup that is up: its open animation ends, the button is clicked, its close animation ends.
    void AnswerPopup(const char* button)
    {
        ZrGuiMainMenuSubWindowManager* popup = Widget<ZrGuiMainMenuSubWindowManager>("popupAnimationManager");
        popup->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED, nullptr, 0);
        Click(Widget<ZrGuiButton>(button));
        popup->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_CLOSE_FINISHED, nullptr, 0);
    }
    // Each text a shown node of the movie draws with a placeholder left in it ("%1" to "%9"), as "node: text".
    std::vector<std::string> UnfilledTexts()
    {
        std::vector<std::string> found;
        const ZrFxMovieView* view = View(m_pMovie);
        for (u32 node = 0; node < view->GetNodeCount(); ++node) {
            const std::string& text = view->GetNodeShownText(node);
            for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
                if (at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9' && view->IsNodeVisible(node)) {
                    found.push_back(view->GetNode(node).m_strName + ": " + text);
                    break;
                }
        }
        return found;
    }
    ZrFxNodeInfo Info(const std::string& path) { return Node(m_pMovie, path.c_str()); }
    bool Visible(const std::string& path) { return Info(path).m_bVisible; }
    bool Disabled(const std::string& path) { return Info(path).m_bDisabled; }
    std::string Shown(const std::string& path) { return Info(path).m_strShownText; }

    ZrSaveGameHelper* m_pSaves = nullptr;
    ZrRefPtr<ZrGuiMainMenu> m_kMenu;
    ZrRefPtr<ZrScene> m_kScene;
    ZrGuiMovie* m_pMovie = nullptr;
    std::vector<std::unique_ptr<ZrGuiMainMenuSubWindow>> m_kPages;
};
