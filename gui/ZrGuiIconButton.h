// ZrGuiIconButton: a button with a multi-frame icon inside it that may scroll by itself (after a delay, at a drift
// speed, within a maximum width); ZrGuiStatusIconButton adds a fill time (a bar fills after a click).
#pragma once

#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiMultiIcon.h"

class ZrGuiIconButton : public ZrGuiButton
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EIconButtonCode : u32
    {
        METHOD_CREATE_ICON = 768,
        PROPERTY_AUTOMATIC_SCROLL = 768,
        PROPERTY_AUTOMATIC_RESIZE = 769,
    };
    enum EIconButtonFlag : u32
    {
        ICON_BUTTON_CLASS = 0x1,
        ICON_BUTTON_RESIZE = 0x40,
    };

    // "startingIcon", "framesPerIcon", "maxWidth", "icon", "delay", "drift", "scroll" and "automaticResize".
    class Descriptor : public ZrGuiButton::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        enum EDescriptorFlag : u32
        {
            GIVEN_ICON = 0x1,
            GIVEN_STARTING_ICON = 0x2,
            GIVEN_MAX_WIDTH = 0x4,
            GIVEN_DELAY = 0x8,
            GIVEN_DRIFT = 0x10,
            GIVEN_SCROLL = 0x20,
            GIVEN_RESIZE = 0x40,
            GIVEN_FRAMES_PER_ICON = 0x80,
        };

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uIconButtonFlags = 0;
        u32 m_uStartingIcon = 0, m_uFramesPerIcon = 0, m_uMaxWidth = 0, m_uDelay = 0;
        f32 m_fDrift = 0.0f;
        ZrString8 m_strIcon;
        bool m_bScroll = false, m_bResize = false;
    };

    // "icon" is required; an automatic scroll requires "delay" and "drift".
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The button's; the first time the icon child N"Icon" and 768 [name, class, maxWidth, delay, drift] and the
    // starting icon; every time 769 (when given) and 768.
    void OnRegisterInternal() override;

    // The icon child's SetIcon; nothing before the child exists.
    void SetIconIndex(u32 icon);
    // The icon child's current icon, 0 without a child.
    u32 GetIconIndex() const;
    ZrGuiMultiIcon* GetIconChild() const { return m_kIcon.Get(); }
    u32 GetFramesPerIcon() const { return m_uFramesPerIcon; }
    bool IsAutomaticScroll() const { return m_bAutomaticScroll; }
    u32 GetDelay() const { return m_uDelay; }
    f32 GetDrift() const { return m_fDrift; }
    u32 GetMaxWidth() const { return m_uMaxWidth; }

private:
    u32 m_uIconButtonFlags = 0;
    ZrRefPtr<ZrGuiMultiIcon> m_kIcon;
    ZrString8 m_strIconClass;
    u32 m_uStartingIcon = 0, m_uMaxWidth = 0, m_uDelay = 0, m_uFramesPerIcon = 0;
    f32 m_fDrift = 0.0f;
    bool m_bAutomaticScroll = false, m_bAutomaticResize = false;
};

class ZrGuiStatusIconButton : public ZrGuiIconButton
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EStatusIconButtonCode : u32
    {
        PROPERTY_FILL_TIME = 1024,
    };

    // The icon button's, then "fillTime" (unsigned, milliseconds).
    class Descriptor : public ZrGuiIconButton::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        bool m_bFillTimeGiven = false;
        u32 m_uFillTime = 0;
    };

    // The fill time from "fillTime", else ZR_GUI_STATUS_ICON_BUTTON_DEFAULT_FILL_TIME.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The icon button's, then 1024 = fill time.
    void OnRegisterInternal() override;
    u32 GetFillTime() const { return m_uFillTime; }

private:
    u32 m_uFillTime = 0;
};
