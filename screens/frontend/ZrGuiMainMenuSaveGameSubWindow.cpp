// ZrGuiMainMenuSaveGameSubWindow: the save page's new-slot save, overwrite and erase questions.
#include "screens/frontend/ZrGuiMainMenuSaveGameSubWindow.h"

#include "app/ZrProcessStart.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "game/flow/ZrSaveGameHelper.h"

#include <cstdio>

ZR_SETTING_UCS2(s_kTextOverwriteTitle, "ZR_GUI_MAIN_MENU_SAVE_OVERWRITE_TITLE", ZrSettings::CATEGORY_LOCALISED, u"");
// Key name kept as the language files give it.
ZR_SETTING_UCS2(s_kTextOverwriteText, "ZR_GUI_MAIN_MENU_SAVE_OVERWRITEE_TEXT", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextFailedTitle, "ZR_GUI_MAIN_MENU_SAVE_FAILED_TITLE", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextFailedText, "ZR_GUI_MAIN_MENU_SAVE_FAILED_TEXT", ZrSettings::CATEGORY_LOCALISED, u"");

ZrGuiMainMenuSaveGameSubWindow::ZrGuiMainMenuSaveGameSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuSaveSlotsSubWindow(owner, "save", "SaveClip", true)
{
}

void ZrGuiMainMenuSaveGameSubWindow::OnOpened()
{
    ZrGuiMainMenuSaveSlotsSubWindow::OnOpened();
    BuildList();
    m_bOpenedFlag = true;
    m_iSelected = NONE_SELECTED;
    m_iFreeIndex = -1;
    UpdateFooter();
    FillPage();
}

i32 ZrGuiMainMenuSaveGameSubWindow::NextFreeSlot(const std::vector<Entry>& entries)
{
    i32 highest = -1;
    for (const Entry& entry : entries)
        highest = entry.m_iSlot > highest ? entry.m_iSlot : highest;
    return highest >= ZrSaveGameHelper::FIRST_MANUAL_SLOT ? highest + 1 : ZrSaveGameHelper::FIRST_MANUAL_SLOT;
}

ZrRefPtr<ZrSaveGameHeader> ZrGuiMainMenuSaveGameSubWindow::SaveInto(i32 slot)
{
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    if (saves && saves->SaveIntoSlot(slot))
        return saves->LoadHeader(slot);
    // A failed save left the page as it was: the person is told, not shown a page that looks saved.
    char note[128];
    std::snprintf(note, sizeof(note), "the game could not be saved into slot %d; the saves stay as they were", slot);
    ZrReportRunNote(note);
    ShowPopup(ZrSettings::GetString16Unsafe("ZR_GUI_MAIN_MENU_SAVE_FAILED_TITLE"),
              ZrSettings::GetString16Unsafe("ZR_GUI_MAIN_MENU_SAVE_FAILED_TEXT"), POPUP_CONFIRM);
    m_eQuestion = QUESTION_FAILED;
    return nullptr;
}

void ZrGuiMainMenuSaveGameSubWindow::OnConfirm(ZrGuiButton*, i32)
{
    if (m_iSelected < 0)
        return;
    if (m_iSelected == m_iFreeIndex) {
        const i32 slot = NextFreeSlot(m_kEntries);
        // A save whose header cannot be read back is not listed now; the next opening shows it.
        if (ZrRefPtr<ZrSaveGameHeader> header = SaveInto(slot))
            m_kEntries.push_back(Entry{slot, header});
        m_iSelected = NONE_SELECTED;
        RecountPages();
        FillPage();
        UpdateFooter();
        return;
    }
    ShowPopup(ZrSettings::GetString16Unsafe("ZR_GUI_MAIN_MENU_SAVE_OVERWRITE_TITLE"),
              ZrSettings::GetString16Unsafe("ZR_GUI_MAIN_MENU_SAVE_OVERWRITEE_TEXT"), POPUP_CONFIRM | POPUP_CANCEL);
    m_eQuestion = QUESTION_OVERWRITE;
}

void ZrGuiMainMenuSaveGameSubWindow::OnTrash(ZrGuiButton*, i32)
{
    if (m_iSelected < 0 || m_iSelected == m_iFreeIndex)
        return;
    ShowPopup(ZrSettings::GetString16Unsafe("ZR_GUI_MAIN_MENU_LOAD_ERASE_TITLE"),
              ZrSettings::GetString16Unsafe("ZR_GUI_MAIN_MENU_LOAD_ERASE_TEXT"), POPUP_CONFIRM | POPUP_CANCEL);
    m_eQuestion = QUESTION_ERASE;
}

void ZrGuiMainMenuSaveGameSubWindow::OnPopupClosed(u32 result)
{
    ZrGuiMainMenuSaveSlotsSubWindow::OnPopupClosed(result);
    // Only a confirmation acts: a cancelled or dismissed question changes no save.
    if (result != POPUP_RESULT_CONFIRM || m_eQuestion == QUESTION_FAILED) {
        m_eQuestion = QUESTION_ERASE;
        FillPage();
        UpdateFooter();
        return;
    }
    if (m_iSelected < 0 || m_iSelected == m_iFreeIndex) {
        SetRequest(1);
        return;
    }
    if (m_eQuestion == QUESTION_ERASE) {
        EraseSelected();
    } else {
        Entry& entry = m_kEntries[m_iSelected];
        if (ZrRefPtr<ZrSaveGameHeader> header = SaveInto(entry.m_iSlot))
            entry.m_kHeader = header;
        m_iSelected = NONE_SELECTED;
    }
    FillPage();
    UpdateFooter();
}
