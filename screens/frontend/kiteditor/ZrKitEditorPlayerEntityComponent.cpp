// ZrKitEditorPlayerEntityComponent: the colour slots of the kit generation code and the reflection of both classes.
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnProperty.h"
#include "engine/mesh/EnMesh.h"
#include "render/ZrBakingSequence.h"
#include "render/ZrKitEditorMaterial.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrScriptObject.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrActivity.h"
#include "scene/ZrDynamicEffect.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorSettingText.h"

#include <algorithm>
#include <cstring>

namespace
{
using Code = ZrKitEditorPlayerEntityComponent::GenerationCode;

// The colour area in its groups of slots, compared in this order: shirt 0-3, shirt 4-7, shirt texts, shorts,
// shorts texts, socks.
constexpr u32 COLOR_GROUPS[6][2] = {{0, 4}, {4, 4}, {8, 2}, {10, 4}, {14, 2}, {16, 4}};

// The component's settings are declared with the career's world settings (ZR_KIT_EDITOR_SCRIPT, the three part
// meshes, the dressing meshes, the face switch and the default code).
const ZrConstString16& s_strKitScript = g_kKitEditorScript;
const ZrConstString8& s_strShirtMesh = g_kKitEditorShirtMesh;
const ZrConstString8& s_strShortsMesh = g_kKitEditorShortsMesh;
const ZrConstString8& s_strSocksMesh = g_kKitEditorSocksMesh;
const ZrConstString8& s_strDressingMeshes = g_kKitEditorDressingMeshes;
const bool& s_bFaceSwitch = g_bKitEditorEnableFaceSwitch;

constexpr const char* TOP03 = "KitEditorGenerateTop03Texture";
constexpr const char* TOP47 = "KitEditorGenerateTop47Texture";
constexpr const char* TOP_TEXT = "KitEditorGenerateTopTextTexture";
constexpr const char* BOTTOM03 = "KitEditorGenerateBottom03Texture";
constexpr const char* BOTTOM_TEXT = "KitEditorGenerateBottomTextTexture";
constexpr const char* SOCKS = "KitEditorGenerateSocksTexture";
constexpr const char* LOGO = "KitEditorGenerateLogoTexture";
constexpr const char* FACE = "KitEditorGenerateFaceAndSkin";
// The kit scene's light on the footballer, which the face and skin regeneration lets go of meanwhile.
constexpr const char* PLAYER_LIGHT = "Player light";

// The texture fields: first bit and width.
struct Field
{
    u32 m_uBit;
    u32 m_uWidth;
};
constexpr Field FIELD_TOP03 = {384, 24};
constexpr Field FIELD_TOP47 = {408, 32};
constexpr Field FIELD_TOP_TEXT = {499, 1};
constexpr Field FIELD_BOTTOM03 = {440, 24};
constexpr Field FIELD_BOTTOM_TEXT = {500, 1};
constexpr Field FIELD_SOCKS = {464, 24};
constexpr Field FIELD_LOGO = {496, 2};
// Byte 78, bit value 4 of the player code: the texts and logos flag of the generation copies.
constexpr u32 TEXTS_LOGOS_BIT = 78 * 8 + 5;

// The meshes a face regeneration keeps.
const char* const KEPT_MESHES[] = {"L0_PlayerShorts", "L0_PlayerShoes", "L0_LongSocks", "L0_PlayerShortTShirt",
                                   "L0_Gloves", "L0_Boxer", "L0_VestTop"};

// The twenty colours: part, map, channel.
struct ColorSlot
{
    u32 m_uPart;
    u32 m_uMap;
    u32 m_uChannel;
};
constexpr ColorSlot COLOR_SLOTS_TABLE[20] = {
    {0, 0, 0},  {0, 0, 1},  {0, 0, 2},  {0, 0, 3},  {0, 8, 0},  {0, 8, 1},  {0, 8, 2},
    {0, 8, 3},  {0, 9, 0},  {0, 9, 1},  {1, 0, 0},  {1, 0, 1},  {1, 0, 2},  {1, 0, 3},
    {1, 9, 0},  {1, 9, 1},  {2, 0, 0},  {2, 0, 1},  {2, 0, 2},  {2, 0, 3}};

void BuildKitCode(ZrRttiGenericClass*)
{
}

void BuildDeferred(ZrRttiGenericClass* type)
{
    using D = ZrKitEditorPlayerEntityComponent::DeferredTextureUpdateData;
    ZrRttiRegisterMethod<D, &D::SetBackingSequence>(type, "SetBackingSequence");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrKitEditorPlayerEntityComponent::GenerationCode, "ZrKitEditorPlayerEntityComponent::GenerationCode",
                     ZrPlayerMeshCollection::GenerationCode, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrKitEditorPlayerEntityComponent_GenerationCode, 0, BuildKitCode)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorPlayerEntityComponent, "ZrKitEditorPlayerEntityComponent", ZrComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrKitEditorPlayerEntityComponent, 6, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrKitEditorPlayerEntityComponent::DeferredTextureUpdateData,
                     "ZrKitEditorPlayerEntityComponent::DeferredTextureUpdateData", ZrRttiObject, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrKitEditorPlayerEntityComponent_DeferredTextureUpdateData,
                     ZR_RTTI_FLAGS_NEVER_CREATED, BuildDeferred)

u16 Code::ToColor565(const ZrColorAlpha& color)
{
    i32 r = 0, g = 0, b = 0, a = 0;
    color.ToUint(r, g, b, a);
    return static_cast<u16>(((static_cast<u32>(r) & 0xF8u) << 8) | ((static_cast<u32>(g) & 0xFCu) << 3) |
                            ((static_cast<u32>(b) >> 3) & 0x1Fu));
}

ZrColorAlpha Code::FromColor565(u32 value)
{
    const u32 r5 = (value >> 11) & 0x1F, g6 = (value >> 5) & 0x3F, b5 = value & 0x1F;
    ZrColorAlpha color;
    color.FromUint(i32((r5 << 3) | (r5 >> 2)), i32((g6 << 2) | (g6 >> 4)), i32((b5 << 3) | (b5 >> 2)), 255);
    return color;
}

void Code::SetColor(u32 slot, const ZrColorAlpha& color)
{
    if (slot >= COLOR_SLOTS) {
        ZR_LOG_ERROR("ZrKitEditorPlayerEntityComponent::GenerationCode: there is no colour slot %u\n", slot);
        return;
    }
    SetValueToBuffer(FIRST_COLOR_BIT + 16 * slot, 16, ToColor565(color));
}

ZrColorAlpha Code::GetColor(u32 slot) const
{
    if (slot >= COLOR_SLOTS) {
        ZR_LOG_ERROR("ZrKitEditorPlayerEntityComponent::GenerationCode: there is no colour slot %u\n", slot);
        return FromColor565(0);
    }
    return FromColor565(GetValueFromBuffer(FIRST_COLOR_BIT + 16 * slot, 16));
}

bool Code::IsRangeEqual(const GenerationCode& other, u32 firstBit, u32 count) const
{
    for (u32 done = 0; done < count;) {
        const u32 step = count - done < 32 ? count - done : 32;
        if (GetValueFromBuffer(firstBit + done, step) != other.GetValueFromBuffer(firstBit + done, step))
            return false;
        done += step;
    }
    return true;
}

bool Code::HasSameColors(const GenerationCode& a, const GenerationCode& b)
{
    for (const auto& group : COLOR_GROUPS)
        if (!a.IsRangeEqual(b, FIRST_COLOR_BIT + 16 * group[0], 16 * group[1]))
            return false;
    return true;
}


u32 Code::LayerCount(u32 portion)
{
    return portion == 0 ? 7u : 3u;
}

u32 Code::ColorOffset(u32 portion)
{
    return portion == 0 ? 0u : portion == 1 ? SHORTS_SLOT : SOCKS_SLOT;
}

namespace
{
// Layer L's pattern byte: bits 376 + 8L (shirt), 432 + 8L (shorts), 456 + 8L (socks).
u32 PatternBit(u32 portion, u32 layer)
{
    return (portion == 0 ? 376u : portion == 1 ? 432u : 456u) + 8u * layer;
}

i32 KitHexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                                                        : -1;
}
} // namespace

u32 Code::GetPattern(u32 portion, u32 layer) const
{
    if (layer < 1 || layer > LayerCount(portion))
        return NO_PATTERN;
    return GetValueFromBuffer(PatternBit(portion, layer), 8);
}

void Code::SetPattern(u32 portion, u32 layer, u32 pattern)
{
    if (layer >= 1 && layer <= LayerCount(portion))
        SetValueToBuffer(PatternBit(portion, layer), 8, pattern & 0xFFu);
}

ZrColorAlpha Code::GetTextFill(u32 portion) const
{
    return GetColor(portion == 1 ? SHORTS_TEXT_SLOT : SHIRT_TEXT_SLOT);
}

void Code::SetTextFill(u32 portion, const ZrColorAlpha& color)
{
    if (HasText(portion))
        SetColor(portion == 1 ? SHORTS_TEXT_SLOT : SHIRT_TEXT_SLOT, color);
}

ZrColorAlpha Code::GetTextOutline(u32 portion) const
{
    ZrColorAlpha color = GetColor(portion == 1 ? SHORTS_TEXT_SLOT + 1 : SHIRT_TEXT_SLOT + 1);
    color.m_fA = GetValueFromBuffer(portion == 1 ? SHORTS_OUTLINE_BIT : SHIRT_OUTLINE_BIT, 1) ? 1.0f : 0.0f;
    return color;
}

void Code::SetTextOutline(u32 portion, const ZrColorAlpha& color)
{
    if (!HasText(portion))
        return;
    SetColor(portion == 1 ? SHORTS_TEXT_SLOT + 1 : SHIRT_TEXT_SLOT + 1, color);
    SetValueToBuffer(portion == 1 ? SHORTS_OUTLINE_BIT : SHIRT_OUTLINE_BIT, 1, color.m_fA > 0.5f ? 1u : 0u);
}

bool Code::FromText(const char* text, GenerationCode& code)
{
    const size_t length = text ? std::strlen(text) : 0;
    bool ok = length == 2 + 2 * BYTES && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    GenerationCode read;
    for (u32 i = 0; ok && i < BYTES; ++i) {
        const i32 high = KitHexDigit(text[2 + 2 * i]), low = KitHexDigit(text[3 + 2 * i]);
        ok = high >= 0 && low >= 0;
        read.m_auData[i] = static_cast<u8>((high << 4) | (low & 15));
    }
    if (!ok) {
        ZR_LOG_WARNING("A kit code must be 0x and %u hexadecimal digits; \"%.16s\" is refused\n", 2 * BYTES,
                       text ? text : "");
        return false;
    }
    code = read;
    return true;
}

ZrString8 Code::ToText() const
{
    ZrString8 text;
    text.SetHexBytes(m_auData, BYTES);
    return text;
}


//-----------------------------------------------------------------------------
// the deferred record
//-----------------------------------------------------------------------------

using Deferred = ZrKitEditorPlayerEntityComponent::DeferredTextureUpdateData;

Deferred::DeferredTextureUpdateData() : m_kTaskContext(new ZrTaskContext())
{
    // The scripts' baking runs in a group of its own, so that the component can tell when its work is done.
    if (ZrTaskWorkflowGroup* group = ZrTaskWorkflowGroup::Create(true)) {
        m_kTaskContext->SetWorkflowGroup(group);
        group->Release();
    }
}

Deferred::~DeferredTextureUpdateData()
{
    for (auto& group : m_akSlots)
        for (auto& slot : group)
            slot = nullptr;
    if (m_kTaskContext)
        m_kTaskContext->Cancel();
}

void Deferred::SetBackingSequence(i32 group, i32 map, ZrBakingSequence* sequence)
{
    if (group < 0 || group >= i32(GROUP_COUNT) || map < 0 || map >= i32(MAP_COUNT)) {
        ZR_LOG_ERROR("SetBackingSequence: there is no slot %d of group %d\n", map, group);
        return;
    }
    m_akSlots[group][map] = sequence;
    m_auReady[group] &= ~(1u << map);
    if (m_iState == STATE_IDLE)
        m_iState = STATE_ARRIVING;
}

ZrBakingSequence* Deferred::GetSequence(u32 group, u32 map) const
{
    return group < GROUP_COUNT && map < MAP_COUNT ? m_akSlots[group][map].Get() : nullptr;
}

//-----------------------------------------------------------------------------
// the component
//-----------------------------------------------------------------------------

ZrKitEditorPlayerEntityComponent::ZrKitEditorPlayerEntityComponent() = default;

ZrKitEditorPlayerEntityComponent::~ZrKitEditorPlayerEntityComponent() = default;

ZrModel* ZrKitEditorPlayerEntityComponent::GetModel() const
{
    ZrEntity* owner = ZrRttiKindCast<ZrEntity>(GetOwner());
    return owner ? ZrRttiKindCast<ZrModel>(owner->GetSceneObject()) : nullptr;
}

ZrKitEditorMaterial* ZrKitEditorPlayerEntityComponent::GetKitMaterial(u32 part) const
{
    return part < PART_COUNT ? m_akParts[part].m_kMaterial.Get() : nullptr;
}

ZrMaterial* ZrKitEditorPlayerEntityComponent::GetReplacedMaterial(u32 part) const
{
    return part < PART_COUNT ? m_akParts[part].m_kReplaced.Get() : nullptr;
}

u32 ZrKitEditorPlayerEntityComponent::GetDressingMask(const ZrMesh* mesh) const
{
    for (const auto& entry : m_kDressingMeshes)
        if (entry.first == mesh)
            return entry.second;
    return 0;
}

// A model built from its scene graph alone (the menu's kit scene) wraps no mesh: the kit's meshes are wrapped from
// the graph by name, so that their materials can be replaced.
ZrMesh* ZrKitEditorPlayerEntityComponent::WrapGraphMesh(ZrModel* model, const ZrString8& name)
{
    if (!model || name.IsEmpty())
        return nullptr;
    if (ZrMesh* wrapped = model->GetMeshByName(name))
        return wrapped;
    ZrSceneGraph* graph = model->GetSceneGraph();
    ZrSceneGraphNode* root = graph ? graph->GetRootNode() : nullptr;
    EnAVObject* top = root ? root->GetEngineObject() : nullptr;
    EnMesh* engine = top ? EnDynamicCast<EnMesh>(top->GetObjectByName(EnFixedString(name.CStr()))) : nullptr;
    if (!engine)
        return nullptr;
    // An art part inherits its look from the node above it; the mesh takes its own copy first, so the material
    // made for it (and the kit material copied from that) starts from the texture and colours it is drawn with.
    for (u32 type : {u32(EnProperty::TEXTURING), u32(EnProperty::MATERIAL)}) {
        if (engine->GetProperty(type))
            continue;
        for (EnNode* parent = engine->GetParent(); parent; parent = parent->GetParent())
            if (EnProperty* inherited = parent->GetProperty(type)) {
                engine->AddProperty(static_cast<EnProperty*>(inherited->Clone()));
                break;
            }
    }
    ZrRefPtr<ZrMesh> mesh(new ZrMesh(engine, false, false));
    model->AttachMesh(mesh.Get(), nullptr, false);
    return model->GetMeshByName(name);
}

bool ZrKitEditorPlayerEntityComponent::OnTargetAttach()
{
    if (!ZrComponent::OnTargetAttach())
        return false;
    const ZrPath scriptPath{ZrString16(s_strKitScript)};
    ZrScriptCacheManager* cache = ZrScriptCacheManager::Instance();
    m_kScript = cache ? cache->LoadScriptObject(scriptPath, nullptr) : ZrRefPtr<ZrScriptObject>();
    if (!m_kScript) {
        ZR_LOG_ERROR("Unable to load script %s\n", ZrToUtf8(scriptPath).CStr());
        return false;
    }
    m_akParts[PART_SHIRT].m_strMesh = ZrString8(s_strShirtMesh);
    m_akParts[PART_SHORTS].m_strMesh = ZrString8(s_strShortsMesh);
    m_akParts[PART_SOCKS].m_strMesh = ZrString8(s_strSocksMesh);
    if (ZrModel* model = GetModel()) {
        for (const char* name : KEPT_MESHES)
            WrapGraphMesh(model, ZrString8(name));
        for (u32 p = PART_COUNT; p-- > 0;) {
            Part& part = m_akParts[p];
            part.m_kMaterial = nullptr;
            part.m_kReplaced = nullptr;
            ZrMesh* mesh = model->GetMeshByName(part.m_strMesh);
            if (!mesh)
                continue;
            ZrMaterial* own = mesh->GetMaterial();
            if (ZrKitEditorMaterial* kit = ZrRttiKindCast<ZrKitEditorMaterial>(own)) {
                part.m_kMaterial = kit;
            } else {
                part.m_kMaterial = new ZrKitEditorMaterial();
                if (own)
                    part.m_kMaterial->CopyFrom(*own);
                part.m_kReplaced = own;
                mesh->SetMaterial(part.m_kMaterial.Get());
            }
            part.m_kMaterial->SetLayerEnabled(ZrKitEditorMaterial::LAYER_BASE, true);
            part.m_kMaterial->SetLayerEnabled(ZrKitEditorMaterial::LAYER_DECAL00, true);
            part.m_kMaterial->SetLayerEnabled(ZrKitEditorMaterial::LAYER_DECAL01, true);
            part.m_kMaterial->SetLayerEnabled(ZrKitEditorMaterial::LAYER_DECAL02, false);
        }
        LoadDressingMeshes(model);
    }
    m_uVisibilityState = VISIBILITY_ATTACHED | (m_uVisibilityState & 1u);
    m_iShirtNumber = 0;
    m_uDressingMode = 0;
    GenerateAllTextures();
    return true;
}

bool ZrKitEditorPlayerEntityComponent::OnTargetDetach(bool bulk)
{
    if (ZrModel* model = GetModel())
        for (u32 p = PART_COUNT; p-- > 0;) {
            Part& part = m_akParts[p];
            if (!part.m_kReplaced)
                continue;
            if (ZrMesh* mesh = model->GetMeshByName(part.m_strMesh))
                mesh->SetMaterial(part.m_kReplaced.Get());
        }
    for (Part& part : m_akParts) {
        part.m_kMaterial = nullptr;
        part.m_kReplaced = nullptr;
    }
    // The script's state still holds the descriptors and the model it was handed; let them go with the component.
    if (m_kScript)
        m_kScript->CollectGarbage();
    m_kScript = nullptr;
    m_kDressingMeshes.clear();
    return ZrComponent::OnTargetDetach(bulk);
}

//-----------------------------------------------------------------------------
// scripts
//-----------------------------------------------------------------------------

bool ZrKitEditorPlayerEntityComponent::CallScript(const char* function, ZrPlayerMeshCollection::Descriptor* descriptor,
                                                  ZrModel* model)
{
    m_kScriptCalls.push_back(ZrString8(function));
    // Not attached yet (or no longer): a page that dresses the footballer before the kit scene stands only stores
    // the code, whose textures the attachment generates.
    if (!m_kScript)
        return false;
    bool ok = false;
    {
        Deferred* record = &m_kDeferred;
        ZrTaskContext* context = m_kDeferred.GetTaskContext();
        ZrRttiArg args[4];
        u32 count = 0;
        ZrRttiArg::SetResult(ZrRttiType<ZrPlayerMeshCollection::Descriptor*>::Get(), &args[count++], &descriptor);
        if (model)
            ZrRttiArg::SetResult(ZrRttiType<ZrModel*>::Get(), &args[count++], &model);
        ZrRttiArg::SetResult(ZrRttiType<Deferred*>::Get(), &args[count++], &record);
        ZrRttiArg::SetResult(ZrRttiType<ZrTaskContext*>::Get(), &args[count++], &context);
        ZrRttiArg result;
        ok = m_kScript->CallFunction(function, args, count, ZrRttiType<bool>::Get(), &result) &&
             *static_cast<bool*>(ZrRttiArg::GetData(&result));
        for (u32 i = 0; i < count; ++i)
            ZrRttiArg::Clear(&args[i]);
        ZrRttiArg::Clear(&result);
    }
    if (!ok)
        ZR_LOG_ERROR("Cannot run %s from %s\n", function, ZrToUtf8(ZrString16(s_strKitScript)).CStr());
    return ok;
}

void ZrKitEditorPlayerEntityComponent::RunTextureScript(const char* function)
{
    GenerationCode copy = m_kGenerationCode;
    // Generated in the key colours; the kit material puts the user's colours in.
    const u32 keys[4] = {0xF800, 0x07E0, 0x001F, 0x0000};
    for (u32 first : {0u, 4u, 10u, 16u})
        for (u32 k = 0; k < 4; ++k)
            copy.SetValueToBuffer(GenerationCode::FIRST_COLOR_BIT + 16 * (first + k), 16, keys[k]);
    for (u32 first : {8u, 14u})
        for (u32 k = 0; k < 2; ++k)
            copy.SetValueToBuffer(GenerationCode::FIRST_COLOR_BIT + 16 * (first + k), 16, keys[k]);
    copy.SetValueToBuffer(TEXTS_LOGOS_BIT, 1, 1);
    copy.SetValueToBuffer(499, 1, 1);
    copy.SetValueToBuffer(500, 1, 1);
    copy.SetValueToBuffer(496, 2, 3);
    ZrRefPtr<ZrPlayerMeshCollection::Descriptor> descriptor(new ZrPlayerMeshCollection::Descriptor());
    descriptor->SetPlayerName(ZrString16().FromUtf8(m_strPlayerName));
    descriptor->SetShirtNumber(m_iShirtNumber);
    descriptor->SetGenerationCode(copy);
    CallScript(function, descriptor.Get(), nullptr);
}

void ZrKitEditorPlayerEntityComponent::GenerateLogoTexture()
{
    GenerationCode copy = m_kGenerationCode;
    copy.SetValueToBuffer(TEXTS_LOGOS_BIT, 1, 1);
    ZrRefPtr<ZrPlayerMeshCollection::Descriptor> descriptor(new ZrPlayerMeshCollection::Descriptor());
    descriptor->SetGenerationCode(copy);
    char text[2 + 2 * LOGO_BYTES + 1] = "0x";
    static const char HEX[] = "0123456789ABCDEF";
    for (u32 i = 0; i < LOGO_BYTES; ++i) {
        text[2 + 2 * i] = HEX[m_aLogoCode[i] >> 4];
        text[3 + 2 * i] = HEX[m_aLogoCode[i] & 15];
    }
    text[2 + 2 * LOGO_BYTES] = '\0';
    descriptor->SetLogoCode(ZrString8(text));
    CallScript(LOGO, descriptor.Get(), nullptr);
}

void ZrKitEditorPlayerEntityComponent::GenerateFaceAndSkin()
{
    ZrModel* model = GetModel();
    if (!s_bFaceSwitch || !model)
        return;
    // The meshes change under the player's light: the model leaves its lit set meanwhile, and comes back only when
    // it was in it.
    ZrEntity* owner = ZrRttiKindCast<ZrEntity>(GetOwner());
    ZrLevel* level = owner && owner->GetActivity() ? owner->GetActivity()->GetLevel() : nullptr;
    ZrSceneObject* named = level ? level->FindEntityByName(ZrString8(PLAYER_LIGHT)) : nullptr;
    ZrDynamicEffect* light = ZrRttiKindCast<ZrDynamicEffect>(named);
    const bool lit = light && light->DetachAffectedObject(model);
    for (ZrMesh* mesh : model->GetMeshes()) {
        bool kept = false;
        for (const char* name : KEPT_MESHES)
            kept = kept || mesh->GetName() == name;
        if (!kept)
            model->DetachMesh(mesh);
    }
    ZrRefPtr<ZrPlayerMeshCollection::Descriptor> descriptor(new ZrPlayerMeshCollection::Descriptor());
    descriptor->SetPlayerName(ZrString16().FromUtf8(m_strPlayerName));
    descriptor->SetShirtNumber(m_iShirtNumber);
    descriptor->SetGenerationCode(m_kGenerationCode);
    CallScript(FACE, descriptor.Get(), model);
    LoadDressingMeshes(model);
    ApplyDressingMode();
    if (lit)
        light->AttachAffectedObject(model);
    // The new meshes take the graph's effects at its next update.
    if (ZrSceneGraph* graph = model->GetSceneGraph())
        graph->RequestUpdate(ZrSceneGraph::UPDATE_EFFECTS);
}

void ZrKitEditorPlayerEntityComponent::GenerateAllTextures()
{
    RunTextureScript(TOP03);
    RunTextureScript(TOP47);
    RunTextureScript(BOTTOM03);
    RunTextureScript(SOCKS);
    GenerateLogoTexture();
    RunTextureScript(TOP_TEXT);
    RunTextureScript(BOTTOM_TEXT);
    ApplyDressingMode();
    m_kDeferred.SetState(Deferred::STATE_REGENERATING);
}

//-----------------------------------------------------------------------------
// what the pages change
//-----------------------------------------------------------------------------

void ZrKitEditorPlayerEntityComponent::SetGenerationCode(const GenerationCode& code)
{
    if (code == m_kGenerationCode)
        return;
    auto changed = [&](const Field& field) { return !code.IsRangeEqual(m_kGenerationCode, field.m_uBit, field.m_uWidth); };
    const bool top03 = changed(FIELD_TOP03), top47 = changed(FIELD_TOP47), topText = changed(FIELD_TOP_TEXT);
    const bool bottom03 = changed(FIELD_BOTTOM03), bottomText = changed(FIELD_BOTTOM_TEXT);
    const bool socks = changed(FIELD_SOCKS), logo = changed(FIELD_LOGO);
    const bool colors = !GenerationCode::HasSameColors(code, m_kGenerationCode);
    const u64 oldHead = m_kGenerationCode.GetHeadData();
    const u64 newHead = code.GetHeadData();
    const bool face = newHead != 0 && newHead != oldHead;
    m_kGenerationCode = code;
    if (face) {
        GenerateFaceAndSkin();
    } else {
        // A code without head data never erases the head.
        m_kGenerationCode.SetValueToBuffer(GenerationCode::HEAD_DATA_BIT, 32, u32(oldHead >> 32));
        m_kGenerationCode.SetValueToBuffer(GenerationCode::HEAD_DATA_BIT + 32, 32, u32(oldHead));
    }
    const struct
    {
        bool m_bChanged;
        const char* m_pFunction;
    } runs[] = {{top03, TOP03},       {top47, TOP47},           {topText, TOP_TEXT},
                {bottom03, BOTTOM03}, {bottomText, BOTTOM_TEXT}, {socks, SOCKS}};
    bool textures = false;
    for (const auto& run : runs)
        if (run.m_bChanged) {
            RunTextureScript(run.m_pFunction);
            textures = true;
        }
    if (logo) {
        GenerateLogoTexture();
        textures = true;
    }
    if (colors && !textures) {
        ApplyColors();
        return;
    }
    m_kDeferred.SetState(Deferred::STATE_REGENERATING);
}

void ZrKitEditorPlayerEntityComponent::SetLogoGenerationCode(const u8* code)
{
    if (!code || std::memcmp(code, m_aLogoCode, LOGO_BYTES) == 0)
        return;
    std::memcpy(m_aLogoCode, code, LOGO_BYTES);
    GenerateLogoTexture();
}

void ZrKitEditorPlayerEntityComponent::SetPlayerName(const ZrStringBase8& name)
{
    if (m_strPlayerName == ZrString8(name))
        return;
    m_strPlayerName = ZrString8(name);
    RunTextureScript(TOP_TEXT);
}

void ZrKitEditorPlayerEntityComponent::SetShirtNumber(i32 number)
{
    if (number == m_iShirtNumber)
        return;
    m_iShirtNumber = number;
    RunTextureScript(TOP_TEXT);
    RunTextureScript(BOTTOM_TEXT);
}

void ZrKitEditorPlayerEntityComponent::SetDressingMode(u32 mode)
{
    if (mode != m_uDressingMode) {
        m_uDressingMode = mode;
        ApplyDressingMode();
    }
    if (ZrKitEditorPlayerEntity* player = ZrRttiKindCast<ZrKitEditorPlayerEntity>(GetOwner()))
        player->SetUndressRequested(mode == 0);
}

void ZrKitEditorPlayerEntityComponent::ApplyColors()
{
    for (u32 i = 0; i < GenerationCode::COLOR_SLOTS; ++i) {
        const ColorSlot& slot = COLOR_SLOTS_TABLE[i];
        ZrKitEditorMaterial* material = m_akParts[slot.m_uPart].m_kMaterial.Get();
        if (!material)
            continue;
        ZrColorAlpha color = m_kGenerationCode.GetColor(i);
        // The texts' second channel: their second colour while its flag is set, else the first colour, unseen.
        if (i == 9 || i == 15) {
            const bool second = m_kGenerationCode.GetValueFromBuffer(i == 9 ? 499 : 500, 1) != 0;
            color = m_kGenerationCode.GetColor(second ? i : i - 1);
            color.m_fA = second ? 1.0f : 0.0f;
        } else {
            color.m_fA = 1.0f;
        }
        material->SetLayerColor(ZrKitEditorMaterial::GetLayerOfMap(slot.m_uMap), slot.m_uChannel, color);
    }
}

void ZrKitEditorPlayerEntityComponent::LoadDressingMeshes(ZrModel* model)
{
    m_kDressingMeshes.clear();
    if (!model)
        return;
    const std::vector<std::string> lines = ZrKitEditorSettingText::Split(
        s_strDressingMeshes.CStr(), '\n', MAX_DRESSING_MODES, "ZR_KIT_EDITOR_DRESSING_MESHES");
    for (u32 k = 0; k < lines.size(); ++k)
        for (const std::string& name : ZrKitEditorSettingText::Split(lines[k].c_str(), ',',
                                                                     ZrKitEditorSettingText::MAX_LINES,
                                                                     "ZR_KIT_EDITOR_DRESSING_MESHES")) {
            ZrMesh* mesh = name.empty() ? nullptr : model->GetMeshByName(ZrString8(name.c_str()));
            if (!mesh)
                continue;
            auto found = std::find_if(m_kDressingMeshes.begin(), m_kDressingMeshes.end(),
                                      [&](const std::pair<ZrMesh*, u32>& e) { return e.first == mesh; });
            if (found == m_kDressingMeshes.end())
                m_kDressingMeshes.emplace_back(mesh, 1u << k);
            else
                found->second |= 1u << k;
        }
}

void ZrKitEditorPlayerEntityComponent::ApplyDressingMode()
{
    for (const auto& entry : m_kDressingMeshes)
        entry.first->SetVisible((entry.second & (1u << (m_uDressingMode % 32))) != 0);
}

//-----------------------------------------------------------------------------
// the deferred update and visibility
//-----------------------------------------------------------------------------

void ZrKitEditorPlayerEntityComponent::ApplyGroup(u32 group)
{
    ZrKitEditorMaterial* material = m_akParts[group].m_kMaterial.Get();
    for (u32 map = Deferred::MAP_COUNT; map-- > 0;) {
        ZrRefPtr<ZrBakingSequence>& slot = m_kDeferred.m_akSlots[group][map];
        if (!slot)
            continue;
        if (material) {
            const ZrMaterial::TexMap texMap = static_cast<ZrMaterial::TexMap>(map);
            material->SetTexture(texMap, slot->GetTexture());
            material->SetTextureUvSet(texMap, map >= 9 ? 1 : 0);
        }
        slot = nullptr;
    }
}

bool ZrKitEditorPlayerEntityComponent::UpdateDeferred()
{
    Deferred& d = m_kDeferred;
    if (d.m_iState == Deferred::STATE_IDLE)
        return true;
    const bool finished = !d.m_kTaskContext || d.m_kTaskContext->IsDone();
    u32 complete = 0;
    for (u32 group = Deferred::GROUP_COUNT; group-- > 0;) {
        if (d.m_auReady[group] == Deferred::COMPLETE) {
            ++complete;
            continue;
        }
        for (u32 map = Deferred::MAP_COUNT; map-- > 0;)
            if (!(d.m_auReady[group] & (1u << map)) && (!d.m_akSlots[group][map] || finished))
                d.m_auReady[group] |= 1u << map;
        if (d.m_auReady[group] == Deferred::COMPLETE) {
            ++complete;
            if (d.m_iState == Deferred::STATE_ARRIVING)
                ApplyGroup(group);
        }
    }
    if (complete != Deferred::GROUP_COUNT)
        return false;
    if (d.m_iState == Deferred::STATE_REGENERATING) {
        for (u32 group = Deferred::GROUP_COUNT; group-- > 0;)
            ApplyGroup(group);
        ApplyColors();
    }
    d.m_iState = Deferred::STATE_IDLE;
    return true;
}

void ZrKitEditorPlayerEntityComponent::Update(ZrUpdateContext& context)
{
    ZrComponent::Update(context);
    const bool ready = UpdateDeferred();
    ZrEntity* owner = ZrRttiKindCast<ZrEntity>(GetOwner());
    if (!owner)
        return;
    if (m_uVisibilityState & VISIBILITY_ATTACHED) {
        owner->SetVisible(false);
        m_uVisibilityState &= 1u;
    } else if (m_uVisibilityState == VISIBILITY_SHOW_REQUESTED && ready) {
        owner->SetVisible(true);
        m_uVisibilityState = VISIBILITY_SHOWN;
    } else if (m_uVisibilityState == VISIBILITY_HIDE_REQUESTED) {
        owner->SetVisible(false);
        m_uVisibilityState = VISIBILITY_HIDDEN;
    }
}
