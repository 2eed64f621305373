// EnD3DRenderCall: what the mesh-rendering entry hands every shader operation for one mesh: the mesh, its states
// and transform, its binding, and where the pass and sub-mesh loops stand.
#pragma once

#include "platform/ZrTypes.h"

class EnBound;
class EnDX9MeshMaterialBinding;
class EnDynamicEffectState;
class EnMesh;
class EnPropertyState;
class EnTransform;
struct IDirect3DVertexDeclaration9;

struct EnD3DRenderCall
{
    EnMesh* m_pkMesh = nullptr;
    const EnBound* m_pkWorldBound = nullptr;
    EnDynamicEffectState* m_pkEffects = nullptr;
    EnPropertyState* m_pkProperties = nullptr;
    const EnTransform* m_pkWorld = nullptr;
    EnDX9MeshMaterialBinding* m_pkBinding = nullptr;
    // The binding's vertex declaration, which passes without a vertex program set.
    IDirect3DVertexDeclaration9* m_pkDeclaration = nullptr;
    u32 m_uPassesRendered = 0;
    u32 m_uSubmesh = 0;
    u32 m_uFirstIndex = 0;
    u32 m_uIndexCount = 0;
};
