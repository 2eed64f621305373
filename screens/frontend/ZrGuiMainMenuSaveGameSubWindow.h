// ZrGuiMainMenuSaveGameSubWindow: the in-game save page (kind 3) lists the user's own saves (slots from 15) and one
// free slot, and saves the running game into a new slot or, after a question, over an existing one.
#pragma once

#include "screens/frontend/ZrGuiMainMenuLoadGameSubWindow.h"

class ZrGuiMainMenuSaveGameSubWindow : public ZrGuiMainMenuSaveSlotsSubWindow
{
public:
    enum EQuestion : u32
    {
        QUESTION_ERASE = 0,
        QUESTION_OVERWRITE = 1,
        // Not a question: the box that says a save failed, closed back onto the page.
        QUESTION_FAILED = 2,
    };

    explicit ZrGuiMainMenuSaveGameSubWindow(ZrGuiMainMenu* owner);

    void OnMenuCompleted() override
    {
        m_iSelected = NONE_SELECTED;
        m_iFreeIndex = -1;
    }
    void OnOpened() override;
    void OnBack(ZrGuiButton*, i32) override { SetRequest(1); }
    void OnConfirm(ZrGuiButton*, i32) override;
    void OnTrash(ZrGuiButton*, i32) override;
    void OnPopupClosed(u32 result) override;

    i32 GetFreeIndex() const { return m_iFreeIndex; }
    EQuestion GetQuestion() const { return m_eQuestion; }
    // The slot a new save takes: 15, or one more than the highest listed slot when that is 15 or more.
    static i32 NextFreeSlot(const std::vector<Entry>& entries);

private:
    // Saves the running game into the slot and answers its header read back (null when it cannot be read). A save
    // that fails is told: the page's box and one line, and the slot keeps what it held.
    ZrRefPtr<ZrSaveGameHeader> SaveInto(i32 slot);

    bool m_bOpenedFlag = false;
    EQuestion m_eQuestion = QUESTION_ERASE;
};
