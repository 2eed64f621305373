// EnMeshMaterialBinding: the pairing of one mesh with one shader's semantic adapter table that a renderer keeps per
// material instance. CreateBinding is the renderer-neutral walk: it matches the mesh's stream elements against the
// table, packs entries that share one renderer input, and hands each resulting element to the renderer's context.
#pragma once

#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"
#include "engine/material/EnSemanticAdapterTable.h"
#include "engine/mesh/EnDataStream.h"

class EnDataStreamRef;
class EnMesh;

class EnMeshMaterialBinding : public EnRefObject
{
public:
    // A renderer's state while one binding is built; the walk calls the callback once per packed element.
    class CreateBindingContext
    {
    public:
        explicit CreateBindingContext(EnMesh* pkMesh) : m_pkMesh(pkMesh) {}
        virtual ~CreateBindingContext() = default;
        CreateBindingContext(const CreateBindingContext&) = delete;
        CreateBindingContext& operator=(const CreateBindingContext&) = delete;

        // uMeshStream: the reference's position in the mesh; kElement: the first mesh element of the pack;
        // uPackedFormat: the format of the whole pack; uComponents: what the shader reads; uElementOffset: the
        // pack's byte offset in the stream's element. False ends the walk and fails it.
        virtual bool CallBack_EndOfElementLoop(u32 uMeshStream, EnDataStreamRef* pkStreamRef,
                                               const EnDataStreamElement& kElement, u32 uPackedFormat,
                                               const EnFixedString& kRendererSemantic, u32 uRendererSemanticIndex,
                                               u32 uComponents, u32 uElementOffset) = 0;

        EnMesh* m_pkMesh;
        // The renderer's stream slot being filled; advanced after each mesh stream that produced an element.
        u32 m_uiCurrentStream = 0;
        // Elements the callback accepted.
        u32 m_uiElementCount = 0;
    };

    // The walk over every stream reference of the context's mesh. Table entries the mesh lacks get default data
    // (opaque white colours, zero texture coordinates) when they can, else the walk fails. False on any refusal.
    static bool CreateBinding(CreateBindingContext& kContext, const EnSemanticAdapterTable& kTable);

protected:
    EnMeshMaterialBinding() = default;
    ~EnMeshMaterialBinding() override = default;
};
