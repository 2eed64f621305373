// ZrGuiTextInput: the field's descriptor, registration, events and editing through the input-string manager.
#include "gui/ZrGuiTextInput.h"

#include "app/ZrGameStream.h"
#include "app/ZrInputStringManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiLabel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"

#include <string>

namespace
{
void BuildTextInput(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrGuiTextInput, &ZrGuiTextInput::SetText>(type, "SetLabel");
}

const ZrConstString8 INPUT_EMPTY_KEY("ZR_GUI_EMPTY");

// Both delegate lists of the manager take (object, text, unused).
ZrDelegate ManagerDelegate(ZrGuiTextInput* input, ZrDelegate::FunctionPointers2 function)
{
    return ZrDelegate(input, function);
}

struct SelectionCall
{
    ZrGuiTextInput* m_pInput;
    i32 m_iFirst, m_iSecond;
};

// Stored type-erased through the generic function type, which converts to and from any other without a warning.
ZrDelegate SelectionDelegate(void* object, ZrGuiTextInput::SelectionFunction function)
{
    ZrDelegate d(object, static_cast<ZrDelegate::Function0>(nullptr));
    d.m_pFunction = reinterpret_cast<ZrDelegate::AnyFunction>(function);
    return d;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTextInput, "ZrGuiTextInput", ZrGuiWidget, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiTextInput,
                             6, BuildTextInput)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTextInput::Descriptor, "ZrGuiTextInput::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiTextInput_Descriptor, 6, nullptr)

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------
bool ZrGuiTextInput::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiTextInput::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (ReadTextAttribute(stream, node, u"text", m_strText))
        m_uInputFlags |= INPUT_TEXT_KEY;
    if (ReadTextAttribute(stream, node, u"defaultText", m_strDefaultText))
        m_uInputFlags |= INPUT_DEFAULT_TEXT;
    ZrString8 text;
    if (ReadTextAttribute(stream, node, u"maxChars", text)) {
        if (!ZrGuiLabel::Descriptor::ParseUnsigned(text, m_uMaxChars)) {
            ZR_LOG_WARNING("ZrGuiTextInput::Descriptor::StreamLoad() Value '%s' is not valid for attribute '%s'\n",
                           text.CStr(), "maxChars");
            return false;
        }
        m_uInputFlags |= INPUT_MAX_CHARS;
    }
    ZrString8 password;
    ReadTextAttribute(stream, node, u"showAsPassword", password);
    m_bPassword = password == ZrString8("true");
    m_uInputFlags |= INPUT_PASSWORD;
    return true;
}

bool ZrGuiTextInput::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uInputFlags & INPUT_TEXT_KEY)
        node->SetAttribute(ZrConstString16(u"text"), Widen(m_strText));
    if (m_uInputFlags & INPUT_DEFAULT_TEXT)
        node->SetAttribute(ZrConstString16(u"defaultText"), Widen(m_strDefaultText));
    if (m_uInputFlags & INPUT_MAX_CHARS)
        node->SetAttribute(ZrConstString16(u"maxChars"), Widen(ZrString8(std::to_string(m_uMaxChars).c_str())));
    if (m_uInputFlags & INPUT_PASSWORD)
        node->SetAttribute(ZrConstString16(u"showAsPassword"), ZrConstString16(m_bPassword ? u"true" : u"false"));
    return true;
}

//-----------------------------------------------------------------------------
// ZrGuiTextInput
//-----------------------------------------------------------------------------
ZrGuiTextInput::~ZrGuiTextInput()
{
    EndEdit(false);
    if (m_bSubscribed)
        if (ZrInputStringManager* manager = ZrInputStringManager::Instance()) {
            manager->OnTextChanged().Remove(ManagerDelegate(this, &OnManagerTextChanged));
            manager->OnTextCommitted().Remove(ManagerDelegate(this, &OnManagerTextCommitted));
        }
}

void ZrGuiTextInput::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiTextInput::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiTextInput Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 flags = own ? own->m_uInputFlags : 0;
    m_strTextKey = (flags & INPUT_TEXT_KEY) ? own->m_strText : ZrString8(INPUT_EMPTY_KEY);
    m_strDefaultText = (flags & INPUT_DEFAULT_TEXT) ? own->m_strDefaultText : ZrString8(INPUT_EMPTY_KEY);
    m_uInputFlags |= INPUT_TEXT_KEY | INPUT_DEFAULT_TEXT;
    if (flags & INPUT_MAX_CHARS) {
        m_iMaxChars = static_cast<i32>(own->m_uMaxChars);
        m_uInputFlags |= INPUT_MAX_CHARS;
    }
    if (flags & INPUT_PASSWORD) {
        m_bPassword = own->m_bPassword;
        m_uInputFlags |= INPUT_PASSWORD;
    }
    return true;
}

void ZrGuiTextInput::OnRegisterInternal()
{
    const bool first = IsFirstRegistration();
    ZrGuiWidget::OnRegisterInternal();
    if (first) {
        if (m_uInputFlags & INPUT_TEXT_KEY)
            SetTextKey(ZrString8(m_strTextKey));
    } else {
        SetPropertyString(PROPERTY_INPUT_TEXT, m_strText);
    }
    if (m_uInputFlags & INPUT_DEFAULT_TEXT)
        SetPropertyString(PROPERTY_DEFAULT_TEXT, Descriptor::Widen(m_strDefaultText));
    if (m_uInputFlags & INPUT_MAX_CHARS)
        SetMaxChars(m_iMaxChars);
    if (m_uInputFlags & INPUT_PASSWORD)
        SetFlashPropertyBool(PROPERTY_PASSWORD, m_bPassword);
    SetFlashListener(EVENT_TEXT_REQUEST, true);
}

void ZrGuiTextInput::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiWidget::OnEvent(code, args, count);
    if ((code & 0xFF00) != 0x100)
        return;
    ZrRefPtr<ZrGuiTextInput> hold(this);
    ZrInputStringManager* manager = ZrInputStringManager::Instance();
    switch (code) {
    case EVENT_TEXT_REQUEST: SetPropertyString(PROPERTY_INPUT_TEXT, m_strText); return;
    case EVENT_CARET: {
        const i32 caret = ArgInt(args, count, 0);
        if (m_bEditing && manager) {
            // The manager starts again from the node's text, its caret where the pointer put it.
            const ZrString16 text = GetText();
            manager->EndInput(false);
            manager->BeginInput(text, ReadMaximum());
            manager->SetCursorPosition(caret);
        }
        ListCall(m_kCaretHandlers, this, caret);
        return;
    }
    case EVENT_SUBMIT:
        // As the keyboard's Enter through the text input: the manager's commit reaches every listener of it.
        if (m_bEditing && manager)
            manager->EndInput(true);
        return;
    case EVENT_SELECTION: {
        const i32 a = ArgInt(args, count, 0), b = ArgInt(args, count, 1);
        if (m_bEditing && manager)
            manager->SetSelection(b, a);
        SelectionCall call{this, b, a};
        m_kSelectionHandlers.InvokeEach(&CallSelection, &call);
        return;
    }
    default: ZR_LOG_WARNING("ZrGuiTextInput::OnEvent: Unhandled event id 0x%08x\n", code); return;
    }
}

void ZrGuiTextInput::SetText(const ZrString16& text)
{
    m_strText = text;
    SetPropertyString(PROPERTY_INPUT_TEXT, m_strText);
}

void ZrGuiTextInput::SetTextKey(const ZrStringBase8& key)
{
    m_strTextKey = ZrString8(key);
    m_uInputFlags |= INPUT_TEXT_KEY;
    ZrStringBase16 view;
    ZrString16 text;
    // A missing key: the table's read logs its own line; an 8-bit setting is no localised text.
    const ZrSettingsRecord* record = ZrSettings::Find(m_strTextKey.CStr());
    if (record && (record->m_uFlags & ZrSettings::TYPE_MASK) != ZrSettings::TYPE_UCS2)
        ZR_LOG_WARNING("ZrGuiTextInput: the text setting %s is no 16-bit text\n", m_strTextKey.CStr());
    else if (ZrSettings::GetValue64(m_strTextKey.CStr(), ZrSettings::RIGHTS_MASK, &view))
        text = ZrString16(view);
    SetText(text);
}

ZrString16 ZrGuiTextInput::GetText()
{
    ZrFlashValue value;
    GetFlashProperty(PROPERTY_INPUT_TEXT, value);
    return value.GetType() == ZrFlashValue::TYPE_STRING ? value.GetString() : ZrString16();
}

void ZrGuiTextInput::SetMaxChars(i32 count)
{
    SetFlashPropertyInt(PROPERTY_MAX_CHARS, count);
}

void ZrGuiTextInput::SetCaretPosition(i32 position)
{
    SetFlashPropertyInt(PROPERTY_CARET, position);
}

void ZrGuiTextInput::BeginEdit(i32 caret)
{
    ZrInputStringManager* manager = ZrInputStringManager::Instance();
    if (m_bEditing || !manager)
        return;
    m_strTextBeforeEdit = m_strText;
    if (!m_bSubscribed) {
        manager->OnTextChanged().Add(ManagerDelegate(this, &OnManagerTextChanged));
        manager->OnTextCommitted().Add(ManagerDelegate(this, &OnManagerTextCommitted));
        m_bSubscribed = true;
    }
    if (!manager->BeginInput(GetText(), ReadMaximum())) {
        ZR_LOG_WARNING("%s", "ZrGuiTextInput::BeginEdit: the text input is held by another field\n");
        return;
    }
    manager->SetCursorPosition(caret);
    SetFlashListener(EVENT_CARET, true);
    SetFlashListener(EVENT_SELECTION, true);
    SetFlashListener(EVENT_SUBMIT, true);
    m_bEditing = true;
}

i32 ZrGuiTextInput::ReadMaximum()
{
    i32 maximum = 0;
    GetFlashPropertyInt(maximum, PROPERTY_MAX_CHARS);
    // A maximum the node never got reads 0, which would cut the text to nothing: no limit instead.
    return !(m_uInputFlags & INPUT_MAX_CHARS) && maximum == 0 ? -1 : maximum;
}

void ZrGuiTextInput::EndEdit(bool commit)
{
    if (!m_bEditing)
        return;
    // Not editing first: the manager's own commit notification must not end the edit twice.
    m_bEditing = false;
    SetFlashListener(EVENT_CARET, false);
    SetFlashListener(EVENT_SELECTION, false);
    SetFlashListener(EVENT_SUBMIT, false);
    if (ZrInputStringManager* manager = ZrInputStringManager::Instance())
        manager->EndInput(false);
    if (commit) {
        ZrRefPtr<ZrGuiTextInput> hold(this);
        ListCall(m_kCommitHandlers, this, 0);
    } else {
        m_strText = m_strTextBeforeEdit;
    }
}

void ZrGuiTextInput::AddSelectionHandler(void* object, SelectionFunction function)
{
    m_kSelectionHandlers.Add(SelectionDelegate(object, function));
}

void ZrGuiTextInput::RemoveSelectionHandler(void* object, SelectionFunction function)
{
    m_kSelectionHandlers.Remove(SelectionDelegate(object, function));
}

void ZrGuiTextInput::CallSelection(const ZrDelegate& delegate, void* context)
{
    const auto* call = static_cast<const SelectionCall*>(context);
    reinterpret_cast<SelectionFunction>(delegate.m_pFunction)(delegate.m_pObject, call->m_pInput, call->m_iFirst,
                                                              call->m_iSecond);
}

void ZrGuiTextInput::OnManagerTextChanged(void* object, void* text, void*)
{
    auto* self = static_cast<ZrGuiTextInput*>(object);
    ZrInputStringManager* manager = ZrInputStringManager::Instance();
    if (!self->m_bEditing || !text || !manager)
        return;
    self->SetText(*static_cast<const ZrString16*>(text));
    self->SetCaretPosition(manager->GetCursorPosition());
    ZrRefPtr<ZrGuiTextInput> hold(self);
    ListCall(self->m_kTextChangedHandlers, self, manager->GetCursorPosition());
}

void ZrGuiTextInput::OnManagerTextCommitted(void* object, void* text, void*)
{
    auto* self = static_cast<ZrGuiTextInput*>(object);
    if (!self->m_bEditing || !text)
        return;
    self->SetText(*static_cast<const ZrString16*>(text));
    self->EndEdit(true);
}
