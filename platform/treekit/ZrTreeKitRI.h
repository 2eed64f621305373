// ZrTreeKitRI: the kit's Direct3D 9 render templates for programs of its own: a geometry buffer (vertices staged,
// then one device buffer; 16- or 32-bit indices) and an HLSL technique of a vertex and a pixel entry point read
// through the installed shader loader, with its constants found by name.
#pragma once

#include "platform/treekit/ZrTreeKit.h"

struct IDirect3DIndexBuffer9;
struct IDirect3DPixelShader9;
struct IDirect3DTexture9;
struct IDirect3DVertexBuffer9;
struct IDirect3DVertexDeclaration9;
struct IDirect3DVertexShader9;
struct D3DVERTEXELEMENT9;

namespace ZrTreeKit
{
// A 1 × 1 white texture (managed, else dynamic in the default pool); null when the device refuses both.
IDirect3DTexture9* CreateWhiteTexture(IDirect3DDevice9* device);

class CGeometryBufferRI
{
public:
    // The first flag marks buffers that are rewritten often (dynamic in the device's sense).
    CGeometryBufferRI(bool dynamic, bool index32);
    ~CGeometryBufferRI();
    CGeometryBufferRI(const CGeometryBufferRI&) = delete;
    CGeometryBufferRI& operator=(const CGeometryBufferRI&) = delete;

    // The elements end with D3DDECL_END; false without a device or when the device refuses them.
    bool SetVertexFormat(const D3DVERTEXELEMENT9* elements, u32 stride);
    u32 GetVertexStride() const { return m_uStride; }
    // Staged until End*, which makes the device buffer of everything staged.
    bool AppendVertices(const void* vertices, u32 count);
    bool EndVertices();
    // False (the kit message) before a vertex buffer exists, or past its end.
    bool OverwriteVertices(const void* vertices, u32 count, u32 offset);
    bool AppendIndices(const void* indices, u32 count);
    bool EndIndices();
    bool OverwriteIndices(const void* indices, u32 count, u32 offset);
    void ClearIndices();
    u32 NumVertices() const { return m_uVertices; }
    u32 NumIndices() const { return m_uIndices; }
    bool HasVertexStorage() const { return m_pVertexBuffer != nullptr; }
    bool IsIndex32() const { return m_bIndex32; }
    bool IsDynamic() const { return m_bDynamic; }

    bool EnableFormat() const;
    bool BindVertexBuffer(u32 stream = 0) const;
    void UnbindVertexBuffer(u32 stream = 0) const;
    bool BindIndexBuffer() const;
    void UnbindIndexBuffer() const;

private:
    bool m_bDynamic, m_bIndex32;
    u32 m_uStride = 0;
    IDirect3DVertexDeclaration9* m_pDeclaration = nullptr;
    IDirect3DVertexBuffer9* m_pVertexBuffer = nullptr;
    IDirect3DIndexBuffer9* m_pIndexBuffer = nullptr;
    CArray<u8> m_aStagedVertices, m_aStagedIndices;
    u32 m_uVertices = 0, m_uIndices = 0;
};

// A constant of a technique: its register in the vertex and/or pixel program (-1 where it is not read).
struct SShaderConstant
{
    int m_iVertexRegister = -1;
    int m_iPixelRegister = -1;
    bool IsPresent() const { return m_iVertexRegister >= 0 || m_iPixelRegister >= 0; }
};

class CShaderTechniqueDirectX9
{
public:
    CShaderTechniqueDirectX9() = default;
    ~CShaderTechniqueDirectX9();
    CShaderTechniqueDirectX9(const CShaderTechniqueDirectX9&) = delete;
    CShaderTechniqueDirectX9& operator=(const CShaderTechniqueDirectX9&) = delete;

    // Reads the file through the shader loader and compiles both entry points; false (the compiler's text in one
    // error report) when either fails.
    // With the prefix flag the loader joins its shader folder before the path.
    bool Load(const char* path, const char* vertexEntry, const char* pixelEntry, CShaderLoader* loader,
              bool prefix = false);
    bool IsLoaded() const { return m_pVertexShader && m_pPixelShader; }
    void Release();
    // Found when either program reads it.
    bool GetConstant(const char* name, SShaderConstant& constant) const;
    bool Bind() const;
    static void UnBind();
    IDirect3DVertexShader9* GetVertexShader() const { return m_pVertexShader; }
    IDirect3DPixelShader9* GetPixelShader() const { return m_pPixelShader; }

    // Values: four floats a register; matrices are row-vector matrices of the kit (sent transposed).
    static bool SetFloat4(const SShaderConstant& constant, const float* values);
    static bool SetMatrix(const SShaderConstant& constant, const Mat4& matrix);
    // count registers of four floats from the constant's register on, as they are.
    static bool SetFloat4Array(const SShaderConstant& constant, const float* values, u32 count);
    static bool SetTexture(const SShaderConstant& sampler, IDirect3DBaseTexture9* texture);

private:
    IDirect3DVertexShader9* m_pVertexShader = nullptr;
    IDirect3DPixelShader9* m_pPixelShader = nullptr;
    struct SNamed
    {
        CBasicFixedString<64> m_kName;
        SShaderConstant m_kConstant;
    };
    CArray<SNamed> m_aConstants;
};
} // namespace ZrTreeKit
