// ZrMeshBoundaryComponent benchmark: extracting the outlines of the club grounds' 12 boundary meshes (exercise areas
// of 8 x 12 cells, 192 triangles each with 16-bit indices: eleven triangle lists and one strip) against copying
// their index buffers once. The goal: extraction at most 5x the copy.
#include "engine/main/EnNode.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrMeshBoundaryComponent.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr u32 MESHES = 12;
constexpr u32 CELLS_X = 8;
constexpr u32 CELLS_Y = 12;

// An area of 20 x 30 m on the ground, its cells two triangles each; the strip form runs row by row, joined by
// degenerate triangles.
EnPointer<EnMesh> MakeArea(bool strip)
{
    std::vector<f32> points;
    for (u32 y = 0; y <= CELLS_Y; ++y)
        for (u32 x = 0; x <= CELLS_X; ++x) {
            points.push_back(20.0f * f32(x) / CELLS_X);
            points.push_back(30.0f * f32(y) / CELLS_Y);
            points.push_back(0.0f);
        }
    const auto at = [](u32 x, u32 y) { return u16(y * (CELLS_X + 1) + x); };
    std::vector<u16> indices;
    for (u32 y = 0; y < CELLS_Y; ++y) {
        if (strip && y > 0) {
            indices.push_back(indices.back());
            indices.push_back(at(0, y));
        }
        for (u32 x = 0; x < CELLS_X; ++x) {
            if (strip) {
                if (x == 0) {
                    indices.push_back(at(0, y));
                    indices.push_back(at(0, y + 1));
                }
                indices.push_back(at(x + 1, y));
                indices.push_back(at(x + 1, y + 1));
            } else {
                const u16 quad[6] = {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)};
                indices.insert(indices.end(), quad, quad + 6);
            }
        }
    }
    EnPointer<EnMesh> mesh = new EnMesh;
    mesh->SetPrimitiveType(strip ? EnMesh::PRIMITIVE_TRISTRIPS : EnMesh::PRIMITIVE_TRIANGLES);
    mesh->AddStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, u32(points.size() / 3), 0x11,
                    EnDataStream::USAGE_VERTEX, points.data(), true);
    mesh->AddStream("INDEX", 0, EnDataStreamElement::F_UINT16_1, u32(indices.size()), 0x11,
                    EnDataStream::USAGE_VERTEX_INDEX, indices.data(), true);
    return mesh;
}

EnPointer<EnNode> MakeGrounds()
{
    ZrTestStartSceneFramework();
    ZrStartSceneForTests();
    EnPointer<EnNode> root = new EnNode;
    for (u32 i = 0; i < MESHES; ++i)
        root->AttachChild(MakeArea(i == MESHES - 1));
    return root;
}

void BM_MeshBoundaryOutlinesOfTheGroundsAreas(benchmark::State& state)
{
    EnPointer<EnNode> root = MakeGrounds();
    ZrRefPtr<ZrMeshBoundaryComponent> boundary(new ZrMeshBoundaryComponent());
    for (auto _ : state) {
        boundary->ExtractOutlines(root);
        benchmark::DoNotOptimize(boundary->GetMeshRecords().data());
    }
    if (boundary->GetMeshRecords().size() != MESHES)
        state.SkipWithError("not every area gave its outline");
}
BENCHMARK(BM_MeshBoundaryOutlinesOfTheGroundsAreas)->Unit(benchmark::kMicrosecond);

// The reference: each area's index buffer copied once.
void BM_MeshBoundaryReferenceCopyOfTheAreasIndices(benchmark::State& state)
{
    EnPointer<EnNode> root = MakeGrounds();
    std::vector<EnDataStream*> streams;
    for (u32 i = 0; i < root->GetArrayCount(); ++i) {
        auto* mesh = static_cast<EnMesh*>(root->GetAt(i));
        if (EnDataStreamRef* ref = mesh->FindStreamBySemantic("INDEX", 0))
            streams.push_back(ref->GetDataStream());
    }
    std::vector<unsigned char> copy;
    for (auto _ : state) {
        for (EnDataStream* stream : streams) {
            const void* data = stream->Lock(EnDataStream::LOCK_READ);
            copy.resize(stream->GetSize());
            if (data)
                std::memcpy(copy.data(), data, stream->GetSize());
            stream->Unlock(EnDataStream::LOCK_READ);
            benchmark::DoNotOptimize(copy.data());
        }
    }
}
BENCHMARK(BM_MeshBoundaryReferenceCopyOfTheAreasIndices)->Unit(benchmark::kMicrosecond);
} // namespace
