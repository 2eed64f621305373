// ZrGuiListContainer: the table's descriptor, initialisation, registration, rows, columns and events.
#include "gui/ZrGuiListContainer.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiList.h"
#include "gui/ZrGuiListSelection.h"
#include "gui/ZrGuiScrollBar.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <string>

namespace
{
void BuildListContainer(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrGuiListContainer, &ZrGuiListContainer::GetSize>(type, "GetSize");
}

ZrFlashValue ContainerText8(const ZrStringBase8& text)
{
    ZrFlashValue value;
    value.SetString(ZrGuiWidget::Descriptor::Widen(ZrString8(text)));
    return value;
}

ZrFlashValue ContainerNumber(f32 number)
{
    ZrFlashValue value;
    value.SetNumber(number);
    return value;
}

} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiListContainer, "ZrGuiListContainer", ZrGuiSelectableWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiListContainer, 6, BuildListContainer)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiListContainer::Descriptor, "ZrGuiListContainer::Descriptor",
                             ZrGuiSelectableWidget::Descriptor, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiListContainer_Descriptor, 6, nullptr)

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------
bool ZrGuiListContainer::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiSelectableWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiListContainer::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (ReadTextAttribute(stream, node, u"elementHint", m_strElementHint))
        m_uContainerFlags |= GIVEN_ELEMENT_HINT;
    if (!ReadTextAttribute(stream, node, u"skinPrefix", m_strSkin)) {
        ZR_LOG_WARNING("%s", "ZrGuiListContainer::Descriptor::StreamLoad() Missing 'skin' attribute\n");
        return false;
    }
    m_uContainerFlags |= GIVEN_SKIN;
    if (!ReadTextAttribute(stream, node, u"scrollBar", m_strScrollBar)) {
        ZR_LOG_WARNING("%s", "ZrGuiListContainer::Descriptor::StreamLoad() Missing 'scrollBar' attribute\n");
        return false;
    }
    m_uContainerFlags |= GIVEN_SCROLL_BAR;
    if (ReadTextAttribute(stream, node, u"itemAbove", m_strItemAbove))
        m_uContainerFlags |= GIVEN_ITEM_ABOVE;
    if (ReadBoolAttribute(stream, node, u"fillEveryLine", m_bFillEveryLine))
        m_uContainerFlags |= GIVEN_FILL_EVERY_LINE;
    if (ReadBoolAttribute(stream, node, u"autoSelect", m_bAutoSelect))
        m_uContainerFlags |= GIVEN_AUTO_SELECT;
    if (ReadBoolAttribute(stream, node, u"alwaysSelected", m_bAlwaysSelected))
        m_uContainerFlags |= GIVEN_ALWAYS_SELECTED;
    if (ReadTextAttribute(stream, node, u"listtype", m_strListType))
        m_uContainerFlags |= GIVEN_LIST_TYPE;
    ZrString8 maximum;
    if (!ReadTextAttribute(stream, node, u"maximum", maximum)) {
        ZR_LOG_WARNING("%s", "ZrGuiListContainer::Descriptor::StreamLoad() Missing 'maximum' attribute\n");
        return false;
    }
    if (!ZrGuiLabel::Descriptor::ParseUnsigned(maximum, m_uMaximum)) {
        ZR_LOG_WARNING("ZrGuiListContainer::Descriptor::StreamLoad() Value '%s' is not valid for attribute '%s'\n",
                       maximum.CStr(), "maximum");
        return false;
    }
    m_uContainerFlags |= GIVEN_MAXIMUM;
    if (ReadTextAttribute(stream, node, u"clickSound", m_strClickSound))
        m_uContainerFlags |= GIVEN_CLICK_SOUND;
    if (ReadTextAttribute(stream, node, u"overSound", m_strOverSound))
        m_uContainerFlags |= GIVEN_OVER_SOUND;
    if (ReadTextAttribute(stream, node, u"scrollSound", m_strScrollSound))
        m_uContainerFlags |= GIVEN_SCROLL_SOUND;
    return true;
}

bool ZrGuiListContainer::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiSelectableWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    const u32 flags = m_uContainerFlags;
    auto text = [&](u32 flag, const char16_t* name, const ZrString8& value) {
        if (flags & flag)
            node->SetAttribute(ZrConstString16(name), Widen(value));
    };
    auto flag = [&](u32 bit, const char16_t* name, bool value) {
        if (flags & bit)
            node->SetAttribute(ZrConstString16(name), ZrConstString16(value ? u"true" : u"false"));
    };
    text(GIVEN_ELEMENT_HINT, u"elementHint", m_strElementHint);
    flag(GIVEN_FILL_EVERY_LINE, u"fillEveryLine", m_bFillEveryLine);
    flag(GIVEN_AUTO_SELECT, u"autoSelect", m_bAutoSelect);
    flag(GIVEN_ALWAYS_SELECTED, u"alwaysSelected", m_bAlwaysSelected);
    text(GIVEN_SKIN, u"skinPrefix", m_strSkin);
    text(GIVEN_SCROLL_BAR, u"scrollBar", m_strScrollBar);
    text(GIVEN_ITEM_ABOVE, u"itemAbove", m_strItemAbove);
    if (flags & GIVEN_MAXIMUM)
        node->SetAttribute(ZrConstString16(u"maximum"), Widen(ZrString8(std::to_string(m_uMaximum).c_str())));
    text(GIVEN_CLICK_SOUND, u"clickSound", m_strClickSound);
    text(GIVEN_OVER_SOUND, u"overSound", m_strOverSound);
    text(GIVEN_SCROLL_SOUND, u"scrollSound", m_strScrollSound);
    return true;
}

//-----------------------------------------------------------------------------
// Life and initialisation
//-----------------------------------------------------------------------------
ZrGuiListContainer::ZrGuiListContainer()
{
    ZrString8 sound;
    const ZrConstString8 over("ZR_GUI_DEFAULT_CURSOR_OVER");
    if (ZrSettings::Find(ZrString8(over).CStr()) && ZrGuiButton::ReadSoundSetting(over, sound))
        SetEventSound(SOUND_SLOT_OVER, sound);
}

ZrGuiListContainer::~ZrGuiListContainer()
{
    // The parts leave the tree first: the listener switches below then go to no movie, which may be dying too.
    RemoveAllChildren();
    if (m_kScrollBar)
        m_kScrollBar->RemovePositionHandler(ZrBind<&ZrGuiListContainer::OnScroll>(this));
    for (const ZrRefPtr<ZrGuiListSelection>& row : m_kRows)
        row->RemoveRowHandler(ROW_EVENT, ZrBind<&ZrGuiListContainer::OnRowEvent>(this));
}

void ZrGuiListContainer::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiListContainer::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiSelectableWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiListContainer Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 flags = own ? own->m_uContainerFlags : 0;
    if (flags & Descriptor::GIVEN_ELEMENT_HINT) {
        m_strElementHint = own->m_strElementHint;
        m_uContainerFlags |= CONTAINER_ELEMENT_HINT;
    }
    if (flags & Descriptor::GIVEN_ITEM_ABOVE) {
        m_strItemAbove = own->m_strItemAbove;
        m_uContainerFlags |= CONTAINER_ITEM_ABOVE;
    }
    if (!(flags & Descriptor::GIVEN_MAXIMUM)) {
        ZR_LOG_WARNING("%s", "ZrGuiListContainer Maximum number of rows not specified\n");
        return false;
    }
    m_uMaximum = own->m_uMaximum;
    m_uContainerFlags |= CONTAINER_MAXIMUM;
    if (!(flags & Descriptor::GIVEN_SKIN)) {
        ZR_LOG_WARNING("%s", "ZrGuiListContainer skin not specified\n");
        return false;
    }
    m_strSkin = own->m_strSkin;
    m_uContainerFlags |= CONTAINER_SKIN;
    if (!(flags & Descriptor::GIVEN_SCROLL_BAR)) {
        ZR_LOG_WARNING("%s", "ZrGuiListContainer scrollbar not specified\n");
        return false;
    }
    m_strScrollBarSkin = own->m_strScrollBar;
    m_uContainerFlags |= CONTAINER_SCROLL_BAR;
    if (flags & Descriptor::GIVEN_FILL_EVERY_LINE) {
        m_bFillEveryLine = own->m_bFillEveryLine;
        m_uContainerFlags |= CONTAINER_FILL_EVERY_LINE;
    }
    if (flags & Descriptor::GIVEN_ALWAYS_SELECTED)
        m_bAlwaysSelected = own->m_bAlwaysSelected;
    if (flags & Descriptor::GIVEN_AUTO_SELECT)
        m_bAutoSelect = own->m_bAutoSelect;
    if (flags & Descriptor::GIVEN_LIST_TYPE)
        m_strListType = own->m_strListType;
    for (u32 i = 0; i < GetChildCount(); ++i)
        if (ZrGuiList* column = ZrRttiKindCast<ZrGuiList>(GetChild(i)))
            m_kColumns.push_back(ZrRefPtr<ZrGuiList>(column));
    ZrString8 sound;
    if ((flags & Descriptor::GIVEN_CLICK_SOUND) && ZrGuiButton::ReadSoundSetting(own->m_strClickSound, sound))
        ReplaceEventSound(SOUND_SLOT_CLICK, sound);
    if ((flags & Descriptor::GIVEN_OVER_SOUND) && ZrGuiButton::ReadSoundSetting(own->m_strOverSound, sound))
        ReplaceEventSound(SOUND_SLOT_OVER, sound);
    return true;
}

//-----------------------------------------------------------------------------
// Registration
//-----------------------------------------------------------------------------
void ZrGuiListContainer::OnRegisterInternal()
{
    const bool first = IsFirstRegistration();
    ZrGuiSelectableWidget::OnRegisterInternal();
    if (!first)
        return;
    SetFlashPropertyBool(PROPERTY_FILL_EVERY_LINE, m_bFillEveryLine);
    SetFlashPropertyFloat(PROPERTY_MAXIMUM, m_uMaximum);
    SetAutoSelect(m_bAutoSelect);
    SetAlwaysSelected(m_bAlwaysSelected);
    CreateScrollBar();
    if (m_uContainerFlags & CONTAINER_ITEM_ABOVE) {
        const ZrFlashValue text = ContainerText8(m_strItemAbove);
        CallFlashMethod(METHOD_ITEM_ABOVE, &text, 1);
    }
    for (const ZrRefPtr<ZrGuiList>& column : std::vector<ZrRefPtr<ZrGuiList>>(m_kColumns))
        AddColumn(column.Get(), false);
    const struct
    {
        u32 m_uCode;
        bool m_bAlways;
    } listeners[] = {{512, false}, {513, false}, {520, true}, {523, false},
                     {516, false}, {521, true},  {522, false}};
    for (const auto& listener : listeners)
        if (listener.m_bAlways || List(listener.m_uCode).GetCount())
            SetFlashListener(listener.m_uCode, true);
}

void ZrGuiListContainer::CreateScrollBar()
{
    ZrString8 name(GetName());
    name.Append("ScrollBar");
    m_kScrollBar = new ZrGuiScrollBar();
    m_kScrollBar->SetName(name);
    // Subscribed and a child before the node exists: the bar registers only once its node announces itself.
    m_kScrollBar->AddPositionHandler(ZrBind<&ZrGuiListContainer::OnScroll>(this));
    AddChild(m_kScrollBar.Get());
    const ZrFlashValue args[2] = {ContainerText8(name), ContainerText8(m_strScrollBarSkin)};
    CallFlashMethod(METHOD_SCROLL_BAR, args, 2);
    m_kScrollBar->SetSoundEnabled(true);
}

void ZrGuiListContainer::OnScroll(ZrGuiWidget*, i32 position)
{
    SetFlashPropertyInt(PROPERTY_FIRST_ROW, position);
}

//-----------------------------------------------------------------------------
// Rows and columns
//-----------------------------------------------------------------------------
bool ZrGuiListContainer::AddRow(u32& index)
{
    ZrRefPtr<ZrGuiListContainer> hold(this);
    // A column that refuses leaves the ones before it grown: shrink them back so every column keeps one element
    // per row.
    auto rollBack = [&](size_t grown) {
        for (size_t c = 0; c < grown; ++c)
            m_kColumns[c]->RemoveElement(m_kColumns[c]->GetElementCount() - 1);
    };
    for (size_t c = 0; c < m_kColumns.size(); ++c)
        if (!m_kColumns[c]->AddElement()) {
            rollBack(c);
            return false;
        }
    ZrString8 name(GetName());
    name.Append("Se");
    name.Append(std::to_string(m_uRowNameCounter).c_str());
    ++m_uRowNameCounter;
    if (!(m_uContainerFlags & CONTAINER_SKIN)) {
        ZR_LOG_ERROR("%s", "Error while adding elements to the list container\n");
        rollBack(m_kColumns.size());
        return false;
    }
    ZrRefPtr<ZrGuiListSelection> row(new ZrGuiListSelection());
    row->SetName(name);
    AddChild(row.Get());
    m_kRows.push_back(row);
    row->AddRowHandler(ROW_EVENT, ZrBind<&ZrGuiListContainer::OnRowEvent>(this), 0xFFFFFFFFu);
    const ZrFlashValue args[2] = {ContainerText8(name), ContainerText8(m_strSkin)};
    CallFlashMethod(METHOD_ADD_ROW, args, 2);
    CallFlashMethod(METHOD_ROW_COMPLETE, args, 1);
    if (m_uContainerFlags & CONTAINER_ELEMENT_HINT)
        row->SetHintText(Descriptor::Widen(m_strElementHint));
    index = m_uRowCount++;
    return true;
}

bool ZrGuiListContainer::RemoveRow(u32 index)
{
    if (index >= m_uRowCount || index >= m_kRows.size())
        return false;
    // Checked before any column changes: a column without the element would leave the others a row short.
    for (const ZrRefPtr<ZrGuiList>& column : m_kColumns)
        if (index >= column->GetElementCount())
            return false;
    ZrRefPtr<ZrGuiListContainer> hold(this);
    for (const ZrRefPtr<ZrGuiList>& column : m_kColumns)
        column->RemoveElement(index);
    const ZrFlashValue value = ContainerNumber(static_cast<f32>(index));
    CallFlashMethod(METHOD_REMOVE_ROW, &value, 1);
    ZrRefPtr<ZrGuiListSelection> row = m_kRows[index];
    m_kRows.erase(m_kRows.begin() + index);
    ReleaseRow(row.Get());
    --m_uRowCount;
    return true;
}

void ZrGuiListContainer::ReleaseRow(ZrGuiListSelection* row)
{
    // The row stays a child until its node is withdrawn, as a column's elements do.
    row->RemoveRowHandler(ROW_EVENT, ZrBind<&ZrGuiListContainer::OnRowEvent>(this), 0xFFFFFFFFu);
}

void ZrGuiListContainer::SetRowCount(u32 count)
{
    SetFlashPropertyInt(PROPERTY_FIRST_ROW, 0);
    if (count == 0) {
        Clear();
        return;
    }
    u32 index = 0;
    while (m_uRowCount < count)
        if (!AddRow(index))
            return;
    while (m_uRowCount > count)
        if (!RemoveRow(count))
            return;
}

void ZrGuiListContainer::Clear()
{
    ZrRefPtr<ZrGuiListContainer> hold(this);
    for (const ZrRefPtr<ZrGuiList>& column : m_kColumns)
        column->Clear();
    CallFlashMethod(METHOD_CLEAR, nullptr, 0);
    const std::vector<ZrRefPtr<ZrGuiListSelection>> rows = std::move(m_kRows);
    m_kRows.clear();
    for (const ZrRefPtr<ZrGuiListSelection>& row : rows)
        ReleaseRow(row.Get());
    m_uRowCount = 0;
}

void ZrGuiListContainer::AddColumn(ZrGuiList* list, bool append)
{
    if (!list)
        return;
    if (append)
        m_kColumns.push_back(ZrRefPtr<ZrGuiList>(list));
    const ZrFlashValue args[2] = {ContainerText8(list->GetName()), ContainerText8(m_strListType)};
    CallFlashMethod(METHOD_ADD_COLUMN, args, 2);
}

ZrGuiList* ZrGuiListContainer::GetColumn(u32 index) const
{
    return index < m_kColumns.size() ? m_kColumns[index].Get() : nullptr;
}

void ZrGuiListContainer::SetRowSelected(u32 index, bool selected)
{
    if (index >= m_kRows.size())
        return;
    ZrFlashValue args[2];
    args[0].SetBool(selected);
    args[1].SetNumber(static_cast<f32>(index));
    CallFlashMethod(METHOD_ROW_SELECTED, args, 2);
}

ZrGuiWidget* ZrGuiListContainer::GetCellWidget(u32 column, u32 row) const
{
    const ZrGuiList* list = column < m_kColumns.size() ? m_kColumns[column].Get() : nullptr;
    return list ? list->GetElement(row) : nullptr;
}

ZrGuiListSelection* ZrGuiListContainer::GetRow(u32 index) const
{
    return index < m_kRows.size() ? m_kRows[index].Get() : nullptr;
}

void ZrGuiListContainer::SetAutoSelect(bool flag)
{
    SetFlashPropertyBool(PROPERTY_AUTO_SELECT, flag);
    m_bAutoSelect = flag;
}

void ZrGuiListContainer::SetAlwaysSelected(bool flag)
{
    SetFlashPropertyBool(PROPERTY_ALWAYS_SELECTED, flag);
    m_bAlwaysSelected = flag;
}

i32 ZrGuiListContainer::GetSelectedIndex()
{
    i32 index = 0;
    GetFlashPropertyInt(index, PROPERTY_SELECTED_INDEX);
    return index;
}

void ZrGuiListContainer::SetSelectedIndex(i32 index)
{
    SetFlashPropertyInt(PROPERTY_SELECTED_INDEX, index);
}

void ZrGuiListContainer::ResetSelection()
{
    CallFlashMethod(METHOD_RESET_SELECTION, nullptr, 0);
}

//-----------------------------------------------------------------------------
// Handlers and events
//-----------------------------------------------------------------------------
void ZrGuiListContainer::AddContainerHandler(u32 code, const ZrGuiHandler& handler)
{
    if (code < FIRST_EVENT || code > LAST_EVENT)
        return;
    if (List(code).GetCount() == 0)
        SetFlashListener(code, true);
    ListAdd(List(code), handler);
}

void ZrGuiListContainer::RemoveContainerHandler(u32 code, const ZrGuiHandler& handler)
{
    if (code < FIRST_EVENT || code > LAST_EVENT)
        return;
    ListRemove(List(code), handler);
    // 520 and 521 stay on: registration switches them on without handlers.
    if (List(code).GetCount() == 0 && code != EVENT_ITEM_ABOVE && code != EVENT_ROW_OVER)
        SetFlashListener(code, false);
}

u32 ZrGuiListContainer::GetContainerHandlerCount(u32 code) const
{
    return code >= FIRST_EVENT && code <= LAST_EVENT ? m_akHandlers[code - FIRST_EVENT].GetCount() : 0;
}

void ZrGuiListContainer::OnRowEvent(ZrGuiWidget* row, i32 value)
{
    ListCall(m_kRowEvents, row, value);
}

void ZrGuiListContainer::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiSelectableWidget::OnEvent(code, args, count);
    if (code < 512 || code > 767)
        return;
    if (code > LAST_EVENT) {
        ZR_LOG_WARNING("ZrGuiListContainer::OnEvent: Unhandled event id 0x%08x\n", code);
        return;
    }
    ZrRefPtr<ZrGuiListContainer> hold(this);
    i32 value = 0;
    switch (code) {
    case 512: value = ArgBool(args, count, 0, false) ? 1 : 0; break;
    case 513: value = static_cast<i32>(ZrGuiListSelection::FrameLabelToState(ArgString(args, count, 0))); break;
    case 517:
    case 518:
    case 520: break;
    default: value = ArgInt(args, count, 0); break;
    }
    ListCall(List(code), this, value);
    switch (code) {
    case 516:
    case 520:
    case 523: PlaySound(GetEventSound(SOUND_SLOT_CLICK)); break;
    case 517:
    case 521: PlaySound(GetEventSound(SOUND_SLOT_OVER)); break;
    default: break;
    }
}
