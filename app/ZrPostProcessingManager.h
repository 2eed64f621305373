// ZrPostProcessingManager: chains the full-screen effects between the renderer manager's scene passes and the
// frame's output, rebuilding the chain of targets and the post-process pass's clicks whenever an effect or one of
// the post-processing settings changed.
#pragma once

#include "core/ZrRefPtr.h"
#include "engine/frame/EnRenderTargetGroup.h"

#include <vector>

class ZrPostProcessingEffect;
class ZrRenderPass;
class ZrUpdateContext;

class ZrPostProcessingManager
{
public:
    static constexpr u32 PASS_COUNT = 4; // background, opaque, transparent, post-process

    static void Create();
    // Releases every effect's clicks, empties the post-process pass and destroys the manager.
    static void Destroy();
    static bool IsCreated() { return s_pInstance != nullptr; }
    static ZrPostProcessingManager* Get() { return s_pInstance; }

    // The renderer manager's passes 1 to 4.
    void SetRenderPasses(ZrRenderPass* const passes[PASS_COUNT]);
    void AddEffect(ZrPostProcessingEffect* effect);
    // Taken out at the next rebuild.
    void RemoveEffect(ZrPostProcessingEffect* effect);
    // Full when the frame's size changed (every effect rebuilds), else each effect clears its targets once more.
    void InvalidateEffects(bool full);
    // Once per frame: the effects' update, then a rebuild for the renderer manager's frame output when anything
    // changed.
    void Update(ZrUpdateContext& context);
    // The same for a given frame output (tests and a renderer without a manager).
    void UpdateForOutput(ZrUpdateContext& context, EnRenderTargetGroup* output);
    // A rebuild for that output at once; with none (the rendering device was reset) every effect drops its clicks
    // and the post-process pass empties.
    void SetInput(EnRenderTargetGroup* input);

    u32 GetEffectCount() const { return u32(m_kEffects.size()); }
    u32 GetRebuildCount() const { return m_uRebuildCount; }

private:
    ZrPostProcessingManager();
    ~ZrPostProcessingManager();

    void Rebuild(EnRenderTargetGroup* output);

    std::vector<ZrRefPtr<ZrPostProcessingEffect>> m_kEffects;
    std::vector<ZrRefPtr<ZrPostProcessingEffect>> m_kPendingRemovals;
    bool m_bRebuildNeeded = true;
    ZrRenderPass* m_apPasses[PASS_COUNT] = {};
    std::vector<EnPointer<EnRenderTargetGroup>> m_kFrameOutputs;
    bool m_bEnabledSnapshot = true;
    u32 m_uSkipEffectsSnapshot = 0;
    u32 m_uSkipClicksSnapshot = 0;
    u32 m_uRebuildCount = 0;

    static ZrPostProcessingManager* s_pInstance;
};
