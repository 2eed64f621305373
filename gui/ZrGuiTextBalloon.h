// ZrGuiTextBalloon: a speech balloon whose text comes from a localisation key.
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiTextBalloon : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EBalloonCode : u32
    {
        PROPERTY_BALLOON_TEXT = 512,
    };

    // "text" (a key).
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        bool m_bTextGiven = false;
        ZrString8 m_strText;
    };

    // The key is "text", else "ZR_GUI_EMPTY".
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    void OnRegisterInternal() override;

    // Stores the key and sends its localised text as 512; a missing key sends nothing and keeps the key.
    void SetTextId(const ZrStringBase8& key);
    const ZrString8& GetTextKey() const { return m_strKey; }

private:
    ZrString8 m_strKey;
    bool m_bKeyGiven = false;
};
