// ZrBakingOptions: one texture to bake: its size, background and border colours, output format, compression quality
// and whether the result is exported; authors give it as attributes of an element through its descriptor.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrColor.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrDescriptor.h"

class ZrBakingOptions : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum Format : u32
    {
        FORMAT_RGBA = 0,
        FORMAT_RGB = 1,
        FORMAT_DXT1C = 2,
        FORMAT_DXT1A = 3,
        FORMAT_DXT3 = 4,
        FORMAT_DXT5 = 5,
    };
    enum QualityHint : u32
    {
        QUALITY_DEFAULT = 0,
        QUALITY_HIGH = 1,
        QUALITY_HIGHEST = 2,
    };

    // What the options and their descriptor share, copied as a whole.
    struct Data
    {
        u32 m_uWidth = 1;
        u32 m_uHeight = 1;
        ZrColorAlpha m_kBackgroundColor;
        ZrString16 m_strBackgroundColor;
        ZrColorAlpha m_kBorderColor;
        ZrString16 m_strBorderColor;
        Format m_eFormat = FORMAT_DXT1C;
        QualityHint m_eQuality = QUALITY_DEFAULT;
        bool m_bHasBorderColor = false;
        bool m_bExport = true;
    };

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // "width" and "height" (powers of two within the largest size), "bkcolor", "border_color", "format",
        // "quality"; the export flag is not read.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        Data m_kData;
    };

    ZrBakingOptions() = default;
    ZrBakingOptions(const ZrBakingOptions& other);
    ZrBakingOptions& operator=(const ZrBakingOptions& other);
    ~ZrBakingOptions() override = default;

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The parent's, then the descriptor's data when it is an options descriptor.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;

    void SetSize(u32 width, u32 height)
    {
        m_kData.m_uWidth = width;
        m_kData.m_uHeight = height;
    }
    // The effective size: the requested one shifted right by ZR_BAKER_SKIPPED_MIPMAPS, at least 4.
    u32 GetWidth() const { return EffectiveSize(m_kData.m_uWidth); }
    u32 GetHeight() const { return EffectiveSize(m_kData.m_uHeight); }
    u32 GetRequestedWidth() const { return m_kData.m_uWidth; }
    u32 GetRequestedHeight() const { return m_kData.m_uHeight; }
    static u32 EffectiveSize(u32 requested);
    // The largest requested size (ZR_BAKER_MAX_TEX_WIDTH, ZR_BAKER_MAX_TEX_HEIGHT).
    static u32 GetMaxWidth();
    static u32 GetMaxHeight();

    const ZrColorAlpha& GetBackgroundColor() const { return m_kData.m_kBackgroundColor; }
    // The background baked and keyed: each channel within 0..1 (the renderer would wrap a channel past them).
    ZrColorAlpha GetBakedBackgroundColor() const { return ZrColorAlpha(m_kData.m_kBackgroundColor).Clamp(); }
    void SetBackgroundColor(f32 r, f32 g, f32 b, f32 a)
    {
        m_kData.m_kBackgroundColor = ZrColorAlpha(r, g, b, a);
        m_kData.m_strBackgroundColor.Clear();
    }
    const ZrColorAlpha& GetBorderColor() const { return m_kData.m_kBorderColor; }
    void SetBorderColor(f32 r, f32 g, f32 b, f32 a)
    {
        m_kData.m_kBorderColor = ZrColorAlpha(r, g, b, a);
        m_kData.m_strBorderColor.Clear();
        m_kData.m_bHasBorderColor = true;
    }
    bool HasBorderColor() const { return m_kData.m_bHasBorderColor; }
    void ClearBorderColor() { m_kData.m_bHasBorderColor = false; }
    Format GetFormat() const { return m_kData.m_eFormat; }
    void SetFormat(Format format) { m_kData.m_eFormat = format; }
    QualityHint GetQuality() const { return m_kData.m_eQuality; }
    void SetQuality(QualityHint quality) { m_kData.m_eQuality = quality; }
    bool HasAlpha() const { return HasAlpha(m_kData.m_eFormat); }
    static bool HasAlpha(Format format)
    {
        return format == FORMAT_RGBA || format == FORMAT_DXT1A || format == FORMAT_DXT3 || format == FORMAT_DXT5;
    }
    static bool IsDxt(Format format) { return format >= FORMAT_DXT1C && format <= FORMAT_DXT5; }
    bool IsExportEnabled() const { return m_kData.m_bExport; }
    void SetExportEnabled(bool enabled) { m_kData.m_bExport = enabled; }

    // The authored names ("rgba", "rgb", "dxt1c", "dxt1a", "dxt3", "dxt5"; "default", "high", "highest").
    static const char* GetFormatName(Format format);
    static const char* GetQualityName(QualityHint quality);

    const Data& GetData() const { return m_kData; }

protected:
    Data m_kData;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrBakingOptions::Format);
ZR_RTTI_DECLARE_EXTERNAL(ZrBakingOptions::QualityHint);
