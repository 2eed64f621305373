// EnD3DProgramCreator: the three creators of shader programs: HLSL compiled with D3DX ("hlsl"), assembly
// assembled with D3DX ("vsh", "psh") and precompiled code ("vso", "pso"); each reports its failures to the shader
// factory once and gives no program.
#pragma once

#include "engine/dx9/EnD3DShaderProgram.h"

#include <string>
#include <vector>

class EnD3DProgramCreator
{
public:
    virtual ~EnD3DProgramCreator() = default;

    // The renderer and device the creators make programs for (set by the library start-up).
    static void SetRenderer(EnDX9Renderer* pkRenderer) { ms_pkRenderer = pkRenderer; }
    static EnDX9Renderer* GetRenderer() { return ms_pkRenderer; }

    // The flags of this creator's kind ("hlsl" or "asm").
    u32 GetShaderCreationFlags() const;
    void SetShaderCreationFlags(u32 uFlags);

    // Null after one report on failure; entry point and target are read by the HLSL creator only (entry "main" and
    // the device's highest profile by default).
    virtual EnD3DVertexShader* CreateVertexShaderFromFile(const char* pcFile, const char* pcName, const char* pcEntry,
                                                          const char* pcTarget, EnShaderDeclaration* pkDeclaration,
                                                          u32 uUsage, bool bRecoverable);
    virtual EnD3DVertexShader* CreateVertexShaderFromBuffer(const void* pvBuffer, u32 uSize, const char* pcName,
                                                            const char* pcEntry, const char* pcTarget,
                                                            EnShaderDeclaration* pkDeclaration, u32 uUsage,
                                                            bool bRecoverable);
    virtual EnD3DPixelShader* CreatePixelShaderFromFile(const char* pcFile, const char* pcName, const char* pcEntry,
                                                        const char* pcTarget, bool bRecoverable);
    virtual EnD3DPixelShader* CreatePixelShaderFromBuffer(const void* pvBuffer, u32 uSize, const char* pcName,
                                                          const char* pcEntry, const char* pcTarget, bool bRecoverable);
    // A new Direct3D object from the program's kept code; false without code or when the device refuses it.
    virtual bool RecreateVertexShader(EnD3DVertexShader* pkProgram);
    virtual bool RecreatePixelShader(EnD3DPixelShader* pkProgram);

protected:
    // What a creator's loading gives: the code and, for HLSL, the constant table (one reference).
    struct Loaded
    {
        std::vector<u8> m_kCode;
        ID3DXConstantTable* m_pkTable = nullptr;
    };
    virtual const char* Kind() const = 0;
    // Code from a file or a buffer; false after its report.
    virtual bool LoadFile(const char* pcFile, const char* pcEntry, const char* pcTarget, u32 uProgramType,
                          bool bRecoverable, Loaded& kOut) = 0;
    virtual bool LoadBuffer(const void* pvBuffer, u32 uSize, const char* pcEntry, const char* pcTarget,
                            u32 uProgramType, bool bRecoverable, Loaded& kOut) = 0;
    // Whether programs keep an entry point, target and table (the HLSL creator; the precompiled one when the code
    // carries a table).
    virtual bool MakesHLSLPrograms(const Loaded& kLoaded) const = 0;

    EnD3DVertexShader* MakeVertex(Loaded& kLoaded, const char* pcFile, const char* pcName, const char* pcEntry,
                                  const char* pcTarget, EnShaderDeclaration* pkDeclaration, u32 uUsage,
                                  bool bRecoverable);
    EnD3DPixelShader* MakePixel(Loaded& kLoaded, const char* pcFile, const char* pcName, const char* pcEntry,
                                const char* pcTarget, bool bRecoverable);
    static IDirect3DDevice9* Device();
    // The whole file in a zeroed buffer 4 bytes longer than the file; false (without a text) on a short read.
    static bool ReadWholeFile(const char* pcPath, bool bRecoverable, std::vector<u8>& kOut);

    static EnDX9Renderer* ms_pkRenderer;
};

class EnD3DProgramCreatorHLSL final : public EnD3DProgramCreator
{
public:
    static EnD3DProgramCreatorHLSL& Get();

    // Compiled code kept by a program cache: the code must end within the buffer and carry its constant table.
    EnD3DVertexShader* CreateVertexShaderFromCompiledBuffer(ID3DXBuffer* pkCode, const char* pcName,
                                                            const char* pcEntry, const char* pcTarget,
                                                            EnShaderDeclaration* pkDeclaration, u32 uUsage,
                                                            bool bRecoverable);
    EnD3DPixelShader* CreatePixelShaderFromCompiledBuffer(ID3DXBuffer* pkCode, const char* pcName, const char* pcEntry,
                                                          const char* pcTarget, bool bRecoverable);

protected:
    const char* Kind() const override { return "hlsl"; }
    bool LoadFile(const char* pcFile, const char* pcEntry, const char* pcTarget, u32 uProgramType, bool bRecoverable,
                  Loaded& kOut) override;
    bool LoadBuffer(const void* pvBuffer, u32 uSize, const char* pcEntry, const char* pcTarget, u32 uProgramType,
                    bool bRecoverable, Loaded& kOut) override;
    bool MakesHLSLPrograms(const Loaded&) const override { return true; }
};

class EnD3DProgramCreatorAsm final : public EnD3DProgramCreator
{
public:
    static EnD3DProgramCreatorAsm& Get();

protected:
    const char* Kind() const override { return "asm"; }
    bool LoadFile(const char* pcFile, const char* pcEntry, const char* pcTarget, u32 uProgramType, bool bRecoverable,
                  Loaded& kOut) override;
    bool LoadBuffer(const void* pvBuffer, u32 uSize, const char* pcEntry, const char* pcTarget, u32 uProgramType,
                    bool bRecoverable, Loaded& kOut) override;
    bool MakesHLSLPrograms(const Loaded&) const override { return false; }
};

class EnD3DProgramCreatorObj final : public EnD3DProgramCreator
{
public:
    static EnD3DProgramCreatorObj& Get();

protected:
    const char* Kind() const override { return "asm"; }
    bool LoadFile(const char* pcFile, const char* pcEntry, const char* pcTarget, u32 uProgramType, bool bRecoverable,
                  Loaded& kOut) override;
    bool LoadBuffer(const void* pvBuffer, u32 uSize, const char* pcEntry, const char* pcTarget, u32 uProgramType,
                    bool bRecoverable, Loaded& kOut) override;
    bool MakesHLSLPrograms(const Loaded& kLoaded) const override { return kLoaded.m_pkTable != nullptr; }
};
