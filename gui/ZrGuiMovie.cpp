// ZrGuiMovie: the id map and the incoming half of the ActionScript message protocol.
#include "gui/ZrGuiMovie.h"

#include "app/ZrGameStream.h"
#include "app/ZrRendererManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrLogger.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiWindow.h"
#include "platform/flash/ZrFxMovieView.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cmath>
#include <vector>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMovie, "ZrGuiMovie", ZrGuiObject, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiMovie, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMovie::Descriptor, "ZrGuiMovie::Descriptor", ZrGuiObject::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiMovie_Descriptor, 6, nullptr)

namespace
{
// The property a text key's text is answered as.
constexpr u32 PROPERTY_KEY_TEXT = 255;

bool IsNumber(const ZrFlashValue& value)
{
    return value.GetType() == ZrFlashValue::TYPE_NUMBER;
}

bool IsString(const ZrFlashValue& value)
{
    return value.GetType() == ZrFlashValue::TYPE_STRING;
}

// Numbers from ActionScript are truncated toward zero; what does not fit an i32 (or NaN) gives an id no map holds.
i32 ToInteger(const ZrFlashValue& value)
{
    const f32 number = value.GetNumber();
    if (!(number > -2147483648.0f && number < 2147483648.0f))
        return ZrGuiObject::NO_GUI_ID;
    return static_cast<i32>(std::trunc(number));
}

// Each UTF-16 unit truncated to 8 bits.
ZrString8 ToNarrow(const ZrStringBase16& text)
{
    ZrString8 out;
    out.FromString16(text);
    return out;
}
} // namespace

bool ZrGuiMovie::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiObject::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    bool found = false;
    return !node || stream.ReadOptionalAttribute(node, ZrConstString16(u"swf"), m_strSwf, found);
}

bool ZrGuiMovie::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiObject::Descriptor::StreamSave(stream))
        return false;
    if (!m_strSwf.IsEmpty())
        stream.GetCurrentSaveNode()->SetAttribute(ZrConstString16(u"swf"), m_strSwf);
    return true;
}

void ZrGuiMovie::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiMovie::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiObject::StreamInit(descriptor, context))
        return false;
    Descriptor* own = dynamic_cast<Descriptor*>(descriptor);
    const ZrString16 swf = own ? own->m_strSwf : ZrString16();
    if (LoadMovie(ZrPath(swf)))
        return true;
    if (context)
        context->ReportError(ZrString8("Could not initialize from SWF file \"%1\"\n").Arg(ZrNarrow(swf)));
    return false;
}

ZrGuiMovie::ZrGuiMovie()
{
    SetMovieQuiet(this);
    SetPrimaryGuiId(0);
    m_kIdMap[0] = this;
}

ZrGuiMovie::~ZrGuiMovie()
{
    if (m_pFlashMovie) {
        m_pFlashMovie->SetExternalInterfaceCallback(nullptr, nullptr);
        if (ZrFxMovieView* view = m_pFlashMovie->GetView()) {
            m_pFlashMovie->Lock();
            view->SetUserData(nullptr);
            m_pFlashMovie->Unlock();
        }
        if (ZrFlashManager* flash = ZrFlashManager::Get())
            flash->DestroyMovie(m_pFlashMovie);
        m_pFlashMovie = nullptr;
    }
    m_kIdMap.clear();
}

bool ZrGuiMovie::LoadMovie(const ZrPath& path)
{
    ZrFlashManager* flash = ZrFlashManager::Get();
    ZrFlashOverlayMovie* movie = flash ? flash->CreateOverlayMovie(path, 0) : nullptr;
    if (!movie) {
        ZR_LOG_ERROR("%s", "ZrGuiMovie Cannot create the overlay movie\n");
        return false;
    }
    AdoptFlashMovie(movie);
    i32 width = 0, height = 0;
    f32 aspect = 0.0f;
    if (const ZrRendererManager* renderer = ZrRendererManager::Get(); renderer && renderer->GetStoredHeight()) {
        width = static_cast<i32>(renderer->GetScreenWidth());
        height = static_cast<i32>(renderer->GetStoredHeight());
        aspect = static_cast<f32>(width) / (static_cast<f32>(height) * renderer->GetHorizontalScale());
    }
    // Zero sizes take the renderer's screen, or the movie's own size without a renderer.
    m_pFlashMovie->SetViewport(0, 0, width, height, 0.0f, 0, width, height, aspect);
    return true;
}

void ZrGuiMovie::AdoptFlashMovie(ZrFlashMovie* movie)
{
    m_pFlashMovie = movie;
    m_pFlashMovie->SetExternalInterfaceCallback(this, &ZrGuiMovie::OnExternalCall);
    m_pFlashMovie->SetVisible(false);
}

void ZrGuiMovie::OnExternalCall(void* user, ZrFlashMovie*, ZrFlashValue&, const ZrString16& method,
                                ZrFlashValue* args, u32 count)
{
    ZrRefPtr<ZrGuiMovie> self(static_cast<ZrGuiMovie*>(user));
    self->DispatchCall(method, args, count);
}

void ZrGuiMovie::OnActionScriptReady(bool keepVisible)
{
    if (m_bActionScriptReady)
        return;
    m_bActionScriptReady = true;
    if (!m_pFlashMovie)
        return;
    m_pFlashMovie->SetVisible(true);
    m_pFlashMovie->AdvanceNow();
    if (!keepVisible)
        m_pFlashMovie->SetVisible(false);
}

void ZrGuiMovie::SetAlpha(f32 alpha)
{
    if (!m_pFlashMovie)
        return;
    ZrFlashValue value;
    value.SetNumber(alpha * 100.0f);
    m_pFlashMovie->Lock();
    m_pFlashMovie->SetVariable(ZrConstString8("_root._alpha"), value);
    m_pFlashMovie->Unlock();
}

void ZrGuiMovie::SetViewportAligned(const ZrGui2dInterface* gui, u8 flags, f32 scale, f32 x, f32 y)
{
    if (!m_pFlashMovie || !gui)
        return;
    const ZrGuiViewportRect rect = gui->ComputeViewportAligned(f32(m_pFlashMovie->GetNativeWidth()),
                                                               f32(m_pFlashMovie->GetNativeHeight()), flags, scale, x, y);
    m_pFlashMovie->SetViewport(rect.m_iLeft, rect.m_iTop, rect.m_iWidth, rect.m_iHeight, 0.0f, 0,
                               gui->GetScreenWidth(), gui->GetScreenHeight(), gui->GetScreenAspect());
}

void ZrGuiMovie::SetViewportAt(const ZrGui2dInterface* gui, i32 x, i32 y, f32 scale)
{
    if (!m_pFlashMovie || !gui)
        return;
    const ZrGuiViewportRect rect = gui->ComputeViewportAt(f32(m_pFlashMovie->GetNativeWidth()),
                                                          f32(m_pFlashMovie->GetNativeHeight()), x, y, scale);
    m_pFlashMovie->SetViewport(rect.m_iLeft, rect.m_iTop, rect.m_iWidth, rect.m_iHeight, 0.0f, 0,
                               gui->GetScreenWidth(), gui->GetScreenHeight(), gui->GetScreenAspect());
}

void ZrGuiMovie::SetViewportSize(i32 width, i32 height)
{
    if (!m_pFlashMovie)
        return;
    // Zero buffer sizes and aspect take the renderer's.
    m_pFlashMovie->SetViewport(0, 0, width, height, 0.0f, 0, 0, 0, 0.0f);
    m_pFlashMovie->SetScaleMode(ZrFxMovieView::SCALE_SHOW_ALL);
}

void ZrGuiMovie::SetViewportFullScreen(const ZrGui2dInterface* gui)
{
    if (!m_pFlashMovie || !gui)
        return;
    m_pFlashMovie->Lock();
    m_pFlashMovie->SetViewport(0, 0, gui->GetScreenWidth(), gui->GetScreenHeight(), 0.0f, 0, 0, 0, 0.0f);
    m_pFlashMovie->SetScaleMode(ZrFxMovieView::SCALE_NO_BORDER);
    m_pFlashMovie->Unlock();
}

void ZrGuiMovie::SetUserData(void* data)
{
    ZrFxMovieView* view = m_pFlashMovie ? m_pFlashMovie->GetView() : nullptr;
    if (!view)
        return;
    m_pFlashMovie->Lock();
    if (view->GetUserData() && data)
        ZR_LOG_ERROR("%s", "ZrGui3dInterface: trying to set the user data of a movie but the user data wasn't empty\n");
    else
        view->SetUserData(data);
    m_pFlashMovie->Unlock();
}

void* ZrGuiMovie::GetUserData() const
{
    ZrFxMovieView* view = m_pFlashMovie ? m_pFlashMovie->GetView() : nullptr;
    if (!view)
        return nullptr;
    m_pFlashMovie->Lock();
    void* data = view->GetUserData();
    m_pFlashMovie->Unlock();
    return data;
}

bool ZrGuiMovie::RegisterNamedCall(const ZrStringBase16& name, void* object, NamedCallFunction function)
{
    if (name.Length() == 0 || !function || HasNamedCall(name))
        return false;
    m_kNamedCalls.push_back({ZrString16(name), object, function});
    return true;
}

void ZrGuiMovie::UnregisterNamedCall(const ZrStringBase16& name, void* object)
{
    for (auto it = m_kNamedCalls.begin(); it != m_kNamedCalls.end(); ++it)
        if (it->m_pObject == object && it->m_strName == name) {
            m_kNamedCalls.erase(it);
            return;
        }
}

bool ZrGuiMovie::HasNamedCall(const ZrStringBase16& name) const
{
    for (const NamedCall& call : m_kNamedCalls)
        if (call.m_strName == name)
            return true;
    return false;
}

void ZrGuiMovie::DispatchCall(const ZrStringBase16& name, const ZrFlashValue* args, u32 count)
{
    if (name.Length() == 0)
        return;
    for (const NamedCall& call : m_kNamedCalls)
        if (call.m_strName == name) {
            // A copy: the handler may unregister itself.
            const NamedCall answer = call;
            answer.m_pFunction(answer.m_pObject, args, count);
            return;
        }
    DispatchMessage(static_cast<i32>(name.CStr()[0]) - '0', args, count);
}

void ZrGuiMovie::DispatchMessage(i32 index, const ZrFlashValue* args, u32 count)
{
    if (count && !args)
        return;
    switch (index) {
    case 0:
        MsgRegister(args, count);
        break;
    case 1:
        MsgUnregister(args, count);
        break;
    case 2:
        MsgSendEvent(args, count);
        break;
    case 3:
        MsgSendProperty(args, count);
        break;
    default:
        break;
    }
}

ZrGuiObject* ZrGuiMovie::FindByGuiId(i32 guiId) const
{
    const auto found = m_kIdMap.find(guiId);
    return found == m_kIdMap.end() ? nullptr : found->second;
}

void ZrGuiMovie::MsgRegister(const ZrFlashValue* args, u32 count)
{
    if (count != 4 || !IsNumber(args[0]) || !IsNumber(args[1]) || !IsString(args[2]) || !IsString(args[3])) {
        ZR_LOG_ERROR("ZrGuiMovie::MsgRegister{%s} Bad message from ActionScript\n", GetName().CStr());
        return;
    }
    const i32 guiId = ToInteger(args[0]);
    const i32 parentId = ToInteger(args[1]);
    ZrGuiObject* parent = FindByGuiId(parentId);
    if (!parent) {
        ZR_LOG_WARNING("ZrGuiMovie::MsgRegister{%s} Parent node with GuiId %d not found\n", GetName().CStr(),
                       parentId);
        return;
    }
    ZrRefPtr<ZrGuiObject> object(parent->FindChildByName(ToNarrow(args[2].GetString()), true));
    if (!object)
        return;
    if (object->GetPrimaryGuiId() == NO_GUI_ID) {
        object->SetPrimaryGuiId(guiId);
        m_kIdMap[guiId] = object.Get();
    } else {
        object->SetSecondaryGuiId(guiId);
    }
    object->NotifyRegistered();
}

void ZrGuiMovie::MsgUnregister(const ZrFlashValue* args, u32 count)
{
    if (count != 1 || !IsNumber(args[0])) {
        ZR_LOG_ERROR("%s", "ZrGuiMovie::MsgUnregister: Bad message from ActionScript\n");
        return;
    }
    const i32 guiId = ToInteger(args[0]);
    const auto found = m_kIdMap.find(guiId);
    // The movie itself never leaves its own map.
    if (found == m_kIdMap.end() || found->second == this) {
        ZR_LOG_WARNING("ZrGuiMovie::MsgUnregister: Node with GuiId %d not found\n", guiId);
        return;
    }
    ZrRefPtr<ZrGuiObject> object(found->second);
    object->NotifyUnregistered();
    m_kIdMap.erase(guiId);
    if (object->GetSecondaryGuiId() != NO_GUI_ID) {
        const i32 second = object->GetSecondaryGuiId();
        m_kIdMap[second] = object.Get();
        object->SetPrimaryGuiId(second);
        object->SetSecondaryGuiId(NO_GUI_ID);
        return;
    }
    object->SetPrimaryGuiId(NO_GUI_ID);
    if (ZrGuiObject* parent = object->GetParent())
        parent->DetachChild(object.Get());
}

void ZrGuiMovie::MsgSendEvent(const ZrFlashValue* args, u32 count)
{
    if (count < 2 || !IsNumber(args[0]) || !IsNumber(args[1])) {
        ZR_LOG_ERROR("%s", "ZrGuiMovie::MsgSendEvent: Bad message from ActionScript\n");
        return;
    }
    const i32 guiId = ToInteger(args[0]);
    ZrRefPtr<ZrGuiObject> object(FindByGuiId(guiId));
    if (!object) {
        ZR_LOG_WARNING("ZrGuiMovie::MsgSendEvent: Node with GuiId %d not found\n", guiId);
        return;
    }
    object->OnEvent(static_cast<u32>(ToInteger(args[1])), args + 2, count - 2);
}

void ZrGuiMovie::MsgSendProperty(const ZrFlashValue* args, u32 count)
{
    if (count != 3 || !IsNumber(args[0]) || !IsNumber(args[1]) || !IsString(args[2])) {
        ZR_LOG_ERROR("%s", "ZrGuiMovie::MsgSendProperty: Bad message from ActionScript\n");
        return;
    }
    const i32 guiId = ToInteger(args[0]);
    ZrRefPtr<ZrGuiObject> object(FindByGuiId(guiId));
    if (!object)
        for (const auto& entry : m_kIdMap)
            if (entry.second->GetSecondaryGuiId() == guiId) {
                object = entry.second;
                break;
            }
    const u32 code = static_cast<u32>(ToInteger(args[1]));
    if (!object && code == PROPERTY_KEY_TEXT && guiId > 0) {
        // A text of the movie that is no widget asks under an id of its own: the movie answers it.
        ZrFlashValue value;
        if (ReadSettingForMovie(ToNarrow(args[2].GetString()), value)) {
            ZrFlashValue answer[3];
            answer[0].SetNumber(GuiIdToNumber(guiId));
            answer[1].SetNumber(static_cast<f32>(code));
            answer[2] = value;
            InvokeWidgetFunction("ZrWidgetComPrpS", answer, 3, nullptr);
        }
        return;
    }
    if (!object) {
        ZR_LOG_WARNING("ZrGuiMovie::MsgSendProperty: Node with GuiId %d not found\n", guiId);
        return;
    }
    object->SendSettingAsProperty(static_cast<u32>(ToInteger(args[1])), ToNarrow(args[2].GetString()));
}

void ZrGuiMovie::ForgetObject(ZrGuiObject* object)
{
    for (auto it = m_kIdMap.begin(); it != m_kIdMap.end(); ++it)
        if (it->second == object && object != this) {
            // Handlers run while the entry still names the object, as at an unregistration message.
            const i32 guiId = it->first;
            object->NotifyUnregistered();
            object->SetPrimaryGuiId(NO_GUI_ID);
            m_kIdMap.erase(guiId);
            return;
        }
}

bool ZrGuiMovie::InvokeWidgetFunction(const char* function, const ZrFlashValue* args, u32 count, ZrFlashValue* result)
{
    if (!m_bActionScriptReady || !m_pFlashMovie)
        return false;
    // The movie writes each value's UTF-8 copy, so it converts copies; a widget call's few fit on the stack.
    ZrFlashValue few[4];
    std::vector<ZrFlashValue> many;
    ZrFlashValue* values = few;
    if (count <= 4) {
        for (u32 i = 0; i < count; ++i)
            few[i] = args[i];
    } else {
        many.assign(args, args + count);
        values = many.data();
    }
    if (!result)
        return m_pFlashMovie->Invoke(ZrConstString8(function), values, count);
    // The reading call has exactly two arguments (GuiId and code).
    if (count != 2)
        return false;
    return m_pFlashMovie->InvokeWithResult(ZrConstString8(function), *result, values[0], values[1]);
}

bool ZrGuiMovie::SetWidgetProperty(i32 guiId, u32 code, const ZrFlashValue& value)
{
    if (!m_bActionScriptReady || !m_pFlashMovie)
        return false;
    return m_pFlashMovie->SetWidgetProperty(GuiIdToNumber(guiId), code, value);
}

bool ZrGuiMovie::SetWidgetText(i32 guiId, u32 code, const ZrStringBase16& text)
{
    if (!m_bActionScriptReady || !m_pFlashMovie)
        return false;
    return m_pFlashMovie->SetWidgetText(GuiIdToNumber(guiId), code, text);
}

bool ZrGuiMovie::CallWidgetMethod(i32 guiId, u32 code, const ZrFlashValue* args, u32 count)
{
    if (!m_bActionScriptReady || !m_pFlashMovie)
        return false;
    return m_pFlashMovie->CallWidgetMethod(GuiIdToNumber(guiId), code, args, count);
}

ZrGuiWindow* ZrGuiMovie::GetWindow() const
{
    for (u32 i = 0; i < GetChildCount(); ++i)
        if (ZrGuiWindow* window = ZrRttiKindCast<ZrGuiWindow>(GetChild(i)))
            return window;
    return nullptr;
}

ZrGuiWindow* ZrGuiMovie::InitWindow()
{
    ZrGuiWindow* window = GetWindow();
    if (window)
        window->InitChildren();
    return window;
}
