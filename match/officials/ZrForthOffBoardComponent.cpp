// ZrForthOffBoardComponent: the board's descriptor, its digit textures and meshes, and the digits it lights.
#include "match/officials/ZrForthOffBoardComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrForthOffBoardComponent, "ZrForthOffBoardComponent", ZrEntityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrForthOffBoardComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrForthOffBoardComponent::Descriptor, "ZrForthOffBoardComponent::Descriptor",
                             ZrDescriptor, RTTI_MODULE_GAME, CLASS_INDEX_ZrForthOffBoardComponent_Descriptor, 6,
                             nullptr)

namespace
{
constexpr ZrConstString16 NAME_DIGIT{u"digit"};
constexpr ZrConstString16 NAME_POSITION{u"position"};
constexpr ZrConstString16 NAME_VALUE{u"value"};
constexpr ZrConstString16 NAME_COLOR{u"color"};
constexpr ZrConstString16 NAME_TEXTURE{u"texture"};
constexpr ZrConstString16 NAME_MESH{u"mesh"};
const char* const COLOUR_NAMES[ZrForthOffBoardComponent::COLOUR_COUNT] = {"red", "green"};
const char* const POSITION_NAMES[ZrForthOffBoardComponent::POSITION_COUNT] = {"left_high", "left_low", "right_high",
                                                                              "right_low"};

// The index of the text among the names, count when none.
u32 IndexOf(const ZrString8& text, const char* const* names, u32 count)
{
    for (u32 i = 0; i < count; ++i) {
        if (text == ZrString8(names[i]))
            return i;
    }
    return count;
}
} // namespace

//-----------------------------------------------------------------------------
// ZrForthOffBoardComponent::Descriptor
//-----------------------------------------------------------------------------

bool ZrForthOffBoardComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        if (child->GetName() == NAME_DIGIT) {
            u32 digit = 0;
            ZrString8 colourName;
            if (!stream.ReadIntegerAttribute(child, NAME_VALUE, digit))
                return false;
            if (digit >= DIGIT_COUNT) {
                stream.ReportError(ZrString8("The value of the attribute \"%1\" is out of range").Arg("value"));
                return false;
            }
            if (!stream.ReadStringAttribute(child, NAME_COLOR, colourName))
                return false;
            const u32 colour = IndexOf(colourName, COLOUR_NAMES, COLOUR_COUNT);
            if (colour == COLOUR_COUNT) {
                stream.ReportError(ZrString8("Unknown color name: \"%1\"").Arg(colourName));
                return false;
            }
            const u32 index = digit * COLOUR_COUNT + colour;
            if (m_abTextureSet[index]) {
                stream.ReportError(
                    ZrString8("Cannot assign a digit texture twice: \"%1\"").Arg(ZrToUtf8(m_akTexturePaths[index])));
                return false;
            }
            if (!stream.ReadPathAttribute(child, NAME_TEXTURE, m_akTexturePaths[index]))
                return false;
            m_abTextureSet[index] = true;
        } else if (child->GetName() == NAME_POSITION) {
            ZrString8 positionName;
            if (!stream.ReadStringAttribute(child, NAME_VALUE, positionName))
                return false;
            const u32 position = IndexOf(positionName, POSITION_NAMES, POSITION_COUNT);
            if (position == POSITION_COUNT) {
                stream.ReportError(ZrString8("Unknown position name: \"%1\"").Arg(positionName));
                return false;
            }
            if (!m_astrMeshNames[position].IsEmpty()) {
                stream.ReportError(ZrString8("Cannot assign a position mesh twice: \"%1\"").Arg(positionName));
                return false;
            }
            if (!stream.ReadStringAttribute(child, NAME_MESH, m_astrMeshNames[position]))
                return false;
        }
    }
    for (u32 index = 0; index < TEXTURE_COUNT; ++index) {
        if (!m_abTextureSet[index]) {
            stream.ReportError(ZrString8("Cannot find the texture for digit %1 (%2)")
                                   .Arg(index / COLOUR_COUNT)
                                   .Arg(COLOUR_NAMES[index % COLOUR_COUNT]));
            return false;
        }
    }
    for (u32 position = 0; position < POSITION_COUNT; ++position) {
        if (m_astrMeshNames[position].IsEmpty()) {
            stream.ReportError(ZrString8("Cannot find the mesh for digit %1").Arg(position));
            return false;
        }
    }
    return true;
}

bool ZrForthOffBoardComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    for (u32 index = 0; index < TEXTURE_COUNT; ++index) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_DIGIT);
        ZrGameStream::WriteUnsignedAttribute(child.Get(), NAME_VALUE, index / COLOUR_COUNT);
        ZrGameStream::WriteStringAttribute(child.Get(), NAME_COLOR, ZrString8(COLOUR_NAMES[index % COLOUR_COUNT]));
        if (!stream.WritePathAttribute(child.Get(), NAME_TEXTURE, m_akTexturePaths[index]))
            return false;
    }
    for (u32 position = 0; position < POSITION_COUNT; ++position) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_POSITION);
        ZrGameStream::WriteStringAttribute(child.Get(), NAME_VALUE, ZrString8(POSITION_NAMES[position]));
        ZrGameStream::WriteStringAttribute(child.Get(), NAME_MESH, m_astrMeshNames[position]);
    }
    return true;
}

//-----------------------------------------------------------------------------
// ZrForthOffBoardComponent
//-----------------------------------------------------------------------------

ZrForthOffBoardComponent::ZrForthOffBoardComponent()
{
    SetName(ZrString8("ForthOffBoard"));
    SetHasUpdateWork(false);
}

ZrForthOffBoardComponent::~ZrForthOffBoardComponent() = default;

ZrForthOffBoardComponent* ZrForthOffBoardComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrForthOffBoardComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrForthOffBoardComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEntityComponent::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    ZrTextureManager* manager = ZrTextureManager::Instance();
    for (u32 index = 0; index < TEXTURE_COUNT; ++index) {
        m_akTexturePaths[index] = own->m_akTexturePaths[index];
        m_abTextureSet[index] = own->m_abTextureSet[index];
        m_akTextures[index] = manager && own->m_abTextureSet[index]
                                  ? manager->LoadTexture(own->m_akTexturePaths[index], 0)
                                  : ZrRefPtr<ZrTexture>();
        if (!m_akTextures[index]) {
            ZR_LOG_ERROR("ZrForthOffBoardComponent: cannot load the texture \"%s\" of digit %u\n",
                         ZrToUtf8(own->m_akTexturePaths[index]).CStr(), index / COLOUR_COUNT);
            return false;
        }
    }
    for (u32 position = 0; position < POSITION_COUNT; ++position)
        m_astrMeshNames[position] = own->m_astrMeshNames[position];
    return true;
}

void ZrForthOffBoardComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    Descriptor* descriptor = new Descriptor();
    for (u32 index = 0; index < TEXTURE_COUNT; ++index) {
        descriptor->m_akTexturePaths[index] = m_akTexturePaths[index];
        descriptor->m_abTextureSet[index] = m_abTextureSet[index];
    }
    for (u32 position = 0; position < POSITION_COUNT; ++position)
        descriptor->m_astrMeshNames[position] = m_astrMeshNames[position];
    out = descriptor;
}

bool ZrForthOffBoardComponent::OnTargetAttach()
{
    if (!ZrEntityComponent::OnTargetAttach())
        return false;
    m_bMeshesPending = false;
    bool named = false;
    for (const ZrString8& name : m_astrMeshNames)
        named = named || !name.IsEmpty();
    if (!named)
        return true;
    ZrEntity* owner = ZrEntity::DynamicCast(GetOwner());
    ZrModel* model = owner ? ZrRttiKindCast<ZrModel>(owner->GetSceneObject()) : nullptr;
    if (!model) {
        ZR_LOG_ERROR("%s", "Cannot attach ZrForthOffBoardComponent to an entity without a ZrModel\n");
        return false;
    }
    // An entity's stream attaches its components before its model makes its meshes: the faces are then looked up
    // at the board's first use.
    if (model->GetMeshCount() == 0) {
        m_bMeshesPending = true;
        return true;
    }
    return BindMeshes();
}

bool ZrForthOffBoardComponent::BindMeshes()
{
    m_bMeshesPending = false;
    ZrEntity* owner = ZrEntity::DynamicCast(GetOwner());
    ZrModel* model = owner ? ZrRttiKindCast<ZrModel>(owner->GetSceneObject()) : nullptr;
    for (u32 position = POSITION_COUNT; position-- > 0;) {
        m_akMeshes[position] = model ? model->GetMeshByName(m_astrMeshNames[position]) : nullptr;
        if (!m_akMeshes[position]) {
            ZR_LOG_ERROR("Cannot find mesh \"%s\" in %s\n", m_astrMeshNames[position].CStr(),
                         owner ? owner->GetDebugName().CStr() : "");
            for (ZrRefPtr<ZrMesh>& mesh : m_akMeshes)
                mesh = nullptr;
            return false;
        }
    }
    return true;
}

void ZrForthOffBoardComponent::BindPendingMeshes()
{
    if (m_bMeshesPending)
        BindMeshes();
}

bool ZrForthOffBoardComponent::OnTargetDetach(bool bulk)
{
    m_bMeshesPending = false;
    for (ZrRefPtr<ZrMesh>& mesh : m_akMeshes)
        mesh = nullptr;
    return ZrEntityComponent::OnTargetDetach(bulk);
}

void ZrForthOffBoardComponent::SetDigit(u32 position, u32 digit, u32 colour)
{
    if (digit >= DIGIT_COUNT || colour >= COLOUR_COUNT || position >= POSITION_COUNT)
        return;
    BindPendingMeshes();
    m_aiDigits[position] = i32(digit);
    m_auColours[position] = colour;
    if (ZrMesh* mesh = m_akMeshes[position].Get()) {
        if (ZrMaterial* material = mesh->GetMaterial())
            material->SetTexture(ZrMaterial::GLOW_MAP, m_akTextures[digit * COLOUR_COUNT + colour].Get());
    }
}

void ZrForthOffBoardComponent::ShowNumber(i32 number, u32 colour, u32 side)
{
    if (side > 1)
        return;
    BindPendingMeshes();
    const u32 high = side * 2;
    if (number < 0) {
        // Nothing to light: the pair goes dark.
        for (u32 position = high; position <= high + 1; ++position) {
            m_aiDigits[position] = BLANK;
            if (ZrMesh* mesh = m_akMeshes[position].Get()) {
                if (ZrMaterial* material = mesh->GetMaterial())
                    material->SetTexture(ZrMaterial::GLOW_MAP, nullptr);
            }
        }
        return;
    }
    SetDigit(high, u32(std::min(number / 10, 9)), colour);
    SetDigit(high + 1, u32(number % 10), colour);
}

void ZrForthOffBoardComponent::Clear()
{
    BindPendingMeshes();
    for (u32 position = 0; position < POSITION_COUNT; ++position) {
        m_aiDigits[position] = BLANK;
        m_auColours[position] = RED;
        if (ZrMesh* mesh = m_akMeshes[position].Get()) {
            if (ZrMaterial* material = mesh->GetMaterial())
                material->SetTexture(ZrMaterial::GLOW_MAP, nullptr);
        }
    }
}

i32 ZrForthOffBoardComponent::GetShownNumber(u32 side) const
{
    if (side > 1)
        return BLANK;
    const i32 high = m_aiDigits[side * 2];
    const i32 low = m_aiDigits[side * 2 + 1];
    return high == BLANK || low == BLANK ? BLANK : high * 10 + low;
}

ZrMesh* ZrForthOffBoardComponent::GetPositionMesh(u32 position)
{
    BindPendingMeshes();
    return position < POSITION_COUNT ? m_akMeshes[position].Get() : nullptr;
}

ZrTexture* ZrForthOffBoardComponent::GetDigitTexture(u32 digit, u32 colour) const
{
    return digit < DIGIT_COUNT && colour < COLOUR_COUNT ? m_akTextures[digit * COLOUR_COUNT + colour].Get() : nullptr;
}

const ZrString8& ZrForthOffBoardComponent::GetPositionMeshName(u32 position) const
{
    static const ZrString8 s_kNone;
    return position < POSITION_COUNT ? m_astrMeshNames[position] : s_kNone;
}
