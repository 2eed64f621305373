// ZrGuiMainMenuLoadGameSubWindow: the shared paged slot list (look-ups, list, page fill, footer, erase) and the load
// page's warning, confirm and erase question.
#include "screens/frontend/ZrGuiMainMenuLoadGameSubWindow.h"

#include "app/ZrProcessStart.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiLoadButton.h"
#include "gui/ZrGuiPanel.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>
#include <cstdio>
#include <string>

ZR_SETTING_UCS2(s_kTextTypeMatch, "ZR_GUI_MAIN_MENU_LOAD_TYPE_MATCH", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextTypePlayground, "ZR_GUI_MAIN_MENU_LOAD_TYPE_PLAYGROUND", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextAutosave, "ZR_GUI_MAIN_MENU_LOAD_AUTOSAVE", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextAutosaveTutorial, "ZR_GUI_MAIN_MENU_LOAD_AUTOSAVE_TUTORIAL", ZrSettings::CATEGORY_LOCALISED,
                u"");
ZR_SETTING_UCS2(s_kTextTutorial, "ZR_GUI_MAIN_MENU_LOAD_TUTORIAL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextSeason, "ZR_GUI_MAIN_MENU_LOAD_SEASON_NAME_NUMBER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextWeek, "ZR_GUI_MAIN_MENU_LOAD_WEEK_NAME_NUMBER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextEraseTitle, "ZR_GUI_MAIN_MENU_LOAD_ERASE_TITLE", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextEraseText, "ZR_GUI_MAIN_MENU_LOAD_ERASE_TEXT", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextNoSaveTitle, "ZR_GUI_MAIN_MENU_LOAD_NO_SAVE_TITLE", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextNoSaveText, "ZR_GUI_MAIN_MENU_LOAD_NO_SAVE_TEXT", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextDamagedTitle, "ZR_GUI_MAIN_MENU_LOAD_DAMAGED_TITLE", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextDamagedText, "ZR_GUI_MAIN_MENU_LOAD_DAMAGED_TEXT", ZrSettings::CATEGORY_LOCALISED, u"");
// Declared for the movie's slot buttons: the save page's free slot reads the second.
ZR_SETTING_UCS2(s_kTextEmptySlot, "ZR_GUI_MAIN_MENU_SAVE_EMPTY_SLOT", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextFreeSlot, "ZR_GUI_MAIN_MENU_SAVE_FREE_SLOT", ZrSettings::CATEGORY_LOCALISED, u"");

namespace
{
ZrString16 SlotPageText(const char* key)
{
    return ZrSettings::GetString16Unsafe(key);
}

ZrString16 SlotPageAscii(const std::string& text)
{
    ZrString16 out;
    for (char c : text)
        {
        const char16_t unit = static_cast<char16_t>(static_cast<u8>(c));
        out.Append(&unit, 1);
    }
    return out;
}

// Every "%1" of the pattern replaced by the number.
ZrString16 SlotPageFillNumber(const ZrString16& pattern, u32 number)
{
    const ZrString16 value = SlotPageAscii(std::to_string(number));
    ZrString16 out;
    const char16_t* p = pattern.CStr();
    const u32 length = pattern.Length();
    for (u32 i = 0; i < length; ++i) {
        if (p[i] == u'%' && i + 1 < length && p[i + 1] == u'1') {
            out.Append(value);
            ++i;
        } else {
            out.Append(&p[i], 1);
        }
    }
    return out;
}

i32 SlotLogoHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The header's "0x" and hex text as the 48 logo bytes; zeros for text of another form.
void ParseSlotLogo(const ZrString8& text, u8 (&logo)[ZrSaveGameHeader::LOGO_BYTES])
{
    std::fill(std::begin(logo), std::end(logo), u8(0));
    const char* s = text.CStr();
    if (text.Length() != 2 + 2 * ZrSaveGameHeader::LOGO_BYTES || s[0] != '0' || (s[1] != 'x' && s[1] != 'X'))
        return;
    u8 bytes[ZrSaveGameHeader::LOGO_BYTES];
    for (u32 i = 0; i < ZrSaveGameHeader::LOGO_BYTES; ++i) {
        const i32 high = SlotLogoHexDigit(s[2 + 2 * i]);
        const i32 low = SlotLogoHexDigit(s[3 + 2 * i]);
        if (high < 0 || low < 0)
            return;
        bytes[i] = static_cast<u8>(high << 4 | low);
    }
    std::copy(std::begin(bytes), std::end(bytes), std::begin(logo));
}

template <class T>
T* FindSlotPageWidget(const char* name, ZrGuiWidget* parent, bool recursive)
{
    ZrGuiObject* found = parent ? parent->FindChildByName(ZrString8(name), recursive) : nullptr;
    T* typed = ZrRttiKindCast<T>(found);
    if (!typed)
        ZR_LOG_ERROR("Unable to find %s GUI widget\n", name);
    return typed;
}

bool IsAutosaveSlot(i32 slot)
{
    return slot >= 0 && slot < ZrSaveGameHelper::CAREER_SLOTS;
}
} // namespace

//-----------------------------------------------------------------------------
// the shared slot list
//-----------------------------------------------------------------------------

ZrGuiMainMenuSaveSlotsSubWindow::ZrGuiMainMenuSaveSlotsSubWindow(ZrGuiMainMenu* owner, const char* prefix,
                                                                 const char* clip, bool savePage)
    : ZrGuiMainMenuAnimatedSubWindow(owner, FOOTER_BUTTONS), m_pPrefix(prefix), m_pClipName(clip),
      m_bSavePage(savePage)
{
}

bool ZrGuiMainMenuSaveSlotsSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuAnimatedSubWindow::Initialize(mainWindow, childWindow))
        return false;
    // The load clip is a direct child of the child window; the save clip may lie deeper (the in-game menu's).
    ZrGuiPanel* clip = FindSlotPageWidget<ZrGuiPanel>(m_pClipName, childWindow, m_bSavePage);
    if (!clip)
        return false;
    // The menu hides the child window's own widgets: a save clip held deeper shows and hides with its holder.
    ZrGuiPanel* shown = clip;
    if (m_bSavePage)
        if (auto* holder = ZrRttiKindCast<ZrGuiPanel>(clip->GetParent()); holder && holder != childWindow)
            shown = holder;
    SetContentClip(shown);
    const std::string prefix = m_pPrefix;
    ZrGuiLabel* label = FindSlotPageWidget<ZrGuiLabel>((prefix + "PagesLabel").c_str(), clip, true);
    ZrGuiButton* left = label ? FindSlotPageWidget<ZrGuiButton>((prefix + "LeftBtn").c_str(), clip, true) : nullptr;
    ZrGuiButton* right = left ? FindSlotPageWidget<ZrGuiButton>((prefix + "RightBtn").c_str(), clip, true) : nullptr;
    if (!right)
        return false;
    ZrGuiLoadButton* slots[SLOT_BUTTONS] = {};
    for (u32 i = 0; i < SLOT_BUTTONS; ++i) {
        slots[i] = FindSlotPageWidget<ZrGuiLoadButton>((prefix + "Button" + std::to_string(i + 1)).c_str(), clip, true);
        if (!slots[i])
            return false;
    }
    m_pPagesLabel = label;
    m_pLeftButton = left;
    m_pRightButton = right;
    left->AddEventHandler(ZrBind<&ZrGuiMainMenuSaveSlotsSubWindow::OnPageLeft>(this), ZrGuiButton::DEFAULT_CLICK_MASK);
    right->AddEventHandler(ZrBind<&ZrGuiMainMenuSaveSlotsSubWindow::OnPageRight>(this),
                           ZrGuiButton::DEFAULT_CLICK_MASK);
    for (u32 i = 0; i < SLOT_BUTTONS; ++i) {
        m_apSlotButtons[i] = slots[i];
        slots[i]->AddButtonHandler(ZrGuiButton::EVENT_CLICK,
                                   ZrBind<&ZrGuiMainMenuSaveSlotsSubWindow::OnSlotClicked>(this));
    }
    return true;
}

void ZrGuiMainMenuSaveSlotsSubWindow::RemoveHandlers()
{
    if (m_pLeftButton)
        m_pLeftButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuSaveSlotsSubWindow::OnPageLeft>(this), false);
    if (m_pRightButton)
        m_pRightButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuSaveSlotsSubWindow::OnPageRight>(this), false);
    for (ZrGuiLoadButton*& button : m_apSlotButtons) {
        if (button)
            button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK,
                                        ZrBind<&ZrGuiMainMenuSaveSlotsSubWindow::OnSlotClicked>(this));
        button = nullptr;
    }
    m_pLeftButton = m_pRightButton = nullptr;
    m_pPagesLabel = nullptr;
}

void ZrGuiMainMenuSaveSlotsSubWindow::Shutdown()
{
    RemoveHandlers();
    m_kEntries.clear();
    m_iSelected = NONE_SELECTED;
    m_iFreeIndex = -1;
    m_uPageCount = m_uCurrentPage = 0;
    ZrGuiMainMenuAnimatedSubWindow::Shutdown();
}

i32 ZrGuiMainMenuSaveSlotsSubWindow::GetSelectedSlot() const
{
    if (m_iSelected < 0 || static_cast<size_t>(m_iSelected) >= m_kEntries.size())
        return ZrSaveGameHelper::NO_SLOT;
    return m_kEntries[m_iSelected].m_iSlot;
}

void ZrGuiMainMenuSaveSlotsSubWindow::SortEntries(std::vector<Entry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const bool autoA = IsAutosaveSlot(a.m_iSlot), autoB = IsAutosaveSlot(b.m_iSlot);
        if (autoA != autoB)
            return autoA;
        const ZrDate& da = a.m_kHeader->m_kRealWorldDate;
        const ZrDate& db = b.m_kHeader->m_kRealWorldDate;
        if (da != db)
            return da > db;
        // Equal times keep a fixed order: the lower slot first.
        return a.m_iSlot < b.m_iSlot;
    });
}

void ZrGuiMainMenuSaveSlotsSubWindow::BuildList()
{
    m_kEntries.clear();
    m_kNewlyUnreadable.clear();
    if (ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance()) {
        std::vector<ZrSaveGameHelper::SaveInfo> listed;
        std::vector<i32> unreadable;
        saves->ListSaves(listed, m_bSavePage, &unreadable);
        for (const ZrSaveGameHelper::SaveInfo& info : listed)
            if (info.m_kHeader)
                m_kEntries.push_back(Entry{info.m_iSlot, info.m_kHeader});
        // A person told once per slot why a save is missing from the page; its files stay as they are.
        for (i32 slot : unreadable) {
            if (std::find(m_kNotedUnreadable.begin(), m_kNotedUnreadable.end(), slot) != m_kNotedUnreadable.end())
                continue;
            m_kNotedUnreadable.push_back(slot);
            m_kNewlyUnreadable.push_back(slot);
            char note[128];
            std::snprintf(note, sizeof(note), "the saved game of slot %d cannot be read; the list leaves it out", slot);
            ZrReportRunNote(note);
        }
    }
    SortEntries(m_kEntries);
    if (m_bSavePage) {
        RecountPages();
        m_uCurrentPage = m_uPageCount - 1;
        return;
    }
    const u32 count = static_cast<u32>(m_kEntries.size());
    m_uPageCount = (count + SLOT_BUTTONS - 1) / SLOT_BUTTONS;
    if (m_uCurrentPage >= m_uPageCount)
        m_uCurrentPage = m_uCurrentPage == m_uPageCount && m_uPageCount > 0 ? m_uPageCount - 1 : 0;
}

void ZrGuiMainMenuSaveSlotsSubWindow::RecountPages()
{
    const u32 count = static_cast<u32>(m_kEntries.size());
    // The save page's free slot counts as one more entry.
    m_uPageCount = m_bSavePage ? (count + SLOT_BUTTONS) / SLOT_BUTTONS : (count + SLOT_BUTTONS - 1) / SLOT_BUTTONS;
    // After an erase the page may lie past the end: the last page, or the first of an empty list.
    if (m_uCurrentPage >= m_uPageCount)
        m_uCurrentPage = m_uPageCount > 0 ? m_uPageCount - 1 : 0;
}

void ZrGuiMainMenuSaveSlotsSubWindow::SlotTexts(i32 slot, const ZrSaveGameHeader& header, ZrString16 (&texts)[7])
{
    texts[0] = header.m_kRealWorldDate.ToLocalizedText(2, 1);
    texts[1] = SlotPageText(header.m_eDayType != 0 ? "ZR_GUI_MAIN_MENU_LOAD_TYPE_MATCH" : "ZR_GUI_MAIN_MENU_LOAD_TYPE_PLAYGROUND");
    texts[2] = header.m_strUserTeam;
    texts[3] = header.m_strUserName;
    if (IsAutosaveSlot(slot))
        texts[4] = SlotPageText(header.m_bTutorialGame ? "ZR_GUI_MAIN_MENU_LOAD_AUTOSAVE_TUTORIAL" : "ZR_GUI_MAIN_MENU_LOAD_AUTOSAVE");
    else
        texts[4] = header.m_bTutorialGame ? SlotPageText("ZR_GUI_MAIN_MENU_LOAD_TUTORIAL") : ZrString16();
    texts[5] = SlotPageFillNumber(SlotPageText("ZR_GUI_MAIN_MENU_LOAD_SEASON_NAME_NUMBER"), header.m_uSeason);
    texts[6] = SlotPageFillNumber(SlotPageText("ZR_GUI_MAIN_MENU_LOAD_WEEK_NAME_NUMBER"), header.m_uWeek);
}

void ZrGuiMainMenuSaveSlotsSubWindow::FillPage()
{
    if (!m_pPagesLabel)
        return;
    const u32 count = static_cast<u32>(m_kEntries.size());
    if (m_uPageCount == 0) {
        m_pPagesLabel->SetText(ZrString16());
    } else {
        char pages[32];
        std::snprintf(pages, sizeof(pages), "%u/%u", m_uCurrentPage + 1, m_uPageCount);
        m_pPagesLabel->SetText(SlotPageAscii(pages));
    }
    // An empty list has no page to move to: both arrows are disabled.
    m_pLeftButton->SetDisabled(m_uPageCount == 0 || m_uCurrentPage == 0);
    m_pRightButton->SetDisabled(m_uPageCount == 0 || m_uCurrentPage + 1 >= m_uPageCount);
    for (u32 i = 0; i < SLOT_BUTTONS; ++i) {
        ZrGuiLoadButton* button = m_apSlotButtons[i];
        const u32 index = m_uCurrentPage * SLOT_BUTTONS + i;
        m_aiButtonIndex[i] = -1;
        if (index < count) {
            const Entry& entry = m_kEntries[index];
            ZrString16 texts[ZrGuiLoadButton::SLOT_TEXT_COUNT];
            SlotTexts(entry.m_iSlot, *entry.m_kHeader, texts);
            u8 logo[ZrSaveGameHeader::LOGO_BYTES];
            ParseSlotLogo(entry.m_kHeader->m_strTeamLogo, logo);
            button->SetSlotInfo(logo, ZrSaveGameHeader::LOGO_BYTES, texts, false);
            button->SetFlashPropertyInt(ZrGuiRadioButton::PROPERTY_SELECTED, static_cast<i32>(index) == m_iSelected);
            button->SetVisible(true);
            button->SetDisabled(false);
            m_aiButtonIndex[i] = static_cast<i32>(index);
        } else if (m_bSavePage && index == count) {
            button->ClearWithCaption(SlotPageText("ZR_GUI_MAIN_MENU_SAVE_FREE_SLOT"));
            button->SetFlashPropertyInt(ZrGuiRadioButton::PROPERTY_SELECTED, 0);
            button->SetVisible(true);
            button->SetDisabled(false);
            m_aiButtonIndex[i] = static_cast<i32>(index);
            m_iFreeIndex = static_cast<i32>(index);
        } else {
            button->SetVisible(false);
        }
    }
}

void ZrGuiMainMenuSaveSlotsSubWindow::UpdateFooter()
{
    const bool none = m_iSelected < 0;
    const bool free = m_bSavePage && m_iSelected >= 0 && m_iSelected == m_iFreeIndex;
    const ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    const i32 running = saves ? saves->GetCurrentSlot() : ZrSaveGameHelper::NO_SLOT;
    const bool runningGame = !none && !free && running != ZrSaveGameHelper::NO_SLOT && GetSelectedSlot() == running;
    if (ZrGuiButton* confirm = GetFooterButton(BUTTON_CONFIRM))
        confirm->SetDisabled(none);
    if (ZrGuiButton* trash = GetFooterButton(BUTTON_TRASH))
        trash->SetDisabled(none || free || runningGame);
}

void ZrGuiMainMenuSaveSlotsSubWindow::EraseSelected()
{
    const i32 slot = GetSelectedSlot();
    if (slot == ZrSaveGameHelper::NO_SLOT)
        return;
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    // The running game's save stays, whatever reached this point.
    if (!saves || slot == saves->GetCurrentSlot()) {
        ZR_LOG_WARNING("The save in slot %d belongs to the running game and is not erased\n", slot);
        return;
    }
    if (!saves->DeleteSlot(slot))
        ZR_LOG_ERROR("Unable to erase the save in slot %d\n", slot);
    m_kEntries.erase(m_kEntries.begin() + m_iSelected);
    m_iSelected = NONE_SELECTED;
    RecountPages();
}

void ZrGuiMainMenuSaveSlotsSubWindow::OnPageLeft(ZrGuiWidget*, i32)
{
    if (m_uCurrentPage > 0) {
        --m_uCurrentPage;
        FillPage();
    }
}

void ZrGuiMainMenuSaveSlotsSubWindow::OnPageRight(ZrGuiWidget*, i32)
{
    if (m_uCurrentPage + 1 < m_uPageCount) {
        ++m_uCurrentPage;
        FillPage();
    }
}

void ZrGuiMainMenuSaveSlotsSubWindow::OnSlotClicked(ZrGuiWidget* widget, i32)
{
    for (u32 i = 0; i < SLOT_BUTTONS; ++i)
        if (widget == m_apSlotButtons[i] && m_aiButtonIndex[i] >= 0) {
            m_iSelected = m_aiButtonIndex[i];
            UpdateFooter();
            return;
        }
}

//-----------------------------------------------------------------------------
// the load page
//-----------------------------------------------------------------------------

ZrGuiMainMenuLoadGameSubWindow::ZrGuiMainMenuLoadGameSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuSaveSlotsSubWindow(owner, "load", "LoadClip", false)
{
}

i32 ZrGuiMainMenuLoadGameSubWindow::Update()
{
    if (!m_kDamagedToShow.empty()) {
        std::u16string slots;
        for (i32 slot : m_kDamagedToShow) {
            if (!slots.empty())
                slots += u", ";
            for (char c : std::to_string(slot))
                slots += char16_t(c);
        }
        m_kDamagedToShow.clear();
        ShowPopup(SlotPageText("ZR_GUI_MAIN_MENU_LOAD_DAMAGED_TITLE"),
                  ZrString16(SlotPageText("ZR_GUI_MAIN_MENU_LOAD_DAMAGED_TEXT")).Arg(ZrString16(slots.c_str())),
                  POPUP_CONFIRM);
        m_bDamagedBoxShown = true;
    } else if (m_kEntries.empty() && m_bWarnWhenEmpty && !m_bDamagedBoxShown) {
        ShowPopup(SlotPageText("ZR_GUI_MAIN_MENU_LOAD_NO_SAVE_TITLE"), SlotPageText("ZR_GUI_MAIN_MENU_LOAD_NO_SAVE_TEXT"),
                  POPUP_CONFIRM);
        m_bWarnWhenEmpty = false;
    }
    return ZrGuiMainMenuSaveSlotsSubWindow::Update();
}

void ZrGuiMainMenuLoadGameSubWindow::OnOpened()
{
    ZrGuiMainMenuSaveSlotsSubWindow::OnOpened();
    BuildList();
    m_kDamagedToShow = m_kNewlyUnreadable;
    m_bDamagedBoxShown = false;
    m_bWarnWhenEmpty = true;
    m_iSelected = NONE_SELECTED;
    UpdateFooter();
    FillPage();
}

void ZrGuiMainMenuLoadGameSubWindow::OnConfirm(ZrGuiButton*, i32)
{
    if (m_iSelected >= 0)
        SetRequest(REQUEST_LOAD_GAME);
}

void ZrGuiMainMenuLoadGameSubWindow::OnTrash(ZrGuiButton*, i32)
{
    if (m_iSelected >= 0)
        ShowPopup(SlotPageText("ZR_GUI_MAIN_MENU_LOAD_ERASE_TITLE"), SlotPageText("ZR_GUI_MAIN_MENU_LOAD_ERASE_TEXT"),
                  POPUP_CONFIRM | POPUP_CANCEL);
}

void ZrGuiMainMenuLoadGameSubWindow::OnPopupClosed(u32 result)
{
    ZrGuiMainMenuSaveSlotsSubWindow::OnPopupClosed(result);
    // The damaged saves' box only tells: the page stays (an empty list warns next).
    if (m_bDamagedBoxShown) {
        m_bDamagedBoxShown = false;
        FillPage();
        return;
    }
    // Only a confirmation acts: a cancelled or dismissed question erases nothing.
    if (result != POPUP_RESULT_CONFIRM) {
        FillPage();
        return;
    }
    if (m_iSelected < 0) {
        SetRequest(1);
        return;
    }
    EraseSelected();
    FillPage();
    UpdateFooter();
}
