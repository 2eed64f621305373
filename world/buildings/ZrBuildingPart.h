// ZrBuildingPart: a wall or a roof of a building model's active scene file. A part fades by changing the alpha of its
// meshes' materials over a fixed time, with blending on only for the length of a fade, and hides or shows its meshes
// in the building visibility context when a fade ends. A wall decides from the camera's direction whether it fades out
// while its building is open; a roof follows the model's state alone.
#pragma once

#include "engine/main/EnNode.h"
#include "scene/ZrMesh.h"

#include <vector>

class ZrBuildingModel;
class ZrUpdateContext;

// One engine mesh of a part, with the material's alpha and blending as they were when the part was made.
class ZrBuildingPartMesh : public ZrMesh
{
public:
    // Warns (and goes on) when the material blends other than by source alpha or textures other than by modulate.
    explicit ZrBuildingPartMesh(EnAVObject* object);

    f32 GetBaseAlpha() const { return m_fBaseAlpha; }
    bool GetBaseBlending() const { return m_bBaseBlending; }

private:
    f32 m_fBaseAlpha = 1.0f;
    bool m_bBaseBlending = false;
};

class ZrBuildingPart
{
public:
    enum EState : u32
    {
        STATE_VISIBLE = 0,
        STATE_HIDDEN = 1,
        STATE_FADEIN = 2,
        STATE_FADEOUT = 3,
    };
    enum EKind : u32
    {
        KIND_WALL = 0,
        KIND_ROOF = 1,
    };

    explicit ZrBuildingPart(ZrBuildingModel* owner) : m_pOwner(owner) {}
    virtual ~ZrBuildingPart();
    ZrBuildingPart(const ZrBuildingPart&) = delete;
    ZrBuildingPart& operator=(const ZrBuildingPart&) = delete;

    // The exact class of the part: the model sets walls and roofs apart by it.
    virtual EKind GetKind() const = 0;
    virtual const char* GetClassName() const = 0;
    // Takes the node's meshes: those under its one "Interiors" child are internal, the others external.
    virtual bool Initialize(EnNode* node);
    virtual void Update(ZrUpdateContext& context);

    ZrBuildingModel* GetBuildingModel() const { return m_pOwner; }
    EState GetState() const { return m_eState; }
    // VISIBLE and HIDDEN show or hide both lists at once, keeping the stored state; FADEIN and FADEOUT are requests
    // the next update carries out.
    void SetState(EState state);
    // Hides both lists and takes the HIDDEN state at once, dropping any request: what an opened building does with
    // its roof, so that the roof fades in again when the building is entered or closed.
    void Hide();
    void ShowExternal(bool show);
    void ShowInternal(bool show);
    bool IsVisible() const { return m_eState != STATE_HIDDEN; }
    bool IsFading() const;
    EnNode* GetNode() const { return m_spNode; }
    EnNode* GetInteriorNode() const { return m_spInteriorNode; }
    const std::vector<ZrRefPtr<ZrBuildingPartMesh>>& GetExternalMeshes() const { return m_kExternal; }
    const std::vector<ZrRefPtr<ZrBuildingPartMesh>>& GetInternalMeshes() const { return m_kInternal; }

private:
    enum ERequest : u32
    {
        REQUEST_NONE = 0,
        REQUEST_FADEIN = 1,
        REQUEST_FADEOUT = 2,
    };
    bool AddMesh(EnAVObject* subtree, std::vector<ZrRefPtr<ZrBuildingPartMesh>>& list);
    void SetBlending(bool enabled);
    void SetAlphaShare(f32 share);
    // The start of a fade that turns the running one back at t.
    f32 TurnedStart(f32 t) const;

    ZrBuildingModel* m_pOwner = nullptr;
    u32 m_uRequest = REQUEST_NONE;
    EState m_eState = STATE_VISIBLE;
    f32 m_fFadeStart = 0.0f;
    f32 m_fFadeEnd = 0.0f;
    std::vector<ZrRefPtr<ZrBuildingPartMesh>> m_kExternal;
    std::vector<ZrRefPtr<ZrBuildingPartMesh>> m_kInternal;
    EnPointer<EnNode> m_spNode;
    EnPointer<EnNode> m_spInteriorNode;
};

class ZrBuildingRoof : public ZrBuildingPart
{
public:
    using ZrBuildingPart::ZrBuildingPart;
    EKind GetKind() const override { return KIND_ROOF; }
    const char* GetClassName() const override { return "ZrBuildingRoof"; }
};

class ZrBuildingWall : public ZrBuildingPart
{
public:
    using ZrBuildingPart::ZrBuildingPart;
    EKind GetKind() const override { return KIND_WALL; }
    const char* GetClassName() const override { return "ZrBuildingWall"; }
    // The part's meshes, then the wall's name from the node's "WallName" string extra data (empty without one).
    bool Initialize(EnNode* node) override;
    // While open, fades out when the wall's x axis and the camera's level view direction meet below the threshold,
    // in again otherwise; while not open, fades in.
    void Update(ZrUpdateContext& context) override;

    const ZrString8& GetWallName() const { return m_strWallName; }
    bool IsOpen() const { return m_bOpen; }
    void SetOpen(bool open) { m_bOpen = open; }
    // The facing value of a wall rotation and a view direction: x axis . the view levelled and normalised.
    static f32 FacingValue(const EnMatrix3& rotation, f32 viewX, f32 viewY);

private:
    ZrString8 m_strWallName;
    bool m_bOpen = false;
};
