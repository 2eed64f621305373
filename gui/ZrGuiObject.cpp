// ZrGuiObject: the layout tree, its lookups and the event-sound table.
#include "gui/ZrGuiObject.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiMovie.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "scene/ZrSceneNames.h"

#include <cstring>

namespace
{
void BuildGuiObject(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrGuiObject, &ZrGuiObject::FindChildObjectByName>(type, "FindChildObjectByName");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiObject, "ZrGuiObject", ZrObject, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiObject, 6,
                             BuildGuiObject)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiObject::Descriptor, "ZrGuiObject::Descriptor", ZrDescriptor, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiObject_Descriptor, 6, nullptr)

namespace
{
// The layout being loaded: objects so far and the current nesting (layouts load on the main thread, one at a time
// per thread).
// The text of a text attribute a layout leaves out.
ZR_SETTING_UCS2(s_kGuiEmpty, "ZR_GUI_EMPTY", ZrSettings::CATEGORY_LOCALISED, u"");

ZrGuiObject::SoundPlayer s_pSoundPlayer = nullptr;

thread_local u32 t_uLayoutObjects = 0;
thread_local u32 t_uLayoutDepth = 0;

bool SameName(const ZrString8& a, const ZrStringBase8& b)
{
    return a.Length() == b.Length() && std::memcmp(a.CStr(), b.CStr(), a.Length()) == 0;
}
} // namespace

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------
void ZrGuiObject::Descriptor::BeginLayout()
{
    t_uLayoutObjects = 0;
    t_uLayoutDepth = 0;
}

bool ZrGuiObject::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return true;
    if (++t_uLayoutObjects > MAX_OBJECTS || t_uLayoutDepth >= MAX_DEPTH) {
        stream.ReportError(ZrString8("A GUI layout holds more than %1 objects or %2 levels")
                               .Arg(MAX_OBJECTS)
                               .Arg(MAX_DEPTH));
        return false;
    }
    m_kChildren.clear();
    m_kChildren.reserve(node->GetChildCount());
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        if (!ZrSameText(child->GetName(), ZrSceneNames::NAME_OBJECT))
            continue;
        ++t_uLayoutDepth;
        ZrRefPtr<ZrObject> object = stream.LoadObject(child, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                                                      ZrGuiObject::GetStaticRtti(), nullptr);
        --t_uLayoutDepth;
        ZrGuiObject* gui = ZrRttiKindCast<ZrGuiObject>(object.Get());
        if (!gui) {
            ZR_LOG_WARNING("%s", "ZrGuiObject::Descriptor::StreamLoad() kStream.LoadObject failed\n");
            return false;
        }
        m_kChildren.push_back(ZrRefPtr<ZrGuiObject>(gui));
    }
    return true;
}

bool ZrGuiObject::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    for (const ZrRefPtr<ZrGuiObject>& child : m_kChildren) {
        ZrRefPtr<ZrXmlNode> element = node->AddChild(ZrSceneNames::NAME_OBJECT);
        if (!stream.SaveObject(element.Get(), child.Get(), ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH))
            return false;
    }
    return true;
}

bool ZrGuiObject::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (Descriptor* own = dynamic_cast<Descriptor*>(descriptor))
        for (const ZrRefPtr<ZrGuiObject>& child : own->m_kChildren)
            AddChild(child.Get());
    return true;
}

void ZrGuiObject::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

ZrGuiObject::~ZrGuiObject()
{
    RemoveAllChildren();
    // A child's parent holds a reference to it, so a child only dies here after leaving its parent; the movie root
    // is the one parent that never holds its tree by this road.
}

ZrGuiObject* ZrGuiObject::FindChildByName(const ZrStringBase8& name, bool recursive, bool) const
{
    for (const ZrRefPtr<ZrGuiObject>& child : m_kChildren)
        if (SameName(child->GetName(), name))
            return child.Get();
    if (!recursive)
        return nullptr;
    for (const ZrRefPtr<ZrGuiObject>& child : m_kChildren)
        if (ZrGuiObject* found = child->FindChildByName(name, true))
            return found;
    return nullptr;
}

ZrGuiObject* ZrGuiObject::FindChildByGuiId(i32 guiId, bool recursive) const
{
    for (const ZrRefPtr<ZrGuiObject>& child : m_kChildren)
        if (child->m_iPrimaryGuiId == guiId)
            return child.Get();
    if (!recursive)
        return nullptr;
    for (const ZrRefPtr<ZrGuiObject>& child : m_kChildren)
        if (ZrGuiObject* found = child->FindChildByGuiId(guiId, true))
            return found;
    return nullptr;
}

ZrGuiObject* ZrGuiObject::GetChild(u32 index) const
{
    if (index >= m_kChildren.size()) {
        ZR_LOG_ERROR("%s", "Child index out of bound\n");
        return nullptr;
    }
    return m_kChildren[index].Get();
}

void ZrGuiObject::AddChild(ZrGuiObject* child)
{
    if (!child)
        return;
    child->m_pParent = this;
    child->SetMovie(m_pMovie);
    m_kChildren.push_back(ZrRefPtr<ZrGuiObject>(child));
}

void ZrGuiObject::UnlinkChild(size_t index, bool tellMovie)
{
    ZrRefPtr<ZrGuiObject> child = m_kChildren[index];
    child->m_pParent = nullptr;
    if (tellMovie)
        child->SetMovie(nullptr);
    else
        child->SetMovieQuiet(nullptr);
    // The movie's forgetting may have changed the list; look the child up again.
    for (size_t i = 0; i < m_kChildren.size(); ++i)
        if (m_kChildren[i] == child) {
            m_kChildren.erase(m_kChildren.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

void ZrGuiObject::RemoveChild(ZrGuiObject* child)
{
    for (size_t i = 0; i < m_kChildren.size(); ++i)
        if (m_kChildren[i].Get() == child) {
            UnlinkChild(i, false);
            return;
        }
}

void ZrGuiObject::DetachChild(ZrGuiObject* child)
{
    for (size_t i = 0; i < m_kChildren.size(); ++i)
        if (m_kChildren[i].Get() == child) {
            UnlinkChild(i, true);
            return;
        }
}

void ZrGuiObject::RemoveAllChildren()
{
    if (static_cast<const void*>(m_pMovie) == static_cast<const void*>(this))
        return;
    std::vector<ZrRefPtr<ZrGuiObject>> children;
    children.swap(m_kChildren);
    for (ZrRefPtr<ZrGuiObject>& child : children) {
        child->m_pParent = nullptr;
        child->SetMovieQuiet(nullptr);
    }
}

void ZrGuiObject::SetMovie(ZrGuiMovie* movie)
{
    if (movie == m_pMovie)
        return;
    if (m_pMovie)
        ForgetInMovie();
    m_pMovie = movie;
    for (size_t i = 0; i < m_kChildren.size(); ++i)
        m_kChildren[i]->SetMovie(movie);
}

void ZrGuiObject::ForgetInMovie()
{
    m_pMovie->ForgetObject(this);
}

void ZrGuiObject::SetMovieQuiet(ZrGuiMovie* movie)
{
    m_pMovie = movie;
    for (ZrRefPtr<ZrGuiObject>& child : m_kChildren)
        child->SetMovieQuiet(movie);
}

bool ZrGuiObject::SetEventSound(u32 code, const ZrStringBase8& name)
{
    return m_kEventSounds.emplace(code, ZrString8(name)).second;
}

ZrString8 ZrGuiObject::GetEventSound(u32 code) const
{
    const auto found = m_kEventSounds.find(code);
    return found == m_kEventSounds.end() ? ZrString8() : found->second;
}

void ZrGuiObject::SendFlashProperty(u32 code, const ZrFlashValue& value)
{
    if (GetAddressGuiId() == NO_GUI_ID) {
        // Sent now, it would name no node and be lost: a screen fills its widgets before the movie announces them.
        for (WaitingProperty& waiting : m_kWaitingProperties) {
            if (waiting.m_uCode == code) {
                waiting.m_kValue = value;
                return;
            }
        }
        m_kWaitingProperties.push_back({code, value});
        return;
    }
    if (!m_pMovie)
        return;
    m_pMovie->SetWidgetProperty(GetAddressGuiId(), code, value);
}

void ZrGuiObject::SendFlashText(u32 code, const ZrStringBase16& text)
{
    if (GetAddressGuiId() == NO_GUI_ID) {
        ZrFlashValue value;
        value.SetString(text);
        SendFlashProperty(code, value);
        return;
    }
    if (m_pMovie)
        m_pMovie->SetWidgetText(GetAddressGuiId(), code, text);
}

bool ZrGuiObject::GetWaitingProperty(u32 code, ZrFlashValue& out) const
{
    for (const WaitingProperty& waiting : m_kWaitingProperties)
        if (waiting.m_uCode == code) {
            out = waiting.m_kValue;
            return true;
        }
    return false;
}

void ZrGuiObject::SendSettingAsProperty(u32 code, const ZrStringBase8& key)
{
    ZrFlashValue value;
    if (ReadSettingForMovie(key, value))
        SendFlashProperty(code, value);
}

bool ZrGuiObject::ReadSettingForMovie(const ZrStringBase8& key, ZrFlashValue& value)
{
    const ZrString8 name(key);
    const ZrSettingsRecord* record = ZrSettings::Find(name.CStr());
    const u32 category = record ? (record->m_uFlags >> ZrSettings::CATEGORY_SHIFT) & 0x1F : 0;
    const bool guiOwn = name.Length() > 7 && std::memcmp(name.CStr(), "ZR_GUI_", 7) == 0;
    // A movie may read only texts meant for it: an open key or another category could leak any setting, and a
    // read without the writer's rights would end the process. An interface text that only the language files wrote
    // is meant for it.
    const u32 writers = record ? (record->m_uFlags >> ZrSettings::WRITER_SHIFT) & ZrSettings::RIGHTS_MASK : 0;
    const bool languageText = record && guiOwn && writers == ZrSettings::RIGHTS_LANGUAGE &&
                              (record->m_uFlags & ZrSettings::TYPE_MASK) == ZrSettings::TYPE_UCS2;
    if (!record || ((record->m_uFlags & ZrSettings::OPEN_KEY) && !languageText) ||
        (category != ZrSettings::CATEGORY_LOCALISED && !guiOwn)) {
        ZR_LOG_WARNING("Requested a not existing setting %s\n", name.CStr());
        return false;
    }
    const u32 rights = ZrSettings::RIGHTS_MASK;
    switch (record->m_uFlags & ZrSettings::TYPE_MASK) {
    case ZrSettings::TYPE_INT: {
        i32 v = 0;
        if (!ZrSettings::GetValue32(name.CStr(), rights, &v))
            return false;
        value.SetNumber(static_cast<f32>(v));
        break;
    }
    case ZrSettings::TYPE_UINT: {
        u32 v = 0;
        if (!ZrSettings::GetValue32(name.CStr(), rights, &v))
            return false;
        value.SetNumber(static_cast<f32>(v));
        break;
    }
    case ZrSettings::TYPE_FLOAT: {
        f32 v = 0;
        if (!ZrSettings::GetFloat(name.CStr(), rights, &v))
            return false;
        value.SetNumber(v);
        break;
    }
    case ZrSettings::TYPE_BOOL: {
        bool v = false;
        if (!ZrSettings::GetBool(name.CStr(), rights, &v))
            return false;
        value.SetBool(v);
        break;
    }
    case ZrSettings::TYPE_ASCII: {
        ZrStringBase8 view;
        if (!ZrSettings::GetValue64(name.CStr(), rights, &view))
            return false;
        ZrString16 wide;
        for (u32 i = 0; i < view.Length(); ++i)
            wide.AppendChar(static_cast<char16_t>(static_cast<u8>(view.CStr()[i])));
        value.SetString(wide);
        break;
    }
    case ZrSettings::TYPE_UCS2: {
        ZrStringBase16 view;
        if (!ZrSettings::GetValue64(name.CStr(), rights, &view))
            return false;
        value.SetString(ZrString16(view));
        break;
    }
    default:
        ZR_LOG_WARNING("Requested a not existing setting %s\n", name.CStr());
        return false;
    }
    return true;
}

void ZrGuiObject::SetSoundPlayer(SoundPlayer player)
{
    s_pSoundPlayer = player;
}

ZrGuiObject::SoundPlayer ZrGuiObject::GetSoundPlayer()
{
    return s_pSoundPlayer;
}

void ZrGuiObject::PlaySound(const ZrStringBase8& name)
{
    if (s_pSoundPlayer && name.Length() > 0)
        s_pSoundPlayer(name);
}

//-----------------------------------------------------------------------------
// Registration delegates
//-----------------------------------------------------------------------------
namespace
{
ZrDelegate ToDelegate(void* subscriber, ZrGuiObjectHandlerFunction function)
{
    return ZrDelegate(subscriber, reinterpret_cast<ZrDelegate::Function0>(reinterpret_cast<void (*)()>(function)));
}

void CallObjectHandler(const ZrDelegate& d, void* object)
{
    reinterpret_cast<ZrGuiObjectHandlerFunction>(d.m_pFunction)(d.m_pObject, static_cast<ZrGuiObject*>(object));
}
} // namespace

void ZrGuiObject::AddRegisteredHandler(void* subscriber, ZrGuiObjectHandlerFunction function)
{
    m_kRegisteredDelegates.Add(ToDelegate(subscriber, function));
}

void ZrGuiObject::RemoveRegisteredHandler(void* subscriber, ZrGuiObjectHandlerFunction function)
{
    m_kRegisteredDelegates.Remove(ToDelegate(subscriber, function));
}

void ZrGuiObject::AddUnregisteredHandler(void* subscriber, ZrGuiObjectHandlerFunction function)
{
    m_kUnregisteredDelegates.Add(ToDelegate(subscriber, function));
}

void ZrGuiObject::RemoveUnregisteredHandler(void* subscriber, ZrGuiObjectHandlerFunction function)
{
    m_kUnregisteredDelegates.Remove(ToDelegate(subscriber, function));
}

void ZrGuiObject::SendWaitingProperties()
{
    // Taken first: a property sent again while these go out waits no more, and its newer value follows.
    std::vector<WaitingProperty> waiting;
    waiting.swap(m_kWaitingProperties);
    for (const WaitingProperty& property : waiting)
        SendFlashProperty(property.m_uCode, property.m_kValue);
}

void ZrGuiObject::NotifyRegistered()
{
    // A handler may drop the tree's last reference to this object.
    ZrRefPtr<ZrGuiObject> self(this);
    // Before the registration's own sends, which carry the object's present state.
    SendWaitingProperties();
    OnRegisterInternal();
    m_kRegisteredDelegates.InvokeEach(&CallObjectHandler, this);
}

void ZrGuiObject::NotifyUnregistered()
{
    ZrRefPtr<ZrGuiObject> self(this);
    OnUnregisterInternal();
    m_kUnregisteredDelegates.InvokeEach(&CallObjectHandler, this);
}
