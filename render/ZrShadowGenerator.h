// ZrShadowGenerator: the game's wrapper of one engine shadow generator; so far the conversion between shadow
// technique names and values, and the exclusion lists kept from scene-graph nodes and scene objects.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrString.h"
#include "engine/frame/EnShadowGenerator.h"

class ZrRttiEnumeratorType;
class ZrSceneGraphNode;
class ZrSceneObject;

class ZrShadowGenerator : public ZrObject
{
public:
    enum Technique : u32
    {
        TECHNIQUE_STANDARD = 0,
        TECHNIQUE_PCF = 1,
        TECHNIQUE_VSM = 2,
    };
    enum : u32
    {
        UNAFFECTED_CASTERS = 0,
        UNAFFECTED_RECEIVERS = 1,
    };

    ZrShadowGenerator();
    ~ZrShadowGenerator() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The enumeration's type, cached after the first success; null with the error text set otherwise.
    static ZrRttiEnumeratorType* GetTechniqueType(ZrErrorContext& context);
    // Exact, case-sensitive; out is untouched on failure.
    static bool TechniqueFromName(const ZrString8& name, Technique& out, ZrErrorContext& context);
    static bool TechniqueToName(ZrString8& out, u32 technique, ZrErrorContext& context);

    // Adds the node's engine node at the front of the chosen list (false when it is there or is no node), or
    // removes it (true either way).
    static bool SetNodeUnaffected(ZrSceneGraphNode* node, bool remove, ZrShadowGenerator* generator, u32 list);
    // A scene object that casts no shadow enters the casters' list, one that receives none the receivers' list.
    static bool UpdateSceneObjectExclusions(bool remove, ZrShadowGenerator* generator, ZrSceneObject* object);

    EnShadowGenerator* GetEngineGenerator() const { return m_spEngine; }

private:
    EnPointer<EnShadowGenerator> m_spEngine;
};
