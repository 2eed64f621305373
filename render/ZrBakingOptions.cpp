// ZrBakingOptions: the effective size, the two enumerations and their names, and the descriptor's attributes.
#include "render/ZrBakingOptions.h"

#include "app/ZrGameStream.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <cstdio>

namespace
{
constexpr ZrConstString16 ATTRIBUTE_WIDTH{u"width"};
constexpr ZrConstString16 ATTRIBUTE_HEIGHT{u"height"};
constexpr ZrConstString16 ATTRIBUTE_BKCOLOR{u"bkcolor"};
constexpr ZrConstString16 ATTRIBUTE_BORDER_COLOR{u"border_color"};
constexpr ZrConstString16 ATTRIBUTE_FORMAT{u"format"};
constexpr ZrConstString16 ATTRIBUTE_QUALITY{u"quality"};

ZrRttiEnumeratorType s_kFormatType("ZrBakingOptions::Format", 4, RTTI_MODULE_ENGINE,
                                   CLASS_INDEX_ZrBakingOptions_Format);
ZrRttiEnumeratorType s_kQualityType("ZrBakingOptions::QualityHint", 4, RTTI_MODULE_ENGINE,
                                    CLASS_INDEX_ZrBakingOptions_QualityHint);

// In the enumeration's listed order (DXT1A before DXT1C).
const ZrBakingOptions::Format FORMATS[] = {ZrBakingOptions::FORMAT_RGBA,  ZrBakingOptions::FORMAT_RGB,
                                           ZrBakingOptions::FORMAT_DXT1A, ZrBakingOptions::FORMAT_DXT1C,
                                           ZrBakingOptions::FORMAT_DXT3,  ZrBakingOptions::FORMAT_DXT5};
const char* const FORMAT_CONSTANTS[] = {"FORMAT_RGBA", "FORMAT_RGB", "FORMAT_DXT1A",
                                        "FORMAT_DXT1C", "FORMAT_DXT3", "FORMAT_DXT5"};
const ZrBakingOptions::QualityHint QUALITIES[] = {ZrBakingOptions::QUALITY_DEFAULT, ZrBakingOptions::QUALITY_HIGH,
                                                  ZrBakingOptions::QUALITY_HIGHEST};
const char* const QUALITY_CONSTANTS[] = {"QUALITY_DEFAULT", "QUALITY_HIGH", "QUALITY_HIGHEST"};

void BuildBakingOptions(ZrRttiGenericClass* type)
{
    for (u32 i = 0; i < 6; ++i)
        ZrRttiRegisterConstant(type, FORMAT_CONSTANTS[i], &FORMATS[i], &s_kFormatType);
    for (u32 i = 0; i < 3; ++i)
        ZrRttiRegisterConstant(type, QUALITY_CONSTANTS[i], &QUALITIES[i], &s_kQualityType);
}

bool IsPowerOfTwoSize(u32 value)
{
    return (value & (value - 1)) == 0;
}

void WriteUnsigned(ZrXmlNode* node, const ZrStringBase16& attribute, u32 value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%u", value);
    node->SetAttributeFromText(attribute, text);
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrBakingOptions::Format>::Get()
{
    return &s_kFormatType;
}

ZrRttiGenericType* ZrRttiType<ZrBakingOptions::QualityHint>::Get()
{
    return &s_kQualityType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBakingOptions, "ZrBakingOptions", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrBakingOptions, 6, BuildBakingOptions)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBakingOptions::Descriptor, "ZrBakingOptions::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrBakingOptions_Descriptor, 6, nullptr)

ZrBakingOptions::ZrBakingOptions(const ZrBakingOptions& other) : ZrObject(other), m_kData(other.m_kData) {}

ZrBakingOptions& ZrBakingOptions::operator=(const ZrBakingOptions& other)
{
    m_kData = other.m_kData;
    return *this;
}

u32 ZrBakingOptions::EffectiveSize(u32 requested)
{
    const u32 skipped = ZrSettings::GetUintUnsafe("ZR_BAKER_SKIPPED_MIPMAPS");
    const u32 size = skipped >= 32 ? 0 : requested >> skipped;
    return size < 4 ? 4 : size;
}

u32 ZrBakingOptions::GetMaxWidth()
{
    return ZrSettings::GetUintUnsafe("ZR_BAKER_MAX_TEX_WIDTH");
}

u32 ZrBakingOptions::GetMaxHeight()
{
    return ZrSettings::GetUintUnsafe("ZR_BAKER_MAX_TEX_HEIGHT");
}

const char* ZrBakingOptions::GetFormatName(Format format)
{
    switch (format) {
    case FORMAT_RGBA: return "rgba";
    case FORMAT_RGB: return "rgb";
    case FORMAT_DXT1C: return "dxt1c";
    case FORMAT_DXT1A: return "dxt1a";
    case FORMAT_DXT3: return "dxt3";
    case FORMAT_DXT5: return "dxt5";
    }
    return "";
}

const char* ZrBakingOptions::GetQualityName(QualityHint quality)
{
    switch (quality) {
    case QUALITY_DEFAULT: return "default";
    case QUALITY_HIGH: return "high";
    case QUALITY_HIGHEST: return "highest";
    }
    return "";
}

void ZrBakingOptions::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor());
}

bool ZrBakingOptions::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        m_kData = static_cast<Descriptor*>(descriptor)->m_kData;
    return true;
}

bool ZrBakingOptions::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!stream.ReadIntegerAttribute(node, ATTRIBUTE_WIDTH, m_kData.m_uWidth) ||
        !stream.ReadIntegerAttribute(node, ATTRIBUTE_HEIGHT, m_kData.m_uHeight))
        return false;
    if (!IsPowerOfTwoSize(m_kData.m_uWidth) || !IsPowerOfTwoSize(m_kData.m_uHeight)) {
        stream.ReportError(ZrString8("The size of the baked texture must be a power of 2"));
        return false;
    }
    const u32 maxWidth = GetMaxWidth(), maxHeight = GetMaxHeight();
    if (m_kData.m_uWidth > maxWidth || m_kData.m_uHeight > maxHeight) {
        stream.ReportError(ZrString8("The baked texture must not be greater than %1x%2 pixels. Was %3x%4")
                               .Arg(maxWidth)
                               .Arg(maxHeight)
                               .Arg(m_kData.m_uWidth)
                               .Arg(m_kData.m_uHeight));
        return false;
    }
    m_kData.m_kBackgroundColor = ZrColorAlpha();
    m_kData.m_strBackgroundColor.Clear();
    // The colour texts as read are written back unchanged.
    if (node->HasAttribute(ATTRIBUTE_BKCOLOR)) {
        if (!stream.ReadColorAlphaAttribute(node, ATTRIBUTE_BKCOLOR, m_kData.m_kBackgroundColor))
            return false;
        node->GetAttribute(ATTRIBUTE_BKCOLOR, m_kData.m_strBackgroundColor);
    }
    m_kData.m_kBorderColor = ZrColorAlpha();
    m_kData.m_strBorderColor.Clear();
    m_kData.m_bHasBorderColor = node->HasAttribute(ATTRIBUTE_BORDER_COLOR);
    if (m_kData.m_bHasBorderColor) {
        if (!stream.ReadColorAlphaAttribute(node, ATTRIBUTE_BORDER_COLOR, m_kData.m_kBorderColor))
            return false;
        node->GetAttribute(ATTRIBUTE_BORDER_COLOR, m_kData.m_strBorderColor);
    }
    m_kData.m_eFormat = FORMAT_DXT1C;
    if (node->HasAttribute(ATTRIBUTE_FORMAT)) {
        ZrString16 text;
        if (!stream.ReadRequiredAttribute(node, ATTRIBUTE_FORMAT, text))
            return false;
        const ZrString8 name = ZrToUtf8(text);
        bool found = false;
        for (Format format : FORMATS)
            if (name == GetFormatName(format)) {
                m_kData.m_eFormat = format;
                found = true;
            }
        if (!found) {
            stream.ReportError(ZrString8("Unknown texture format: %1").Arg(name));
            return false;
        }
    }
    m_kData.m_eQuality = QUALITY_DEFAULT;
    if (node->HasAttribute(ATTRIBUTE_QUALITY)) {
        ZrString16 text;
        if (!stream.ReadRequiredAttribute(node, ATTRIBUTE_QUALITY, text))
            return false;
        const ZrString8 name = ZrToUtf8(text);
        bool found = false;
        for (QualityHint quality : QUALITIES)
            if (name == GetQualityName(quality)) {
                m_kData.m_eQuality = quality;
                found = true;
            }
        if (!found) {
            stream.ReportError(ZrString8("Unknown value of attribute \"%1\": \"%2\"").Arg("quality").Arg(name));
            return false;
        }
    }
    return true;
}

bool ZrBakingOptions::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    WriteUnsigned(node, ATTRIBUTE_WIDTH, m_kData.m_uWidth);
    WriteUnsigned(node, ATTRIBUTE_HEIGHT, m_kData.m_uHeight);
    ZrGameStream::WriteColorAlphaAttribute(node, ATTRIBUTE_BKCOLOR, m_kData.m_kBackgroundColor,
                                           m_kData.m_strBackgroundColor);
    if (m_kData.m_bHasBorderColor)
        ZrGameStream::WriteColorAlphaAttribute(node, ATTRIBUTE_BORDER_COLOR, m_kData.m_kBorderColor,
                                               m_kData.m_strBorderColor);
    node->SetAttributeFromText(ATTRIBUTE_FORMAT, GetFormatName(m_kData.m_eFormat));
    if (m_kData.m_eQuality != QUALITY_DEFAULT)
        node->SetAttributeFromText(ATTRIBUTE_QUALITY, GetQualityName(m_kData.m_eQuality));
    return true;
}
