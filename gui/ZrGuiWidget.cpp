// ZrGuiWidget: the widget base's descriptor, registration, base events and calls to its node; the least form's
// lookups, recorded state and handlers, and the "<layout>" reader.
#include "gui/ZrGuiWidget.h"

#include "app/ZrGameInputState.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiMovie.h"
#include "rtti/ZrEventId.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// The script names read the node's properties, as the Read forms do.
void BuildGuiWidget(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrGuiWidget, &ZrGuiWidget::ReadDisabled>(type, "IsDisabled");
    ZrRttiRegisterMethod<ZrGuiWidget, &ZrGuiWidget::ReadFocussed>(type, "IsFocussed");
    ZrRttiRegisterMethod<ZrGuiWidget, &ZrGuiWidget::ReadVisible>(type, "IsVisible");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiWidget, "ZrGuiWidget", ZrGuiObject, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiWidget, 6,
                             BuildGuiWidget)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiWidget::Descriptor, "ZrGuiWidget::Descriptor", ZrGuiObject::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiWidget_Descriptor, 6, nullptr)

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------
namespace
{
// Each byte widened to one UTF-16 unit, as the 8-bit texts travel to ActionScript.
ZrString16 Widen(const ZrStringBase8& text)
{
    ZrString16 out;
    for (u32 i = 0; i < text.Length(); ++i)
        out.AppendChar(static_cast<char16_t>(static_cast<u8>(text.CStr()[i])));
    return out;
}

// "true" and "false" only; any other text sets nothing.
bool ReadBoolText(const ZrString16& text, bool& out)
{
    if (text == ZrString16(u"true")) {
        out = true;
        return true;
    }
    if (text == ZrString16(u"false")) {
        out = false;
        return true;
    }
    return false;
}

// Attribute texts are bounded: a layout is outside input.
constexpr u32 MAX_ATTRIBUTE = 4096;

bool ReadText(ZrGameStream& stream, ZrXmlNode* node, const char16_t* name, ZrString8& out)
{
    ZrString16 text;
    bool found = false;
    if (!stream.ReadOptionalAttribute(node, ZrConstString16(name), text, found) || !found ||
        text.Length() > MAX_ATTRIBUTE)
        return false;
    out.FromString16(text);
    return true;
}
} // namespace

bool ZrGuiWidget::Descriptor::ReadTextAttribute(ZrGameStream& stream, ZrXmlNode* node, const char16_t* name,
                                                ZrString8& out)
{
    return node && ReadText(stream, node, name, out);
}

bool ZrGuiWidget::Descriptor::ReadBoolAttribute(ZrGameStream& stream, ZrXmlNode* node, const char16_t* name,
                                                bool& out)
{
    ZrString16 text;
    bool found = false;
    return node && stream.ReadOptionalAttribute(node, ZrConstString16(name), text, found) && found &&
           ReadBoolText(text, out);
}

ZrString16 ZrGuiWidget::Descriptor::Widen(const ZrStringBase8& text)
{
    return ::Widen(text);
}

bool ZrGuiWidget::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiObject::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuWidget::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return true;
    if (ReadText(stream, node, u"hint", m_strHint))
        m_uFlags |= ATTRIBUTE_HINT;
    ZrString16 visible;
    bool found = false;
    if (stream.ReadOptionalAttribute(node, ZrConstString16(u"visible"), visible, found) && found &&
        ReadBoolText(visible, m_bVisible))
        m_uFlags |= ATTRIBUTE_VISIBLE;
    if (ReadText(stream, node, u"type", m_strType))
        m_uFlags |= ATTRIBUTE_TYPE;
    if (ReadText(stream, node, u"rightmostType", m_strRightmostType))
        m_uFlags |= ATTRIBUTE_RIGHTMOST_TYPE;
    if (ReadText(stream, node, u"soundConfig", m_strSoundConfig)) {
        m_uFlags |= ATTRIBUTE_SOUND_CONFIG;
        LoadSoundConfig(ZrPath(Widen(m_strSoundConfig)));
    }
    return true;
}

void ZrGuiWidget::Descriptor::LoadSoundConfig(const ZrPath& path)
{
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", ZrNarrow(path.ToString16()).CStr(),
                     "the document could not be read");
        return;
    }
    if (root->GetName() != ZrString16(u"SoundConfigUI"))
        return;
    for (u32 i = 0; i < root->GetChildCount() && m_kSounds.size() < MAX_ATTRIBUTE; ++i) {
        const ZrXmlNode* element = root->GetChild(i);
        ZrString16 event, sound;
        if (element->GetName() != ZrString16(u"Sounddef") || !element->GetAttribute(u"eventID", event) ||
            !element->GetAttribute(u"soundID", sound))
            continue;
        SoundDefinition definition;
        definition.m_strEventId.FromString16(event);
        definition.m_strSoundId.FromString16(sound);
        m_kSounds.push_back(definition);
    }
}

bool ZrGuiWidget::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiObject::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uFlags & ATTRIBUTE_HINT)
        node->SetAttribute(ZrConstString16(u"hint"), Widen(m_strHint));
    if (m_uFlags & ATTRIBUTE_VISIBLE)
        node->SetAttribute(ZrConstString16(u"visible"), ZrConstString16(m_bVisible ? u"true" : u"false"));
    if (m_uFlags & ATTRIBUTE_TYPE)
        node->SetAttribute(ZrConstString16(u"type"), Widen(m_strType));
    if (m_uFlags & ATTRIBUTE_RIGHTMOST_TYPE)
        node->SetAttribute(ZrConstString16(u"rightmostType"), Widen(m_strRightmostType));
    if (m_uFlags & ATTRIBUTE_SOUND_CONFIG)
        node->SetAttribute(ZrConstString16(u"soundConfig"), Widen(m_strSoundConfig));
    return true;
}

void ZrGuiWidget::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiWidget::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiObject::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiWidget Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    if (!own)
        return true;
    m_uAttributeFlags |= own->m_uFlags;
    if (own->m_uFlags & ATTRIBUTE_HINT)
        m_strHintKey = own->m_strHint;
    if (own->m_uFlags & ATTRIBUTE_VISIBLE)
        m_bHiddenByLayout = !own->m_bVisible;
    if (own->m_uFlags & ATTRIBUTE_TYPE)
        m_strType = own->m_strType;
    if (own->m_uFlags & ATTRIBUTE_RIGHTMOST_TYPE)
        m_strRightmostType = own->m_strRightmostType;
    if (own->m_uFlags & ATTRIBUTE_SOUND_CONFIG)
        m_strSoundConfig = own->m_strSoundConfig;
    m_kSounds.insert(m_kSounds.end(), own->m_kSounds.begin(), own->m_kSounds.end());
    return true;
}

//-----------------------------------------------------------------------------
// Registration, events and the calls to the node
//-----------------------------------------------------------------------------
void ZrGuiWidget::OnRegisterInternal()
{
    ZrGuiObject::OnRegisterInternal();
    for (u32 code = 0; code < EVENT_LIST_COUNT; ++code)
        if (m_akEventLists[code].GetCount())
            SetFlashListener(code, true);
    SetFlashListener(EVENT_POINTER_OVER, true);
    SetFlashListener(EVENT_POINTER_OUT, true);
    if (m_bHiddenByLayout) {
        SetDisabled(true);
        SetVisible(false);
    }
    if (!m_kSounds.empty()) {
        CallFlashMethod(METHOD_CLEAR_SOUNDS, nullptr, 0);
        for (const SoundDefinition& sound : m_kSounds) {
            ZrFlashValue args[2];
            args[0].SetString(Widen(sound.m_strEventId));
            args[1].SetString(Widen(sound.m_strSoundId));
            CallFlashMethod(METHOD_ADD_SOUND, args, 2);
        }
    }
}

namespace
{
// The hint events go out through the queue; a removal (priority 0) queued in the same frame is served before a
// showing (the lowest priority).
void PostHintEvent(const ZrEventId& id, i32 priority, ZrGuiHintText* data)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events)
        return;
    ZrEventMessage message(&id, data);
    message.SetPriority(priority);
    if (!events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

// The parent when it is a tooltip bar (a class of a later part of the GUI, found by name).
ZrGuiWidget* TooltipBarOf(ZrGuiObject* parent)
{
    static const ZrRttiGenericClass* s_pBar = nullptr;
    if (!s_pBar)
        s_pBar = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrGuiTooltipBar"));
    if (!parent || !s_pBar || !ZrRttiClass::IsKindOf(parent->GetRtti(), s_pBar))
        return nullptr;
    return ZrRttiKindCast<ZrGuiWidget>(parent);
}
} // namespace

void ZrGuiWidget::OnEvent(u32 code, const ZrFlashValue*, u32)
{
    if (code & 0xFF00)
        return;
    ZrRefPtr<ZrGuiWidget> hold(this);
    switch (code) {
    case EVENT_GENERIC_0:
    case EVENT_GENERIC_1:
    case EVENT_FOCUS_GAINED:
    case EVENT_FOCUS_LOST:
        ListCall(m_akEventLists[code], this, 0);
        return;
    case EVENT_POINTER_OVER: {
        SetCall(m_kPointerOverSet, this, 0);
        PlaySound(GetEventSound(SOUND_SLOT_OVER));
        ZrString16 hint;
        if (!GetHintText(hint))
            return;
        if (ZrGuiWidget* bar = TooltipBarOf(GetParent())) {
            bar->SetPropertyString(PROPERTY_SECOND_TEXT, hint);
            bar->SetVisible(true);
            bar->SetDisabled(false);
        } else {
            const ZrVec3 position =
                (m_uAttributeFlags & ATTRIBUTE_HINT_POSITION) ? m_kHintPosition : ZrVec3(1.0f, 1.0f, 1.0f);
            ZrRefPtr<ZrGuiHintText> data(new ZrGuiHintText(hint, position));
            PostHintEvent(g_kEventGuiShowHintText, INT32_MIN, data.Get());
        }
        m_bHintShown = true;
        return;
    }
    case EVENT_POINTER_OUT:
        SetCall(m_kPointerOutSet, this, 0);
        if (m_bHintShown) {
            if (ZrGuiWidget* bar = TooltipBarOf(GetParent()))
                bar->SetPropertyString(PROPERTY_SECOND_TEXT, ZrString16());
            else
                PostHintEvent(g_kEventGuiRemoveHintText, 0, nullptr);
        }
        m_bHintShown = false;
        return;
    default:
        ZR_LOG_WARNING("ZrGuiWidget::OnEvent: Unhandled event id 0x%08x\n", code);
        return;
    }
}

//-----------------------------------------------------------------------------
// Handlers
//-----------------------------------------------------------------------------
namespace
{
// Handlers travel through the delegate containers under their types and are cast back to their own for the call.
// Through the untyped function type, which converts to and from any other.
ZrDelegate ToDelegate(const ZrGuiHandler& handler)
{
    ZrDelegate d(handler.m_pObject, static_cast<ZrDelegate::Function0>(nullptr));
    d.m_pFunction = reinterpret_cast<ZrDelegate::AnyFunction>(handler.m_pFunction);
    return d;
}

ZrEventDelegate ToEventDelegate(const ZrGuiHandler& handler)
{
    return ZrEventDelegate{handler.m_pObject, reinterpret_cast<ZrEventHandler>(
                                                  reinterpret_cast<ZrDelegate::AnyFunction>(handler.m_pFunction))};
}

struct CallArguments
{
    ZrGuiWidget* m_pWidget;
    i32 m_iValue;
};

void CallListEntry(const ZrDelegate& d, void* context)
{
    const CallArguments* args = static_cast<const CallArguments*>(context);
    reinterpret_cast<ZrGuiHandlerFunction>(d.m_pFunction)(d.m_pObject, args->m_pWidget, args->m_iValue);
}

void CallSetEntry(const ZrEventDelegate& d, void* context)
{
    const CallArguments* args = static_cast<const CallArguments*>(context);
    reinterpret_cast<ZrGuiHandlerFunction>(reinterpret_cast<ZrDelegate::AnyFunction>(d.m_pFunction))(
        d.m_pObject, args->m_pWidget, args->m_iValue);
}
} // namespace

void ZrGuiWidget::ListAdd(ZrDelegateList& list, const ZrGuiHandler& handler)
{
    list.Add(ToDelegate(handler));
}

void ZrGuiWidget::ListRemove(ZrDelegateList& list, const ZrGuiHandler& handler)
{
    list.Remove(ToDelegate(handler));
}

void ZrGuiWidget::ListCall(ZrDelegateList& list, ZrGuiWidget* widget, i32 value)
{
    CallArguments args{widget, value};
    list.InvokeEach(&CallListEntry, &args);
}

void ZrGuiWidget::SetAdd(ZrDelegateSet& set, const ZrGuiHandler& handler, u32 mask)
{
    set.Add(mask, ToEventDelegate(handler));
}

void ZrGuiWidget::SetRemove(ZrDelegateSet& set, const ZrGuiHandler& handler, u32 mask)
{
    set.Remove(ToEventDelegate(handler), mask);
}

u32 ZrGuiWidget::SetMask(const ZrDelegateSet& set, const ZrGuiHandler& handler)
{
    return set.GetMask(ToEventDelegate(handler));
}

void ZrGuiWidget::SetCall(ZrDelegateSet& set, ZrGuiWidget* widget, i32 value)
{
    CallArguments args{widget, value};
    set.InvokeMaskedEach(GetCurrentInputMask(), &CallSetEntry, &args);
}

u32 ZrGuiWidget::GetCurrentInputMask()
{
    ZrGameInputState* states = ZrGameInputState::Instance();
    return states ? states->GetCurrentLayer() : ZrGameInputState::DEFAULT_LAYER;
}

i32 ZrGuiWidget::ArgInt(const ZrFlashValue* args, u32 count, u32 k)
{
    if (!args || count <= k || args[k].GetType() != ZrFlashValue::TYPE_NUMBER)
        return 0;
    const f32 number = args[k].GetNumber();
    return number > -2147483648.0f && number < 2147483648.0f ? static_cast<i32>(std::trunc(number)) : 0;
}

bool ZrGuiWidget::ArgBool(const ZrFlashValue* args, u32 count, u32 k, bool fallback)
{
    if (!args || count <= k || args[k].GetType() != ZrFlashValue::TYPE_BOOL)
        return fallback;
    return args[k].GetBool();
}

ZrString16 ZrGuiWidget::ArgString(const ZrFlashValue* args, u32 count, u32 k)
{
    if (!args || count <= k || args[k].GetType() != ZrFlashValue::TYPE_STRING)
        return ZrString16();
    return ZrString16(args[k].GetString());
}

void ZrGuiWidget::AddEventListHandler(u32 code, const ZrGuiHandler& handler)
{
    if (code >= EVENT_LIST_COUNT)
        return;
    if (m_akEventLists[code].GetCount() == 0)
        SetFlashListener(code, true);
    ListAdd(m_akEventLists[code], handler);
}

void ZrGuiWidget::RemoveEventListHandler(u32 code, const ZrGuiHandler& handler)
{
    if (code >= EVENT_LIST_COUNT)
        return;
    ListRemove(m_akEventLists[code], handler);
    if (m_akEventLists[code].GetCount() == 0)
        SetFlashListener(code, false);
}

void ZrGuiWidget::AddPointerOverHandler(const ZrGuiHandler& handler, u32 mask)
{
    SetAdd(m_kPointerOverSet, handler, mask);
}

void ZrGuiWidget::RemovePointerOverHandler(const ZrGuiHandler& handler, u32 mask)
{
    SetRemove(m_kPointerOverSet, handler, mask);
}

void ZrGuiWidget::AddPointerOutHandler(const ZrGuiHandler& handler, u32 mask)
{
    SetAdd(m_kPointerOutSet, handler, mask);
}

void ZrGuiWidget::RemovePointerOutHandler(const ZrGuiHandler& handler, u32 mask)
{
    SetRemove(m_kPointerOutSet, handler, mask);
}

//-----------------------------------------------------------------------------
// Hints and focus
//-----------------------------------------------------------------------------
bool ZrGuiWidget::GetHintText(ZrString16& out) const
{
    if (m_uAttributeFlags & ATTRIBUTE_HINT) {
        const ZrSettingsRecord* record = ZrSettings::Find(m_strHintKey.CStr());
        if (!record || (record->m_uFlags & ZrSettings::TYPE_MASK) != ZrSettings::TYPE_UCS2)
            return false;
        ZrStringBase16 view;
        if (!ZrSettings::GetValue64(m_strHintKey.CStr(), ZrSettings::RIGHTS_MASK, &view))
            return false;
        out = ZrString16(view);
        return true;
    }
    if (m_strHintText.Length() == 0)
        return false;
    out = m_strHintText;
    return true;
}

void ZrGuiWidget::SetHintText(const ZrStringBase16& text)
{
    m_strHintText = ZrString16(text);
    m_uAttributeFlags &= ~(ATTRIBUTE_HINT | ATTRIBUTE_HINT_POSITION);
}

void ZrGuiWidget::SetHintPosition(const ZrVec3& position)
{
    m_kHintPosition = position;
    m_uAttributeFlags |= ATTRIBUTE_HINT_POSITION;
}

void ZrGuiWidget::SetFocussed(bool focussed)
{
    ZrFlashValue current;
    GetFlashProperty(PROPERTY_FOCUSSED, current);
    if (current.GetType() == ZrFlashValue::TYPE_BOOL)
        SetFlashPropertyBool(PROPERTY_FOCUSSED, focussed);
    else
        SetFlashPropertyReal(PROPERTY_FOCUSSED, focussed ? 1.0f : 0.0f);
}

bool ZrGuiWidget::ReadDisabled()
{
    GetFlashPropertyBool(m_bDisabled, PROPERTY_DISABLED);
    return m_bDisabled;
}

bool ZrGuiWidget::ReadFocussed()
{
    ZrFlashValue value;
    GetFlashProperty(PROPERTY_FOCUSSED, value);
    if (value.GetType() == ZrFlashValue::TYPE_BOOL)
        return value.GetBool();
    return value.GetType() == ZrFlashValue::TYPE_NUMBER && value.GetNumber() != 0.0f;
}

bool ZrGuiWidget::ReadVisible()
{
    GetFlashPropertyBool(m_bVisible, PROPERTY_VISIBLE);
    return m_bVisible;
}

void ZrGuiWidget::CallFlashMethod(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiMovie* movie = GetMovie();
    if (!movie || count > MAX_METHOD_ARGUMENTS)
        return;
    movie->CallWidgetMethod(GetAddressGuiId(), code, args, count);
}

void ZrGuiWidget::SetFlashListener(u32 code, bool enable)
{
    ZrGuiMovie* movie = GetMovie();
    if (!movie)
        return;
    ZrFlashValue values[3];
    values[0].SetNumber(GuiIdToNumber(GetAddressGuiId()));
    values[1].SetNumber(static_cast<f32>(code));
    values[2].SetBool(enable);
    movie->InvokeWidgetFunction("ZrWidgetComLstn", values, 3, nullptr);
}

void ZrGuiWidget::SetFlashProperty(u32 code, const ZrFlashValue& value)
{
    SendFlashProperty(code, value);
}

void ZrGuiWidget::GetFlashProperty(u32 code, ZrFlashValue& value)
{
    ZrGuiMovie* movie = GetMovie();
    if (!movie)
        return;
    ZrFlashValue values[2];
    values[0].SetNumber(GuiIdToNumber(GetAddressGuiId()));
    values[1].SetNumber(static_cast<f32>(code));
    movie->InvokeWidgetFunction("ZrWidgetComPrpG", values, 2, &value);
}

void ZrGuiWidget::SetFlashPropertyInt(u32 code, i32 value)
{
    ZrFlashValue v;
    v.SetNumber(static_cast<f32>(value));
    SetFlashProperty(code, v);
}

void ZrGuiWidget::SetFlashPropertyFloat(u32 code, u32 value)
{
    ZrFlashValue v;
    v.SetNumber(static_cast<f32>(value));
    SetFlashProperty(code, v);
}

void ZrGuiWidget::SetFlashPropertyReal(u32 code, f32 value)
{
    ZrFlashValue v;
    v.SetNumber(value);
    SetFlashProperty(code, v);
}

void ZrGuiWidget::SetFlashPropertyBool(u32 code, bool value)
{
    ZrFlashValue v;
    v.SetBool(value);
    SetFlashProperty(code, v);
}

void ZrGuiWidget::SetFlashPropertyString8(u32 code, const ZrStringBase8& text)
{
    ZrFlashValue v;
    v.SetString(Widen(ZrString8(text)));
    SetFlashProperty(code, v);
}

void ZrGuiWidget::SetPropertyString(u32 code, const ZrStringBase16& text)
{
    SendFlashText(code, text);
}

void ZrGuiWidget::GetFlashPropertyBool(bool& out, u32 code)
{
    ZrFlashValue value;
    GetFlashProperty(code, value);
    out = value.GetType() == ZrFlashValue::TYPE_BOOL && value.GetBool();
}

void ZrGuiWidget::GetFlashPropertyInt(i32& out, u32 code)
{
    ZrFlashValue value;
    GetFlashProperty(code, value);
    const f32 number = value.GetType() == ZrFlashValue::TYPE_NUMBER ? value.GetNumber() : 0.0f;
    out = number > -2147483648.0f && number < 2147483648.0f ? static_cast<i32>(number) : 0;
}

void ZrGuiWidget::SetDisabled(bool disabled)
{
    SetFlashPropertyBool(PROPERTY_DISABLED, disabled);
    m_bDisabled = disabled;
}

void ZrGuiWidget::SetVisible(bool visible)
{
    m_bVisible = visible;
    SetFlashPropertyBool(PROPERTY_VISIBLE, visible);
}

void ZrGuiWidget::ApplyParentVisibility(bool parentVisible)
{
    SetFlashPropertyBool(PROPERTY_VISIBLE, parentVisible && m_bVisible);
}

ZrGuiWidget* ZrGuiWidget::FindChild(const ZrStringBase8& name) const
{
    const ZrString8 wanted(name);
    for (u32 i = 0; i < GetChildCount(); ++i) {
        ZrGuiWidget* child = ZrRttiKindCast<ZrGuiWidget>(GetChild(i));
        if (!child)
            continue;
        if (child->GetName() == wanted)
            return child;
        if (ZrGuiWidget* found = child->FindChild(name))
            return found;
    }
    return nullptr;
}

f32 ColorToNumber(const ZrColor& colour)
{
    auto channel = [](f32 c) { return static_cast<u32>(std::clamp(std::isnan(c) ? 0.0f : c, 0.0f, 1.0f) * 255.0f); };
    return static_cast<f32>(channel(colour.GetR()) << 16 | channel(colour.GetG()) << 8 | channel(colour.GetB()));
}
