// ZrBuildingModel: the scene object of a club building. Its meshes show the building from outside; its active scene
// files carry the parts that change with the building's state: walls and roofs that fade away when the building
// opens, and interiors shown only while it is not closed. Its update runs the building's state machine (closed,
// opening, opened, closing, inside) and drives the parts, the interior meshes and the building's internal objects.
#pragma once

#include "core/ZrPath.h"
#include "scene/ZrMeshMaterialBinding.h"
#include "scene/ZrModel.h"

#include <map>
#include <memory>
#include <vector>

class EnNode;
class ZrBuildingPart;
class ZrBuildingWall;

class ZrBuildingModel : public ZrModel
{
public:
    enum EState : u32
    {
        STATE_NONE = 0, // a model that has not run an update yet
        STATE_CLOSED = 1,
        STATE_OPENING = 2,
        STATE_OPENED = 3,
        STATE_CLOSING = 4,
        STATE_INSIDE = 5,
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The model's fields, then one "active" child per active scene file: its "path" and the mesh material bindings
    // inside it, all read into one bindings object applied after the files are loaded.
    class Descriptor : public ZrModel::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        Descriptor();
        ~Descriptor() override;

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 Prop_GetNumActiveEsf() const { return u32(m_kActivePaths.size()); }
        void Prop_SetNumActiveEsf(u32 count) { m_kActivePaths.resize(count); }
        // An index at or past the count answers an empty path; the setter then changes nothing.
        ZrPath Prop_GetActiveEsf(u32 index) const;
        void Prop_SetActiveEsf(const ZrPath& path, u32 index);
        ZrMeshMaterialBindings* Prop_GetActiveMeshMaterialBindings() { return &m_kActiveBindings; }

        std::vector<ZrPath> m_kActivePaths;
        ZrMeshMaterialBindings m_kActiveBindings;
    };

    ZrBuildingModel();
    ~ZrBuildingModel() override;

    // The model's initialisation, then every active file's parts and interiors, then the bindings; the model starts
    // unset with CLOSED requested.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // One step of the state machine, the parts' updates while not closed, then the model's own update.
    void Update(ZrUpdateContext& context) override;
    // Only a closed model switches its level of detail: an open or entered one stays at level 0.
    u32 SetVisibleLod(u32 lod) override;

    //--- script methods
    // Requests OPENING (true) or CLOSING (false).
    void SetOpened(bool opened) { m_uRequestedState = opened ? STATE_OPENING : STATE_CLOSING; }
    // Requests INSIDE (true) or OPENED (false).
    void SetInside(bool inside) { m_uRequestedState = inside ? STATE_INSIDE : STATE_OPENED; }
    u32 GetState() const { return m_uCurrentState; }
    // The first part that is exactly a wall with that name; null otherwise.
    ZrBuildingWall* GetWallByName(const ZrString8& name) const;

    // The building entity writes its requests here directly.
    void SetRequestedState(u32 state) { m_uRequestedState = state; }
    u32 GetRequestedState() const { return m_uRequestedState; }

    // The state machine alone (no parts, no level of detail): what Update runs first.
    void StepState();

    u32 GetPartCount() const { return u32(m_kParts.size()); }
    ZrBuildingPart* GetPart(u32 index) const { return index < m_kParts.size() ? m_kParts[index].get() : nullptr; }
    u32 GetInternalMeshCount() const { return u32(m_kInternalMeshes.size()); }
    bool IsInternalMesh(const ZrMesh* mesh) const { return mesh && m_kInternalMeshes.count(mesh->m_uObjectId) != 0; }
    u32 GetInteriorNodeCount() const { return u32(m_kInteriorNodes.size()); }
    u32 GetActiveCopyCount() const { return u32(m_kActiveCopies.size()); }
    EnNode* GetInteriorNode(u32 index) const;
    // The world translation of the first "Interiors" node loaded.
    const ZrVec3& GetInteriorPoint() const { return m_kInteriorPoint; }

    // Loads one active scene file's engine node as parts and interiors (what initialisation runs for each path).
    bool LoadActivePart(EnObject* top, const ZrPath& path);

private:
    // True while a wall or a roof still fades.
    bool IsAnyPartFading() const;
    bool AttachInteriors(EnNode* node);
    void ClearActiveParts();

    u32 m_uCurrentState = STATE_NONE;
    u32 m_uRequestedState = STATE_CLOSED;
    // "Interiors" nodes are held as engine nodes: a file names every one of them alike, so no name finds one.
    std::vector<EnPointer<EnNode>> m_kInteriorNodes;
    // The copies of the active files under the model's root, in load order.
    std::vector<EnPointer<EnNode>> m_kActiveCopies;
    std::vector<std::unique_ptr<ZrBuildingPart>> m_kParts;
    // Keyed by object id, so visits follow the meshes' creation order.
    std::map<u32, ZrRefPtr<ZrMesh>> m_kInternalMeshes;
    ZrVec3 m_kInteriorPoint{0.0f, 0.0f, 0.0f};
};
