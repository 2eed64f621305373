// ZrPostProcessingManagerComponent: the level component that registers the level's post-processing effects, in their
// authored order, with the post-processing manager while it is attached. Its descriptor reads them as "effect"
// elements.
#pragma once

#include "render/ZrPostProcessingEffect.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <vector>

class ZrPostProcessingManagerComponent : public ZrLevelComponent
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // Every child other than the base's "params" must be an "effect" naming a post-processing effect; its
        // optional "enabled" (default true) becomes the effect's flag.
        bool StreamLoad(ZrGameStream& stream) override;
        // Each effect as an "effect" element; the enabled flag is not written.
        bool StreamSave(ZrGameStream& stream) override;

        std::vector<ZrRefPtr<ZrPostProcessingEffect>> m_aEffects;
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Fails with one line when no post-processing manager exists.
    bool OnTargetAttach() override;
    // Removes the effects when the manager is still there, then detaches in any case.
    bool OnTargetDetach(bool bulk) override;
    // Shares the descriptor's effect objects.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    const std::vector<ZrRefPtr<ZrPostProcessingEffect>>& GetEffects() const { return m_aEffects; }

private:
    std::vector<ZrRefPtr<ZrPostProcessingEffect>> m_aEffects;
};
