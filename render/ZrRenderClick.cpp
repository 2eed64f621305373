// ZrRenderClick: registration with the level, the click's views, the "RenderView" bindings and the frame slots of
// step-bound clicks.
#include "render/ZrRenderClick.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnExtraData.h"
#include "render/ZrCullingProcess.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneObject.h"

namespace
{
const char* const RENDER_VIEW = "RenderView";

// Holds the view itself; its type record is the base's, so it is told from a name binding by not being one. Never
// saved or cloned: a view lives only while the level runs.
class PointerExtraData : public EnExtraData
{
public:
    explicit PointerExtraData(En3DRenderView* view) : m_spView(view) {}
    bool IsStreamable() const override { return false; }
    bool IsCloneable() const override { return false; }
    En3DRenderView* GetView() const { return m_spView; }

private:
    EnPointer<En3DRenderView> m_spView;
};

void LogInvalidBinding()
{
    ZR_LOG_ERROR("%s", "Invalid type for \"RenderView\" extra data - valid types are  EnStringExtraData and "
                       "Binding::PointerExtraData\n");
}
} // namespace

// In the reflection tree the click's parent is ZrObject, although in code it is a level component.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRenderClick, "ZrRenderClick", ZrObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrRenderClick, 6,
                             nullptr)

ZrRenderClick::ZrRenderClick(EnRenderClick* click) : m_spClick(click) {}

ZrRenderClick::~ZrRenderClick() = default;

bool ZrRenderClick::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    ZrLevel* level = GetLevel();
    return !level || level->AttachRenderClick(this);
}

bool ZrRenderClick::OnTargetDetach(bool bulk)
{
    ZrLevel* level = GetLevel();
    const bool unregistered = bulk || !level || level->DetachRenderClick(this);
    return ZrLevelComponent::OnTargetDetach(bulk) && unregistered;
}

void ZrRenderClick::GetRenderViews(std::vector<En3DRenderView*>& out) const
{
    out.clear();
    EnViewRenderClick* click = m_spClick && m_spClick->GetRTTI()->IsKindOf(&EnClassRecords::EnViewRenderClick)
                                   ? static_cast<EnViewRenderClick*>(m_spClick.Get())
                                   : nullptr;
    if (!click)
        return;
    for (auto* node = click->GetViews().GetHeadPos(); node; node = node->m_pkNext) {
        EnRenderView* view = node->m_pkElement;
        if (view && view->GetRTTI()->IsKindOf(&EnClassRecords::En3DRenderView))
            out.push_back(static_cast<En3DRenderView*>(view));
    }
}

bool ZrRenderClick::GetRenderViewName(EnAVObject* object, EnFixedString& name)
{
    EnExtraData* data = object ? object->GetExtraData(EnFixedString(RENDER_VIEW)) : nullptr;
    if (!data)
        return false;
    if (EnStringExtraData* text = EnDynamicCast<EnStringExtraData>(data)) {
        name = text->GetValue();
        return true;
    }
    if (data->GetRTTI() != &EnExtraData::ms_RTTI)
        LogInvalidBinding();
    return false;
}

En3DRenderView* ZrRenderClick::GetRenderView(EnAVObject* object)
{
    EnExtraData* data = object ? object->GetExtraData(EnFixedString(RENDER_VIEW)) : nullptr;
    if (!data || EnDynamicCast<EnStringExtraData>(data))
        return nullptr;
    if (data->GetRTTI() != &EnExtraData::ms_RTTI) {
        LogInvalidBinding();
        return nullptr;
    }
    auto* pointer = dynamic_cast<PointerExtraData*>(data);
    return pointer ? pointer->GetView() : nullptr;
}

void ZrRenderClick::SetRenderView(EnAVObject* object, En3DRenderView* view)
{
    if (!object)
        return;
    const EnFixedString key(RENDER_VIEW);
    object->RemoveExtraData(key);
    if (view)
        object->AddExtraData(key, new PointerExtraData(view));
}

ZrSceneGraphNode* ZrRenderClick::GetSceneGraphNode(ZrObject* object)
{
    const ZrRttiGenericClass* type = object ? object->GetRtti() : nullptr;
    if (type && ZrRttiClass::IsKindOf(type, ZrEntity::GetStaticRtti()))
        return static_cast<ZrEntity*>(object)->GetSceneGraphRoot();
    if (type && ZrRttiClass::IsKindOf(type, ZrSceneObject::GetStaticRtti()))
        return static_cast<ZrSceneObject*>(object)->GetSceneGraphRoot();
    ZR_LOG_ERROR("%s", "Invalid object");
    return nullptr;
}

void ZrRenderClick::SetRenderViewName(EnAVObject* object, const char* name)
{
    if (!object)
        return;
    const EnFixedString key(RENDER_VIEW);
    object->RemoveExtraData(key);
    if (name && *name)
        object->AddExtraData(key, new EnStringExtraData(EnFixedString(name)));
}

bool ZrStepRenderClick::GetPass(EStep step, u32& pass)
{
    static constexpr u32 PASSES[] = {ZrRendererManager::PASS_PRE_PROCESS, ZrRendererManager::PASS_OPAQUE,
                                     ZrRendererManager::PASS_TRANSPARENT, ZrRendererManager::PASS_UNFILTERED,
                                     ZrRendererManager::PASS_HUD};
    if (u32(step) >= sizeof(PASSES) / sizeof(PASSES[0]))
        return false;
    pass = PASSES[step];
    return true;
}

ZrStepRenderClick::ZrStepRenderClick(EnRenderClick* click, EStep step)
    : ZrRenderClick(click), m_eStep(step), m_spAlphaSorter(new ZrEnAlphaSortProcessor(false))
{
}

ZrStepRenderClick::~ZrStepRenderClick() = default;

void ZrStepRenderClick::AttachToRenderer(ZrRendererManager* renderer)
{
    u32 pass = 0;
    ZrRenderPass* target = renderer && GetClick() && GetPass(m_eStep, pass) ? renderer->GetRenderPass(pass) : nullptr;
    if (!target)
        return;
    target->AddClick(GetClick());
    for (const EnRTTI* record = GetClick()->GetRTTI(); record; record = record->GetBaseRTTI())
        if (record == &EnClassRecords::EnViewRenderClick) {
            EnViewRenderClick* view = static_cast<EnViewRenderClick*>(GetClick());
            view->SetProcessor(m_spAlphaSorter);
            view->SetProcessorData(nullptr);
            break;
        }
}

void ZrStepRenderClick::DetachFromRenderer(ZrRendererManager* renderer)
{
    u32 pass = 0;
    ZrRenderPass* target = renderer && GetClick() && GetPass(m_eStep, pass) ? renderer->GetRenderPass(pass) : nullptr;
    if (target)
        target->RemoveClick(GetClick());
}

ZrOverlayRenderClick::ZrOverlayRenderClick(EnCamera* camera, const char* name)
    : ZrStepRenderClick(new EnViewRenderClick(), STEP_HUD),
      m_pkVisibleSet(new EnCullingProcess::VisibleArray(VISIBLE_CAPACITY, 16))
{
    m_spView = new En3DRenderView(camera, new ZrCullingProcess(m_pkVisibleSet, ZrRendererManager::BuildExcludeMask()));
    m_spView->SetName(name ? name : "");
    static_cast<EnViewRenderClick*>(GetClick())->AppendView(m_spView);
}

ZrOverlayRenderClick::~ZrOverlayRenderClick()
{
    // The view's culling process points at the array: the view goes first.
    if (EnViewRenderClick* click = static_cast<EnViewRenderClick*>(GetClick()))
        click->GetViews().RemoveAll();
    m_spView = nullptr;
    delete m_pkVisibleSet;
}

ZrCullingProcess* ZrOverlayRenderClick::GetCullingProcess() const
{
    return static_cast<ZrCullingProcess*>(m_spView->GetCullingProcess());
}
