// ZrHighlightComponent: makes its entity's model glow. It swaps the model's meshes onto highlight materials made from
// their own, drives the glow's colour and exponent from the camera distance, and fades the glow in and out over one
// transition time; a timed highlight ends by itself.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <utility>
#include <vector>

class EnFragmentMaterial;
class EnMaterial;
class ZrEnHighlightMaterial;
class ZrMesh;
class ZrModel;

class ZrHighlightComponent : public ZrEntityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EState : u32
    {
        STATE_OFF = 0,
        STATE_ON = 1,
        STATE_FADING_OUT = 2,
        STATE_FADING_IN = 3,
    };
    // One end of the distance range; a negative distance means the defaults' end.
    struct Range
    {
        f32 m_fExponent = 0.0f;
        f32 m_fIntensity = 0.0f;
        f32 m_fDistance = -1.0f;
    };

    // What a level file gives: "color" and "transition_time" on the element, "near" and "far" children with
    // "exponent", "intensity" and "distance"; each read only when present, written only when set.
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrVec3 m_vColour{0.0f, 0.0f, 0.0f};
        Range m_kNear;
        Range m_kFar;
        f32 m_fTransitionTime = -1.0f;
    };

    ZrHighlightComponent();
    ~ZrHighlightComponent() override;

    // Copies the four values from the descriptor.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    const ZrVec3& GetColour() const { return m_vColour; }
    const Range& GetNear() const { return m_kNear; }
    const Range& GetFar() const { return m_kFar; }

    // (0, 0, 0) means the default colour.
    void SetColour(const ZrVec3& colour) { m_vColour = colour; }
    void SetIntensityFactor(f32 factor) { m_fIntensityFactor = factor; }
    void SetNear(const Range& range) { m_kNear = range; }
    void SetFar(const Range& range) { m_kFar = range; }
    // Negative: the default transition time.
    void SetTransitionTime(f32 seconds) { m_fTransitionTime = seconds; }
    // duration: how long an "on" lasts, in transition times; 0 for no end.
    void Enable(bool on, f32 duration);
    // Direct control: a positive exponent puts every mesh on its highlight material; otherwise, when off, back on its
    // own; then sets the colour and exponent.
    void SetGlow(const ZrVec3& colour, f32 exponent);

    void Update(ZrUpdateContext& context) override;
    // One step: the binding, then the state, with the camera at that distance (none: the entity's own distance 0).
    void Step(f32 elapsed, f32 distance);
    bool OnDeactivate(bool bulk) override;

    u32 GetState() const { return m_eState; }
    f32 GetProgress() const { return m_fProgress; }
    f32 GetRemaining() const { return m_fRemaining; }
    f32 GetIntensityFactor() const { return m_fIntensityFactor; }
    f32 GetTransitionTime() const;
    // What the highlight materials received last.
    const ZrVec3& GetGlowColour() const { return m_vGlowColour; }
    f32 GetGlowExponent() const { return m_fGlowExponent; }
    u32 GetBindingCount() const { return u32(m_kBindings.size()); }
    bool IsOnHighlightMaterials() const { return m_bOnHighlight; }

    // The glow for a camera at distance d: the exponent and the intensity-scaled colour.
    void ComputeGlow(f32 d, ZrVec3& colour, f32& exponent) const;

private:
    struct Binding
    {
        ZrRefPtr<ZrMesh> m_kMesh;
        EnMaterial* m_pOwn = nullptr;
        // The material the glow wraps (the mesh's own, or the renderer's default for a mesh without one).
        EnFragmentMaterial* m_pBase = nullptr;
        // Made at the first glow; null until then, or when the glow material library cannot make it.
        ZrEnHighlightMaterial* m_pHighlight = nullptr;
    };
    void Bind(ZrModel* model);
    void DropBindings();
    void UseHighlightMaterials(bool on);
    void ApplyGlow(f32 d);
    f32 CameraDistance() const;

    ZrVec3 m_vColour{0.0f, 0.0f, 0.0f};
    Range m_kNear;
    Range m_kFar;
    f32 m_fTransitionTime = -1.0f;
    u32 m_eState = STATE_OFF;
    f32 m_fProgress = -1.0f;
    f32 m_fRemaining = 0.0f;
    std::vector<Binding> m_kBindings;
    ZrRefPtr<ZrModel> m_kModel;
    u32 m_uModelMeshCount = 0;
    // The bindings were made from the model's scene graph (a model without meshes of its own).
    bool m_bGraphBound = false;
    f32 m_fIntensityFactor = 1.0f;
    bool m_bOnHighlight = false;
    ZrVec3 m_vGlowColour{0.0f, 0.0f, 0.0f};
    f32 m_fGlowExponent = 0.0f;
};
