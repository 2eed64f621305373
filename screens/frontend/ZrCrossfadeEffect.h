// ZrCrossfadeEffect: fades the leaving model out over the arriving one, which is drawn under it from the start; at
// the end the leaving model is hidden and every material it touched is restored (the players presentation's
// backgrounds).
#pragma once

#include "core/ZrRefPtr.h"
#include "scene/ZrClock.h"
#include "screens/match/ZrTransitionEffect.h"

#include <unordered_map>

class ZrMaterial;
class ZrSceneObject;

class ZrCrossfadeEffect : public ZrTransitionEffect
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // What a material had when the effect first touched it.
    struct CachedMaterial
    {
        f32 m_fAlpha;
        bool m_bAlphaBlending;
        bool m_bZWrite;
    };

    ZrCrossfadeEffect(ZrSceneObject* leaving, ZrSceneObject* arriving);
    ~ZrCrossfadeEffect() override;

    // Seconds; negative taken as 0.
    void SetDuration(f32 seconds) { m_fDuration = seconds > 0.0f ? seconds : 0.0f; }
    f32 GetDuration() const { return m_fDuration; }

    bool IsRunning() const override { return !m_bFinished; }
    // Both models shown, their materials cached; the arriving one stops writing depth and blending, the leaving one
    // blends.
    void Start() override;
    void Stop() override {}
    // Fades the leaving model by the time elapsed; at the duration hides it, restores every material and tells the
    // finished list.
    void Update(ZrUpdateContext& context) override;
    // The same step with an explicit time step.
    void Advance(f32 dt);

    ZrSceneObject* GetLeaving() const { return m_kLeaving.Get(); }
    ZrSceneObject* GetArriving() const { return m_kArriving.Get(); }
    u32 GetCachedMaterialCount() const { return static_cast<u32>(m_kCache.size()); }
    // Null for a material never touched.
    const CachedMaterial* FindCached(const ZrMaterial* material) const;

private:
    // Every mesh material of a model (none for another scene object).
    template <class Function>
    static void ForEachMaterial(ZrSceneObject* model, Function&& function);
    // Enters the material into the cache on first sight and sets alpha = factor x the cached alpha.
    void ScaleAlpha(ZrSceneObject* model, f32 factor);
    void Restore(ZrSceneObject* model);
    static void SetShown(ZrSceneObject* model, bool visible);

    std::unordered_map<const ZrMaterial*, CachedMaterial> m_kCache;
    ZrRefPtr<ZrSceneObject> m_kLeaving;
    ZrRefPtr<ZrSceneObject> m_kArriving;
    f32 m_fDuration = 0.0f;
    ZrClock m_kClock;
    bool m_bFinished = false;
};
