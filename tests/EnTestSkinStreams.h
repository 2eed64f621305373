// EnTestSkinStreams: what a skinning modifier attaches to in either mode, for tests that need an attached skin: the
// streams (positions it may write, bind positions, weights and indices it may read, every vertex on bone 0, and a
// palette of the first bones) and a skin whose bones and root bone parent are new nodes.
#pragma once

#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"

#include <vector>

inline void EnTestAddSkinStreams(EnMesh* pkMesh, u32 uVertices = 3, u32 uPaletteBones = 2)
{
    using Element = EnDataStreamElement;
    auto Name = [](u32 u) { return EnFixedString(EnRenderObject::GetCommonSemantic(u)); };
    std::vector<f32> kPositions(size_t(uVertices) * 3, 0.0f), kWeights(size_t(uVertices) * 3, 0.0f);
    for (u32 v = 0; v < uVertices; ++v) {
        kPositions[size_t(v) * 3] = f32(v);
        kWeights[size_t(v) * 3] = 1.0f;
    }
    const std::vector<u8> kIndices(size_t(uVertices) * 4, 0);
    std::vector<u16> kPalette(uPaletteBones);
    for (u32 i = 0; i < uPaletteBones; ++i)
        kPalette[i] = u16(i);
    const u32 UINT8_4 = Element::GetFormat(Element::T_UINT8, 4, false);
    pkMesh->AddStream(Name(1), 0, Element::F_FLOAT32_3, uVertices, 0x15, EnDataStream::USAGE_VERTEX, kPositions.data(),
                      true);
    pkMesh->AddStream(Name(20), 0, Element::F_FLOAT32_3, uVertices, 0x11, EnDataStream::USAGE_VERTEX,
                      kPositions.data(), true);
    pkMesh->AddStream(Name(6), 0, Element::F_FLOAT32_3, uVertices, 0x11, EnDataStream::USAGE_VERTEX, kWeights.data(),
                      true);
    pkMesh->AddStream(Name(7), 0, UINT8_4, uVertices, 0x11, EnDataStream::USAGE_VERTEX, kIndices.data(), true);
    pkMesh->AddStream(Name(18), 0, Element::F_UINT16_1, uPaletteBones, 0x03, EnDataStream::USAGE_USER,
                      kPalette.data(), true);
}

// A skin of uBones bones under a root bone parent, all new nodes that kNodes holds for the caller.
inline EnSkinningMeshModifier* EnTestMakeSkin(u32 uBones, std::vector<EnPointer<EnNode>>& kNodes)
{
    auto* pkSkin = new EnSkinningMeshModifier(uBones);
    for (u32 i = 0; i <= uBones; ++i)
        kNodes.emplace_back(new EnNode);
    for (u32 i = 0; i < uBones; ++i)
        pkSkin->SetBone(i, kNodes[kNodes.size() - 1 - uBones + i]);
    pkSkin->SetRootBoneParent(kNodes.back());
    return pkSkin;
}
