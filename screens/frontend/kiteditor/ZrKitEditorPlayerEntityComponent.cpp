// ZrKitEditorPlayerEntityComponent: the colour slots of the kit generation code and the reflection of both classes.
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

namespace
{
using Code = ZrKitEditorPlayerEntityComponent::GenerationCode;

// The colour area in its groups of slots, compared in this order: shirt 0-3, shirt 4-7, shirt texts, shorts,
// shorts texts, socks.
constexpr u32 COLOR_GROUPS[6][2] = {{0, 4}, {4, 4}, {8, 2}, {10, 4}, {14, 2}, {16, 4}};

void BuildKitCode(ZrRttiGenericClass*)
{
}

void BuildKitComponent(ZrRttiGenericClass* type)
{
    using K = ZrKitEditorPlayerEntityComponent;
    ZrRttiRegisterMethod<K, &K::GetGenerationCode>(type, "GetGenerationCode");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrKitEditorPlayerEntityComponent::GenerationCode, "ZrKitEditorPlayerEntityComponent::GenerationCode",
                     ZrPlayerMeshCollection::GenerationCode, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrKitEditorPlayerEntityComponent_GenerationCode, 0, BuildKitCode)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorPlayerEntityComponent, "ZrKitEditorPlayerEntityComponent", ZrComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrKitEditorPlayerEntityComponent, 6, BuildKitComponent)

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

bool ZrKitEditorPlayerEntityComponent::SetGenerationCode(const GenerationCode& code)
{
    const bool changed = !GenerationCode::HasSameColors(m_kGenerationCode, code);
    m_kGenerationCode = code;
    return changed;
}

bool ZrKitEditorPlayerEntityComponent::OnTargetAttach()
{
    if (!ZrComponent::OnTargetAttach())
        return false;
    // A show asked before the first update is kept.
    m_uVisibilityState = VISIBILITY_ATTACHED | (m_uVisibilityState & 1u);
    return true;
}

void ZrKitEditorPlayerEntityComponent::Update(ZrUpdateContext& context)
{
    ZrComponent::Update(context);
    const bool ready = true;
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
