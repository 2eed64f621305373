// ZrTacticalEditorFormationSlotsPanel: the load and save panels' slots, their scrolling and their answers.
#include "screens/match/tactics/ZrTacticalEditorFormationSlotsPanel.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiScrollBar.h"
#include "gui/ZrGuiTextInput.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiGenericType.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/ZrGuiInterfacePreMatch.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorPanelUtilities.h"
#include "screens/match/tactics/ZrTacticalEditorWarningBox.h"

#include <algorithm>

namespace
{
// A name column holds at most this many characters (an 8-bit length).
constexpr u32 SLOTS_NAME_LENGTH = 255;

ZrColor SlotsColour(const char* key)
{
    ZrColor colour(1.0f, 1.0f, 1.0f);
    ZrSettings::GetRgb(key, ZrSettings::RIGHTS_MASK, &colour);
    return colour;
}

void SlotsShow(ZrGuiWidget* widget, bool shown)
{
    if (widget)
        widget->SetVisible(shown);
}

void SlotsDisable(ZrGuiWidget* widget, bool disabled)
{
    if (widget)
        widget->SetDisabled(disabled);
}
} // namespace

//-----------------------------------------------------------------------------
// The slots
//-----------------------------------------------------------------------------

ZrFormationData ZrTacticalEditorFormationSlotsPanel::RowOf(const ZrGuiWidget* widget)
{
    if (!widget || widget->GetUserValue().GetType() != ZrRttiType<u32>::Get())
        return ZrFormationData();
    return ZrFormationData(static_cast<u32>(ZrRttiArg::GetIntegerValue(&widget->GetUserValue())));
}

void ZrTacticalEditorFormationSlotsPanel::SetRow(ZrGuiWidget* widget, const ZrFormationData& row)
{
    if (!widget)
        return;
    if (row.IsNull()) {
        ZrRttiArg::Clear(&widget->GetUserValue());
        return;
    }
    ZrRttiArg value;
    value.Set<u32>(ZrRttiType<u32>::Get(), row.GetRecord());
    widget->SetUserValue(value);
}

ZrString16 ZrTacticalEditorFormationSlotsPanel::DisplayName(const ZrFormationData& row)
{
    if (row.IsNull())
        return ZrString16();
    const ZrString16 name = ZrFormationsSettingsDataTable::GetName(row.GetRecord());
    if (row.GetType() & ZrTacticRecords::TYPE_USER)
        return name;
    return ZrSettings::GetString16Unsafe(ZrNarrow(name).CStr());
}

void ZrTacticalEditorFormationSlotsPanel::CountSlots()
{
    if (m_iSlotCount != 0)
        return;
    i32 n = 1;
    for (; n <= MAX_SLOTS; ++n) {
        auto* slot = FindQuiet<ZrGuiWidget>(Numbered("slot", u32(n)).CStr());
        if (!slot)
            break;
        ZrRttiArg index;
        index.Set<u32>(ZrRttiType<u32>::Get(), u32(n - 1));
        slot->SetUserValue(index);
    }
    m_iSlotCount = n - 1;
}

void ZrTacticalEditorFormationSlotsPanel::FillSlots(i32 start, const std::vector<ZrFormationData>& list, i32 offset,
                                                    i32 count)
{
    m_iFirstShown = start;
    i32 filled = 0;
    for (i32 i = start - offset; i < static_cast<i32>(list.size()) && filled < count; ++i)
        if (FillSlot(u32(filled), i >= 0 ? list[size_t(i)] : ZrFormationData()))
            ++filled;
    for (i32 slot = filled + 1; slot <= count; ++slot)
        SlotsShow(FindQuiet<ZrGuiWidget>(Numbered("slot", u32(slot)).CStr()), false);
}

i32 ZrTacticalEditorFormationSlotsPanel::GetSliderPosition() const
{
    const auto* slider = FindQuiet<ZrGuiScrollBar>("VerticalSlider");
    return slider ? slider->GetPosition() : 0;
}

void ZrTacticalEditorFormationSlotsPanel::SetSliderRange(i32 page, i32 range)
{
    m_iSliderRange = std::max(range, 0);
    if (auto* slider = FindQuiet<ZrGuiScrollBar>("VerticalSlider"))
        slider->SetPageAndRange(u32(page), u32(m_iSliderRange));
}

void ZrTacticalEditorFormationSlotsPanel::OnMouseWheel(f32 wheel)
{
    if (!IsVisible() || wheel == 0.0f)
        return;
    auto* slider = FindQuiet<ZrGuiScrollBar>("VerticalSlider");
    if (!slider)
        return;
    // The wheel turned towards the user shows the later slots.
    const i32 to = slider->GetPosition() + (wheel < 0.0f ? 1 : -1);
    if (to < 0 || to > m_iSliderRange)
        return;
    slider->SetPosition(f32(to));
    ShowFromSlider(to);
}

//-----------------------------------------------------------------------------
// The load panel
//-----------------------------------------------------------------------------

ZrTacticalEditorLoadPanel::~ZrTacticalEditorLoadPanel()
{
    ClearSlots();
    BindHandlers(false);
}

void ZrTacticalEditorLoadPanel::BindHandlers(bool bind)
{
    if (bind == m_bBound)
        return;
    m_bBound = bind;
    ZrTacticalEditorPanelUtilities::BindButtonHandler(ZrConstString8("back"), GetLayout(),
                                                      ZrBind<&ZrTacticalEditorLoadPanel::OnBack>(this), bind);
    if (auto* slider = FindQuiet<ZrGuiScrollBar>("VerticalSlider")) {
        if (bind)
            slider->AddPositionHandler(ZrBind<&ZrTacticalEditorLoadPanel::OnSlider>(this));
        else
            slider->RemovePositionHandler(ZrBind<&ZrTacticalEditorLoadPanel::OnSlider>(this));
    }
}

void ZrTacticalEditorLoadPanel::Open()
{
    if (GetEditor())
        GetEditor()->ResetSubPanels();
    SetVisible(true);
    Refresh();
}

void ZrTacticalEditorLoadPanel::Close()
{
    ClearSlots();
    SetVisible(false);
    if (GetEditor())
        GetEditor()->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
}

void ZrTacticalEditorLoadPanel::Refresh()
{
    CountSlots();
    ClearSlots();
    const std::vector<ZrFormationData> list = GetEditor() ? GetEditor()->GetLoadList() : std::vector<ZrFormationData>();
    const i32 count = GetSlotCount();
    SetSliderRange(count, static_cast<i32>(list.size()) - count);
    FillSlots(GetSliderPosition(), list, 0, count);
}

void ZrTacticalEditorLoadPanel::ClearSlots()
{
    for (i32 n = 1; n <= GetSlotCount(); ++n) {
        if (auto* button = FindQuiet<ZrGuiButton>(Numbered("TransparentButton", u32(n)).CStr())) {
            SetRow(button, ZrFormationData());
            button->EnableEventHandler(ZrBind<&ZrTacticalEditorLoadPanel::OnSlotClicked>(this), false);
        }
        if (auto* date = FindQuiet<ZrGuiLabel>(Numbered("DateLabel", u32(n)).CStr()))
            date->SetText(ZrString16());
        if (auto* name = FindQuiet<ZrGuiLabel>(Numbered("CustomLabel", u32(n)).CStr()))
            name->SetText(ZrString16());
    }
}

bool ZrTacticalEditorLoadPanel::FillSlot(u32 slot, const ZrFormationData& row)
{
    auto* panel = FindQuiet<ZrGuiWidget>(Numbered("slot", slot + 1).CStr());
    if (!panel)
        return false;
    panel->SetVisible(true);
    if (auto* label = FindNumbered<ZrGuiLabel>("CustomLabel", slot + 1)) {
        if (row.IsNull()) {
            label->SetTextId(ZrConstString8("ZR_GUI_NEW_FORMATION"));
        } else {
            label->SetText(DisplayName(row));
            label->SetColor(SlotsColour((row.GetType() & ZrTacticRecords::TYPE_CURRENT)
                                            ? "ZR_GAME_TACTICAL_EDITOR_CURRENT_TACTIC_COLOR"
                                            : "ZR_GAME_TACTICAL_EDITOR_TACTIC_COLOR"));
        }
    }
    if (auto* button = FindNumbered<ZrGuiButton>("TransparentButton", slot + 1)) {
        SetRow(button, row);
        button->EnableEventHandler(ZrBind<&ZrTacticalEditorLoadPanel::OnSlotClicked>(this), true);
    }
    return true;
}

void ZrTacticalEditorLoadPanel::OnSlotClicked(ZrGuiWidget* button, i32)
{
    const ZrFormationData row = RowOf(button);
    if (row.IsNull()) {
        ZR_LOG_ERROR("Failed to find formation on button");
        return;
    }
    if (ZrGuiInterfaceTacticalEditor* editor = GetEditor())
        editor->SelectFormation(row, editor->GetSituation() == 2 ? ZrTacticRecords::APPLY_KEEP_PLAYERS
                                                                 : ZrTacticRecords::APPLY_REPAIR,
                                false);
    Close();
}

void ZrTacticalEditorLoadPanel::OnBack(ZrGuiWidget*, i32)
{
    Close();
}

void ZrTacticalEditorLoadPanel::OnSlider(ZrGuiWidget*, i32 position)
{
    if (GetEditor())
        FillSlots(position, GetEditor()->GetLoadList(), 0, GetSlotCount());
}

//-----------------------------------------------------------------------------
// The save panel
//-----------------------------------------------------------------------------

ZrTacticalEditorSavePanel::~ZrTacticalEditorSavePanel()
{
    BindHandlers(false);
}

ZrString16 ZrTacticalEditorSavePanel::CleanName(const ZrStringBase16& text)
{
    const char16_t* p = text.CStr();
    u32 first = 0, last = text.Length();
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x3000; };
    while (first < last && blank(p[first]))
        ++first;
    while (last > first && blank(p[last - 1]))
        --last;
    return ZrString16(p + first, std::min(last - first, SLOTS_NAME_LENGTH));
}

void ZrTacticalEditorSavePanel::BindHandlers(bool bind)
{
    if (bind == m_bBound)
        return;
    m_bBound = bind;
    namespace U = ZrTacticalEditorPanelUtilities;
    U::BindButtonHandler(ZrConstString8("back"), GetLayout(), ZrBind<&ZrTacticalEditorSavePanel::OnBack>(this), bind);
    if (auto* slider = FindQuiet<ZrGuiScrollBar>("VerticalSlider")) {
        if (bind)
            slider->AddPositionHandler(ZrBind<&ZrTacticalEditorSavePanel::OnSlider>(this));
        else
            slider->RemovePositionHandler(ZrBind<&ZrTacticalEditorSavePanel::OnSlider>(this));
    }
    CountSlots();
    for (i32 n = 1; n <= GetSlotCount(); ++n) {
        U::BindButtonHandler(Numbered("ConfirmButton", u32(n)), GetLayout(),
                             ZrBind<&ZrTacticalEditorSavePanel::OnConfirmClicked>(this), bind);
        U::BindButtonHandler(Numbered("CloseButton", u32(n)), GetLayout(),
                             ZrBind<&ZrTacticalEditorSavePanel::OnDeleteClicked>(this), bind);
        ZrGuiTextInput* input = U::FindChildTextInput(Numbered("TextInputButton", u32(n)), GetLayout());
        if (!input)
            continue;
        const ZrGuiHandler focus = ZrBind<&ZrTacticalEditorSavePanel::OnInputFocus>(this);
        const ZrGuiHandler blur = ZrBind<&ZrTacticalEditorSavePanel::OnInputBlur>(this);
        const ZrGuiHandler changed = ZrBind<&ZrTacticalEditorSavePanel::OnTextChanged>(this);
        const ZrGuiHandler validated = ZrBind<&ZrTacticalEditorSavePanel::OnValidated>(this);
        if (bind) {
            input->AddEventListHandler(ZrGuiWidget::EVENT_FOCUS_GAINED, focus);
            input->AddEventListHandler(ZrGuiWidget::EVENT_FOCUS_LOST, blur);
            input->AddCaretHandler(changed);
            // Typing and deleting change the text without moving the caret by the pointer.
            input->AddTextChangedHandler(changed);
            input->AddCommitHandler(validated);
        } else {
            input->RemoveEventListHandler(ZrGuiWidget::EVENT_FOCUS_GAINED, focus);
            input->RemoveEventListHandler(ZrGuiWidget::EVENT_FOCUS_LOST, blur);
            input->RemoveCaretHandler(changed);
            input->RemoveTextChangedHandler(changed);
            input->RemoveCommitHandler(validated);
        }
    }
}

void ZrTacticalEditorSavePanel::Open()
{
    if (GetEditor())
        GetEditor()->ResetSubPanels();
    SetVisible(true);
    Refresh();
}

void ZrTacticalEditorSavePanel::Close()
{
    SetVisible(false);
    if (m_pActiveInput)
        m_pActiveInput->EndEdit(false);
    m_pActiveInput = nullptr;
    if (GetEditor())
        GetEditor()->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
}

void ZrTacticalEditorSavePanel::Refresh()
{
    CountSlots();
    const i32 count = GetSlotCount();
    for (i32 n = 1; n <= count; ++n)
        if (ZrGuiTextInput* input =
                ZrTacticalEditorPanelUtilities::FindChildTextInput(Numbered("TextInputButton", u32(n)), GetLayout())) {
            SetRow(input, ZrFormationData());
            input->EndEdit(false);
            input->SetText(ZrString16());
            input->SetFocussed(false);
        }
    m_pActiveInput = nullptr;
    const std::vector<ZrFormationData> list = GetEditor() ? GetEditor()->GetSaveList() : std::vector<ZrFormationData>();
    const i32 fresh = ZrSettings::GetIntUnsafe("ZR_GAME_TACTICAL_EDITOR_NUMBER_NEW_SLOT");
    SetSliderRange(count, static_cast<i32>(list.size()) + fresh - count);
    FillSlots(GetSliderPosition(), list, fresh, count);
}

bool ZrTacticalEditorSavePanel::FillSlot(u32 slot, const ZrFormationData& row)
{
    auto* panel = FindQuiet<ZrGuiWidget>(Numbered("slot", slot + 1).CStr());
    if (!panel)
        return false;
    panel->SetVisible(false);
    ZrGuiTextInput* input =
        ZrTacticalEditorPanelUtilities::FindChildTextInput(Numbered("TextInputButton", slot + 1), GetLayout());
    auto* confirm = FindNumbered<ZrGuiButton>("ConfirmButton", slot + 1);
    auto* remove = FindNumbered<ZrGuiButton>("CloseButton", slot + 1);
    if (input)
        input->SetText(DisplayName(row));
    SlotsDisable(confirm, row.IsNull());
    SlotsDisable(remove, row.IsNull());
    SetRow(input, row);
    SetRow(confirm, row);
    SetRow(remove, row);
    if (slot == 0 && input && input->GetCurrentText().IsEmpty()) {
        // The user types a new name here.
        SlotsShow(confirm, true);
        SlotsShow(remove, false);
        input->SetDisabled(false);
    } else {
        SlotsShow(confirm, false);
        if (input) {
            input->SetDisabled(true);
            input->SetFocussed(false);
        }
        SlotsDisable(remove, false);
        SlotsShow(remove, true);
    }
    panel->SetVisible(true);
    return true;
}

i32 ZrTacticalEditorSavePanel::SlotOf(const ZrGuiWidget* widget, const char* prefix) const
{
    for (i32 n = 1; widget && n <= GetSlotCount(); ++n)
        if (FindQuiet<ZrGuiWidget>(Numbered(prefix, u32(n)).CStr()) == widget)
            return n - 1;
    return -1;
}

void ZrTacticalEditorSavePanel::BlurActive()
{
    if (m_pActiveInput && m_pActiveInput->ReadFocussed())
        m_pActiveInput->SetFocussed(false);
}

void ZrTacticalEditorSavePanel::OnInputFocus(ZrGuiWidget* widget, i32)
{
    auto* input = widget ? ZrRttiKindCast<ZrGuiTextInput>(widget) : nullptr;
    if (!input)
        return;
    if (m_pActiveInput && m_pActiveInput != input)
        m_pActiveInput->EndEdit(false);
    input->BeginEdit(static_cast<i32>(input->GetCurrentText().Length()));
    m_pActiveInput = input;
}

void ZrTacticalEditorSavePanel::OnInputBlur(ZrGuiWidget* widget, i32)
{
    if (auto* input = widget ? ZrRttiKindCast<ZrGuiTextInput>(widget) : nullptr)
        input->EndEdit(false);
    m_pActiveInput = nullptr;
}

void ZrTacticalEditorSavePanel::OnTextChanged(ZrGuiWidget* widget, i32)
{
    auto* input = widget ? ZrRttiKindCast<ZrGuiTextInput>(widget) : nullptr;
    if (!input || !RowOf(input).IsNull())
        return;
    const i32 slot = SlotOf(input, "TextInputButton");
    if (slot < 0)
        return;
    // A name of blanks alone is no name.
    SlotsDisable(FindNumbered<ZrGuiButton>("ConfirmButton", u32(slot + 1)), CleanName(input->GetText()).IsEmpty());
}

void ZrTacticalEditorSavePanel::OnConfirmClicked(ZrGuiWidget* button, i32)
{
    BlurActive();
    const i32 slot = SlotOf(button, "ConfirmButton");
    if (slot >= 0)
        ConfirmName(ZrTacticalEditorPanelUtilities::FindChildTextInput(Numbered("TextInputButton", u32(slot + 1)),
                                                                      GetLayout()));
}

void ZrTacticalEditorSavePanel::OnValidated(ZrGuiWidget* input, i32)
{
    ConfirmName(input ? ZrRttiKindCast<ZrGuiTextInput>(input) : nullptr);
}

void ZrTacticalEditorSavePanel::ConfirmName(ZrGuiTextInput* input)
{
    ZrGuiInterfaceTacticalEditor* editor = GetEditor();
    if (!input || !editor)
        return;
    const ZrString16 name = CleanName(input->GetText());
    if (name.IsEmpty())
        return;
    const ZrFormationData row = RowOf(input);
    if (!row.IsNull()) {
        const ZrString16 text = ZrGuiInterfacePreMatch::Substitute(
            ZrSettings::GetString16Unsafe("ZR_GUI_TACTICAL_EDITOR_WARNING_OVERWRITE"), DisplayName(row));
        ZrTacticalEditorConfirmBox::ShowConfirm(text, this, editor->GetConfirmBox(), row, name);
        return;
    }
    const ZrFormationData created = editor->CreateTacticRecord();
    if (created.IsNull())
        return;
    editor->SaveTacticAs(created, name);
    editor->FilterTactics();
    Close();
}

void ZrTacticalEditorSavePanel::OnDeleteClicked(ZrGuiWidget* button, i32)
{
    BlurActive();
    ZrGuiInterfaceTacticalEditor* editor = GetEditor();
    const ZrFormationData row = RowOf(button);
    if (!editor || row.IsNull())
        return;
    const ZrString16 text = ZrGuiInterfacePreMatch::Substitute(
        ZrSettings::GetString16Unsafe("ZR_GUI_TACTICAL_EDITOR_WARNING_DELETE"), DisplayName(row));
    ZrTacticalEditorConfirmBox::ShowConfirm(text, this, editor->GetConfirmBox(), row, ZrString16());
}

void ZrTacticalEditorSavePanel::OnBack(ZrGuiWidget*, i32)
{
    BlurActive();
    Close();
}

void ZrTacticalEditorSavePanel::OnSlider(ZrGuiWidget*, i32 position)
{
    if (GetEditor())
        FillSlots(position, GetEditor()->GetSaveList(),
                  ZrSettings::GetIntUnsafe("ZR_GAME_TACTICAL_EDITOR_NUMBER_NEW_SLOT"), GetSlotCount());
}
