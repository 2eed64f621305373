// ZrPlayerMeshCollection::FlashDecalLayer: the shirt's number and name told to the decal movie.
#include "world/ZrPlayerMeshCollection.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrColor.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"

namespace
{
using Layer = ZrPlayerMeshCollection::FlashDecalLayer;

const ZrConstString16 DECAL_SHIRT_NUMBER(u"shirt_number");
const ZrConstString16 DECAL_TEXT_TOP(u"text_color_top");
const ZrConstString16 DECAL_OUTLINE_TOP(u"outline_color_top");
const ZrConstString16 DECAL_TEXT_BOTTOM(u"text_color_bottom");
const ZrConstString16 DECAL_OUTLINE_BOTTOM(u"outline_color_bottom");
const ZrConstString16 DECAL_PLAYER_NAME(u"player_name");

void BuildDecalLayer(ZrRttiGenericClass*)
{
}

void BuildDecalDescriptor(ZrRttiGenericClass* type)
{
    using D = Layer::Descriptor;
    ZrRttiRegisterMethod<D, &D::SetShirtNumber>(type, "SetShirtNumber");
    ZrRttiRegisterMethod<D, &D::SetPlayerName>(type, "SetPlayerName");
    ZrRttiRegisterMethod<D, &D::SetColorsTop>(type, "SetColorsTop");
    ZrRttiRegisterMethod<D, &D::SetColorsBottom>(type, "SetColorsBottom");
}

// r * 65536 + g * 256 + b of a colour's bytes: exact as a single-precision number.
f32 ColourNumber(const ZrColorAlpha& colour)
{
    return f32(Layer::ColourByte(colour.m_fR) * 65536u + Layer::ColourByte(colour.m_fG) * 256u +
               Layer::ColourByte(colour.m_fB));
}

ZrString8 ColourBytes(const ZrColorAlpha& colour)
{
    return ZrString8("%1, %2, %3, %4")
        .Arg(Layer::ColourByte(colour.m_fR))
        .Arg(Layer::ColourByte(colour.m_fG))
        .Arg(Layer::ColourByte(colour.m_fB))
        .Arg(Layer::ColourByte(colour.m_fA));
}

std::vector<ZrFlashValue> ColourArguments(const ZrColorAlpha& text, const ZrColorAlpha& outline)
{
    std::vector<ZrFlashValue> out(3);
    out[0].SetNumber(ColourNumber(text));
    out[1].SetNumber(ColourNumber(outline));
    out[2].SetNumber(f32(Layer::ColourByte(outline.m_fA)) / 2.55f);
    return out;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerMeshCollection::FlashDecalLayer, "ZrPlayerMeshCollection::FlashDecalLayer",
                             ZrFlashTextureLayer, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlayerMeshCollection_FlashDecalLayer, 6, BuildDecalLayer)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerMeshCollection::FlashDecalLayer::Descriptor,
                             "ZrPlayerMeshCollection::FlashDecalLayer::Descriptor", ZrFlashTextureLayer::Descriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerMeshCollection_FlashDecalLayer_Descriptor, 6,
                             BuildDecalDescriptor)

bool Layer::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrFlashTextureLayer::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    if (!stream.ReadIntegerAttribute(node, DECAL_SHIRT_NUMBER, m_uShirtNumber))
        return false;
    const ZrConstString16* names[4] = {&DECAL_TEXT_TOP, &DECAL_OUTLINE_TOP, &DECAL_TEXT_BOTTOM, &DECAL_OUTLINE_BOTTOM};
    ZrColorAlpha* colours[4] = {&m_kTextTop, &m_kOutlineTop, &m_kTextBottom, &m_kOutlineBottom};
    for (u32 i = 0; i < 4; ++i)
        if (!stream.ReadColorAlphaAttribute(node, *names[i], *colours[i]) ||
            !stream.ReadRequiredAttribute(node, *names[i], m_astrColourTexts[i]))
            return false;
    bool found = false;
    return stream.ReadOptionalAttribute(node, DECAL_PLAYER_NAME, m_strPlayerName, found) && found;
}

bool Layer::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrFlashTextureLayer::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteUnsignedAttribute(node, DECAL_SHIRT_NUMBER, m_uShirtNumber);
    const ZrConstString16* names[4] = {&DECAL_TEXT_TOP, &DECAL_OUTLINE_TOP, &DECAL_TEXT_BOTTOM, &DECAL_OUTLINE_BOTTOM};
    const ZrColorAlpha* colours[4] = {&m_kTextTop, &m_kOutlineTop, &m_kTextBottom, &m_kOutlineBottom};
    for (u32 i = 0; i < 4; ++i) {
        ZrColorAlpha read;
        const bool unchanged = !m_astrColourTexts[i].IsEmpty() &&
                               ZrParseColorAlpha16(m_astrColourTexts[i].CStr(), &read) && read.m_fR == colours[i]->m_fR &&
                               read.m_fG == colours[i]->m_fG && read.m_fB == colours[i]->m_fB &&
                               read.m_fA == colours[i]->m_fA;
        ZrGameStream::WriteColorAlphaAttribute(node, *names[i], *colours[i],
                                               unchanged ? m_astrColourTexts[i] : ZrString16());
    }
    node->GetOrAddAttribute(DECAL_PLAYER_NAME) = m_strPlayerName;
    return true;
}

u32 Layer::ColourByte(f32 component)
{
    const f32 scaled = component * 255.0f;
    return scaled <= 0.0f ? 0u : (scaled >= 255.0f ? 255u : u32(scaled));
}

std::vector<Layer::Call> Layer::BuildCalls(const Descriptor& descriptor)
{
    std::vector<Call> calls(4);
    calls[0].m_pFunction = "ZrDecalSetNumber";
    calls[0].m_kArguments.resize(1);
    calls[0].m_kArguments[0].SetString(descriptor.m_uShirtNumber < 1000
                                           ? ZrString16(u"%1").Arg(descriptor.m_uShirtNumber)
                                           : ZrString16());
    calls[1].m_pFunction = "ZrDecalSetName";
    calls[1].m_kArguments.resize(1);
    calls[1].m_kArguments[0].SetString(descriptor.m_strPlayerName);
    calls[2].m_pFunction = "ZrDecalSetTopColors";
    calls[2].m_kArguments = ColourArguments(descriptor.m_kTextTop, descriptor.m_kOutlineTop);
    calls[3].m_pFunction = "ZrDecalSetBottomColors";
    calls[3].m_kArguments = ColourArguments(descriptor.m_kTextBottom, descriptor.m_kOutlineBottom);
    return calls;
}

void Layer::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

void Layer::GetKey(ZrString8& key) const
{
    ZrFlashTextureLayer::GetKey(key);
    const auto* own = ZrRttiKindCast<Descriptor>(GetDescriptor());
    if (!own)
        return;
    key.Append(ZrString8(" %1 %2").Arg(own->m_uShirtNumber).Arg(ZrToUtf8(own->m_strPlayerName)));
    key.Append(ZrString8("(text top=%1; outline top=%2; text bottom=%3; outline bottom=%4)")
                   .Arg(ColourBytes(own->m_kTextTop))
                   .Arg(ColourBytes(own->m_kOutlineTop))
                   .Arg(ColourBytes(own->m_kTextBottom))
                   .Arg(ColourBytes(own->m_kOutlineBottom)));
}

bool Layer::ApplyToMovie(ZrFlashOverlayMovie* movie)
{
    const auto* own = ZrRttiKindCast<Descriptor>(GetDescriptor());
    if (!own || !movie)
        return false;
    std::vector<Call> calls = BuildCalls(*own);
    movie->Lock();
    for (Call& call : calls)
        movie->Invoke(ZrConstString8(call.m_pFunction), call.m_kArguments.data(), u32(call.m_kArguments.size()));
    movie->Unlock();
    return true;
}
