// EnMeshSDM: registration of the mesh library with the static data manager and the scene-file loader.
#include "engine/mesh/EnMeshSDM.h"

#include "engine/main/EnAVObject.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnInstancingMeshModifier.h"
#include "engine/mesh/EnLegacyGeometryConverter.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshHWInstance.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "engine/mesh/EnMeshScreenFillingRenderView.h"
#include "engine/mesh/EnMeshScreenElements.h"
#include "engine/mesh/EnMorphMeshModifier.h"
#include "engine/mesh/EnSkinningMeshModifier.h"

namespace
{
u32 s_uRegistrations = 0;
bool s_bInitialized = false;
} // namespace

EnMeshSDM::EnMeshSDM()
{
    if (s_uRegistrations++ == 0)
        EnStaticDataManager::AddLibrary("EnMesh", &EnMeshSDM::Init, &EnMeshSDM::Shutdown, "EnSluice EnMain");
}

void EnMeshSDM::Init()
{
    if (s_bInitialized)
        return;
    s_bInitialized = true;
    EnStream::RegisterCreateFunction("EnMesh", &EnMesh::CreateObject);
    EnStream::RegisterCreateFunction("EnMeshScreenElements", &EnMeshScreenElements::CreateObject);
    EnStream::RegisterCreateFunction("EnDataStream", &EnDataStream::CreateObject);
    EnStream::RegisterCreateFunction("EnSkinningMeshModifier", &EnSkinningMeshModifier::CreateObject);
    EnStream::RegisterCreateFunction("EnMorphMeshModifier", &EnMorphMeshModifier::CreateObject);
    EnStream::RegisterCreateFunction("EnInstancingMeshModifier", &EnInstancingMeshModifier::CreateObject);
    EnStream::RegisterCreateFunction("EnMeshHWInstance", &EnMeshHWInstance::CreateObject);
    // Older files' geometry becomes meshes after every load; the first such load installs the clean-up.
    EnStream::RegisterLoadCallback(&EnLegacyGeometryConverter::ConvertLoadedObjects);
    EnScreenFillingRenderView::SetFactory(&EnMeshScreenFillingRenderView::CreateView);
    // The process-wide default process: without it every update at a time alone (EnAVObject::Update) did nothing.
    EnAVObject::SetDefaultUpdateProcess(new EnMeshUpdateProcess);
}

void EnMeshSDM::Shutdown()
{
    if (!s_bInitialized)
        return;
    EnAVObject::SetDefaultUpdateProcess(nullptr);
    EnStream::UnregisterCreateFunction("EnMesh");
    EnStream::UnregisterCreateFunction("EnMeshScreenElements");
    EnStream::UnregisterCreateFunction("EnDataStream");
    EnStream::UnregisterCreateFunction("EnSkinningMeshModifier");
    EnStream::UnregisterCreateFunction("EnMorphMeshModifier");
    EnStream::UnregisterCreateFunction("EnInstancingMeshModifier");
    EnStream::UnregisterCreateFunction("EnMeshHWInstance");
    EnStream::UnregisterLoadCallback(&EnLegacyGeometryConverter::ConvertLoadedObjects);
    EnStream::SetPostProcessCallback(nullptr);
    EnScreenFillingRenderView::SetFactory(nullptr);
    s_bInitialized = false;
}

bool EnMeshSDM::IsInitialized()
{
    return s_bInitialized;
}
