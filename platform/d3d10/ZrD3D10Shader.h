// ZrD3D10Shader: Direct3D 10's compiled programs. D3D10CompileShader compiles through the HLSL compiler's Shader
// Model 4 front end (platform/d3d9/ZrD3DXShaderCompile.h); its byte code is the project's own versioned container
// holding the profile, the flags, the SPIR-V, the reflection and both signatures. Reading a container bounds every
// count and size by the bytes left; a container of another version is refused.
#pragma once

#include "platform/d3d9/ZrD3DXShaderCompile.h"

#include <cstddef>
#include <vector>

constexpr u32 ZR_D3D10_SHADER_BLOB_MAGIC = 0x3031445Au; // "ZD10"
constexpr u32 ZR_D3D10_SHADER_BLOB_VERSION = 1;
// Bounds of what a container may hold.
constexpr u32 ZR_D3D10_SHADER_MAX_STRING = 4096;
constexpr u32 ZR_D3D10_SHADER_MAX_ITEMS = 1024;

std::vector<u8> ZrD3D10WriteShaderBlob(const ZrD3DXSM4Program& program);
bool ZrD3D10ReadShaderBlob(const void* bytes, size_t length, ZrD3DXSM4Program& program);
