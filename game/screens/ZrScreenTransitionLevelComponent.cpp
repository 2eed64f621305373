// ZrScreenTransitionLevelComponent: the fade's states, its progress over the update context's real time, its end
// events and its render click in the renderer manager's HUD passes.
#include "game/screens/ZrScreenTransitionLevelComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrClock.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>

namespace
{
constexpr u16 TRANSITION_FLAGS = 6;
const ZrConstString16 ATTRIBUTE_FADE_ANIM(u"fadeAnim");
const ZrConstString16 ATTRIBUTE_FADE_COLOR(u"fadeColor");
const ZrConstString16 ATTRIBUTE_FADE_TIME(u"fadeTime");

void PostCompleted(ZrEventId* id)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && !events->PostMessage(ZrEventMessage(id, nullptr)))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

// Club life starts fades by name: the level screens sit above it.
void BuildScreenTransition(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrScreenTransitionLevelComponent, &ZrScreenTransitionLevelComponent::StartFade>(type,
                                                                                                       "StartFade");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScreenTransitionLevelComponent, "ZrScreenTransitionLevelComponent", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrScreenTransitionLevelComponent, TRANSITION_FLAGS,
                             BuildScreenTransition)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScreenTransitionLevelComponent::Descriptor, "ZrScreenTransitionLevelComponent::Descriptor",
                             ZrDescriptor, RTTI_MODULE_GAME, CLASS_INDEX_ZrScreenTransitionLevelComponent_Descriptor,
                             TRANSITION_FLAGS, nullptr)

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------

bool ZrScreenTransitionLevelComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    m_iFadeAnim = 0;
    if (node && node->HasAttribute(ATTRIBUTE_FADE_ANIM)) {
        u32 value = 0;
        m_iFadeAnim = stream.ReadIntegerAttribute(node, ATTRIBUTE_FADE_ANIM, value) ? i32(value) : 0;
    }
    m_kFadeColor = ZrColor(0.0f, 0.0f, 0.0f);
    if (node && node->HasAttribute(ATTRIBUTE_FADE_COLOR) &&
        !stream.ReadColorAttribute(node, ATTRIBUTE_FADE_COLOR, m_kFadeColor))
        return false;
    m_fFadeTime = 1000.0f;
    if (node && node->HasAttribute(ATTRIBUTE_FADE_TIME) &&
        !stream.ReadFloatAttribute(node, ATTRIBUTE_FADE_TIME, m_fFadeTime))
        return false;
    return true;
}

bool ZrScreenTransitionLevelComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    ZrString16 anim;
    anim.SetNumber(m_iFadeAnim);
    node->SetAttribute(ATTRIBUTE_FADE_ANIM, anim);
    ZrGameStream::WriteColorAttribute(node, ATTRIBUTE_FADE_COLOR, m_kFadeColor);
    ZrGameStream::WriteFloatAttribute(node, ATTRIBUTE_FADE_TIME, m_fFadeTime);
    return true;
}

//-----------------------------------------------------------------------------
// Render click
//-----------------------------------------------------------------------------

ZrScreenTransitionRenderClick::ZrScreenTransitionRenderClick()
{
    SetName("ZrScreenTransitionRenderClick");
}

void ZrScreenTransitionRenderClick::PerformRendering(u32)
{
    m_uDrawn = 0;
    if (!m_pComponent)
        return;
    m_fLastAlpha = m_pComponent->AdvanceFade();
    // The screen-space strip of four vertices is drawn by the device renderers; headless it is only counted.
    if (m_fLastAlpha > 0.0f)
        m_uDrawn = 1;
}

//-----------------------------------------------------------------------------
// Component
//-----------------------------------------------------------------------------

ZrScreenTransitionLevelComponent::ZrScreenTransitionLevelComponent() = default;

ZrScreenTransitionLevelComponent::~ZrScreenTransitionLevelComponent()
{
    if (m_spRenderClick)
        m_spRenderClick->SetComponent(nullptr);
    m_spRenderClick = nullptr;
}

ZrScreenTransitionLevelComponent* ZrScreenTransitionLevelComponent::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrScreenTransitionLevelComponent*>(level->GetComponentByRtti(GetStaticRtti()))
                 : nullptr;
}

bool ZrScreenTransitionLevelComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrLevelComponent::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* source = static_cast<const Descriptor*>(descriptor);
    m_iFadeAnim = source->m_iFadeAnim;
    m_kFadeColor = source->m_kFadeColor;
    m_fFadeTime = source->m_fFadeTime;
    return true;
}

void ZrScreenTransitionLevelComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

u32 ZrScreenTransitionLevelComponent::GetPass() const
{
    return m_bOverInterface ? ZrRendererManager::PASS_HUD : ZrRendererManager::PASS_UNFILTERED;
}

bool ZrScreenTransitionLevelComponent::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    m_spRenderClick = new ZrScreenTransitionRenderClick();
    m_spRenderClick->SetComponent(this);
    if (ZrRendererManager* renderer = ZrRendererManager::Get()) {
        if (ZrRenderPass* pass = renderer->GetRenderPass(GetPass()))
            pass->AddClick(m_spRenderClick);
        // The fade advances where it is drawn: a frame nobody looks at still ends it.
        renderer->AddUndrawnFrameClick(m_spRenderClick);
    }
    return true;
}

bool ZrScreenTransitionLevelComponent::OnTargetDetach(bool bulk)
{
    bool removed = true;
    if (m_spRenderClick) {
        if (ZrRendererManager* renderer = ZrRendererManager::Get()) {
            ZrRenderPass* pass = renderer->GetRenderPass(GetPass());
            removed = pass && pass->RemoveClick(m_spRenderClick);
            renderer->RemoveUndrawnFrameClick(m_spRenderClick);
        }
        m_spRenderClick->SetComponent(nullptr);
    }
    return ZrLevelComponent::OnTargetDetach(bulk) && removed;
}

void ZrScreenTransitionLevelComponent::StartFade(i32 direction)
{
    if (direction == FADE_IN) {
        if (m_eState == STATE_FADING_IN)
            return;
        if (m_eState == STATE_FADING_OUT) {
            ZR_LOG_WARNING("%s",
                           "ZrScreenTransitionLevelComponent: Fade in has been triggered during a fade out operation.\n");
            PostCompleted(&g_kEventGameScreenFadeoutCompleted);
        }
        m_eState = STATE_FADING_IN;
    } else if (direction == FADE_OUT) {
        if (m_eState == STATE_FADING_OUT)
            return;
        if (m_eState == STATE_FADING_IN) {
            ZR_LOG_WARNING("%s",
                           "ZrScreenTransitionLevelComponent: Fadeout has been triggered during a fade in operation.\n");
            PostCompleted(&g_kEventGameScreenFadeinCompleted);
        }
        m_eState = STATE_FADING_OUT;
    } else {
        return;
    }
    m_eDirection = direction;
    m_uStartCycles = 0;
    m_uCurrentCycles = 0;
    m_bRestart = true;
}

void ZrScreenTransitionLevelComponent::Update(ZrUpdateContext& context)
{
    // Whole cycles: a fade ends at the same update however long the program ran before it.
    const u64 now = context.GetRealCycles();
    if (m_bRestart) {
        m_uStartCycles = now;
        m_bRestart = false;
    }
    m_uCurrentCycles = now;
}

f32 ZrScreenTransitionLevelComponent::GetProgress() const
{
    // A fade time of 0 or less (the main menu's) is complete at once rather than 0/0.
    if (!(m_fFadeTime > 0.0f))
        return 1.0f;
    const f64 elapsed = m_uCurrentCycles > m_uStartCycles
                            ? static_cast<f64>(m_uCurrentCycles - m_uStartCycles) / ZrClock::CYCLES_PER_SECOND
                            : 0.0;
    const f32 p = static_cast<f32>(elapsed / (static_cast<f64>(m_fFadeTime) * 0.001));
    return std::clamp(p, 0.0f, 1.0f);
}

f32 ZrScreenTransitionLevelComponent::AdvanceFade()
{
    switch (m_eState) {
    case STATE_IDLE: m_fAlpha = 0.0f; break;
    case STATE_FADING_IN:
        // A fade not updated since its start has not begun: the cover stays whole.
        m_fAlpha = m_bRestart ? 1.0f : 1.0f - GetProgress();
        if (!m_bRestart && m_fAlpha <= 0.0f) {
            m_fAlpha = 0.0f;
            m_eState = STATE_FINISHED;
            PostCompleted(&g_kEventGameScreenFadeinCompleted);
            m_kFadeInCompleted.Invoke0();
        }
        break;
    case STATE_FADING_OUT:
        m_fAlpha = m_bRestart ? 0.0f : GetProgress();
        if (!m_bRestart && m_fAlpha >= 1.0f) {
            m_fAlpha = 1.0f;
            m_eState = STATE_FINISHED;
            PostCompleted(&g_kEventGameScreenFadeoutCompleted);
            m_kFadeOutCompleted.Invoke0();
        }
        break;
    default: break;
    }
    return m_fAlpha;
}
