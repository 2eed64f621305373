// ZrCrossfadeEffect: the material cache, the fade step and the restore at the end.
#include "screens/frontend/ZrCrossfadeEffect.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCrossfadeEffect, "ZrCrossfadeEffect", ZrTransitionEffect, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrCrossfadeEffect, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrCrossfadeEffect::ZrCrossfadeEffect(ZrSceneObject* leaving, ZrSceneObject* arriving)
    : m_kLeaving(leaving), m_kArriving(arriving)
{
    m_kClock.SetScaleFactor(1.0f);
}

ZrCrossfadeEffect::~ZrCrossfadeEffect() = default;

template <class Function>
void ZrCrossfadeEffect::ForEachMaterial(ZrSceneObject* model, Function&& function)
{
    auto* meshes = ZrRttiKindCast<ZrModel>(model);
    if (!meshes)
        return;
    for (ZrMesh* mesh : meshes->GetMeshes())
        if (ZrMaterial* material = mesh ? mesh->GetMaterial() : nullptr)
            function(*material);
}

const ZrCrossfadeEffect::CachedMaterial* ZrCrossfadeEffect::FindCached(const ZrMaterial* material) const
{
    auto found = m_kCache.find(material);
    return found == m_kCache.end() ? nullptr : &found->second;
}

void ZrCrossfadeEffect::ScaleAlpha(ZrSceneObject* model, f32 factor)
{
    ForEachMaterial(model, [&](ZrMaterial& material) {
        auto found = m_kCache.find(&material);
        if (found == m_kCache.end())
            found = m_kCache
                        .emplace(&material, CachedMaterial{material.GetAlpha(), material.IsAlphaBlendingEnabled(),
                                                           material.IsZWriteEnabled()})
                        .first;
        material.SetAlpha(factor * found->second.m_fAlpha);
    });
}

void ZrCrossfadeEffect::Restore(ZrSceneObject* model)
{
    ForEachMaterial(model, [&](ZrMaterial& material) {
        const CachedMaterial* cached = FindCached(&material);
        if (!cached)
            return;
        material.SetZWriteEnabled(cached->m_bZWrite);
        material.SetAlphaBlendingEnabled(cached->m_bAlphaBlending);
        material.SetAlpha(cached->m_fAlpha);
    });
}

void ZrCrossfadeEffect::SetShown(ZrSceneObject* model, bool visible)
{
    if (!model)
        return;
    if (ZrEntity* entity = model->GetEntity())
        entity->SetVisible(visible);
    else
        model->SetVisible(visible);
}

void ZrCrossfadeEffect::Start()
{
    m_kClock.Reset();
    m_bFinished = false;
    SetShown(m_kLeaving.Get(), true);
    SetShown(m_kArriving.Get(), true);
    ScaleAlpha(m_kLeaving.Get(), 1.0f);
    ScaleAlpha(m_kArriving.Get(), 1.0f);
    ForEachMaterial(m_kArriving.Get(), [](ZrMaterial& material) {
        material.SetZWriteEnabled(false);
        material.SetAlphaBlendingEnabled(false);
    });
    ForEachMaterial(m_kLeaving.Get(), [](ZrMaterial& material) { material.SetAlphaBlendingEnabled(true); });
}

void ZrCrossfadeEffect::Update(ZrUpdateContext& context)
{
    Advance(context.GetUpdateTimeDelta());
}

void ZrCrossfadeEffect::Advance(f32 dt)
{
    if (m_bFinished)
        return;
    m_kClock.Advance(dt);
    const f64 elapsed = static_cast<f64>(m_kClock.GetCycles()) / ZrClock::CYCLES_PER_SECOND;
    if (elapsed < m_fDuration) {
        ScaleAlpha(m_kLeaving.Get(), static_cast<f32>(1.0 - elapsed / m_fDuration));
        return;
    }
    m_bFinished = true;
    m_kClock.Reset();
    Restore(m_kLeaving.Get());
    Restore(m_kArriving.Get());
    SetShown(m_kLeaving.Get(), false);
    // A listener may drop the last outside reference to the effect.
    ZrRefPtr<ZrCrossfadeEffect> keep(this);
    NotifyFinished();
}
