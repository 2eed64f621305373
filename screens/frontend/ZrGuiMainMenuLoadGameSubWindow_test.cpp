// Load and save page tests over the career pages' frame and real save slots in a temporary saved-games folder: the
// paging, the order (autosaves first), the no-save warning, loading and erasing, the running game's save kept, the
// save page's free slot and its slot numbers, overwriting, a slot whose header cannot be read, and a save that cannot
// be written.
#include "screens/frontend/ZrGuiMainMenuLoadGameSubWindow.h"

#include "career/save/ZrSaveGamePart.h"
#include "core/ZrLabel.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiLoadButton.h"
#include "io/ZrFileSystem.h"
#include "screens/frontend/ZrGuiMainMenuSaveGameSubWindow.h"
#include "tests/ZrCareerPagesFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const LOAD = "mainWindow.childWindow.LoadClip.";
const char* const SAVE = "mainWindow.childWindow.inGameHolder.SaveClip.";

class SavePagesTest : public ZrCareerPagesFixture
{
protected:
    void SetUp() override
    {
        ZrCareerPagesFixture::SetUp();
        ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_LOAD_SEASON_NAME_NUMBER", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Season %1"));
        ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_LOAD_AUTOSAVE", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Autosave"));
        ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_SAVE_FREE_SLOT", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"New save"));
        m_kLoad = AddPage<ZrGuiMainMenuLoadGameSubWindow>(2);
        m_kSave = AddPage<ZrGuiMainMenuSaveGameSubWindow>(3);
        ASSERT_EQ(InitializePages(), 2u);
    }
    void TearDown() override
    {
        ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_LOAD_SEASON_NAME_NUMBER", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u""));
        ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_LOAD_AUTOSAVE", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u""));
        ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_SAVE_FREE_SLOT", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u""));
        ZrCareerPagesFixture::TearDown();
    }
    // Writes a save into the slot whose header names the team and was saved on the day (1 to 28 of May 2026).
    void MakeSave(i32 slot, u32 day, const char16_t* team)
    {
        if (!m_bFirstWritten) {
            ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
            m_bFirstWritten = true;
        }
        ASSERT_TRUE(m_pSaves->CopySlot(0, slot));
        ZrRefPtr<ZrSaveGameHeader> header = new ZrSaveGameHeader();
        header->m_strUserTeam = ZrConstString16(team);
        header->m_strUserName = ZrConstString16(u"Ann Example");
        header->m_uSeason = 2;
        header->m_kRealWorldDate = ZrDate(2026, 5, day, 12, 0, 0);
        ASSERT_TRUE(ZrFileSystem::MountUserDrive(slot));
        const ZrPath folder(u"user:\\");
        const ZrPath path = ZrSaveGameHelper::MakeSavePartPath(u"SaveGameHeader", folder);
        u64 hash = 0;
        ASSERT_TRUE(ZrSaveGamePart::WriteObject(path, ZrSaveGameHeader::GetStaticRtti(), header.Get(), &hash, true));
        ZrRefPtr<ZrSaveGameFooter> footer = ZrSaveGameFooter::ReadFrom(folder, true);
        ASSERT_TRUE(footer);
        footer->SetChecksum(path, hash);
        ASSERT_TRUE(ZrSaveGamePart::WriteObject(ZrSaveGameHelper::MakeSavePartPath(ZrSaveGameFooter::PART_NAME, folder),
                                                ZrSaveGameFooter::GetStaticRtti(), footer.Get(), nullptr, true));
        ASSERT_TRUE(ZrFileSystem::UnmountUserDrive());
    }
    // The slots the load page lists, in order.
    static std::vector<i32> Slots(const ZrGuiMainMenuSaveSlotsSubWindow& page)
    {
        std::vector<i32> slots;
        for (const auto& entry : page.GetEntries())
            slots.push_back(entry.m_iSlot);
        return slots;
    }
    bool SlotExists(i32 slot) const { return std::filesystem::exists(Saves() / ("Save" + std::to_string(slot))); }

    ZrGuiMainMenuLoadGameSubWindow* m_kLoad = nullptr;
    ZrGuiMainMenuSaveGameSubWindow* m_kSave = nullptr;
    bool m_bFirstWritten = false;
};
} // namespace

// Twelve saves make three pages; the autosaves come first although every manual save is newer, newer first in
// each group; the cards carry the header's texts; the arrows stop at both ends.
TEST_F(SavePagesTest, TwelveSavesGiveThreeLoadPagesWithTheAutosavesFirst)
{
    const u32 autosaveDays[] = {3, 5, 4};
    for (i32 slot = 0; slot < 3; ++slot)
        MakeSave(slot, autosaveDays[slot], u"Autosaved FC");
    for (i32 slot = 15; slot < 24; ++slot)
        MakeSave(slot, static_cast<u32>(slot - 5), u"Manual FC");
    Open(m_kLoad, "loadAnimationManager");
    EXPECT_EQ(m_kLoad->GetPageCount(), 3u);
    EXPECT_EQ(Slots(*m_kLoad), (std::vector<i32>{1, 2, 0, 23, 22, 21, 20, 19, 18, 17, 16, 15}));
    EXPECT_EQ(Shown(std::string(LOAD) + "loadPagesLabel"), "1/3");
    EXPECT_TRUE(Disabled(std::string(LOAD) + "loadLeftBtn"));
    EXPECT_FALSE(Disabled(std::string(LOAD) + "loadRightBtn"));
    const std::string card = std::string(LOAD) + "loadButton1.loadButton1Text";
    EXPECT_EQ(Shown(card + "2"), "Autosaved FC");
    EXPECT_EQ(Shown(card + "3"), "Ann Example");
    EXPECT_EQ(Shown(card + "4"), "Autosave");
    EXPECT_EQ(Shown(card + "5"), "Season 2");
    EXPECT_EQ(Shown(std::string(LOAD) + "loadButton4.loadButton4Text4"), "") << "a manual save has no tag";
    EXPECT_EQ(Shown(std::string(LOAD) + "loadButton4.loadButton4Text2"), "Manual FC");

    Click(Widget<ZrGuiButton>("loadRightBtn"));
    Click(Widget<ZrGuiButton>("loadRightBtn"));
    Click(Widget<ZrGuiButton>("loadRightBtn"));
    EXPECT_EQ(m_kLoad->GetCurrentPage(), 2u);
    EXPECT_EQ(Shown(std::string(LOAD) + "loadPagesLabel"), "3/3");
    EXPECT_TRUE(Disabled(std::string(LOAD) + "loadRightBtn"));
    EXPECT_FALSE(Disabled(std::string(LOAD) + "loadLeftBtn"));
    const bool shown[] = {true, true, false, false, false};
    for (u32 i = 0; i < 5; ++i) {
        const std::string button = "loadButton" + std::to_string(i + 1);
        EXPECT_EQ(Visible(std::string(LOAD) + button), shown[i]) << button;
    }
}

// Choosing a save and confirming asks for the load with its slot; the running game's save cannot be erased, another
// one can, after the question; erasing the last one leaves the empty label, no card and both arrows disabled.
TEST_F(SavePagesTest, TheLoadPageLoadsTheChosenSlotAndErasesOnlyOthersThanTheRunningGame)
{
    MakeSave(0, 2, u"Running FC");
    MakeSave(15, 3, u"Other FC");
    m_pSaves->SetCurrentSlot(0);
    Open(m_kLoad, "loadAnimationManager");
    ZrGuiButton* confirm = m_kLoad->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM);
    ZrGuiButton* trash = m_kLoad->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_TRASH);
    EXPECT_TRUE(confirm->IsDisabledFlag()) << "nothing chosen";
    EXPECT_TRUE(trash->IsDisabledFlag());
    EXPECT_EQ(m_kLoad->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE) << "no warning over a list";

    Click(Widget<ZrGuiWidget>("loadButton1"));
    EXPECT_EQ(m_kLoad->GetSelectedSlot(), 0);
    EXPECT_FALSE(confirm->IsDisabledFlag());
    EXPECT_TRUE(trash->IsDisabledFlag()) << "the running game's save";
    m_kLoad->OnTrash(trash, 0);
    EXPECT_TRUE(SlotExists(0));

    Click(Widget<ZrGuiWidget>("loadButton2"));
    EXPECT_EQ(m_kLoad->GetSelectedSlot(), 15);
    EXPECT_FALSE(trash->IsDisabledFlag());
    Click(confirm);
    EXPECT_EQ(m_kLoad->Update(), ZrGuiMainMenuSubWindow::REQUEST_LOAD_GAME);

    Click(trash);
    AnswerPopup("popupCancelBtn");
    EXPECT_TRUE(SlotExists(15)) << "cancelled";
    Click(trash);
    AnswerPopup("popupConfirmBtn");
    EXPECT_FALSE(SlotExists(15));
    EXPECT_EQ(Slots(*m_kLoad), (std::vector<i32>{0}));
    EXPECT_EQ(m_kLoad->GetSelected(), -1);
    EXPECT_TRUE(confirm->IsDisabledFlag());

    // The running game ended: its save may go too, and the list is then empty.
    m_pSaves->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
    Click(Widget<ZrGuiWidget>("loadButton1"));
    Click(trash);
    AnswerPopup("popupConfirmBtn");
    EXPECT_TRUE(m_kLoad->GetEntries().empty());
    EXPECT_EQ(Shown(std::string(LOAD) + "loadPagesLabel"), "");
    for (u32 i = 1; i <= 5; ++i)
        EXPECT_FALSE(Visible(std::string(LOAD) + "loadButton" + std::to_string(i))) << i;
    EXPECT_TRUE(Disabled(std::string(LOAD) + "loadLeftBtn"));
    EXPECT_TRUE(Disabled(std::string(LOAD) + "loadRightBtn"));
}

// Without a save the warning comes once per opening; confirming it goes back to the background page.
TEST_F(SavePagesTest, TheEmptyLoadPageWarnsOncePerOpeningAndReturnsToTheBackground)
{
    for (int opening = 0; opening < 2; ++opening) {
        Open(m_kLoad, "loadAnimationManager");
        EXPECT_EQ(m_kLoad->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE);
        EXPECT_EQ(m_kLoad->GetPopupButtons(), ZrGuiMainMenuSubWindow::POPUP_CONFIRM) << opening;
        AnswerPopup("popupConfirmBtn");
        EXPECT_EQ(m_kLoad->Update(), 1) << opening;
        EXPECT_EQ(m_kLoad->GetPopupButtons(), 0u) << "once per opening";
        m_kLoad->Close(0, true);
    }
}

// A slot whose header is damaged is not listed.
TEST_F(SavePagesTest, ASlotWhoseHeaderCannotBeReadIsNotListed)
{
    MakeSave(0, 2, u"Kept FC");
    MakeSave(16, 3, u"Damaged FC");
    char part[16];
    std::snprintf(part, sizeof(part), "%X.DAT", ZrLabel16::HashName(u"SaveGameHeader"));
    ASSERT_TRUE(std::filesystem::exists(Saves() / "Save16" / part));
    WriteFile(Saves() / "Save16" / part, "not a header");
    // The page says once why the save is missing, however often it opens; the slot's files stay.
    testing::internal::CaptureStderr();
    for (int opening = 0; opening < 2; ++opening) {
        Open(m_kLoad, "loadAnimationManager");
        EXPECT_EQ(Slots(*m_kLoad), (std::vector<i32>{0}));
        m_kLoad->Close(0, true);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "btv: the saved game of slot 16 cannot be read; the list leaves it out\n");
    EXPECT_TRUE(std::filesystem::exists(Saves() / "Save16" / part));
}

// A damaged save that the list leaves out is told in the page's box as well as in its line, once per slot; the box
// only tells (the page stays on its whole saves), and with no whole save the empty list's warning follows it.
TEST_F(SavePagesTest, ADamagedSaveLeftOutShowsItsBoxOnce)
{
    ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_LOAD_DAMAGED_TITLE", ZrSettings::RIGHTS_LANGUAGE,
                                 ZrConstString16(u"Damaged"));
    ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_LOAD_DAMAGED_TEXT", ZrSettings::RIGHTS_LANGUAGE,
                                 ZrConstString16(u"Slot %1 left out"));
    char part[16];
    std::snprintf(part, sizeof(part), "%X.DAT", ZrLabel16::HashName(u"SaveGameHeader"));
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "beside a whole save" : "alone");
        const i32 slot = whole ? 16 : 17;
        MakeSave(0, 2, u"Kept FC");
        MakeSave(slot, 3, u"Damaged FC");
        WriteFile(Saves() / ("Save" + std::to_string(slot)) / part, "not a header");
        if (!whole) {
            m_pSaves->DeleteSlot(0);
            std::filesystem::remove_all(Saves() / "Save16");
        }
        testing::internal::CaptureStderr();
        Open(m_kLoad, "loadAnimationManager");
        EXPECT_EQ(m_kLoad->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(m_kLoad->IsDamagedBoxShown());
        EXPECT_TRUE(Visible("mainWindow.childWindow.popupClip"));
        EXPECT_EQ(Shown("mainWindow.childWindow.popupClip.popupWarningTitle"), "Damaged");
        EXPECT_EQ(Shown("mainWindow.childWindow.popupClip.popupWarningText"), "Slot " + std::to_string(slot) + " left out");
        AnswerPopup("popupConfirmBtn");
        EXPECT_FALSE(m_kLoad->IsDamagedBoxShown());
        EXPECT_EQ(m_kLoad->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE) << "the box only tells";
        if (whole) {
            EXPECT_EQ(Slots(*m_kLoad), (std::vector<i32>{0}));
            EXPECT_EQ(m_kLoad->GetPopupButtons(), 0u) << "no empty-list warning beside a whole save";
        } else {
            EXPECT_EQ(m_kLoad->GetPopupButtons(), ZrGuiMainMenuSubWindow::POPUP_CONFIRM) << "the empty list's warning";
            AnswerPopup("popupConfirmBtn");
            EXPECT_EQ(m_kLoad->Update(), 1);
        }
        m_kLoad->Close(0, true);
        // Opened again: the slot was told already.
        Open(m_kLoad, "loadAnimationManager");
        m_kLoad->Update();
        EXPECT_FALSE(m_kLoad->IsDamagedBoxShown());
        m_kLoad->Close(0, true);
    }
    ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_LOAD_DAMAGED_TITLE", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
    ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_LOAD_DAMAGED_TEXT", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
}

// Fourteen own saves: three pages, the third shown, the free slot its fifth button; the autosaves are not listed.
TEST_F(SavePagesTest, TheSavePageOpensOnItsLastPageWithTheFreeSlot)
{
    MakeSave(0, 1, u"Auto FC");
    for (i32 slot = 15; slot < 29; ++slot)
        MakeSave(slot, static_cast<u32>(slot - 14), u"Own FC");
    m_pSaves->SetCurrentSlot(0);
    Open(m_kSave, "saveAnimationManager");
    EXPECT_EQ(m_kSave->GetEntries().size(), 14u);
    EXPECT_EQ(m_kSave->GetPageCount(), 3u);
    EXPECT_EQ(m_kSave->GetCurrentPage(), 2u);
    EXPECT_EQ(m_kSave->GetFreeIndex(), 14);
    EXPECT_EQ(Shown(std::string(SAVE) + "savePagesLabel"), "3/3");
    for (u32 i = 1; i <= 5; ++i)
        EXPECT_TRUE(Visible(std::string(SAVE) + "saveButton" + std::to_string(i))) << i;
    EXPECT_EQ(Shown(std::string(SAVE) + "saveButton5.saveButton5Text2"), "") << "the free slot's card is clear";
    EXPECT_EQ(Shown(std::string(SAVE) + "saveButton5.saveButton5Text0"), "New save") << "but for its caption";
    Click(Widget<ZrGuiWidget>("saveButton5"));
    EXPECT_TRUE(m_kSave->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_TRASH)->IsDisabledFlag());
    EXPECT_FALSE(m_kSave->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM)->IsDisabledFlag());
}

// A new save goes to one more than the highest own slot, or to 15 without one; saving copies the running game.
TEST_F(SavePagesTest, ANewSaveTakesTheSlotAfterTheHighestOwnSlot)
{
    using Entry = ZrGuiMainMenuSaveSlotsSubWindow::Entry;
    const struct
    {
        std::vector<i32> m_aSlots;
        i32 m_iNext;
    } rows[] = {{{}, 15}, {{15, 16, 20}, 21}, {{16}, 17}, {{0, 2}, 15}};
    for (const auto& row : rows) {
        std::vector<Entry> entries;
        for (i32 slot : row.m_aSlots)
            entries.push_back(Entry{slot, new ZrSaveGameHeader()});
        EXPECT_EQ(ZrGuiMainMenuSaveGameSubWindow::NextFreeSlot(entries), row.m_iNext) << row.m_aSlots.size();
    }

    MakeSave(0, 1, u"Running FC");
    MakeSave(15, 2, u"Own FC");
    MakeSave(16, 3, u"Own FC");
    MakeSave(20, 4, u"Own FC");
    m_pSaves->SetCurrentSlot(0);
    Open(m_kSave, "saveAnimationManager");
    EXPECT_EQ(m_kSave->GetFreeIndex(), 3);
    Click(Widget<ZrGuiWidget>("saveButton4"));
    Click(m_kSave->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM));
    EXPECT_TRUE(SlotExists(21));
    EXPECT_TRUE(m_pSaves->IsSlotValid(21, true));
    EXPECT_EQ(Slots(*m_kSave), (std::vector<i32>{20, 16, 15, 21}));
    EXPECT_EQ(m_kSave->GetFreeIndex(), 4);
    EXPECT_EQ(m_kSave->GetSelected(), -1);
    EXPECT_EQ(Shown(std::string(SAVE) + "saveButton4.saveButton4Text2"), "Running FC");
}

// An own save chosen: confirm asks before overwriting, and the overwrite copies the running game over it; trash asks
// before erasing.
TEST_F(SavePagesTest, OverwritingAndErasingAnOwnSaveAskFirst)
{
    MakeSave(0, 1, u"Running FC");
    MakeSave(15, 2, u"Old FC");
    MakeSave(16, 3, u"Gone FC");
    m_pSaves->SetCurrentSlot(0);
    Open(m_kSave, "saveAnimationManager");
    ASSERT_EQ(Slots(*m_kSave), (std::vector<i32>{16, 15}));
    ZrGuiButton* confirm = m_kSave->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM);
    ZrGuiButton* trash = m_kSave->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_TRASH);

    Click(Widget<ZrGuiWidget>("saveButton2"));
    Click(confirm);
    EXPECT_EQ(m_kSave->GetQuestion(), ZrGuiMainMenuSaveGameSubWindow::QUESTION_OVERWRITE);
    AnswerPopup("popupCancelBtn");
    EXPECT_EQ(m_pSaves->LoadHeader(15)->m_strUserTeam, ZrString16(u"Old FC"));
    Click(Widget<ZrGuiWidget>("saveButton2"));
    Click(confirm);
    AnswerPopup("popupConfirmBtn");
    EXPECT_EQ(m_pSaves->LoadHeader(15)->m_strUserTeam, ZrString16(u"Running FC"));
    EXPECT_EQ(m_kSave->GetEntries()[1].m_kHeader->m_strUserTeam, ZrString16(u"Running FC")) << "read again";

    Click(Widget<ZrGuiWidget>("saveButton1"));
    Click(trash);
    EXPECT_EQ(m_kSave->GetQuestion(), ZrGuiMainMenuSaveGameSubWindow::QUESTION_ERASE);
    AnswerPopup("popupConfirmBtn");
    EXPECT_FALSE(SlotExists(16));
    EXPECT_EQ(Slots(*m_kSave), (std::vector<i32>{15}));
    EXPECT_EQ(m_kSave->GetFreeIndex(), 1);
}

// A save into a folder that cannot be written (a plain file stands where the new slot's folder must be): the page says
// so in its box and in one line, lists nothing new, and once the box is closed stays open on its slots; the file in
// the way and the running game's save are as they were.
TEST_F(SavePagesTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheSaves)
{
    ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_SAVE_FAILED_TITLE", ZrSettings::RIGHTS_LANGUAGE,
                                 ZrConstString16(u"Not saved"));
    MakeSave(0, 1, u"Running FC");
    m_pSaves->SetCurrentSlot(0);
    const std::filesystem::path inTheWay = Saves() / "Save15";
    {
        std::ofstream out(inTheWay, std::ios::binary);
        out << "not a folder";
    }
    Open(m_kSave, "saveAnimationManager");
    ASSERT_EQ(m_kSave->GetFreeIndex(), 0);
    Click(Widget<ZrGuiWidget>("saveButton1"));
    testing::internal::CaptureStderr();
    Click(m_kSave->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM));
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines, "btv: the game could not be saved into slot 15; the saves stay as they were\n");
    EXPECT_EQ(m_kSave->GetQuestion(), ZrGuiMainMenuSaveGameSubWindow::QUESTION_FAILED);
    EXPECT_TRUE(Visible("mainWindow.childWindow.popupClip"));
    EXPECT_EQ(Shown("mainWindow.childWindow.popupClip.popupWarningTitle"), "Not saved");
    EXPECT_TRUE(Slots(*m_kSave).empty());
    AnswerPopup("popupConfirmBtn");
    EXPECT_EQ(m_kSave->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE) << "the page stays open";
    EXPECT_EQ(m_kSave->GetFreeIndex(), 0);
    EXPECT_TRUE(Visible(std::string(SAVE) + "saveButton1"));
    EXPECT_TRUE(std::filesystem::is_regular_file(inTheWay));
    EXPECT_FALSE(std::filesystem::exists(Saves() / "Staging15"));
    EXPECT_TRUE(m_pSaves->IsSlotValid(0, true));
    EXPECT_EQ(m_pSaves->LoadHeader(0)->m_strUserTeam, ZrString16(u"Running FC"));
    ZrSettings::SetString16Value("ZR_GUI_MAIN_MENU_SAVE_FAILED_TITLE", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
}
