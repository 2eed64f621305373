// ZrAiAgentEntity: the agent's reflection, its own components, groups, planner set-up and messages.
#include "ai/ZrAiAgentEntity.h"

#include "ai/ZrClubWorldAiSettings.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrInteractionsManager.h"
#include "ai/ZrPathFindingComponent.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "app/ZrGameTimer.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrActivity.h"
#include "scene/ZrEffect.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "core/ZrString.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrUpdateContext.h"
#include "scene/ZrComponent.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrFsmComponent.h"
#include "scene/ZrPriorityCollection.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrPlaceComponent.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <utility>


namespace
{
// Not copied or assigned through its descriptor, as no entity is.
constexpr u16 AGENT_ENTITY_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;

const ZrLabel8 GROUP_AGENT("Agent");

// Every engine mesh of the subtree, children first.
void CollectEngineMeshes(EnAVObject* object, std::vector<EnMesh*>& out, u32 depth)
{
    if (!object || depth > 512)
        return;
    if (EnNode* node = EnDynamicCast<EnNode>(object))
        for (u32 i = 0; i < node->GetArrayCount(); ++i)
            CollectEngineMeshes(node->GetAt(i), out, depth + 1);
    if (EnMesh* mesh = EnDynamicCast<EnMesh>(object))
        out.push_back(mesh);
}
constexpr u32 EFFECT_KIND_AGENT = 2;
constexpr u32 MAX_INTERACTION_DEPTH = 64;
constexpr u32 EFFECT_KIND_PLACE = 3;

// The script methods, in registration order.
void BuildAiAgentEntity(ZrRttiGenericClass* type)
{
    using A = ZrAiAgentEntity;
    ZrRttiRegisterMethod<A, &A::IsInGroup>(type, "IsInGroup");
    ZrRttiRegisterMethod<A, &A::GetGomapComponent>(type, "GetGomapComponent");
    ZrRttiRegisterMethod<A, &A::InitialiseGomap>(type, "InitialiseGomap");
    ZrRttiRegisterMethod<A, &A::InitialiseIdleGomap>(type, "InitialiseIdleGomap");
    ZrRttiRegisterMethod<A, &A::SetGomapSchedule>(type, "SetGomapSchedule");
    ZrRttiRegisterMethod<A, &A::AddGomapEffect>(type, "AddGomapEffect");
    ZrRttiRegisterMethod<A, &A::AddPlaceEffect>(type, "AddPlaceEffect");
    ZrRttiRegisterMethod<A, &A::AddGroupLabel>(type, "AddGroupLabel");
    ZrRttiRegisterMethod<A, &A::GetGameDirector>(type, "GetGameDirector");
    ZrRttiRegisterMethod<A, &A::GetInteractionsManager>(type, "GetInteractionsManager");
    ZrRttiRegisterMethod<A, &A::SetCurrentPlace>(type, "SetCurrentPlace");
    ZrRttiRegisterMethod<A, &A::GetCurrentPlace>(type, "GetCurrentPlace");
    ZrRttiRegisterMethod<A, &A::GetGomap>(type, "GetGomap");
    ZrRttiRegisterMethod<A, &A::GetIdleGomap>(type, "GetIdleGomap");
    ZrRttiRegisterMethod<A, &A::SendGomapMessage>(type, "SendGomapMessage");
    ZrRttiRegisterMethod<A, &A::SendGomapMessageWithData>(type, "SendGomapMessageWithData");
    ZrRttiRegisterMethod<A, &A::GetGomapMessageManager>(type, "GetGomapMessageManager");
    ZrRttiRegisterMethod<A, &A::RegisterVisualMode>(type, "RegisterVisualMode");
    ZrRttiRegisterMethod<A, &A::RegisterVisualModeModel>(type, "RegisterVisualModeModel");
    ZrRttiRegisterMethod<A, &A::HasVisualMode>(type, "HasVisualMode");
    ZrRttiRegisterMethod<A, &A::GetCurrentVisualMode>(type, "GetCurrentVisualMode");
    ZrRttiRegisterMethod<A, &A::SetVisualMode>(type, "SetVisualMode");
    ZrRttiRegisterMethod<A, &A::PushVisualMode>(type, "PushVisualMode");
    ZrRttiRegisterMethod<A, &A::PopVisualMode>(type, "PopVisualMode");
    ZrRttiRegisterMethod<A, &A::IsFading>(type, "IsFading");
    ZrRttiRegisterMethod<A, &A::StartFadeIn>(type, "StartFadeIn");
    ZrRttiRegisterMethod<A, &A::StartFadeOut>(type, "StartFadeOut");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAiAgentEntity, "ZrAiAgentEntity", ZrEntity, RTTI_MODULE_GAME, CLASS_INDEX_ZrAiAgentEntity,
                             AGENT_ENTITY_FLAGS, BuildAiAgentEntity)

ZrAiAgentEntity::ZrAiAgentEntity()
{
    AddGroupLabel(GROUP_AGENT);
}

// The stack goes before the registry.
ZrAiAgentEntity::~ZrAiAgentEntity()
{
    m_aVisualModeStack.clear();
    m_kVisualModes.clear();
}

ZrAiAgentEntity* ZrAiAgentEntity::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrAiAgentEntity*>(object);
}

//-----------------------------------------------------------------------------
// Own components
//-----------------------------------------------------------------------------

bool ZrAiAgentEntity::PrepareForLevel()
{
    // A plain agent without a model has nothing to fade (no line for it).
    if (GetSceneObject())
        RebuildFadeMaterials();
    CreateOwnComponents();
    return AttachOwnComponents();
}

void ZrAiAgentEntity::CreateOwnComponents()
{
    if (!m_kPathFindingComponent)
        CreatePathFindingComponent();
    if (!m_kGomapComponent)
        CreateGomapComponent();
    SetUpDefaultVisualMode();
}

bool ZrAiAgentEntity::AttachOwnComponents()
{
    bool ok = true;
    ZrComponent* const parts[] = {m_kPathFindingComponent.Get(), m_kGomapComponent.Get(), m_kAnimationComponent.Get(),
                                  m_kAiComponent.Get()};
    for (ZrComponent* component : parts) {
        if (!component || component->GetOwner() == this)
            continue;
        // At the end of the update order.
        ok = AttachComponent(component, GetComponents().Size()) && ok;
    }
    return ok;
}

void ZrAiAgentEntity::OnPlaceChanged(ZrLabel8)
{
}

void ZrAiAgentEntity::CreatePathFindingComponent()
{
    m_kPathFindingComponent = new ZrPathFindingComponent();
}

void ZrAiAgentEntity::CreateGomapComponent()
{
    m_kGomapComponent = new ZrGomapComponent();
}

//-----------------------------------------------------------------------------
// Groups
//-----------------------------------------------------------------------------

bool ZrAiAgentEntity::IsInGroup(ZrLabel8 group) const
{
    return std::find(m_aGroupLabels.begin(), m_aGroupLabels.end(), group) != m_aGroupLabels.end();
}

void ZrAiAgentEntity::AddGroupLabel(ZrLabel8 group)
{
    m_aGroupLabels.push_back(group);
}

bool ZrAiAgentEntity::RemoveGroupLabel(ZrLabel8 group)
{
    const auto found = std::find(m_aGroupLabels.begin(), m_aGroupLabels.end(), group);
    if (found == m_aGroupLabels.end())
        return false;
    m_aGroupLabels.erase(found);
    return true;
}

//-----------------------------------------------------------------------------
// Planners
//-----------------------------------------------------------------------------

ZrGomapComponent* ZrAiAgentEntity::GetGomapComponent() const
{
    return m_kGomapComponent ? m_kGomapComponent.Get() : ZrGomapComponent::FindIn(this);
}

ZrGomap* ZrAiAgentEntity::GetGomap() const
{
    const ZrGomapComponent* component = GetGomapComponent();
    return component ? component->GetMainGomap() : nullptr;
}

ZrGomap* ZrAiAgentEntity::GetIdleGomap() const
{
    const ZrGomapComponent* component = GetGomapComponent();
    return component ? component->GetIdleGomap() : nullptr;
}

void ZrAiAgentEntity::InitialiseOne(ZrGomap* gomap, ZrLabel8 behaviour)
{
    // The level's clock; an agent outside a level starts its planner at the epoch.
    const ZrLevel* level = GetAgentLevel();
    ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    if (timer)
        gomap->Initialise(timer->GetDate(), this, timer->GetSeconds(), behaviour);
    else
        gomap->Initialise(ZrDate(), this, 0.0f, behaviour);
}

void ZrAiAgentEntity::InitialiseGomap(ZrLabel8 behaviour)
{
    ZrGomap* gomap = GetGomap();
    if (!gomap || (gomap->HasBehaviour() && gomap->GetBehaviourLabel() == behaviour))
        return;
    InitialiseOne(gomap, behaviour);
    GetGomapComponent()->CheckContent();
}

void ZrAiAgentEntity::InitialiseIdleGomap(ZrLabel8 behaviour)
{
    ZrGomap* gomap = GetIdleGomap();
    if (!gomap || (gomap->HasBehaviour() && gomap->GetBehaviourLabel() == behaviour))
        return;
    InitialiseOne(gomap, behaviour);
}

void ZrAiAgentEntity::SetGomapSchedule(ZrLabel8 schedule)
{
    if (ZrGomap* gomap = GetGomap())
        gomap->SetSchedule(schedule);
}

void ZrAiAgentEntity::AddGomapEffect(ZrLabel8 effect, bool flag)
{
    if (ZrGomap* gomap = GetGomap())
        gomap->AddStatusEffect(effect, flag, EFFECT_KIND_AGENT);
}

void ZrAiAgentEntity::AddPlaceEffect(ZrLabel8 effect, bool flag)
{
    if (ZrGomap* gomap = GetGomap())
        gomap->AddStatusEffect(effect, flag, EFFECT_KIND_PLACE);
}

ZrLevel* ZrAiAgentEntity::GetAgentLevel() const
{
    const ZrActivity* activity = GetActivity();
    return activity ? activity->GetLevel() : nullptr;
}

ZrGameDirector* ZrAiAgentEntity::GetGameDirector() const
{
    return ZrGameDirector::FindInLevel(GetAgentLevel());
}

ZrInteractionsManager* ZrAiAgentEntity::GetInteractionsManager() const
{
    return ZrInteractionsManager::FindInLevel(GetAgentLevel());
}

bool ZrAiAgentEntity::DetachFromLevel(bool value)
{
    if (ZrInteractionsManager* interactions = GetInteractionsManager()) {
        // Each pass takes him out of his current one; the bound only guards against a stack that never shrinks.
        for (u32 pass = 0; pass < MAX_INTERACTION_DEPTH && interactions->GetCurrentEntityInteraction(this); ++pass)
            interactions->ForceTerminateInvolvementInInteraction(this);
    }
    return ZrEntity::DetachFromLevel(value);
}

ZrLabel8 ZrAiAgentEntity::GetCurrentPlace() const
{
    const ZrGameDirector* director = GetGameDirector();
    if (!director) {
        ZR_LOG_WARNING("%s", "Game Director not available\n");
        return ZrLabel8();
    }
    return director->GetEntityPlace(this);
}

void ZrAiAgentEntity::SetCurrentPlace(ZrLabel8 place)
{
    if (ZrGameDirector* director = GetGameDirector())
        director->SetEntityPlace(this, place);
}

ZrGomapMessageManager* ZrAiAgentEntity::GetGomapMessageManager() const
{
    return &ZrGomapMessageManager::Get();
}

bool ZrAiAgentEntity::SendGomapMessage(ZrLabel8 receiver, ZrLabel8 message)
{
    ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
    return SendGomapMessageWithData(receiver, message, data.Get());
}

bool ZrAiAgentEntity::SendGomapMessageWithData(ZrLabel8 receiver, ZrLabel8 message, ZrGomapAttributesMap* data)
{
    ZrGomapMessageManager* manager = GetGomapMessageManager();
    const ZrLevel* level = GetAgentLevel();
    const ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    const ZrObject* target = interpreter ? interpreter->GetLevelObject(receiver) : nullptr;
    if (!manager || !target)
        return false;
    ZrRefPtr<ZrGomapAttributesMap> held(data);
    return manager->DeliverToGomaps(target, this, message, held.Get());
}

void ZrAiAgentEntity::ResetAt(const ZrVec3& position)
{
    m_ePendingVisualModeOperation = VISUAL_MODE_OPERATION_NONE;
    m_kPendingVisualMode = ZrLabel8();
    m_bTimedModeRequested = false;
    m_bTimedModeArmed = false;
    SetTranslation(position);
    if (ZrGomapComponent* gomaps = GetGomapComponent())
        gomaps->Reset();
    SetVisible(true);
}

//-----------------------------------------------------------------------------
// Fading and glow
//-----------------------------------------------------------------------------

void ZrAiAgentEntity::ClearTransition()
{
    m_eFadeState = FADE_STATE_VISIBLE;
    m_eRequestedFadeState = FADE_STATE_VISIBLE;
    m_fFadeStartTime = 0.0f;
    m_fFadeEndTime = 0.0f;
}

f32 ZrAiAgentEntity::Progress(f32 time) const
{
    const f32 length = m_fFadeEndTime - m_fFadeStartTime;
    return length > 0.0f ? (time - m_fFadeStartTime) / length : 1.0f;
}

bool ZrAiAgentEntity::HasEnded(f32 time) const
{
    // A transition without length has ended at once.
    return time - m_fFadeEndTime >= FLT_EPSILON || !(m_fFadeEndTime > m_fFadeStartTime);
}

void ZrAiAgentEntity::RebuildFadeMaterials()
{
    ZrModel* model = ZrRttiKindCast<ZrModel>(GetSceneObject());
    if (!model) {
        ZR_LOG_WARNING("%s", "Model cast failed.\n");
        return;
    }
    m_aFadeMaterials.clear();
    m_aFadeMeshes.clear();
    m_kFadeModel = nullptr;
    m_uFadePropertyGeneration = NO_FADE_PROPERTY_GENERATION;
    std::vector<ZrMesh*> meshes = model->GetMeshes();
    // A model read with its scene graph from a file lists no mesh of that graph: the fade wraps those meshes itself,
    // else a staff member made from his file would vanish at once instead of fading.
    std::vector<EnMesh*> engine;
    ZrSceneGraphNode* root = model->GetSceneGraphRoot();
    CollectEngineMeshes(root ? root->GetEngineObject() : nullptr, engine, 0);
    for (EnMesh* found : engine) {
        const bool listed = std::any_of(meshes.begin(), meshes.end(),
                                        [found](const ZrMesh* mesh) { return mesh && mesh->GetEngineObject() == found; });
        if (listed)
            continue;
        ZrRefPtr<ZrMesh> wrapper(new ZrMesh(found, false, false));
        // Its material's changes reach the model's graph as a listed mesh's do.
        wrapper->SetModel(model);
        m_aFadeMeshes.push_back(wrapper);
        m_kFadeModel = model;
        meshes.push_back(wrapper.Get());
    }
    for (ZrMesh* mesh : meshes) {
        ZrMaterial* material = mesh ? mesh->GetMaterial() : nullptr;
        if (!material)
            continue;
        FadeMaterial record;
        record.m_fAlpha = material->GetAlpha();
        record.m_bAlphaBlending = material->IsAlphaBlendingEnabled();
        record.m_iRenderPriority = mesh->GetEngineObject() ? ZrMesh::GetRenderPriority(mesh->GetEngineObject()) : 0;
        record.m_kMesh = mesh;
        m_aFadeMaterials.push_back(record);
    }
}

void ZrAiAgentEntity::SetFadeAlpha(f32 factor)
{
    // Every frame of a fade writes one value per mesh. While no mesh or material changed a property since the last
    // write, the properties found then are the ones the walk through mesh and material would find again: one read
    // per mesh instead of three dependent ones.
    if (m_uFadePropertyGeneration == ZrMaterial::GetPropertyGeneration()) {
        for (const FadeMaterial& record : m_aFadeMaterials)
            if (record.m_pAlphaProperty)
                record.m_pAlphaProperty->SetAlpha(record.m_fAlpha * factor);
        return;
    }
    for (FadeMaterial& record : m_aFadeMaterials) {
        record.m_pAlphaProperty = nullptr;
        ZrMaterial* material = record.m_kMesh->PeekMaterial();
        if (!material)
            material = record.m_kMesh->GetMaterial();
        if (!material)
            continue;
        const f32 alpha = record.m_fAlpha * factor;
        // Once the material holds its own property with the alpha marked changed, writing the property is all the
        // material's setter would do.
        EnMaterialProperty* property = material->GetMaterialProperty();
        if (property && (material->GetChangeFlags() & ZrMaterial::CHANGE_ALPHA)) {
            property->SetAlpha(alpha);
        } else {
            material->SetAlpha(alpha);
            property = material->GetMaterialProperty();
        }
        record.m_pAlphaProperty = property;
    }
    // Read after the walk: a property the walk made is among those found.
    m_uFadePropertyGeneration = ZrMaterial::GetPropertyGeneration();
}

void ZrAiAgentEntity::SetFadeBlending(bool on)
{
    for (const FadeMaterial& record : m_aFadeMaterials) {
        if (record.m_bAlphaBlending)
            continue;
        if (ZrMaterial* material = record.m_kMesh->GetMaterial())
            material->SetAlphaBlendingEnabled(on);
        if (EnAVObject* object = record.m_kMesh->GetEngineObject()) {
            const i32 lowered = record.m_iRenderPriority - i32(g_uOpaqueObjectsRenderPriorityDifference);
            ZrMesh::SetRenderPriority(object, on ? lowered : record.m_iRenderPriority);
        }
    }
}

void ZrAiAgentEntity::SetFadeProgress(f32 time, bool fadingIn)
{
    const f32 progress = Progress(time);
    SetFadeAlpha(fadingIn ? progress : 1.0f - progress);
}

void ZrAiAgentEntity::SetEmittanceGlow(f32)
{
}

void ZrAiAgentEntity::PokeGomaps()
{
    if (m_kGomapComponent)
        m_kGomapComponent->Poke();
}

void ZrAiAgentEntity::ResetFadeForVisibility(bool visible)
{
    const bool settled = m_eFadeState == FADE_STATE_VISIBLE || m_eFadeState == FADE_STATE_HIDDEN;
    if (!settled || m_eFadeState != m_eRequestedFadeState)
        PokeGomaps();
    m_fFadeStartTime = 0.0f;
    m_fFadeEndTime = 0.0f;
    m_eFadeState = m_eRequestedFadeState = visible ? FADE_STATE_VISIBLE : FADE_STATE_HIDDEN;
}

void ZrAiAgentEntity::SetVisible(bool visible)
{
    if (m_eFadeState == FADE_STATE_EMITTANCE_RISING || m_eFadeState == FADE_STATE_EMITTANCE_FALLING) {
        ClearTransition();
        SetEmittanceGlow(0.0f);
    }
    if (IsFading()) {
        SetFadeBlending(false);
        SetFadeAlpha(1.0f);
    }
    ResetFadeForVisibility(visible);
    ZrEntity::SetVisible(visible);
}

void ZrAiAgentEntity::OnUpdate(ZrUpdateContext& context)
{
    if (m_ePendingVisualModeOperation != VISUAL_MODE_OPERATION_NONE)
        RunPendingVisualModeOperation();
    if (m_bTimedModeRequested)
        RunTimedModeRequest(context.GetUpdateTime());
    ZrEntity::OnUpdate(context);
    // Most agents stand settled with nothing asked of them: no fade to step.
    const bool settled = m_eFadeState == FADE_STATE_VISIBLE || m_eFadeState == FADE_STATE_HIDDEN;
    if (settled && m_eRequestedFadeState == m_eFadeState)
        return;
    if (context.GetUpdateProcess())
        UpdateFade(context.GetUpdateTime());
}

bool ZrAiAgentEntity::StartFadeIn(f32 duration)
{
    if (m_eFadeState == FADE_STATE_FADING_OUT) {
        ZrEntity::SetVisible(false);
        SetFadeAlpha(0.0f);
        m_eFadeState = FADE_STATE_HIDDEN;
    }
    if (m_eFadeState != FADE_STATE_HIDDEN) {
        PokeGomaps();
        return false;
    }
    m_eRequestedFadeState = FADE_STATE_VISIBLE;
    m_fFadeEndTime = duration;
    return true;
}

bool ZrAiAgentEntity::StartFadeOut(f32 duration)
{
    if (m_eFadeState == FADE_STATE_FADING_IN) {
        ZrEntity::SetVisible(true);
        SetFadeAlpha(1.0f);
        m_eFadeState = FADE_STATE_VISIBLE;
    }
    if (m_eFadeState != FADE_STATE_VISIBLE) {
        PokeGomaps();
        return false;
    }
    m_eRequestedFadeState = FADE_STATE_HIDDEN;
    m_fFadeEndTime = duration;
    return true;
}

bool ZrAiAgentEntity::StartEmittanceRise(f32 start, f32 duration)
{
    if (m_eFadeState == FADE_STATE_HIDDEN || IsFading())
        return false;
    m_fFadeStartTime = start;
    m_eFadeState = m_eRequestedFadeState = FADE_STATE_EMITTANCE_RISING;
    m_fFadeEndTime = start + duration;
    return true;
}

bool ZrAiAgentEntity::StartEmittanceFall(f32 start, f32 duration)
{
    if (m_eFadeState == FADE_STATE_HIDDEN || IsFading())
        return false;
    const bool fromVisible = m_eFadeState == FADE_STATE_VISIBLE;
    m_fFadeStartTime = start;
    m_eFadeState = m_eRequestedFadeState = FADE_STATE_EMITTANCE_FALLING;
    m_fFadeEndTime = start + duration;
    if (fromVisible)
        SetEmittanceGlow(1.0f);
    return true;
}

void ZrAiAgentEntity::UpdateFade(f32 time)
{
    switch (m_eFadeState) {
    case FADE_STATE_VISIBLE:
        if (m_eRequestedFadeState == FADE_STATE_HIDDEN) {
            m_fFadeStartTime = time;
            m_fFadeEndTime = time + m_fFadeEndTime;
            m_eFadeState = FADE_STATE_FADING_OUT;
            SetFadeBlending(true);
            SetFadeAlpha(1.0f);
        }
        break;
    case FADE_STATE_HIDDEN:
        if (m_eRequestedFadeState == FADE_STATE_VISIBLE) {
            m_fFadeStartTime = time;
            m_fFadeEndTime = time + m_fFadeEndTime;
            m_eFadeState = FADE_STATE_FADING_IN;
            SetFadeBlending(true);
            SetFadeAlpha(0.0f);
            ZrEntity::SetVisible(true);
        }
        break;
    case FADE_STATE_FADING_IN:
        if (HasEnded(time)) {
            SetFadeBlending(false);
            SetFadeAlpha(1.0f);
            ResetFadeForVisibility(true);
            ZrEntity::SetVisible(true);
            PokeGomaps();
        } else {
            SetFadeProgress(time, true);
        }
        break;
    case FADE_STATE_FADING_OUT:
        if (HasEnded(time)) {
            SetVisible(false);
            PokeGomaps();
        } else {
            SetFadeProgress(time, false);
        }
        break;
    case FADE_STATE_EMITTANCE_RISING:
        if (HasEnded(time)) {
            ClearTransition();
            SetEmittanceGlow(1.0f);
        } else {
            SetEmittanceGlow(Progress(time));
        }
        break;
    case FADE_STATE_EMITTANCE_FALLING:
        if (HasEnded(time)) {
            ClearTransition();
            SetEmittanceGlow(0.0f);
        } else {
            SetEmittanceGlow(1.0f - Progress(time));
        }
        break;
    }
}

//-----------------------------------------------------------------------------
// Visual modes
//-----------------------------------------------------------------------------

namespace
{
const ZrLabel8 DEFAULT_VISUAL_MODE("Default");

// The mode's model, made now when it waits for its first use.
void MakePendingModel(ZrAiAgentEntity::VisualMode& record)
{
    if (!record.m_fMakeModel)
        return;
    // Taken out first: a maker runs once, whatever it does.
    const std::function<ZrRefPtr<ZrSceneObject>()> maker = std::move(record.m_fMakeModel);
    record.m_fMakeModel = nullptr;
    record.m_kModel = maker();
}
} // namespace

bool ZrAiAgentEntity::ResolveFsmPart(const ZrStringBase8& text, bool ai, ZrRefPtr<ZrFsmComponent>& out) const
{
    out = nullptr;
    const auto registered = m_kVisualModes.find(ZrLabel8(text.CStr()).m_uValue);
    if (registered != m_kVisualModes.end()) {
        out = ai ? registered->second.m_kAiComponent : registered->second.m_kAnimationComponent;
        return true;
    }
    if (text.IsEmpty())
        return true;
    const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName(text.CStr()));
    if (!type)
        return true;
    // Checked before anything is made: an instance of another class would be used as a state machine.
    if (!ZrRttiClass::IsKindOf(type, ZrFsmComponent::GetStaticRtti())) {
        ZR_LOG_ERROR("Visual mode part \"%s\" is not a state-machine component\n", text.CStr());
        return false;
    }
    void* instance = nullptr;
    if (type->Create(&instance) && instance)
        out = static_cast<ZrFsmComponent*>(ZrRttiClass::Convert(instance, type, ZrFsmComponent::GetStaticRtti()));
    return true;
}

bool ZrAiAgentEntity::RegisterVisualMode(ZrLabel8 mode, const ZrStringBase8& ai, const ZrStringBase8& animation,
                                         const ZrString16& model)
{
    ZrRefPtr<ZrFsmComponent> aiPart;
    ZrRefPtr<ZrFsmComponent> animationPart;
    // A refused part refuses the mode; parts made for it go with the references.
    if (!ResolveFsmPart(ai, true, aiPart) || !ResolveFsmPart(animation, false, animationPart))
        return false;
    ZrRefPtr<ZrSceneObject> modelPart;
    const ZrString8 narrow = ZrNarrow(model);
    const auto registered = m_kVisualModes.find(ZrLabel8(narrow.CStr()).m_uValue);
    if (registered != m_kVisualModes.end()) {
        MakePendingModel(registered->second);
        modelPart = registered->second.m_kModel;
    } else if (!narrow.IsEmpty()) {
        ZrRefPtr<ZrObject> loaded =
            ZrEntityFactory::CreateFromStream(nullptr, ZrPath(model), ZrSceneObject::GetStaticRtti(), nullptr);
        modelPart = ZrRttiKindCast<ZrSceneObject>(loaded.Get());
    }
    return AddVisualMode(mode, aiPart.Get(), animationPart.Get(), modelPart.Get());
}

bool ZrAiAgentEntity::RegisterVisualModeModel(ZrLabel8 mode, const ZrStringBase8& ai, const ZrStringBase8& animation,
                                              ZrSceneObject* model)
{
    ZrRefPtr<ZrSceneObject> held(model);
    ZrRefPtr<ZrFsmComponent> aiPart;
    ZrRefPtr<ZrFsmComponent> animationPart;
    if (!ResolveFsmPart(ai, true, aiPart) || !ResolveFsmPart(animation, false, animationPart))
        return false;
    return AddVisualMode(mode, aiPart.Get(), animationPart.Get(), held.Get());
}

bool ZrAiAgentEntity::RegisterVisualModeModelMaker(ZrLabel8 mode, std::function<ZrRefPtr<ZrSceneObject>()> maker)
{
    if (!maker || !AddVisualMode(mode, nullptr, nullptr, nullptr))
        return false;
    m_kVisualModes[mode.m_uValue].m_fMakeModel = std::move(maker);
    return true;
}

bool ZrAiAgentEntity::IsVisualModeModelPending(ZrLabel8 mode) const
{
    const auto found = m_kVisualModes.find(mode.m_uValue);
    return found != m_kVisualModes.end() && found->second.m_fMakeModel != nullptr;
}

bool ZrAiAgentEntity::AddVisualMode(ZrLabel8 mode, ZrFsmComponent* ai, ZrFsmComponent* animation,
                                    ZrSceneObject* model)
{
    if (HasVisualMode(mode))
        return false;
    VisualMode& record = m_kVisualModes[mode.m_uValue];
    record.m_kLabel = mode;
    record.m_kAiComponent = ai;
    record.m_kAnimationComponent = animation;
    record.m_kModel = model;
    return true;
}

bool ZrAiAgentEntity::HasVisualMode(ZrLabel8 mode) const
{
    return m_kVisualModes.find(mode.m_uValue) != m_kVisualModes.end();
}

bool ZrAiAgentEntity::GetVisualModeParts(ZrLabel8 mode, ZrFsmComponent** ai, ZrFsmComponent** animation,
                                         ZrSceneObject** model) const
{
    const auto found = m_kVisualModes.find(mode.m_uValue);
    if (found == m_kVisualModes.end())
        return false;
    if (model)
        MakePendingModel(found->second);
    if (ai)
        *ai = found->second.m_kAiComponent.Get();
    if (animation)
        *animation = found->second.m_kAnimationComponent.Get();
    if (model)
        *model = found->second.m_kModel.Get();
    return true;
}

ZrLabel8 ZrAiAgentEntity::GetCurrentVisualMode() const
{
    return m_aVisualModeStack.empty() ? ZrLabel8() : m_aVisualModeStack.back().m_kLabel;
}

void ZrAiAgentEntity::SetVisualMode(ZrLabel8 mode, bool immediate)
{
    if (!immediate && IsVisualModeChangeDeferred()) {
        m_ePendingVisualModeOperation = VISUAL_MODE_OPERATION_SET;
        m_kPendingVisualMode = mode;
        return;
    }
    m_aVisualModeStack.clear();
    PushVisualMode(mode, true);
    if (!m_aVisualModeStack.empty())
        ApplyVisualMode(m_aVisualModeStack.back());
}

void ZrAiAgentEntity::PushVisualMode(ZrLabel8 mode, bool immediate)
{
    if (!immediate && IsVisualModeChangeDeferred()) {
        m_ePendingVisualModeOperation = VISUAL_MODE_OPERATION_PUSH;
        m_kPendingVisualMode = mode;
        return;
    }
    const auto found = m_kVisualModes.find(mode.m_uValue);
    if (found == m_kVisualModes.end())
        return;
    MakePendingModel(found->second);
    VisualMode entry = found->second;
    if (!m_aVisualModeStack.empty()) {
        const VisualMode& top = m_aVisualModeStack.back();
        if (!entry.m_kAiComponent)
            entry.m_kAiComponent = top.m_kAiComponent;
        if (!entry.m_kAnimationComponent)
            entry.m_kAnimationComponent = top.m_kAnimationComponent;
        if (!entry.m_kModel)
            entry.m_kModel = top.m_kModel;
        ApplyVisualMode(entry);
    } else {
        if (!entry.m_kAiComponent)
            entry.m_kAiComponent = m_kAiComponent;
        if (!entry.m_kAnimationComponent)
            entry.m_kAnimationComponent = m_kAnimationComponent;
        if (!entry.m_kModel)
            entry.m_kModel = GetSceneObject();
    }
    m_aVisualModeStack.push_back(entry);
}

void ZrAiAgentEntity::PopVisualMode(bool immediate)
{
    if (!immediate && IsVisualModeChangeDeferred()) {
        m_ePendingVisualModeOperation = VISUAL_MODE_OPERATION_POP;
        m_kPendingVisualMode = ZrLabel8();
        return;
    }
    if (m_aVisualModeStack.size() < 2) {
        ZR_LOG_ERROR("%s", "Empty visual mode stack");
        return;
    }
    m_aVisualModeStack.pop_back();
    ApplyVisualMode(m_aVisualModeStack.back());
}

void ZrAiAgentEntity::RunPendingVisualModeOperation()
{
    if (m_ePendingVisualModeOperation == VISUAL_MODE_OPERATION_NONE || IsVisualModeChangeDeferred())
        return;
    const EVisualModeOperation operation = m_ePendingVisualModeOperation;
    m_ePendingVisualModeOperation = VISUAL_MODE_OPERATION_NONE;
    switch (operation) {
    case VISUAL_MODE_OPERATION_SET:
        SetVisualMode(m_kPendingVisualMode, true);
        break;
    case VISUAL_MODE_OPERATION_PUSH:
        PushVisualMode(m_kPendingVisualMode, true);
        break;
    case VISUAL_MODE_OPERATION_POP:
        PopVisualMode(true);
        break;
    case VISUAL_MODE_OPERATION_NONE:
        break;
    }
}

bool ZrAiAgentEntity::RequestTimedMode(f32 seconds)
{
    if (!(seconds >= 0.0f)) {
        ZR_LOG_ERROR("ZrAiAgentEntity::RequestTimedMode: %f is no time\n", double(seconds));
        return false;
    }
    m_bTimedModeRequested = true;
    m_bTimedModeArmed = false;
    m_fTimedModeTime = seconds;
    return true;
}

void ZrAiAgentEntity::RunTimedModeRequest(f32 time)
{
    if (!m_bTimedModeArmed) {
        m_bTimedModeArmed = true;
        m_fTimedModeTime = time + m_fTimedModeTime;
    }
    if (time < m_fTimedModeTime || IsVisualModeChangeDeferred())
        return;
    m_bTimedModeRequested = false;
    m_bTimedModeArmed = false;
    if (!m_aVisualModeStack.empty()) {
        // A copy: applying the mode may swap parts the stack's record holds.
        const VisualMode current = m_aVisualModeStack.back();
        ApplyVisualMode(current);
    }
}

bool ZrAiAgentEntity::SwapComponent(ZrFsmComponent* old, ZrFsmComponent* replacement)
{
    if (!old)
        return AttachComponent(replacement, 0);
    ZrRefPtr<ZrFsmComponent> held(old);
    u32 place = 0;
    if (!GetComponents().GetPriority(old, &place))
        ZR_LOG_WARNING("%s", "Visual mode: the replaced component has no place in the update order\n");
    if (!DetachComponent(old))
        return false;
    // A replacement detached earlier in this frame (a mode popped right after its push) takes its old entry again,
    // also inside the components pass that runs the swap.
    if (AttachComponent(replacement, place))
        return true;
    // The old component goes back, so that the agent never runs without one.
    AttachComponent(old, place);
    return false;
}

namespace
{
// A mode's model is lit as the one it replaces: every light of the level that affects the old model affects the new.
void CarryLightLinks(const ZrEntity& agent, const ZrSceneObject* from, ZrSceneObject* to)
{
    const ZrActivity* activity = agent.GetActivity();
    const ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    if (!level || !from || !to)
        return;
    for (u32 i = 0; i < level->GetSceneObjectCount(); ++i) {
        auto* effect = ZrRttiKindCast<ZrEffect>(level->GetSceneObject(i));
        if (effect && effect->IsAffectedObject(from) && !effect->IsAffectedObject(to))
            effect->AttachAffectedObject(to);
    }
}
} // namespace

bool ZrAiAgentEntity::ApplyVisualMode(const VisualMode& mode)
{
    bool success = true;
    bool modelChanged = false;
    bool animationChanged = false;
    if (mode.m_kModel && mode.m_kModel.Get() != GetSceneObject()) {
        OnBeforeModelChange();
        ZrSceneObject* old = GetSceneObject();
        const bool visible = old ? old->Prop_GetVisible() : true;
        if (old)
            old->SetVisible(false);
        ZrSceneGraphNode* oldRoot = old ? old->GetSceneGraphRoot() : nullptr;
        ZrSceneGraphNode* newRoot = mode.m_kModel->GetSceneGraphRoot();
        if (oldRoot && newRoot)
            newRoot->SetLocalTransform(oldRoot->GetLocalTransform());
        CarryLightLinks(*this, old, mode.m_kModel.Get());
        SetSceneObject(mode.m_kModel.Get());
        mode.m_kModel->SetVisible(visible);
        OnAfterModelChange();
        modelChanged = true;
    }
    if (mode.m_kAnimationComponent && mode.m_kAnimationComponent != m_kAnimationComponent) {
        animationChanged = true;
        const ZrRefPtr<ZrFsmComponent> old = m_kAnimationComponent;
        if (SwapComponent(old.Get(), mode.m_kAnimationComponent.Get())) {
            m_kAnimationComponent = mode.m_kAnimationComponent;
            auto* taking = ZrRttiKindCast<ZrPersonAnimationComponent>(m_kAnimationComponent.Get());
            const auto* given = ZrRttiKindCast<ZrPersonAnimationComponent>(old.Get());
            if (taking && given)
                taking->TakeOverState(*given);
        } else {
            ZR_LOG_WARNING("%s", "Visual mode: the animation component could not be swapped; the old one stays\n");
            success = false;
        }
    } else if (modelChanged) {
        if (auto* animation = ZrRttiKindCast<ZrPersonAnimationComponent>(m_kAnimationComponent.Get()))
            success = animation->DropModel() && animation->BindModel(GetSceneObject());
    }
    if (mode.m_kAiComponent && mode.m_kAiComponent != m_kAiComponent) {
        const ZrRefPtr<ZrFsmComponent> old = m_kAiComponent;
        // After a failed animation swap the AI stays as it is, so that the two still belong together.
        if (success && SwapComponent(old.Get(), mode.m_kAiComponent.Get())) {
            m_kAiComponent = mode.m_kAiComponent;
            auto* taking = ZrRttiKindCast<ZrPersonAiComponent>(m_kAiComponent.Get());
            if (taking && old)
                taking->TakeOverState(ZrRttiKindCast<ZrPersonAiComponent>(old.Get()));
        } else {
            if (success)
                ZR_LOG_WARNING("%s", "Visual mode: the AI component could not be swapped; the old one stays\n");
            success = false;
        }
    } else if (modelChanged) {
        if (auto* ai = ZrRttiKindCast<ZrPersonAiComponent>(m_kAiComponent.Get())) {
            if (animationChanged)
                ai->RestartWaitState();
            else
                ai->BindSkeleton(GetSceneObject());
        }
    }
    return success;
}

void ZrAiAgentEntity::OnBeforeModelChange()
{
    SetEmittanceGlow(0.0f);
    SetFadeAlpha(1.0f);
    m_pPlaceAcrossModelChange = nullptr;
    // The game director keeps place labels, not place objects: the object left is the one the place component holds.
    auto* place = static_cast<ZrPlaceComponent*>(GetComponentByRtti(ZrPlaceComponent::GetStaticRtti()));
    if (place && place->IsPlaceSet() && place->GetPlace()) {
        m_pPlaceAcrossModelChange = place->GetPlace();
        place->UnsetPlace();
    }
    RebuildFadeMaterials();
    SetFadeAlpha(1.0f);
}

void ZrAiAgentEntity::OnAfterModelChange()
{
    if (m_pPlaceAcrossModelChange) {
        if (ZrPlaceComponent* place = ZrPlaceComponent::GetOrCreateComponent(this))
            place->SetPlace(m_pPlaceAcrossModelChange);
        m_pPlaceAcrossModelChange = nullptr;
    }
    ZrRefPtr<ZrModel> model(ZrRttiKindCast<ZrModel>(GetSceneObject()));
    if (!model) {
        ZR_LOG_WARNING("%s", "Model cast failed.\n");
        return;
    }
    RebuildFadeMaterials();
    if (m_eFadeState == FADE_STATE_EMITTANCE_RISING)
        SetEmittanceGlow(1.0f);
}

void ZrAiAgentEntity::SetUpDefaultVisualMode()
{
    if (AddVisualMode(DEFAULT_VISUAL_MODE, m_kAiComponent.Get(), m_kAnimationComponent.Get(), GetSceneObject()))
        SetVisualMode(DEFAULT_VISUAL_MODE, true);
}
