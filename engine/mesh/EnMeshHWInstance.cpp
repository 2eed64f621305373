// EnMeshHWInstance: the instance node's master mesh, updates and record.
#include "engine/mesh/EnMeshHWInstance.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/mesh/EnInstancingMeshModifier.h"
#include "engine/mesh/EnMesh.h"

EnObject* EnMeshHWInstance::CreateObject(const char* const*, u32)
{
    return new EnMeshHWInstance;
}

EnMeshHWInstance::EnMeshHWInstance()
{
    SetAppCulled(true);
}

EnMeshHWInstance::~EnMeshHWInstance()
{
    if (m_pkMasterMesh && m_pkMasterMesh->GetInstancingEnabled() && m_pkInstancingModifier)
        m_pkInstancingModifier->RemoveInstance(this);
    m_pkMasterMesh = nullptr;
}

void EnMeshHWInstance::SetMasterMesh(EnMesh* pkMesh)
{
    m_pkMasterMesh = pkMesh;
    m_pkInstancingModifier =
        pkMesh ? static_cast<EnInstancingMeshModifier*>(pkMesh->GetModifierByType(&EnInstancingMeshModifier::ms_RTTI))
               : nullptr;
}

void EnMeshHWInstance::MarkDirty()
{
    if (m_pkInstancingModifier)
        m_pkInstancingModifier->MarkInstanceNodesDirty();
}

void EnMeshHWInstance::UpdateDownwardPass(EnUpdateProcess& kProcess)
{
    EnAVObject::UpdateDownwardPass(kProcess);
    MarkDirty();
}

void EnMeshHWInstance::UpdateSelectedDownwardPass(EnUpdateProcess& kProcess)
{
    EnAVObject::UpdateSelectedDownwardPass(kProcess);
    MarkDirty();
}

void EnMeshHWInstance::UpdateRigidDownwardPass(EnUpdateProcess& kProcess)
{
    EnAVObject::UpdateRigidDownwardPass(kProcess);
    MarkDirty();
}

void EnMeshHWInstance::UpdateWorldBound()
{
    if (m_pkMasterMesh)
        m_kWorldBound.Transform(m_pkMasterMesh->GetModelBound(), m_kWorld);
}

void EnMeshHWInstance::StreamLoad(EnStream& kStream)
{
    EnAVObject::StreamLoad(kStream);
    kStream.ReadLinkID();
    kStream.ReadLinkID();
}

void EnMeshHWInstance::StreamLink(EnStream& kStream)
{
    EnAVObject::StreamLink(kStream);
    // The mesh and modifier come from the modifier that lists the node (it clears them when its mesh goes); a node
    // the file links to a mesh whose modifier does not list it would keep a pointer past that mesh.
    kStream.ResolveLinkID();
    kStream.ResolveLinkID();
}

void EnMeshHWInstance::StreamSave(EnStream& kStream)
{
    EnAVObject::StreamSave(kStream);
    kStream.SaveLinkID(m_pkMasterMesh);
    kStream.SaveLinkID(m_pkInstancingModifier);
}

void EnMeshHWInstance::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnAVObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnMeshHWInstance"));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("Master Mesh", m_pkMasterMesh));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("Instancing Mesh-modifier", m_pkInstancingModifier));
}

EnObject* EnMeshHWInstance::CreateClone(EnCloningProcess& kProcess)
{
    // The clone gets its mesh only from the cloned modifier listing it (AddInstance), for the same reason as a
    // loaded node: no modifier would clear a pointer taken from the original.
    auto* pkClone = new EnMeshHWInstance;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

