// ZrFaceMeshLoader: the mesh loader of a generated head: its descriptor names the mean mesh, its scene file, the
// shape modes (EGM) and the face coordinates (FG); the faces manager makes or finds the face.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMeshCollection.h"

class ZrFaceMeshLoader : public ZrMeshLoader
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrMeshLoader::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // After the mesh loader's attributes: "mean_mesh_name", "mean_mesh_nif", "shape_modes" and "face_coords",
        // all required; the first missing one fails the load. Given "player_row_id", the faces script
        // ("GenerateFaceCoordPath") then chooses the FG file of that player's head data, as his face texture's does.
        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;

        // The script's setter (the written text goes with the old path).
        void SetFaceCoordsPath(const ZrPath& path)
        {
            m_kFaceCoords = path;
            m_strFaceCoordsRaw.Clear();
        }

        ZrString8 m_strMeanMeshName;
        ZrPath m_kMeanMeshEsf;
        ZrPath m_kShapeModes;
        ZrPath m_kFaceCoords;
        ZrString16 m_strMeanMeshEsfRaw;
        ZrString16 m_strShapeModesRaw;
        ZrString16 m_strFaceCoordsRaw;
    };

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The faces manager's face of the descriptor's inputs; null (logged there) without a manager or a descriptor.
    ZrRefPtr<ZrMeshLoaderResult> CreateMesh(void* loadValue) override;
    // "<mean mesh name>, <mean mesh ESF>, <shape modes>, <face coords>".
    ZrString8 GetDescription() const override;
};
