// ZrGuiMainMenuLanguageSelectionSubWindow: the first start's language choice; once a language was confirmed the
// page asks to be skipped. It also reloads the language texts on a worker for the game settings page.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrPath.h"
#include "core/ZrTask.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"

#include <atomic>
#include <vector>

class ZrGuiMainMenuLanguageSelectionSubWindow : public ZrGuiMainMenuSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // In game the page is inert.
    ZrGuiMainMenuLanguageSelectionSubWindow(ZrGuiMainMenu* owner, bool inGame);
    ~ZrGuiMainMenuLanguageSelectionSubWindow() override;

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void OnMenuCompleted() override;
    // Opening clears the page's request: a language asked at an earlier start leaves the page again at once.
    void OnOpened() override;
    void CollectSavedSettings(std::vector<ZrString8>& keys) override;

    void SelectPrevious();
    void SelectNext();
    void Confirm();
    // Unless in game: recomputes the language condition and reloads the language texts on a worker; the next
    // DeliverLanguageChanged after it finished raises m_kLanguageChanged.
    void ReloadLanguageTexts();
    // On the main thread, every frame (the menu calls it): raises m_kLanguageChanged once for each finished reload,
    // so that listeners redraw on the thread that draws. True when it raised it.
    bool DeliverLanguageChanged();

    const std::vector<ZrString8>& GetLanguages() const { return m_kLanguages; }
    i32 GetSelectedIndex() const { return m_iSelected; }
    i32 GetInitialIndex() const { return m_iInitial; }

    // The available codes of the setting, split at single spaces (empty parts dropped).
    static std::vector<ZrString8> SplitLanguages(const ZrStringBase8& text);
    // The one language folder the reload reads (a test's); an empty path gives back the application's own two, the
    // shared "Settings/Language" and its "Settings/<application>/Language", as its command line reads them.
    static void SetLanguageFolder(const ZrPath& folder);

    // Called as (listener, page, null) on the main thread after a reload.
    ZrDelegateList m_kLanguageChanged;

private:
    void OnPreviousEvent(ZrGuiWidget* widget, i32 value);
    void OnNextEvent(ZrGuiWidget* widget, i32 value);
    void OnConfirmButtonEvent(ZrGuiWidget* widget, i32 value);
    void ShowLabel();
    void Reload();

    bool m_bInGame;
    std::vector<ZrString8> m_kLanguages;
    i32 m_iSelected = -1;
    i32 m_iInitial = -1;
    ZrTaskMemberJob<ZrGuiMainMenuLanguageSelectionSubWindow> m_kReloadJob;
    // Set by the reload on its worker, taken by DeliverLanguageChanged.
    std::atomic<bool> m_bReloaded{false};
    ZrGuiButton* m_pLeftButton = nullptr;
    ZrGuiButton* m_pRightButton = nullptr;
    ZrGuiButton* m_pConfirmButton = nullptr;
    ZrGuiLabel* m_pLabel = nullptr;
};
