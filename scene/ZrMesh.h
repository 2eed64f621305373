// ZrMesh: the game's handle on one engine mesh inside a model: its owner model, its material, and two 15-bit masks
// of the levels of detail at which cameras and shadows see it, applied through two visibility contexts of its own.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrPath.h"
#include "engine/main/EnAVObject.h"

class ZrEsf;
class ZrMaterial;
class ZrModel;

class ZrMesh : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 MAX_LODS = 15;
    static constexpr u32 LOD_MASK = 0x7FFF;
    static constexpr u32 CAMERA_INVALID = 0x8000;
    static constexpr u32 SHADOW_INVALID = 0x80000000u;

    ZrMesh();
    // Holds the object, or a clone of it with its render priority; with copyWorldTransform its world transform
    // becomes the held object's local one (scale made positive).
    ZrMesh(EnAVObject* object, bool clone, bool copyWorldTransform);
    ~ZrMesh() override;

    // The mesh of that name in the scene file of the ESF manager; null with one line.
    static ZrRefPtr<ZrMesh> LoadFromPath(const ZrString8& name, const ZrPath& path, bool clone,
                                         bool copyWorldTransform);
    // The named object when it is a mesh, else the first mesh below it (children from the last to the first);
    // null with one line.
    static ZrRefPtr<ZrMesh> LoadFromEsf(const ZrString8& name, ZrEsf* esf, bool clone, bool copyWorldTransform);

    EnAVObject* GetEngineObject() const { return m_spObject; }
    ZrModel* GetModel() const { return m_pOwner; }
    // Set and cleared by the model only.
    void SetModel(ZrModel* model) { m_pOwner = model; }
    // Made, held and applied on first request.
    ZrMaterial* GetMaterial();
    // On failure the previous material is applied again.
    bool SetMaterial(ZrMaterial* material);
    // Only the material already held, without making one.
    ZrMaterial* PeekMaterial() const { return m_kMaterial.Get(); }

    bool IsVisible() const;
    void SetVisible(bool visible);
    // Shows or hides the object in the two LOD contexts by the masks' bits of that LOD.
    void SetVisibleLod(u32 lod);
    // Clears (visible) or sets the hidden bits; a model's mesh that becomes seen again requests its transforms.
    void SetVisibilityBits(u8 bits, bool visible);

    bool IsCameraLodEnabled(u32 lod) const { return lod < MAX_LODS && (m_uLodWord & (1u << lod)); }
    bool IsShadowLodEnabled(u32 lod) const { return lod < MAX_LODS && (m_uLodWord & (1u << (16 + lod))); }
    void SetCameraLodEnabled(u32 lod, bool enabled);
    void SetShadowLodEnabled(u32 lod, bool enabled);
    void SetCameraLodMask(u32 mask) { m_uLodWord = (m_uLodWord & 0xFFFF0000u) | (mask & LOD_MASK); }
    void SetShadowLodMask(u32 mask) { m_uLodWord = (m_uLodWord & 0xFFFFu) | ((mask & LOD_MASK) << 16); }
    u32 GetCameraLodMask() const { return m_uLodWord & LOD_MASK; }
    u32 GetShadowLodMask() const { return (m_uLodWord >> 16) & LOD_MASK; }
    void InvalidateCameraLodMask() { m_uLodWord |= CAMERA_INVALID; }
    void InvalidateShadowLodMask() { m_uLodWord |= SHADOW_INVALID; }
    bool IsCameraLodMaskValid() const { return !(m_uLodWord & CAMERA_INVALID); }
    bool IsShadowLodMaskValid() const { return !(m_uLodWord & SHADOW_INVALID); }
    u32 GetLodWord() const { return m_uLodWord; }

    // The "RenderPriority" integer extra data of the object, else of its parent; 0 when there is none.
    static i32 GetRenderPriority(EnAVObject* object);
    // 0 removes the extra data.
    static void SetRenderPriority(EnAVObject* object, i32 priority);

    // The shared strings and the two LOD visibility contexts, made at module start.
    static void CreateStatic();
    static void DestroyStatic();
    static u8 GetCameraLodContext();
    static u8 GetShadowLodContext();

private:
    u8 GetHiddenMask() const;

    EnPointer<EnAVObject> m_spObject;
    ZrModel* m_pOwner = nullptr;
    ZrRefPtr<ZrMaterial> m_kMaterial;
    u32 m_uLodWord = CAMERA_INVALID | SHADOW_INVALID;
};
