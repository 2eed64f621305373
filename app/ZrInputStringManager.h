// ZrInputStringManager: the one text input of the user interface: a widget begins an input with a text and a
// maximum length; typed and pasted characters from the main window then edit the text, the caret and the selection,
// every change is announced, and Enter commits. While it lasts the six input channels are off and a layer is pushed.
// ZrInputStringManagerWin32 is the implementation (name kept as registered).
#pragma once

#include "app/ZrGameInputState.h"
#include "app/ZrWindowWin32.h"
#include "core/ZrDelegateList.h"

#include <vector>

class ZrInputStringManager : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 INPUT_LAYER = 512;
    static constexpr u32 CHANNEL_COUNT = 6;

    // A second call warns and keeps the first; the manager becomes the main window's text sink.
    static bool Create();
    static void Destroy();
    static ZrInputStringManager* Instance() { return s_pInstance; }
    static bool IsInitialized() { return s_pInstance != nullptr; }

    ~ZrInputStringManager() override;

    virtual void Update() {}
    // False when an input is already active.
    virtual bool BeginInput(const ZrString16& text, i32 maxLength) = 0;
    bool EndInput(bool commit);
    virtual bool CancelInput() { return EndInput(false); }
    virtual void SetCursorPosition(i32 position) = 0;
    virtual i32 GetCursorPosition() const = 0;
    virtual void MoveCursorLeft() = 0;
    virtual void MoveCursorRight() = 0;
    virtual void MoveCursorHome() = 0;
    virtual void MoveCursorEnd() = 0;
    virtual void DeleteForward() = 0;
    // Negative bounds become 0.
    virtual void SetSelection(i32 start, i32 end) = 0;
    virtual const ZrString16& GetText() const = 0;
    virtual bool Initialize() = 0;
    virtual void OnShutdown() {}
    // A typed character; flag: the key stroke counts (the first of a pasted pair does not).
    virtual void OnCharacter(char16_t c, u32 flag) = 0;

    bool IsActive() const { return m_bActive; }
    // Delegates called with the text (a const ZrString16* as the first pointer argument, null as the second).
    ZrDelegateList& OnTextChanged() { return m_kTextChanged; }
    ZrDelegateList& OnTextCommitted() { return m_kTextCommitted; }

protected:
    ZrInputStringManager();
    // Pushes the layer and switches the six channels off, saving their states.
    void BeginChannels();
    void FireTextChanged();

    ZrGameInputStateScope* m_pScope = nullptr;
    bool m_bActive = false;
    std::vector<bool, ZrScriptStlAllocator<bool>> m_vSavedChannels;
    ZrDelegateList m_kTextChanged;
    ZrDelegateList m_kTextCommitted;

    static ZrInputStringManager* s_pInstance;
};

class ZrInputStringManagerWin32 : public ZrInputStringManager, public ZrWindowTextSink
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrInputStringManagerWin32() = default;

    bool BeginInput(const ZrString16& text, i32 maxLength) override;
    void SetCursorPosition(i32 position) override;
    i32 GetCursorPosition() const override { return m_iCaret; }
    void MoveCursorLeft() override;
    void MoveCursorRight() override;
    void MoveCursorHome() override;
    void MoveCursorEnd() override;
    void DeleteForward() override;
    void SetSelection(i32 start, i32 end) override;
    const ZrString16& GetText() const override { return m_strText; }
    bool Initialize() override;
    void OnCharacter(char16_t c, u32 flag) override;
    // The window's editing keys.
    void OnKey(u32 key) override;

    i32 GetSelectionStart() const { return m_iSelectionStart; }
    i32 GetSelectionEnd() const { return m_iSelectionEnd; }
    i32 GetMaxLength() const { return m_iMaxLength; }

private:
    i32 Length() const { return static_cast<i32>(m_strText.Length()); }
    bool HasSelection() const { return m_iSelectionStart != m_iSelectionEnd; }
    // Removes count characters at position, bounded by the text.
    void Erase(i32 position, i32 count);

    ZrString16 m_strText;
    i32 m_iCaret = -1;
    i32 m_iSelectionStart = 0;
    i32 m_iSelectionEnd = 0;
    i32 m_iMaxLength = -1;
};
