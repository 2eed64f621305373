// ZrGuiMatchResult: a result badge: an icon strip frame, a progress value within a range and five display texts,
// all sent again when the node asks (event 256).
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiMatchResult : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EResultCode : u32
    {
        EVENT_CONTENT_REQUEST = 256,
        METHOD_ICON = 256,
        PROPERTY_TEXT_0 = 256,
        PROPERTY_TEXT_1 = 257,
        PROPERTY_TEXT_2 = 258,
        PROPERTY_TEXT_3 = 259,
        PROPERTY_TEXT_4 = 260,
        PROPERTY_RANGE_MINIMUM = 261,
        PROPERTY_RANGE_MAXIMUM = 262,
        PROPERTY_PROGRESS = 263,
    };
    enum EResultFlag : u32
    {
        RESULT_STARTING_ICON = 0x2,
        RESULT_ICON_SET = 0x4,
    };
    static constexpr u32 DEFAULT_FRAMES_PER_ICON = 10, DEFAULT_ICON = 100, TEXT_COUNT = 5;
    static constexpr i32 DEFAULT_RANGE_MINIMUM = 0, DEFAULT_RANGE_MAXIMUM = 10;

    // "framesPerIcon" (unsigned 32-bit) and "startingIcon" (unsigned 32-bit, or the name of a 32-bit setting).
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

        u32 m_uResultFlags = 0;
        u32 m_uFramesPerIcon = DEFAULT_FRAMES_PER_ICON;
        u32 m_uStartingIcon = 0;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // A later registration shows the current icon, the first the starting icon when given; then the range is reset
    // and listener 256 switched on.
    void OnRegisterInternal() override;
    // 256: the icon, then texts 258, 257, 259, 256 and 260.
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Method 256 [n × frames per icon].
    void SetIcon(u32 icon);
    // x clamped to [0, 1]; 263 = minimum + truncation of (maximum - minimum) × x.
    void SetProgress(f32 progress);
    void ResetRangeMinimum();
    void ResetRangeMaximum();
    // The display text at index 0..4 (sent as property 256 + index); kept for the node's requests.
    void SetDisplayText(u32 index, const ZrStringBase16& text);

    // The text kept at index 0..4; empty for any other index.
    ZrString16 GetDisplayText(u32 index) const { return index < TEXT_COUNT ? m_astrTexts[index] : ZrString16(); }
    u32 GetCurrentIcon() const { return m_uCurrentIcon; }
    u32 GetFramesPerIcon() const { return m_uFramesPerIcon; }

private:
    u32 m_uResultFlags = 0;
    u32 m_uFramesPerIcon = DEFAULT_FRAMES_PER_ICON;
    u32 m_uStartingIcon = 0;
    u32 m_uCurrentIcon = DEFAULT_ICON;
    i32 m_iRangeMinimum = DEFAULT_RANGE_MINIMUM, m_iRangeMaximum = DEFAULT_RANGE_MAXIMUM;
    ZrString16 m_astrTexts[TEXT_COUNT];
};
