// ZrGuiMainMenuLoadGameSubWindow: the load page (kind 2) lists the save games five to a page, loads the chosen one
// through the main menu (request 34) or erases it; ZrGuiMainMenuSaveSlotsSubWindow is the paged slot list it shares
// with the save page.
#pragma once

#include "career/save/ZrSaveGameHeader.h"
#include "core/ZrRefPtr.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"

#include <vector>

class ZrGuiLoadButton;

class ZrGuiMainMenuSaveSlotsSubWindow : public ZrGuiMainMenuAnimatedSubWindow
{
public:
    static constexpr u32 SLOT_BUTTONS = 5;
    static constexpr i32 NONE_SELECTED = -1;
    // Back, confirm and trash.
    static constexpr u32 FOOTER_BUTTONS = BUTTON_BACK | BUTTON_CONFIRM | BUTTON_TRASH;

    struct Entry
    {
        i32 m_iSlot;
        ZrRefPtr<ZrSaveGameHeader> m_kHeader;
    };

    // prefix: "load" or "save" (the widget names); clip: the page's clip name.
    ZrGuiMainMenuSaveSlotsSubWindow(ZrGuiMainMenu* owner, const char* prefix, const char* clip, bool savePage);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void RefreshTexts() override { FillPage(); }

    u32 GetPageCount() const { return m_uPageCount; }
    u32 GetCurrentPage() const { return m_uCurrentPage; }
    i32 GetSelected() const { return m_iSelected; }
    const std::vector<Entry>& GetEntries() const { return m_kEntries; }
    // The slot of the selected entry, -1 without one.
    i32 GetSelectedSlot() const;
    ZrGuiLoadButton* GetSlotButton(u32 i) const { return i < SLOT_BUTTONS ? m_apSlotButtons[i] : nullptr; }

    // The texts a slot button shows, in the button's order: date, day type, team, manager, tag, season, week.
    static void SlotTexts(i32 slot, const ZrSaveGameHeader& header, ZrString16 (&texts)[7]);
    // Autosave slots (0 to 2) first, newer saves first within each group.
    static void SortEntries(std::vector<Entry>& entries);

protected:
    // Lists the slots (the save page only its own, from 15) and sorts them, then the page count and page.
    void BuildList();
    void RecountPages();
    // Pages label, arrows and the five buttons of the current page.
    void FillPage();
    // Confirm and trash by the selection.
    void UpdateFooter();
    void EraseSelected();
    void Select(i32 index) { m_iSelected = index; }

    std::vector<Entry> m_kEntries;
    // The slots whose unreadable save was already reported; those the last list reported first.
    std::vector<i32> m_kNotedUnreadable;
    std::vector<i32> m_kNewlyUnreadable;
    u32 m_uPageCount = 0;
    u32 m_uCurrentPage = 0;
    i32 m_iSelected = NONE_SELECTED;
    // Save page: the free slot's index (the entry count), -1 before the first fill.
    i32 m_iFreeIndex = -1;

private:
    void OnPageLeft(ZrGuiWidget* widget, i32 value);
    void OnPageRight(ZrGuiWidget* widget, i32 value);
    void OnSlotClicked(ZrGuiWidget* widget, i32 value);
    void RemoveHandlers();

    const char* m_pPrefix;
    const char* m_pClipName;
    bool m_bSavePage;
    ZrGuiLabel* m_pPagesLabel = nullptr;
    ZrGuiButton* m_pLeftButton = nullptr;
    ZrGuiButton* m_pRightButton = nullptr;
    ZrGuiLoadButton* m_apSlotButtons[SLOT_BUTTONS] = {};
    // The entry index each button shows, -1 when hidden.
    i32 m_aiButtonIndex[SLOT_BUTTONS] = {-1, -1, -1, -1, -1};
};

class ZrGuiMainMenuLoadGameSubWindow : public ZrGuiMainMenuSaveSlotsSubWindow
{
public:
    explicit ZrGuiMainMenuLoadGameSubWindow(ZrGuiMainMenu* owner);

    void OnMenuCompleted() override { m_iSelected = NONE_SELECTED; }
    // The no-save warning once per opening, then the base.
    i32 Update() override;
    void OnOpened() override;
    void OnBack(ZrGuiButton*, i32) override { SetRequest(1); }
    void OnConfirm(ZrGuiButton*, i32) override;
    void OnTrash(ZrGuiButton*, i32) override;
    void OnPopupClosed(u32 result) override;

    bool IsWarnWhenEmpty() const { return m_bWarnWhenEmpty; }
    bool IsDamagedBoxShown() const { return m_bDamagedBoxShown; }

private:
    bool m_bWarnWhenEmpty = false;
    // A save left out of the list is told in a box as well as on stderr, once per slot.
    std::vector<i32> m_kDamagedToShow;
    bool m_bDamagedBoxShown = false;
};
