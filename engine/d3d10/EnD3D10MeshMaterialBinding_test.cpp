// EnD3D10MeshMaterialBinding_test: mesh-material bindings on the recording device: packed inputs, the slot each
// stream feeds, per-instance streams, the element limit, refusals, and one cached input layout per signature.
#include "engine/d3d10/EnD3D10MeshMaterialBinding.h"

#include "engine/d3d10/EnD3D10Error.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/main/EnRenderObject.h"
#include "engine/material/EnSemanticAdapterTable.h"
#include "engine/mesh/EnMesh.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestD3D10Library.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace
{
using E = EnDataStreamElement;
constexpr u8 ACCESS = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
constexpr u32 POSITION = 1, TEXCOORD = 5, INDEX = 16, DISPLAYLIST = 29;
const u32 F32_1 = E::GetFormat(E::T_FLOAT32, 1, false);

const EnFixedString& Semantic(u32 index) { return EnRenderObject::GetCommonSemanticName(index); }

struct Row
{
    u32 m_uGeneric;
    u8 m_uGenericIndex;
    const char* m_pcRenderer;
    u8 m_uRendererIndex;
    u8 m_uComponents;
    u8 m_uPosition;
};

void Fill(EnSemanticAdapterTable& table, const std::vector<Row>& rows)
{
    table.ResetTable(u32(rows.size()));
    for (u32 i = 0; i < rows.size(); ++i)
    {
        table.SetGenericSemantic(i, Semantic(rows[i].m_uGeneric), rows[i].m_uGenericIndex);
        table.SetRendererSemantic(i, EnFixedString(rows[i].m_pcRenderer), rows[i].m_uRendererIndex);
        table.SetComponentCount(i, rows[i].m_uComponents);
        table.SetSharedRendererSemanticPosition(i, rows[i].m_uPosition);
    }
}

// A stream of several fields: (common semantic, format, semantic index).
EnDataStreamRef* AddStream(EnMesh* mesh, const std::vector<std::tuple<u32, u32, u32>>& fields, u32 usage = 1)
{
    EnDataStreamElementSet set;
    for (const auto& f : fields)
        set.AddElement(std::get<1>(f));
    const u8 access = usage == EnDataStream::USAGE_USER
                          ? u8(EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_STATIC)
                          : ACCESS;
    EnDataStream* stream = EnDataStream::CreateDataStream(set, 4, access, usage);
    EXPECT_NE(nullptr, stream);
    if (!stream)
        return nullptr;
    stream->AddRegion({0, 4});
    EnDataStreamRef* ref = mesh->AddStreamRef(stream, Semantic(std::get<0>(fields[0])), std::get<2>(fields[0]));
    for (u32 i = 1; i < fields.size(); ++i)
        ref->BindSemanticToElementDescAt(i, Semantic(std::get<0>(fields[i])), std::get<2>(fields[i]));
    return ref;
}

class EnD3D10MeshMaterialBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrD3D10ResetHooks();
        m_kLibrary.Start();
        ASSERT_TRUE(EnD3D10Renderer::Create(EnD3D10Renderer::CreationParameters(), m_spRenderer));
        m_spMesh = new EnMesh;
    }
    void TearDown() override
    {
        m_spMesh = nullptr;
        m_spRenderer.Release();
        m_kLibrary.Stop();
        ZrD3D10ResetHooks();
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            EXPECT_EQ(0u, ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
    }

    EnTestEngineScope m_kEngine;
    ZrTestD3D10Library m_kLibrary;
    EnPointer<EnD3D10Renderer> m_spRenderer;
    EnPointer<EnMesh> m_spMesh;
};

TEST_F(EnD3D10MeshMaterialBindingTest, TwoTexCoordPairsPackIntoOneInputAndEachStreamFeedsItsSlot)
{
    AddStream(m_spMesh, {{POSITION, E::F_FLOAT32_3, 0}});
    AddStream(m_spMesh, {{TEXCOORD, E::F_FLOAT32_2, 0}, {TEXCOORD, E::F_FLOAT32_2, 1}});
    EnDataStreamRef* instanced = AddStream(m_spMesh, {{TEXCOORD, E::F_FLOAT32_4, 7}});
    instanced->SetPerInstance(true);
    EnSemanticAdapterTable table;
    Fill(table, {{POSITION, 0, "POSITION", 0, 3, 0},
                 {TEXCOORD, 0, "TEXCOORD", 0, 2, 0},
                 {TEXCOORD, 1, "TEXCOORD", 0, 2, 1},
                 {TEXCOORD, 7, "TEXCOORD", 3, 4, 0}});
    EnPointer<EnD3D10MeshMaterialBinding> binding = EnD3D10MeshMaterialBinding::Create(m_spMesh, table);
    ASSERT_TRUE(binding);
    const std::vector<D3D10_INPUT_ELEMENT_DESC>& e = binding->GetElements();
    ASSERT_EQ(3u, e.size());
    EXPECT_STREQ("POSITION", e[0].SemanticName);
    EXPECT_EQ(DXGI_FORMAT_R32G32B32_FLOAT, e[0].Format);
    EXPECT_EQ(0u, e[0].InputSlot);
    EXPECT_STREQ("TEXCOORD", e[1].SemanticName);
    EXPECT_EQ(0u, e[1].SemanticIndex);
    EXPECT_EQ(DXGI_FORMAT_R32G32B32A32_FLOAT, e[1].Format) << "two pairs form one 4-component input";
    EXPECT_EQ(1u, e[1].InputSlot);
    EXPECT_EQ(0u, e[1].AlignedByteOffset);
    EXPECT_EQ(D3D10_INPUT_PER_VERTEX_DATA, e[1].InputSlotClass);
    EXPECT_EQ(3u, e[2].SemanticIndex);
    EXPECT_EQ(2u, e[2].InputSlot);
    EXPECT_EQ(D3D10_INPUT_PER_INSTANCE_DATA, e[2].InputSlotClass);
    EXPECT_EQ(1u, e[2].InstanceDataStepRate);
    EXPECT_EQ((std::vector<u16>{0, 1, 2}), binding->GetSlotStreams());
    EXPECT_EQ(nullptr, binding->GetIndexStream());
}

TEST_F(EnD3D10MeshMaterialBindingTest, GapsInAPackAnIndexlessDisplayListAndASeventeenthElementFail)
{
    AddStream(m_spMesh, {{TEXCOORD, F32_1, 0}, {TEXCOORD, F32_1, 1}, {TEXCOORD, F32_1, 2}});
    EnSemanticAdapterTable gap;
    Fill(gap, {{TEXCOORD, 0, "TEXCOORD", 0, 1, 0}, {TEXCOORD, 1, "TEXCOORD", 0, 1, 1}, {TEXCOORD, 2, "TEXCOORD", 0, 1, 3}});
    EXPECT_FALSE(EnPointer<EnD3D10MeshMaterialBinding>(EnD3D10MeshMaterialBinding::Create(m_spMesh, gap)));

    // 16 inputs are the most one layout takes.
    for (u32 count : {16u, 17u})
    {
        EnPointer<EnMesh> mesh = new EnMesh;
        std::vector<std::tuple<u32, u32, u32>> fields;
        std::vector<Row> rows;
        for (u32 i = 0; i < count; ++i)
        {
            fields.emplace_back(TEXCOORD, E::F_FLOAT32_4, i);
            rows.push_back({TEXCOORD, u8(i), "TEXCOORD", u8(i), 4, 0});
        }
        AddStream(mesh, fields);
        EnSemanticAdapterTable table;
        Fill(table, rows);
        EnPointer<EnD3D10MeshMaterialBinding> binding = EnD3D10MeshMaterialBinding::Create(mesh, table);
        EXPECT_EQ(count == 16, bool(binding)) << count;
    }

    // Display lists without their index stream cannot be drawn; with it the index stream is kept.
    EnPointer<EnMesh> list = new EnMesh;
    AddStream(list, {{POSITION, E::F_FLOAT32_3, 0}});
    AddStream(list, {{DISPLAYLIST, E::F_UINT32_1, 0}}, EnDataStream::USAGE_USER);
    EnSemanticAdapterTable position;
    Fill(position, {{POSITION, 0, "POSITION", 0, 3, 0}});
    EXPECT_FALSE(EnPointer<EnD3D10MeshMaterialBinding>(EnD3D10MeshMaterialBinding::Create(list, position)));
    EnDataStreamRef* index = AddStream(list, {{INDEX, E::F_UINT16_1, 0}}, EnDataStream::USAGE_VERTEX_INDEX);
    EnPointer<EnD3D10MeshMaterialBinding> indexed = EnD3D10MeshMaterialBinding::Create(list, position);
    ASSERT_TRUE(indexed);
    EXPECT_EQ(index, indexed->GetIndexStream());
}

TEST_F(EnD3D10MeshMaterialBindingTest, EachSignatureGetsOneCachedLayout)
{
    AddStream(m_spMesh, {{POSITION, E::F_FLOAT32_3, 0}});
    EnSemanticAdapterTable table;
    Fill(table, {{POSITION, 0, "POSITION", 0, 3, 0}});
    EnPointer<EnD3D10MeshMaterialBinding> binding = EnD3D10MeshMaterialBinding::Create(m_spMesh, table);
    ASSERT_TRUE(binding);
    const u8 first[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const u8 second[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    ID3D10InputLayout* a = binding->GetInputLayout(first, sizeof(first));
    ID3D10InputLayout* b = binding->GetInputLayout(second, sizeof(second));
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_NE(a, b);
    EXPECT_EQ(2u, ZrD3D10LiveObjects(ZR_D3D10_OBJECT_INPUT_LAYOUT));
    EXPECT_EQ(a, binding->GetInputLayout(first, sizeof(first))) << "switching back reuses the first";
    EXPECT_EQ(2u, binding->GetCachedLayoutCount());
    EXPECT_EQ(a, binding->GetCurrentInputLayout());

    // A refused layout reports error 17 and keeps the current one.
    EXPECT_EQ(nullptr, binding->GetInputLayout(second + 1, 0));
    EXPECT_EQ(u32(EnD3D10Error::CREATE_INPUT_LAYOUT), EnD3D10Error::GetLastErrorCode());
    EXPECT_EQ(a, binding->GetCurrentInputLayout());
    binding = nullptr;
    EXPECT_EQ(0u, ZrD3D10LiveObjects(ZR_D3D10_OBJECT_INPUT_LAYOUT)) << "the binding releases its layouts";
}
} // namespace
