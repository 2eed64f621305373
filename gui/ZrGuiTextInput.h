// ZrGuiTextInput: the editable text field: its text (a localised key's text or what the program sets), the default
// shown while empty, the maximum and password flag go to its node; while editing, the input-string manager does the
// typing and the field follows it (text 256, caret 258), and the node's clicks and drags move the manager's caret and
// selection. Script: "SetLabel".
#pragma once

#include "core/ZrDelegateList.h"
#include "gui/ZrGuiWidget.h"

class ZrGuiTextInput : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EInputCode : u32
    {
        EVENT_TEXT_REQUEST = 256,
        EVENT_CARET = 257,
        EVENT_SELECTION = 258,
        // Enter, or the pad's A, on the focused input while it is edited: the typed text is taken.
        EVENT_SUBMIT = 259,
        PROPERTY_INPUT_TEXT = 256,
        PROPERTY_CARET = 258,
        PROPERTY_MAX_CHARS = 259,
        PROPERTY_PASSWORD = 260,
        PROPERTY_DEFAULT_TEXT = 262,
    };
    enum EInputFlag : u32
    {
        INPUT_TEXT_KEY = 0x1,
        INPUT_MAX_CHARS = 0x2,
        INPUT_PASSWORD = 0x4,
        INPUT_DEFAULT_TEXT = 0x8,
    };
    // Called with the field and the selection's two ends (b, a of event 258).
    using SelectionFunction = void (*)(void* object, ZrGuiTextInput* input, i32 first, i32 second);

    // "text" (a key), "defaultText", "maxChars" (unsigned 32-bit; refused text fails the load) and "showAsPassword"
    // (true only for "true"; read and flagged on every load).
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uInputFlags = 0;
        ZrString8 m_strText, m_strDefaultText;
        u32 m_uMaxChars = 0;
        bool m_bPassword = false;
    };

    // Ends an edit without commit and leaves the manager's lists.
    ~ZrGuiTextInput() override;

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The first registration resolves the key, later ones send the current text again; then 262, 259, 260 as
    // given; listener 256 on.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Stores the text and sends it as property 256 (script "SetLabel").
    void SetText(const ZrString16& text);
    // Stores the key and sends the text of its 16-bit setting (empty when there is none).
    void SetTextKey(const ZrStringBase8& key);
    // Property 256 as the node holds it (undefined or null read as empty).
    ZrString16 GetText();
    void SetMaxChars(i32 count);
    void SetCaretPosition(i32 position);

    // Starts the manager's capture with the node's text and maximum, the caret at the position; listeners 257 and
    // 258 on. Nothing while editing or without a manager.
    void BeginEdit(i32 caret);
    // Stops the capture; with commit the committed handlers run, without it the text before the edit comes back
    // (not sent: the next registration or text request sends it).
    void EndEdit(bool commit);
    bool IsEditing() const { return m_bEditing; }
    const ZrString16& GetCurrentText() const { return m_strText; }
    u32 GetInputFlags() const { return m_uInputFlags; }

    // Caret changed (input, caret) and committed (input, 0) handlers.
    void AddCaretHandler(const ZrGuiHandler& handler) { ListAdd(m_kCaretHandlers, handler); }
    void RemoveCaretHandler(const ZrGuiHandler& handler) { ListRemove(m_kCaretHandlers, handler); }
    // Text changed by the edit (input, caret): typed, deleted or pasted, after the field shows it.
    void AddTextChangedHandler(const ZrGuiHandler& handler) { ListAdd(m_kTextChangedHandlers, handler); }
    void RemoveTextChangedHandler(const ZrGuiHandler& handler) { ListRemove(m_kTextChangedHandlers, handler); }
    void AddCommitHandler(const ZrGuiHandler& handler) { ListAdd(m_kCommitHandlers, handler); }
    void RemoveCommitHandler(const ZrGuiHandler& handler) { ListRemove(m_kCommitHandlers, handler); }
    void AddSelectionHandler(void* object, SelectionFunction function);
    void RemoveSelectionHandler(void* object, SelectionFunction function);

private:
    // The manager's notifications: (the field, the manager's text, unused).
    static void OnManagerTextChanged(void* object, void* text, void* unused);
    static void OnManagerTextCommitted(void* object, void* text, void* unused);
    static void CallSelection(const ZrDelegate& delegate, void* context);
    // Property 259 for the manager; no limit (-1) when the layout gave none and the node holds none.
    i32 ReadMaximum();

    ZrDelegateList m_kCaretHandlers;
    ZrDelegateList m_kTextChangedHandlers;
    ZrDelegateList m_kSelectionHandlers;
    ZrDelegateList m_kCommitHandlers;
    u32 m_uInputFlags = 0;
    ZrString8 m_strTextKey;
    ZrString16 m_strText;
    ZrString16 m_strTextBeforeEdit;
    ZrString8 m_strDefaultText;
    i32 m_iMaxChars = 0;
    bool m_bPassword = false;
    bool m_bEditing = false;
    bool m_bSubscribed = false;
};
