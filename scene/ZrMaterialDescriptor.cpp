// ZrMaterial::Descriptor: the material's XML form (read from the last child to the first, written under the bits
// the XML gave) and the material's initialisation from it.
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrTextureLoader.h"

#include <cstdio>
#include <string>

using namespace ZrSceneNames;

namespace
{
using D = ZrMaterial::Descriptor;

// Map elements by TexMap value; "decal" is also the first decal.
const ZrConstString16 MAP_TAGS[ZrMaterial::MAP_COUNT] = {NAME_BASE,   NAME_DARK,   NAME_DETAIL,   NAME_GLOSS,
                                                         NAME_GLOW,   NAME_BUMP,   NAME_NORMAL,   NAME_PARALLAX,
                                                         NAME_DECAL0, NAME_DECAL1, NAME_DECAL2};

bool SameText(const ZrStringBase16& a, const ZrStringBase16& b)
{
    return a.Length() == b.Length() && std::char_traits<char16_t>::compare(a.CStr(), b.CStr(), a.Length()) == 0;
}

bool FindMapTag(const ZrStringBase16& tag, u32& map)
{
    for (u32 i = 0; i < ZrMaterial::MAP_COUNT; ++i)
        if (SameText(tag, MAP_TAGS[i])) {
            map = i;
            return true;
        }
    if (SameText(tag, NAME_DECAL)) {
        map = ZrMaterial::DECAL0_MAP;
        return true;
    }
    return false;
}

} // namespace

bool ZrMaterial::FindMapByName(const ZrStringBase16& name, u32& map)
{
    return FindMapTag(name, map);
}

namespace
{
// Reads a named value through its table; an unknown text fails with the table's message.
bool ReadNamed(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& attribute,
               bool (*find)(const ZrStringBase16&, u32&), const char* message, u32& out)
{
    ZrString16 text;
    if (!stream.ReadRequiredAttribute(node, attribute, text))
        return false;
    if (!find(text, out)) {
        stream.ReportError(ZrString8(message).Arg(ZrToUtf8(text)));
        return false;
    }
    return true;
}

constexpr const char* BLEND_MESSAGE = "Unknown blending function: %1";
constexpr const char* TEST_MESSAGE = "Unknown testing function: %1";

// Reads the optional attributes of one element; each one present sets its bit in the flags. After the first
// failure (already reported by the stream) the rest are skipped.
template <class F>
class FlaggedReader
{
public:
    FlaggedReader(ZrGameStream& stream, ZrXmlNode* node, F& flags) : m_kStream(stream), m_pNode(node), m_rFlags(flags)
    {
    }
    bool IsOk() const { return m_bOk; }

    void Bool(const ZrStringBase16& name, bool& out, F flag)
    {
        if (Wants(name))
            Note(m_kStream.ReadBoolAttribute(m_pNode, name, out), flag);
    }
    void Float(const ZrStringBase16& name, f32& out, F flag)
    {
        if (Wants(name))
            Note(m_kStream.ReadFloatAttribute(m_pNode, name, out), flag);
    }
    // A value from 0 to 1.
    void Fraction(const ZrStringBase16& name, f32& out, F flag)
    {
        if (Wants(name))
            Note(m_kStream.CheckAttributeRange(m_pNode, name, out, 0.0f, 1.0f), flag);
    }
    void Color(const ZrStringBase16& name, ZrColor& out, F flag)
    {
        if (Wants(name))
            Note(m_kStream.ReadColorAttribute(m_pNode, name, out), flag);
    }
    void Integer(const ZrStringBase16& name, u32& out, F flag)
    {
        if (Wants(name))
            Note(m_kStream.ReadIntegerAttribute(m_pNode, name, out), flag);
    }
    // An unsigned integer up to 255.
    void Byte(const ZrStringBase16& name, u8& out, F flag)
    {
        if (!Wants(name))
            return;
        u32 value = 0;
        if (!m_kStream.ReadIntegerAttribute(m_pNode, name, value)) {
            m_bOk = false;
            return;
        }
        if (value > 255) {
            ZrString16 text;
            m_pNode->GetAttribute(name, text);
            m_kStream.ReportError(ZrString8("Cannot convert the attribute \"%1\" into a %2: %3")
                                      .Arg(ZrToUtf8(name))
                                      .Arg("ZrUint8")
                                      .Arg(ZrToUtf8(text)));
            m_bOk = false;
            return;
        }
        out = u8(value);
        m_rFlags |= flag;
    }
    void Named(const ZrStringBase16& name, bool (*find)(const ZrStringBase16&, u32&), const char* message, u32& out,
               F flag)
    {
        if (Wants(name))
            Note(ReadNamed(m_kStream, m_pNode, name, find, message, out), flag);
    }

private:
    bool Wants(const ZrStringBase16& name) const { return m_bOk && m_pNode->HasAttribute(name); }
    void Note(bool read, F flag)
    {
        if (read)
            m_rFlags |= flag;
        else
            m_bOk = false;
    }

    ZrGameStream& m_kStream;
    ZrXmlNode* m_pNode;
    F& m_rFlags;
    bool m_bOk = true;
};

void WriteNamed(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrConstString16& name)
{
    node->SetAttribute(attribute, name);
}

void WriteNumber(ZrXmlNode* node, const ZrStringBase16& attribute, u32 value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%u", value);
    node->SetAttributeFromText(attribute, text);
}

void BuildMaterialDescriptor(ZrRttiGenericClass*)
{
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMaterial::Descriptor, "ZrMaterial::Descriptor", ZrDescriptor, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrMaterial_Descriptor, 6, BuildMaterialDescriptor)

ZrMaterial::Descriptor::Descriptor() = default;

ZrMaterial::Descriptor::~Descriptor()
{
    for (u32 map = MAP_COUNT; map-- > 0;)
        m_akMaps[map].m_kLoader.Reset(nullptr);
}

bool ZrMaterial::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    m_uMapChangeMask = 0;
    m_uChangeFlags = 0;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (node->HasAttribute(NAME_FORCE_PER_PIXEL_LIGHTING)) {
        bool force = false;
        if (!stream.ReadBoolAttribute(node, NAME_FORCE_PER_PIXEL_LIGHTING, force))
            return false;
        if (force)
            m_uChangeFlags |= CHANGE_FORCE_PER_PIXEL;
    }
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        ZrXmlNode* child = node->GetChild(i);
        const ZrString16& tag = child->GetName();
        if (SameText(tag, NAME_TEXTURES)) {
            stream.PushLoadNode(child);
            const bool loaded = LoadTextures(stream, child);
            stream.PopLoadNode();
            if (!loaded)
                return false;
            continue;
        }
        struct ColorChild
        {
            const ZrConstString16* m_pTag;
            ZrColor D::*m_pField;
            u32 m_uFlag;
        };
        const ColorChild COLORS[] = {{&NAME_AMBIENT, &D::m_kAmbient, CHANGE_AMBIENT},
                                     {&NAME_EMITTANCE, &D::m_kEmittance, CHANGE_EMITTANCE},
                                     {&NAME_DIFFUSE, &D::m_kDiffuse, CHANGE_DIFFUSE}};
        bool handled = false;
        for (const ColorChild& color : COLORS)
            if (SameText(tag, *color.m_pTag)) {
                if (!stream.ReadColorAttribute(child, NAME_COLOR, this->*color.m_pField))
                    return false;
                m_uChangeFlags |= color.m_uFlag;
                handled = true;
            }
        if (handled)
            continue;
        FlaggedReader<u32> read(stream, child, m_uChangeFlags);
        if (SameText(tag, NAME_SPECULAR)) {
            read.Bool(NAME_ENABLED, m_bSpecularEnabled, CHANGE_SPECULAR_ENABLED);
            read.Color(NAME_COLOR, m_kSpecular, CHANGE_SPECULAR_COLOR);
            read.Float(NAME_SHINENESS, m_fShineness, CHANGE_SHINENESS);
        } else if (SameText(tag, NAME_ALPHA)) {
            read.Fraction(NAME_VALUE, m_fAlpha, CHANGE_ALPHA);
            read.Bool(NAME_BLEND, m_bAlphaBlending, CHANGE_ALPHA_BLENDING);
            read.Named(NAME_SRC_FUNC, &ZrMaterial::FindBlendFunc, BLEND_MESSAGE, m_eSrcBlend, CHANGE_SRC_BLEND);
            read.Named(NAME_DST_FUNC, &ZrMaterial::FindBlendFunc, BLEND_MESSAGE, m_eDstBlend, CHANGE_DST_BLEND);
            read.Bool(NAME_TEST, m_bAlphaTesting, CHANGE_ALPHA_TESTING);
            read.Named(NAME_TEST_FUNC, &ZrMaterial::FindTestFunc, TEST_MESSAGE, m_eAlphaTestFunc,
                       CHANGE_ALPHA_TEST_FUNC);
            read.Byte(NAME_TEST_REF, m_uAlphaTestRef, CHANGE_ALPHA_TEST_REF);
        } else if (SameText(tag, NAME_ZBUFFER)) {
            read.Bool(NAME_TEST, m_bZTest, CHANGE_Z_TEST);
            read.Bool(NAME_WRITE, m_bZWrite, CHANGE_Z_WRITE);
            read.Named(NAME_TEST_FUNC, &ZrMaterial::FindTestFunc, TEST_MESSAGE, m_eZTestFunc, CHANGE_Z_TEST_FUNC);
        }
        if (!read.IsOk())
            return false;
        // Any other child is skipped without a message.
    }
    return true;
}

bool ZrMaterial::Descriptor::LoadTextures(ZrGameStream& stream, ZrXmlNode* node)
{
    m_eApplyMode = APPLY_MODULATE;
    FlaggedReader<u32> read(stream, node, m_uChangeFlags);
    read.Named(NAME_APPLY_MODE, &ZrMaterial::FindApplyMode, "Unknown texture apply mode: %1", m_eApplyMode,
               CHANGE_APPLY_MODE);
    if (!read.IsOk())
        return false;
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        ZrXmlNode* child = node->GetChild(i);
        u32 map = 0;
        if (!FindMapTag(child->GetName(), map)) {
            stream.ReportError(
                ZrString8("Found an unexpected <%1> node when parsing textures").Arg(ZrToUtf8(child->GetName())));
            return false;
        }
        if (m_uMapChangeMask & MapBits(map)) {
            stream.ReportError(ZrString8("Found a multiple declaration of the %1 map").Arg(ZrToUtf8(child->GetName())));
            return false;
        }
        stream.PushLoadNode(child);
        const bool loaded = LoadMap(stream, child, map);
        stream.PopLoadNode();
        if (!loaded)
            return false;
    }
    return true;
}

bool ZrMaterial::Descriptor::LoadMap(ZrGameStream& stream, ZrXmlNode* node, u32 map)
{
    MapEntry& entry = m_akMaps[map];
    entry = MapEntry();
    if (node->HasAttribute(NAME_LOADER) || node->HasAttribute(NAME_TEXTURE)) {
        ZrRefPtr<ZrObject> object = stream.LoadObject(node, NAME_LOADER, NAME_PATH, ZrTextureLoader::GetStaticRtti(),
                                                      ZrDefaultTextureLoader::GetStaticRtti());
        ZrTextureLoader* loader = dynamic_cast<ZrTextureLoader*>(object.Get());
        if (!loader)
            return false;
        entry.m_kLoader.Reset(loader);
        m_uMapChangeMask |= MapBit(map, MAP_BIT_TEXTURE);
    }
    FlaggedReader<u64> read(stream, node, m_uMapChangeMask);
    read.Named(NAME_CLAMP_MODE, &ZrMaterial::FindClampMode, "Unknown texture clamp mode: %1", entry.m_eClampMode,
               MapBit(map, MAP_BIT_CLAMP));
    read.Named(NAME_FILTER_MODE, &ZrMaterial::FindFilterMode, "Unknown texture filter mode: %1", entry.m_eFilterMode,
               MapBit(map, MAP_BIT_FILTER));
    read.Integer(NAME_UV_SET, entry.m_uUvSet, MapBit(map, MAP_BIT_UV_SET));
    read.Integer(NAME_MAX_ANISO, entry.m_uMaxAnisotropy, MapBit(map, MAP_BIT_ANISOTROPY));
    return read.IsOk();
}

bool ZrMaterial::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uChangeFlags & CHANGE_FORCE_PER_PIXEL)
        ZrGameStream::WriteBoolAttribute(node, NAME_FORCE_PER_PIXEL_LIGHTING, true);
    // The apply mode alone also gets its element, so that it survives a save and reload.
    if (m_uMapChangeMask != 0 || (m_uChangeFlags & CHANGE_APPLY_MODE)) {
        ZrRefPtr<ZrXmlNode> textures = node->AddChild(NAME_TEXTURES);
        if (!SaveTextures(stream, textures.Get()))
            return false;
    }
    struct ColorChild
    {
        const ZrConstString16* m_pTag;
        ZrColor D::*m_pField;
        u32 m_uFlag;
    };
    const ColorChild COLORS[] = {{&NAME_AMBIENT, &D::m_kAmbient, CHANGE_AMBIENT},
                                 {&NAME_EMITTANCE, &D::m_kEmittance, CHANGE_EMITTANCE},
                                 {&NAME_DIFFUSE, &D::m_kDiffuse, CHANGE_DIFFUSE}};
    for (const ColorChild& color : COLORS)
        if (m_uChangeFlags & color.m_uFlag)
            ZrGameStream::WriteColorAttribute(node->AddChild(*color.m_pTag).Get(), NAME_COLOR, this->*color.m_pField);
    if (m_uChangeFlags & (CHANGE_SPECULAR_ENABLED | CHANGE_SPECULAR_COLOR | CHANGE_SHINENESS)) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_SPECULAR);
        if (m_uChangeFlags & CHANGE_SPECULAR_ENABLED)
            ZrGameStream::WriteBoolAttribute(child.Get(), NAME_ENABLED, m_bSpecularEnabled);
        if (m_uChangeFlags & CHANGE_SPECULAR_COLOR)
            ZrGameStream::WriteColorAttribute(child.Get(), NAME_COLOR, m_kSpecular);
        if (m_uChangeFlags & CHANGE_SHINENESS)
            ZrGameStream::WriteFloatAttribute(child.Get(), NAME_SHINENESS, m_fShineness);
    }
    if (m_uChangeFlags & 0x1FC0) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_ALPHA);
        if (m_uChangeFlags & CHANGE_ALPHA)
            ZrGameStream::WriteFloatAttribute(child.Get(), NAME_VALUE, m_fAlpha);
        if (m_uChangeFlags & CHANGE_ALPHA_BLENDING)
            ZrGameStream::WriteBoolAttribute(child.Get(), NAME_BLEND, m_bAlphaBlending);
        if (m_uChangeFlags & CHANGE_SRC_BLEND)
            WriteNamed(child.Get(), NAME_SRC_FUNC, ZrMaterial::GetBlendFuncName(m_eSrcBlend));
        if (m_uChangeFlags & CHANGE_DST_BLEND)
            WriteNamed(child.Get(), NAME_DST_FUNC, ZrMaterial::GetBlendFuncName(m_eDstBlend));
        if (m_uChangeFlags & CHANGE_ALPHA_TESTING)
            ZrGameStream::WriteBoolAttribute(child.Get(), NAME_TEST, m_bAlphaTesting);
        if (m_uChangeFlags & CHANGE_ALPHA_TEST_FUNC)
            WriteNamed(child.Get(), NAME_TEST_FUNC, ZrMaterial::GetTestFuncName(m_eAlphaTestFunc));
        if (m_uChangeFlags & CHANGE_ALPHA_TEST_REF)
            WriteNumber(child.Get(), NAME_TEST_REF, m_uAlphaTestRef);
    }
    if (m_uChangeFlags & (CHANGE_Z_TEST | CHANGE_Z_WRITE | CHANGE_Z_TEST_FUNC)) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_ZBUFFER);
        if (m_uChangeFlags & CHANGE_Z_TEST)
            ZrGameStream::WriteBoolAttribute(child.Get(), NAME_TEST, m_bZTest);
        if (m_uChangeFlags & CHANGE_Z_WRITE)
            ZrGameStream::WriteBoolAttribute(child.Get(), NAME_WRITE, m_bZWrite);
        if (m_uChangeFlags & CHANGE_Z_TEST_FUNC)
            WriteNamed(child.Get(), NAME_TEST_FUNC, ZrMaterial::GetTestFuncName(m_eZTestFunc));
    }
    return true;
}

bool ZrMaterial::Descriptor::SaveTextures(ZrGameStream& stream, ZrXmlNode* node)
{
    if (m_uChangeFlags & CHANGE_APPLY_MODE)
        WriteNamed(node, NAME_APPLY_MODE, ZrMaterial::GetApplyModeName(m_eApplyMode));
    for (u32 map = MAP_COUNT; map-- > 0;) {
        if (!(m_uMapChangeMask & MapBits(map)))
            continue;
        const MapEntry& entry = m_akMaps[map];
        ZrRefPtr<ZrXmlNode> child = node->AddChild(MAP_TAGS[map]);
        if ((m_uMapChangeMask & MapBit(map, MAP_BIT_TEXTURE)) && entry.m_kLoader &&
            !stream.SaveObject(child.Get(), entry.m_kLoader.Get(), NAME_LOADER, NAME_PATH))
            return false;
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_CLAMP))
            WriteNamed(child.Get(), NAME_CLAMP_MODE, ZrMaterial::GetClampModeName(entry.m_eClampMode));
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_FILTER))
            WriteNamed(child.Get(), NAME_FILTER_MODE, ZrMaterial::GetFilterModeName(entry.m_eFilterMode));
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_UV_SET))
            WriteNumber(child.Get(), NAME_UV_SET, entry.m_uUvSet);
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_ANISOTROPY))
            WriteNumber(child.Get(), NAME_MAX_ANISO, entry.m_uMaxAnisotropy);
    }
    return true;
}

//-----------------------------------------------------------------------------
// The material's initialisation
//-----------------------------------------------------------------------------

void ZrMaterial::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrMaterial::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    if (!own) {
        if (context)
            context->ReportError(ZrString8("%1 needs a ZrMaterial::Descriptor").Arg(GetDebugName()));
        return false;
    }
    ReleaseProperties();
    m_pkTarget = nullptr;
    m_uMapChangeMask = own->m_uMapChangeMask;
    m_uChangeFlags = own->m_uChangeFlags;
    const u32 flags = m_uChangeFlags;
    if (flags & CHANGE_ALPHA_BLENDING)
        SetAlphaBlendingEnabled(own->m_bAlphaBlending);
    if (flags & CHANGE_SRC_BLEND)
        SetSrcBlendFunc(BlendFunc(own->m_eSrcBlend));
    if (flags & CHANGE_DST_BLEND)
        SetDstBlendFunc(BlendFunc(own->m_eDstBlend));
    if (flags & CHANGE_ALPHA_TESTING)
        SetAlphaTestingEnabled(own->m_bAlphaTesting);
    if (flags & CHANGE_ALPHA_TEST_FUNC)
        SetAlphaTestFunc(TestFunc(own->m_eAlphaTestFunc));
    if (flags & CHANGE_ALPHA_TEST_REF)
        SetAlphaTestRef(own->m_uAlphaTestRef);
    if (flags & CHANGE_AMBIENT)
        SetAmbientColor(own->m_kAmbient);
    if (flags & CHANGE_EMITTANCE)
        SetEmittanceColor(own->m_kEmittance);
    if (flags & CHANGE_DIFFUSE)
        SetDiffuseColor(own->m_kDiffuse);
    if (flags & CHANGE_ALPHA)
        SetAlpha(own->m_fAlpha);
    if (flags & CHANGE_SPECULAR_COLOR)
        SetSpecularColor(own->m_kSpecular);
    if (flags & CHANGE_SHINENESS)
        SetSpecularShineness(own->m_fShineness);
    if (flags & CHANGE_SPECULAR_ENABLED)
        SetSpecularEnabled(own->m_bSpecularEnabled);
    if (flags & CHANGE_APPLY_MODE)
        SetTextureApplyMode(TexApplyMode(own->m_eApplyMode));
    for (u32 map = MAP_COUNT; map-- > 0;) {
        const Descriptor::MapEntry& entry = own->m_akMaps[map];
        const TexMap texMap = TexMap(map);
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_TEXTURE)) {
            // A scene initialises its objects in document order, so the loader nested in this material is still
            // bare here: it takes its own descriptor first.
            ZrScene* scene = dynamic_cast<ZrScene*>(context);
            if (entry.m_kLoader && !entry.m_kLoader->GetDescriptor() && scene) {
                ZrDescriptor* loaderDescriptor = scene->GetDescriptor(entry.m_kLoader.Get());
                if (loaderDescriptor && !entry.m_kLoader->StreamInit(loaderDescriptor, context))
                    return false;
            }
            ZrRefPtr<ZrTexture> texture = entry.m_kLoader ? entry.m_kLoader->GenerateTexture(nullptr)
                                                          : ZrRefPtr<ZrTexture>();
            if (!texture) {
                if (context) {
                    ZrRttiVirtualClass* type = entry.m_kLoader ? entry.m_kLoader->GetRtti() : nullptr;
                    context->ReportError(ZrString8("%1 cannot generate a texture:\n%2")
                                             .Arg(type ? type->GetTypeName() : "ZrTextureLoader")
                                             .Arg(entry.m_kLoader ? entry.m_kLoader->GetSourceName() : ZrString8()));
                }
                return false;
            }
            SetTexture(texMap, texture.Get());
        }
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_CLAMP))
            SetTextureClampMode(texMap, TexClampMode(entry.m_eClampMode));
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_FILTER))
            SetTextureFilterMode(texMap, TexFilterMode(entry.m_eFilterMode));
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_UV_SET))
            SetTextureUvSet(texMap, entry.m_uUvSet);
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_ANISOTROPY))
            SetTextureMaxAnisotropy(texMap, entry.m_uMaxAnisotropy);
    }
    if (flags & CHANGE_Z_TEST)
        SetZTestEnabled(own->m_bZTest);
    if (flags & CHANGE_Z_WRITE)
        SetZWriteEnabled(own->m_bZWrite);
    if (flags & CHANGE_Z_TEST_FUNC)
        SetZTestFunc(TestFunc(own->m_eZTestFunc));
    // The setters set their flags again; the descriptor's masks are the material's.
    m_uMapChangeMask = own->m_uMapChangeMask;
    m_uChangeFlags = own->m_uChangeFlags;
    return true;
}
