// ZrShadowGenerator: the level-side object that makes one light cast shadows. It owns the engine shadow generator,
// copies the authored technique, size, biases and split configuration into it, keeps the nodes that neither cast
// nor receive its shadow, and keeps the engine object's activity in step with its effect and level.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrString.h"
#include "engine/frame/EnShadowGenerator.h"
#include "rtti/ZrRttiGenericType.h"
#include "render/shadows/ZrPssmConfiguration.h"
#include "scene/ZrDescriptor.h"

#include <vector>

class EnPSSMConfiguration;
class ZrDynamicEffect;
class ZrLevel;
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

    class Descriptor : public ZrDescriptor
    {
    public:
        Descriptor();
        ~Descriptor() override;
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        Technique Prop_GetTechnique() const { return m_eTechnique; }
        void Prop_SetTechnique(Technique technique) { m_eTechnique = technique; }
        u16 Prop_GetSizeHint() const { return m_uSizeHint; }
        void Prop_SetSizeHint(u16 size) { m_uSizeHint = size; }
        bool Prop_GetRenderBackfaces() const { return m_bRenderBackfaces; }
        void Prop_SetRenderBackfaces(bool on) { m_bRenderBackfaces = on; }
        f32 Prop_GetDepthBias() const { return m_fDepthBias; }
        void Prop_SetDepthBias(f32 bias) { m_fDepthBias = bias; }
        bool Prop_GetStatic() const { return m_bStatic; }
        void Prop_SetStatic(bool on) { m_bStatic = on; }
        bool Prop_GetValidPssmConfiguration() const { return m_kPssmConfiguration.Get() != nullptr; }
        // True makes a new one-slice configuration unless one is set; false drops it.
        void Prop_SetValidPssmConfiguration(bool valid);
        ZrPssmConfiguration* Prop_GetPssmConfiguration() const { return m_kPssmConfiguration.Get(); }
        void Prop_SetPssmConfiguration(ZrPssmConfiguration* configuration) { m_kPssmConfiguration = configuration; }

        Technique m_eTechnique = TECHNIQUE_PCF;
        u16 m_uSizeHint = 1;
        bool m_bRenderBackfaces = true;
        // Negative: the technique's default bias for the light kind.
        f32 m_fDepthBias = 0.0f;
        f32 m_fSlopeMultiplier = 0.0f;
        bool m_bStatic = false;
        ZrRefPtr<ZrPssmConfiguration> m_kPssmConfiguration;
        std::vector<ZrString8, ZrScriptStlAllocator<ZrString8>> m_aUnaffectedCasters;
        std::vector<ZrString8, ZrScriptStlAllocator<ZrString8>> m_aUnaffectedReceivers;
    };

    ZrShadowGenerator();
    ~ZrShadowGenerator() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Creates the engine generator (with the effect's light when bound) and configures it from the descriptor;
    // a technique the engine has not registered fails with its text in the context, the engine object kept.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // The enumeration's type, cached after the first success; null with the error text set otherwise.
    static ZrRttiEnumeratorType* GetTechniqueType(ZrErrorContext& context);
    // Exact, case-sensitive; out is untouched on failure.
    static bool TechniqueFromName(const ZrString8& name, Technique& out, ZrErrorContext& context);
    static bool TechniqueToName(ZrString8& out, u32 technique, ZrErrorContext& context);
    // The technique's default depth bias for the light's kind; 0.0 for a light of no kind (an ambient light or a
    // texture effect) and without technique or light.
    static f32 GetTechniqueDefaultBias(const EnShadowGenerator* engine, bool renderBackfaces);

    // Adds the node's engine node at the front of the chosen list (false when it is there or is no node), or
    // removes it (true when it was there or is gone).
    static bool SetNodeUnaffected(ZrSceneGraphNode* node, bool remove, ZrShadowGenerator* generator, u32 list);
    // A scene object that casts no shadow enters the casters' list, one that receives none the receivers' list.
    static bool UpdateSceneObjectExclusions(bool remove, ZrShadowGenerator* generator, ZrSceneObject* object);
    bool ExcludeObject(ZrSceneObject* object) { return UpdateSceneObjectExclusions(false, this, object); }
    bool IncludeObject(ZrSceneObject* object) { return UpdateSceneObjectExclusions(true, this, object); }
    void ClearUnaffectedNodes();

    // Called by the dynamic effect: the engine generator takes (or drops) the effect's engine light.
    bool AttachToDynamicEffect(ZrDynamicEffect* effect);
    bool DetachFromDynamicEffect();
    // The level adds it to (removes it from) its list and its shadow manager.
    bool AttachToLevel(ZrLevel* level);
    bool DetachFromLevel(ZrLevel* level);
    // Nothing when the engine generator's flag already says so. Deactivation tells the shadow manager first,
    // activation after the engine.
    void SetActive(bool active);
    bool IsActive() const;

    EnShadowGenerator* GetEngineGenerator() const { return m_spEngine; }
    ZrDynamicEffect* GetDynamicEffect() const { return m_pDynamicEffect; }
    ZrLevel* GetLevel() const { return m_pLevel; }
    EnPSSMConfiguration* GetEnPssmConfiguration() const;
    ZrPssmConfiguration* GetPssmConfiguration() const { return m_kPssmConfiguration.Get(); }

private:
    ZrDynamicEffect* m_pDynamicEffect = nullptr;
    EnPointer<EnShadowGenerator> m_spEngine;
    ZrRefPtr<ZrPssmConfiguration> m_kPssmConfiguration;
    ZrLevel* m_pLevel = nullptr;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrShadowGenerator::Technique);
