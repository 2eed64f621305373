// EnShadowVisitor: turns a shadow generator's light and exclusion lists into the concrete lists of casters and
// receivers; EnDefaultShadowVisitor collects a switch node whole instead of walking into it.
#pragma once

#include "engine/frame/EnShadowGenerator.h"

class EnShadowVisitor : public EnObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnShadowVisitor;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // The render objects (or untraversed nodes) under the light's affected nodes, less those under its unaffected
    // nodes and the generator's unaffected casters; nothing at or below an application-culled node, whether the
    // affected node or one of its parents is culled.
    virtual void GatherCasters(EnShadowGenerator* pkGenerator, EnPtrList<EnAVObject>& kList);
    // The same less the generator's unaffected receivers.
    virtual void GatherReceivers(EnShadowGenerator* pkGenerator, EnPtrList<EnAVObject>& kList);
    // Whether the walk descends into a node; false here.
    virtual bool TraverseNode(EnNode*) { return false; }
    // The subtrees to cull whole in place of the gathered casters (receivers): false, leaving the list empty,
    // unless culling them finds what culling every gathered object finds. False here.
    virtual bool GatherCasterSubtrees(EnShadowGenerator*, EnPtrList<EnAVObject>& kList);
    virtual bool GatherReceiverSubtrees(EnShadowGenerator*, EnPtrList<EnAVObject>& kList);

    using Factory = EnShadowVisitor* (*)();
    // The manager's visitor factory; the engine start-up installs the default one.
    static void SetFactory(Factory pfn) { ms_pfnFactory = pfn; }
    static Factory GetFactory() { return ms_pfnFactory; }
    static EnShadowVisitor* CreateDefault();

private:
    void Gather(EnShadowGenerator* pkGenerator, EnPtrList<EnAVObject>& kList, EnPtrList<EnNode>& kExcluded);
    void AddBelow(EnNode* pkNode, EnPtrList<EnAVObject>& kList);
    void RemoveBelow(EnNode* pkNode, EnPtrList<EnAVObject>& kList);

    static Factory ms_pfnFactory;
};

class EnDefaultShadowVisitor : public EnShadowVisitor
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnDefaultShadowVisitor;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // True for a null node and every node but a switch node.
    bool TraverseNode(EnNode* pkNode) override;
    // The light's affected nodes themselves (an application-culled one, or one below such a node, left out) when
    // no excluded node lies inside one or holds one: the culling walks a node as this visitor does, a switch node
    // through its active child.
    bool GatherCasterSubtrees(EnShadowGenerator* pkGenerator, EnPtrList<EnAVObject>& kList) override;
    bool GatherReceiverSubtrees(EnShadowGenerator* pkGenerator, EnPtrList<EnAVObject>& kList) override;

private:
    bool GatherSubtrees(EnShadowGenerator* pkGenerator, EnPtrList<EnAVObject>& kList, EnPtrList<EnNode>& kExcluded);
};
