// EnMeshHWInstance: a scene-graph object standing for one copy of an instanced mesh: placed and moved like any
// other, never drawn; the instancing modifier of its master mesh writes its world transform into the mesh's
// instance transforms after it updates.
#pragma once

#include "engine/main/EnAVObject.h"

class EnInstancingMeshModifier;
class EnMesh;

class EnMeshHWInstance : public EnAVObject
{
    EN_DECLARE_RTTI(EnMeshHWInstance)

public:
    // App-culled: culling never hands it to a renderer.
    EnMeshHWInstance();
    ~EnMeshHWInstance() override;
    static EnObject* CreateObject(const char* const*, u32);

    // The modifier becomes the mesh's first instancing modifier.
    void SetMasterMesh(EnMesh* pkMesh);
    EnMesh* GetMasterMesh() const { return m_pkMasterMesh; }
    EnInstancingMeshModifier* GetInstancingModifier() const { return m_pkInstancingModifier; }

    // Each marks the modifier's node transforms for rewriting.
    void UpdateDownwardPass(EnUpdateProcess& kProcess) override;
    void UpdateSelectedDownwardPass(EnUpdateProcess& kProcess) override;
    void UpdateRigidDownwardPass(EnUpdateProcess& kProcess) override;
    // The master mesh's model bound at the node; without one the bound stays.
    void UpdateWorldBound() override;

    void StreamLoad(EnStream& kStream) override;
    void StreamLink(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

private:
    void MarkDirty();

    EnMesh* m_pkMasterMesh = nullptr;
    EnInstancingMeshModifier* m_pkInstancingModifier = nullptr;
};
