// ZrInputStringManager: the input's begin and end with the channels and the layer, and the editing of the text by
// typed characters, the caret keys and forward deletion.
#include "app/ZrInputStringManager.h"

#include "app/ZrInputManager.h"
#include "core/ZrLogger.h"
#include "platform/ZrPlatformInput.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <cwctype>

namespace
{
void BuildStringManager(ZrRttiGenericClass* type)
{
    using C = ZrInputStringManager;
    ZrRttiRegisterStaticFunction<&C::IsInitialized>(type, "IsInitialized");
    ZrRttiRegisterStaticFunction<&C::Instance>(type, "Instance");
}

// The channels an input switches off, in the order their states are saved.
ZrInputChannelName* const INPUT_CHANNELS[ZrInputStringManager::CHANNEL_COUNT] = {
    &g_kInputChannelInputEvents, &g_kInputChannelDragAndDrop, &g_kInputChannelInterface,
    &g_kInputChannelInterfaceObjectContext, &g_kInputChannelCamera, &g_kInputChannelMatchTriggers,
};

// The C library's test knows only ASCII outside a Unicode locale: letters of names beyond it are printable too.
bool IsPrintable(char16_t c)
{
    return c != u'\t' && (std::iswprint(static_cast<wint_t>(c)) || c >= 0xA0);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInputStringManager, "ZrInputStringManager", ZrRttiObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrInputStringManager, ZR_RTTI_FLAGS_NEVER_CREATED, BuildStringManager)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInputStringManagerWin32, "ZrInputStringManagerWin32", ZrInputStringManager,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrInputStringManagerWin32, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

ZrInputStringManager* ZrInputStringManager::s_pInstance = nullptr;

bool ZrInputStringManager::Create()
{
    if (s_pInstance) {
        ZR_LOG_WARNING("ZrInputStringManager has been already created\n");
        return true;
    }
    ZrInputStringManagerWin32* manager = new ZrInputStringManagerWin32();
    if (!manager->Initialize()) {
        delete manager;
        return false;
    }
    s_pInstance = manager;
    ZrWindowWin32::SetTextSink(manager);
    return true;
}

void ZrInputStringManager::Destroy()
{
    if (!s_pInstance)
        return;
    ZrWindowWin32::SetTextSink(nullptr);
    s_pInstance->OnShutdown();
    delete s_pInstance;
    s_pInstance = nullptr;
}

ZrInputStringManager::ZrInputStringManager() : m_pScope(ZrGameInputStateScope::Create()) {}

ZrInputStringManager::~ZrInputStringManager()
{
    if (m_bActive)
        EndInput(false);
    ZrGameInputStateScope::Destroy(m_pScope);
}

void ZrInputStringManager::BeginChannels()
{
    m_pScope->Push(INPUT_LAYER, 0xFFFFFFFFu);
    m_vSavedChannels.clear();
    for (ZrInputChannelName* record : INPUT_CHANNELS) {
        ZrInputChannel* channel = record->Get();
        m_vSavedChannels.push_back(channel && channel->IsEnabled());
        if (channel)
            channel->SetEnabled(false);
    }
    ZrPlatformEnableTextInput(true);
}

bool ZrInputStringManager::EndInput(bool commit)
{
    if (!m_bActive)
        return false;
    m_bActive = false;
    m_pScope->Pop();
    ZrPlatformEnableTextInput(false);
    if (commit)
        m_kTextCommitted.Invoke2Pointers(const_cast<ZrString16*>(&GetText()), nullptr);
    for (u32 i = static_cast<u32>(m_vSavedChannels.size()); i-- > 0;)
        if (ZrInputChannel* channel = INPUT_CHANNELS[i]->Get())
            channel->SetEnabled(m_vSavedChannels[i]);
    m_vSavedChannels.clear();
    return true;
}

void ZrInputStringManager::FireTextChanged()
{
    m_kTextChanged.Invoke2Pointers(const_cast<ZrString16*>(&GetText()), nullptr);
}

//-----------------------------------------------------------------------------
// The implementation
//-----------------------------------------------------------------------------

bool ZrInputStringManagerWin32::Initialize()
{
    m_strText = ZrString16();
    m_iCaret = -1;
    m_iSelectionStart = 0;
    m_iSelectionEnd = 0;
    m_iMaxLength = -1;
    m_bActive = false;
    return true;
}

bool ZrInputStringManagerWin32::BeginInput(const ZrString16& text, i32 maxLength)
{
    if (m_bActive)
        return false;
    m_bActive = true;
    BeginChannels();
    m_iMaxLength = maxLength;
    m_strText = text;
    if (maxLength >= 0 && maxLength < Length())
        m_strText = m_strText.Left(static_cast<u32>(maxLength));
    m_iCaret = Length();
    m_iSelectionStart = m_iSelectionEnd = 0;
    return true;
}

void ZrInputStringManagerWin32::Erase(i32 position, i32 count)
{
    if (position < 0 || position >= Length() || count <= 0)
        return;
    if (count > Length() - position)
        count = Length() - position;
    m_strText.Erase(static_cast<u32>(position), static_cast<u32>(count));
}

void ZrInputStringManagerWin32::OnCharacter(char16_t c, u32 flag)
{
    if (!m_bActive || !flag || !IsKeyboardMouseInputMode())
        return;
    const i32 p = m_iCaret < Length() ? m_iCaret : Length();
    // A selection whose bounds came reversed or beyond the text is taken as the characters it covers.
    const i32 start = m_iSelectionStart < m_iSelectionEnd ? m_iSelectionStart : m_iSelectionEnd;
    const i32 end = m_iSelectionStart < m_iSelectionEnd ? m_iSelectionEnd : m_iSelectionStart;
    if (c == u'\n' || c == u'\r') {
        EndInput(true);
        return;
    }
    if (c == u'\b') {
        if (Length() == 0 || (p <= 0 && !HasSelection()))
            return;
        if (HasSelection()) {
            Erase(start, end - start);
            m_iCaret = start < Length() ? start : Length();
            // The selection is gone with its characters: the next character is typed, not a replacement.
            m_iSelectionStart = m_iSelectionEnd = 0;
        } else {
            Erase(p - 1, 1);
            m_iCaret = p - 1;
        }
        FireTextChanged();
        return;
    }
    if (!IsPrintable(c))
        return;
    if (m_iMaxLength != -1 && Length() >= m_iMaxLength && !HasSelection())
        return;
    if (!HasSelection()) {
        if (m_iCaret >= 0)
            m_strText.Insert(static_cast<u32>(p < 0 ? 0 : p), &c, 1);
        m_iCaret = (p < 0 ? m_iCaret : p) + 1;
    } else {
        const i32 at = start < Length() ? start : Length();
        m_strText.Insert(static_cast<u32>(at), &c, 1);
        Erase(at + 1, end - start);
        m_iCaret = at + 1;
        m_iSelectionStart = m_iSelectionEnd = 0;
    }
    FireTextChanged();
}

void ZrInputStringManagerWin32::OnKey(u32 key)
{
    if (!m_bActive)
        return;
    switch (key) {
    case ZR_KEY_LEFT: MoveCursorLeft(); break;
    case ZR_KEY_RIGHT: MoveCursorRight(); break;
    case ZR_KEY_DELETE: DeleteForward(); break;
    case ZR_KEY_HOME: MoveCursorHome(); break;
    case ZR_KEY_END: MoveCursorEnd(); break;
    default: break;
    }
}

void ZrInputStringManagerWin32::SetCursorPosition(i32 position)
{
    m_iCaret = position < 0 ? 0 : (position > Length() ? Length() : position);
}

void ZrInputStringManagerWin32::MoveCursorLeft()
{
    SetCursorPosition(m_iCaret - 1);
    FireTextChanged();
}

void ZrInputStringManagerWin32::MoveCursorRight()
{
    SetCursorPosition(m_iCaret + 1);
    FireTextChanged();
}

void ZrInputStringManagerWin32::MoveCursorHome()
{
    m_iCaret = 0;
    FireTextChanged();
}

void ZrInputStringManagerWin32::MoveCursorEnd()
{
    m_iCaret = Length();
    FireTextChanged();
}

void ZrInputStringManagerWin32::DeleteForward()
{
    const i32 p = m_iCaret < Length() ? m_iCaret : Length();
    if (p >= Length() && !HasSelection())
        return;
    if (HasSelection()) {
        const i32 start = m_iSelectionStart < m_iSelectionEnd ? m_iSelectionStart : m_iSelectionEnd;
        const i32 end = m_iSelectionStart < m_iSelectionEnd ? m_iSelectionEnd : m_iSelectionStart;
        Erase(start, end - start);
        m_iCaret = start < Length() ? start : Length();
        m_iSelectionStart = m_iSelectionEnd = 0;
    } else {
        Erase(p < 0 ? 0 : p, 1);
        m_iCaret = p < 0 ? 0 : p;
    }
    FireTextChanged();
}

void ZrInputStringManagerWin32::SetSelection(i32 start, i32 end)
{
    m_iSelectionStart = start < 0 ? 0 : start;
    m_iSelectionEnd = end < 0 ? 0 : end;
}
