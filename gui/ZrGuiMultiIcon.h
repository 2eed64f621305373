// ZrGuiMultiIcon: an icon strip that shows one frame range of its node's movie clip: icon n is the frames from
// n x frames per icon on (method 256); the starting icon of the layout (a number or an unsigned setting) shows at
// the first registration, the current icon at later ones and at the node's requests.
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiMultiIcon : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EMultiIconCode : u32
    {
        EVENT_CONTENT_REQUEST = 256,
        METHOD_SHOW_FRAME = 256,
        METHOD_PLACE_SYMBOL = 258,
        DEFAULT_FRAMES_PER_ICON = 10,
    };
    enum EMultiIconFlag : u32
    {
        MULTI_STARTING_ICON = 0x2,
    };
    // The icon shown as none.
    static constexpr i32 NO_ICON = -1;

    // "framesPerIcon" (unsigned 32-bit) and "startingIcon" (unsigned 32-bit, or the name of an unsigned setting);
    // anything else fails the load.
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        enum EDescriptorFlag : u32
        {
            GIVEN_FRAMES_PER_ICON = 0x1,
            GIVEN_STARTING_ICON = 0x2,
        };

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uMultiFlags = 0;
        u32 m_uFramesPerIcon = DEFAULT_FRAMES_PER_ICON;
        u32 m_uStartingIcon = 0;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The first registration shows the starting icon (when given), later ones the current icon; listener 256 on.
    void OnRegisterInternal() override;
    // 256 shows the current icon again (none for NO_ICON).
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Stores n and calls 256 [n × frames per icon], the product taken as unsigned 32 bits.
    void SetIcon(i32 icon);
    // Method 258 [x, y, symbol].
    void SetIconAt(f32 x, f32 y, const ZrStringBase8& symbol);
    void SetFramesPerIcon(u32 frames) { m_uFramesPerIcon = frames; }
    u32 GetFramesPerIcon() const { return m_uFramesPerIcon; }
    i32 GetCurrentIcon() const { return m_iCurrentIcon; }
    u32 GetStartingIcon() const { return m_uStartingIcon; }

private:
    u32 m_uMultiFlags = 0;
    u32 m_uFramesPerIcon = DEFAULT_FRAMES_PER_ICON;
    u32 m_uStartingIcon = 0;
    i32 m_iCurrentIcon = 0;
};
