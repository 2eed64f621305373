// EnPSSMShadowClickGenerator: the click generator of parallel-split shadow maps for the designated sun: the scene
// camera's frustum is cut into slices along its depth, each slice gets an orthographic light camera and its own
// viewport of one shadow-map atlas; the shaders get the split distances, one matrix and one atlas viewport per
// slice, and the transition band's values. Per-light settings live in EnPSSMConfiguration.
#pragma once

#include "engine/frame/EnNoiseTexture.h"
#include "engine/frame/EnPSSMConfiguration.h"
#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowClickGenerator.h"
#include "engine/frame/EnShadowRenderClick.h"
#include "engine/frame/EnShadowVisitor.h"
#include "engine/main/EnBound.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnFrustum.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnTransform.h"

#include <typeinfo>
#include <unordered_map>
#include <vector>

class EnPSSMShadowClickGenerator : public EnDefaultShadowClickGenerator
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnPSSMShadowClickGenerator;
    // Object-constant ids of the split values.
    static constexpr u32 CONSTANT_SPLIT_DISTANCES = 31;
    static constexpr u32 CONSTANT_SPLIT_MATRICES = 32;
    static constexpr u32 CONSTANT_TRANSITION_MATRIX = 33;
    static constexpr u32 CONSTANT_TRANSITION_SIZE_CONSTANT = 34;
    static constexpr u32 CONSTANT_TRANSITION_SIZE_MULTIPLIER = 35;
    static constexpr u32 CONSTANT_ATLAS_VIEWPORTS = 36;
    static constexpr u32 NOISE_TEXTURE_SLOT = 47;
    static constexpr u32 NOISE_SIZE = 128;
    // The border PCF needs between atlas viewports.
    static constexpr u32 PCF_EXTRA_BORDER = 2;

    // A new default configuration when none is given.
    // Registered with the shadow manager under pcName (null: the class's own name); a subclass names itself.
    explicit EnPSSMShadowClickGenerator(EnPSSMConfiguration* pkDefault = nullptr, const char* pcName = nullptr);
    ~EnPSSMShadowClickGenerator() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    bool PrepareDirectionalShadowGenerator(EnShadowGenerator* pkGenerator) override;
    bool HandleDirectionalLight(EnShadowGenerator* pkGenerator, EnDynamicEffect* pkLight, bool bRegenerate,
                                bool bAdd) override;

    virtual bool GetPSSMShaderConstant(void* pvOut, u32 uSize, EnShadowGenerator* pkGenerator, u32 uConstantId,
                                       const EnPropertyState* pkState);
    // The noise map for texture slot 47; null otherwise.
    virtual EnTexturingProperty::Map* GetShadowMapForSlot(u32 uSlot);
    virtual EnPSSMConfiguration* CreateDefaultConfiguration();
    virtual bool HandlePSSMDirectionalLight(EnShadowGenerator* pkGenerator, EnDynamicEffect* pkLight, bool bRegenerate,
                                            bool bAdd, EnPSSMConfiguration* pkConfiguration);
    virtual void ComputeSplitDistances(EnShadowGenerator* pkGenerator, f32 fNear, f32 fFar);
    virtual void ComputeAtlasViewports(EnShadowGenerator* pkGenerator, u32 uWidth, u32 uHeight, u32 uBorder);
    void ComputeShaderConstants(EnPSSMConfiguration* pkConfiguration, EnShadowRenderClick* pkClick);

    // With create, a copy of the default made and stored when the generator has none.
    EnPSSMConfiguration* GetConfiguration(const EnShadowGenerator* pkGenerator, bool bCreate = false);
    // A configuration in use by another generator is refused; null removes the entry.
    void SetConfiguration(EnShadowGenerator* pkGenerator, EnPSSMConfiguration* pkConfiguration);
    EnPSSMConfiguration* GetDefaultConfiguration() const { return m_spDefault; }

    // The light that gets the splits is designated process-wide by the game.
    static void SetDesignatedGenerator(const EnShadowGenerator* pk) { ms_pkDesignated = pk; }
    static const EnShadowGenerator* GetDesignatedGenerator() { return ms_pkDesignated; }
    // The designated generator on a shadow-casting directional light (code 6).
    static bool IsPSSMGenerator(const EnShadowGenerator* pkGenerator, const EnDynamicEffect* pkLight);
    // How often the slices' shared culling ran, and how often what it saw last served a steady frame.
    u32 GetSharedCullingCount() const { return m_uSharedCullings; }
    u32 GetSharedReuseCount() const { return m_uSharedReuses; }

private:
    // The visitor's subtrees when it offers them, else its gathered objects.
    void GatherEntries(EnShadowVisitor* pkVisitor, EnShadowGenerator* pkGenerator, bool bCasters,
                       std::vector<EnAVObject*>& kOut);
    void Cull(EnCullingProcess* pkCulling, EnCamera* pkCamera, const std::vector<EnAVObject*>& kEntries,
              std::vector<EnAVObject*>& kOut);
    // What the culling for all slices saw, laid out for the slices' tests: each object with its sphere and the chain
    // of nodes from its entry down to its parent (objects under one node share one chain).
    struct SeenSet
    {
        std::vector<EnAVObject*> m_kObjects;
        std::vector<f32> m_kX, m_kY, m_kZ, m_kRadius;
        std::vector<u32> m_kChainOf;
        // Chain c holds m_kChainNodes[m_kChainStart[c] .. m_kChainStart[c + 1]), top first.
        std::vector<const EnAVObject*> m_kChainNodes;
        std::vector<u32> m_kChainStart;
        void Clear();
    };
    // The slices' light cameras share their rotation, so one box holds them all: the entries are culled once from a
    // camera on that box (false when its planes would not hold every slice's).
    bool CullForAllSlices(EnCullingProcess* pkCulling, const EnCamera* pkFirst, const std::vector<EnAVObject*>& kEntries,
                          SeenSet& kSeen);
    // What each slice camera's own culling would see of them, in one pass: each chain tested against every slice's
    // planes as the culling process tests them, then each object's distances along the shared plane normals taken
    // once and compared with every slice's plane constants.
    void FilterForSlices(const SeenSet& kSeen, std::vector<std::vector<EnAVObject*>>& kOut);

    // The shared culling's seen sets and the slices' lists are kept while nothing the culling and the filter read
    // changed: the same culling process and settings, entries, first slice camera and slice planes, and under the
    // entries every object's class, bound and flags, each node's children and each switch's choice. Only kinds whose
    // culling reads nothing else are kept (plain, switch and level-of-detail nodes, meshes without modifiers, leaves
    // without a visibility step of their own); any other kind in the subtrees culls afresh every frame.
    enum ESeenKind : u8
    {
        SEEN_LEAF,
        SEEN_MESH,
        SEEN_NODE,
        SEEN_SWITCH,
    };
    struct SeenInput
    {
        const EnAVObject* m_pkObject;
        // The class (read without a call: one look at each object per steady frame).
        const std::type_info* m_pkType;
        EnBound m_kBound;
        u32 m_uChildren;
        i32 m_iChoice;
        u16 m_uFlags;
        ESeenKind m_eKind;
    };
    bool RecordSeenInputs(const EnAVObject* pkObject);
    // With bModifiers each kept mesh's modifiers are looked at (else the meshes' count of modifier changes says
    // none got one).
    bool SeenInputsHold(const EnCullingProcess* pkCulling, const EnCamera* pkFirst, bool bModifiers) const;
    void KeepSeenInputs(const EnCullingProcess* pkCulling, const EnCamera* pkFirst);

    bool m_bSeenKept = false;
    const EnCullingProcess* m_pkSeenCulling = nullptr;
    u64 m_uSeenSettings = 0;
    u32 m_uSeenModifierChanges = 0;
    EnTransform m_kSeenFirst;
    EnFrustum m_kSeenFirstFrustum;
    std::vector<EnFrustumPlanes> m_kSeenPlanes;
    std::vector<EnAVObject*> m_kSeenCasterEntries, m_kSeenReceiverEntries;
    std::vector<SeenInput> m_kSeenInputs;
    std::vector<const EnAVObject*> m_kSeenChildren;
    u32 m_uSharedCullings = 0;
    u32 m_uSharedReuses = 0;

    EnPointer<EnPSSMConfiguration> m_spDefault;
    std::unordered_map<const EnShadowGenerator*, EnPointer<EnPSSMConfiguration>> m_kConfigurations;
    EnTexturingProperty::Map* m_pkNoiseMap = nullptr;
    // The frame's caster and receiver entries (subtrees to cull whole, or the gathered objects), then what each
    // slice camera sees of them.
    std::vector<EnAVObject*> m_kCasterEntries;
    std::vector<EnAVObject*> m_kReceiverEntries;
    std::vector<EnAVObject*> m_kVisibleCasters;
    std::vector<EnAVObject*> m_kVisibleReceivers;
    EnPtrList<EnAVObject> m_kGathered;
    EnCullingProcess::VisibleArray m_kVisible{0, 64};
    // The culling shared by the slices: the box's camera, each slice's first light camera planes, what was seen
    // with the entry it was seen under, and the chain walked per object.
    struct SliceStart
    {
        En3DRenderView* m_pkView = nullptr;
        EnPoint3 m_kCentre;
        f32 m_fRadius = 0.0f;
        EnRect m_kPort;
    };
    std::vector<SliceStart> m_kSliceStarts;
    EnPointer<EnCamera> m_spSlicesCamera;
    std::vector<EnFrustumPlanes> m_kSlicePlanes;
    SeenSet m_kSeenCasters, m_kSeenReceivers;
    // What each slice sees of them, and per slice the planes its chain leaves to test.
    std::vector<std::vector<EnAVObject*>> m_kSliceCasters, m_kSliceReceivers;
    std::vector<u32> m_kSliceActive;
    std::vector<f32> m_kSliceConstants;
    std::vector<u32> m_kSliceLanes;
    std::vector<EnAVObject**> m_kSliceOut;
    // Each slice view's scene list as it was last built.
    std::vector<std::vector<EnAVObject*>> m_kDrawn;
    std::vector<const En3DRenderView*> m_kDrawnViews;
    // The shared list each copy was last found equal to, and the shared culling's count then.
    struct DrawnFrom
    {
        const std::vector<EnAVObject*>* m_pkList = nullptr;
        u32 m_uCulling = 0;
    };
    std::vector<DrawnFrom> m_kDrawnFrom;
    std::vector<EnAVObject*> m_kChain;

    static const EnShadowGenerator* ms_pkDesignated;
};
