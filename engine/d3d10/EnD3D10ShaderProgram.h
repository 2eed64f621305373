// EnD3D10ShaderProgram: the Direct3D 10 renderer's compiled programs (vertex, pixel, geometry) with their byte code,
// reflection and constant-buffer names; the process-wide program factory (program directories, programs by kind
// and name, compilers by file extension); and the HLSL compiler it registers for "hlsl", "vsh", "gsh" and "psh".
#pragma once

#include "engine/material/EnGPUProgram.h"
#include "platform/d3d10/ZrD3D10.h"

#include <map>
#include <string>
#include <vector>

class EnD3D10HLSLProgramCreator;

class EnD3D10ShaderProgram : public EnGPUProgram
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3D10ShaderProgram", &EnClassRecords::EnGPUProgram};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    EnD3D10ShaderProgram(u32 uProgramType, EnD3D10HLSLProgramCreator* pkCreator, ID3D10Blob* pkByteCode);
    ~EnD3D10ShaderProgram() override;

    const char* GetName() const { return m_kName.c_str(); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    EnD3D10HLSLProgramCreator* GetCreator() const { return m_pkCreator; }
    ID3D10Blob* GetByteCode() const { return m_pkByteCode; }
    ID3D10ShaderReflection* GetReflection() const { return m_pkReflection; }
    // Takes its own reference; with bRefresh the names are read again: the reflection's buffer count, then each
    // buffer's name (a buffer whose description cannot be read keeps an empty name).
    void SetReflection(ID3D10ShaderReflection* pkReflection, bool bRefresh);
    u32 GetConstantBufferCount() const { return u32(m_kBufferNames.size()); }
    const char* GetConstantBufferName(u32 uIndex) const
    {
        return uIndex < m_kBufferNames.size() ? m_kBufferNames[uIndex].c_str() : nullptr;
    }
    u32 GetVariableCount() const override;
    const char* GetVariableName(u32 uIndex) const override;
    // True with the Direct3D shader object; otherwise the creator is asked to make it again from the byte code.
    bool IsReady();
    virtual bool HasShaderObject() const = 0;
    virtual void ReleaseShaderObject() = 0;
    // The renderer goes: every program drops its device's shader object (kept programs, such as the factory's by
    // name, make theirs again from the byte code on the next renderer's device when drawn).
    static void ReleaseAllShaderObjects();

private:
    std::string m_kName;
    EnD3D10HLSLProgramCreator* m_pkCreator;
    ID3D10Blob* m_pkByteCode;
    ID3D10ShaderReflection* m_pkReflection = nullptr;
    std::vector<std::string> m_kBufferNames;
    std::vector<std::string> m_kVariableNames; // every buffer's variables, in order
};

// Each kind holds its Direct3D object with a reference of its own.
template <class TShader, u32 Type, const char* Name>
class EnD3D10ProgramOf final : public EnD3D10ShaderProgram
{
public:
    static constexpr EnRTTI ms_RTTI{Name, &EnD3D10ShaderProgram::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    EnD3D10ProgramOf(EnD3D10HLSLProgramCreator* pkCreator, ID3D10Blob* pkByteCode, TShader* pkShader)
        : EnD3D10ShaderProgram(Type, pkCreator, pkByteCode)
    {
        SetShaderObject(pkShader);
    }
    ~EnD3D10ProgramOf() override { ReleaseShaderObject(); }
    TShader* GetShaderObject() const { return m_pkShader; }
    void SetShaderObject(TShader* pkShader)
    {
        if (pkShader)
            pkShader->AddRef();
        ReleaseShaderObject();
        m_pkShader = pkShader;
    }
    bool HasShaderObject() const override { return m_pkShader != nullptr; }
    void ReleaseShaderObject() override
    {
        if (m_pkShader)
            m_pkShader->Release();
        m_pkShader = nullptr;
    }

private:
    TShader* m_pkShader = nullptr;
};

inline constexpr char EN_D3D10_VERTEX_SHADER_NAME[] = "EnD3D10VertexShader";
inline constexpr char EN_D3D10_PIXEL_SHADER_NAME[] = "EnD3D10PixelShader";
inline constexpr char EN_D3D10_GEOMETRY_SHADER_NAME[] = "EnD3D10GeometryShader";
using EnD3D10VertexShader = EnD3D10ProgramOf<ID3D10VertexShader, EnGPUProgram::PROGRAM_VERTEX, EN_D3D10_VERTEX_SHADER_NAME>;
using EnD3D10PixelShader = EnD3D10ProgramOf<ID3D10PixelShader, EnGPUProgram::PROGRAM_PIXEL, EN_D3D10_PIXEL_SHADER_NAME>;

class EnD3D10GeometryShader final : public EnD3D10ShaderProgram
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3D10GeometryShader", &EnD3D10ShaderProgram::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    EnD3D10GeometryShader(EnD3D10HLSLProgramCreator* pkCreator, ID3D10Blob* pkByteCode, ID3D10GeometryShader* pkShader);
    ~EnD3D10GeometryShader() override { ReleaseShaderObject(); }
    ID3D10GeometryShader* GetShaderObject() const { return m_pkShader; }
    void SetShaderObject(ID3D10GeometryShader* pkShader);
    bool HasShaderObject() const override { return m_pkShader != nullptr; }
    void ReleaseShaderObject() override;
    // A different count drops the old copy; null entries, no count or a zero stride keep nothing.
    void SetStreamOutputDeclaration(const D3D10_SO_DECLARATION_ENTRY* pkEntries, u32 uCount, u32 uStride);
    u32 GetStreamOutputEntryCount() const { return u32(m_kEntries.size()); }
    const D3D10_SO_DECLARATION_ENTRY* GetStreamOutputEntries() const
    {
        return m_kEntries.empty() ? nullptr : m_kEntries.data();
    }
    u32 GetStreamOutputStride() const { return m_uStride; }
    // The declaration the shader was made with, kept whatever its stride.
    void CopyStreamOutputDeclaration(const D3D10_SO_DECLARATION_ENTRY* pkEntries, u32 uCount, u32 uStride);

private:
    ID3D10GeometryShader* m_pkShader = nullptr;
    std::vector<D3D10_SO_DECLARATION_ENTRY> m_kEntries;
    std::vector<std::string> m_kSemantics;
    u32 m_uStride = 0;
};

// The one compiler the library registers: HLSL through D3DX10CompileFromMemory, programs from byte code.
class EnD3D10HLSLProgramCreator
{
public:
    u32 GetLanguageFlags() const { return m_uLanguageFlags; }
    void SetLanguageFlags(u32 uFlags) { m_uLanguageFlags = uFlags; }
    // Entry point "main" and the device's profile by default; false without a renderer, on a compile failure
    // (reported through the shader factory as recoverable code 1) or when the byte-code form fails.
    bool CreateVertexShaderFromText(const char* pcText, const char* pcFile, const D3D10_SHADER_MACRO* pkMacros,
                                    ID3D10Include* pkInclude, const char* pcEntry, const char* pcProfile, u32 uFlags,
                                    EnD3D10VertexShader*& pkOut);
    bool CreateVertexShaderFromByteCode(ID3D10Blob* pkCode, EnD3D10VertexShader*& pkOut);
    bool CreatePixelShaderFromText(const char* pcText, const char* pcFile, const D3D10_SHADER_MACRO* pkMacros,
                                   ID3D10Include* pkInclude, const char* pcEntry, const char* pcProfile, u32 uFlags,
                                   EnD3D10PixelShader*& pkOut);
    bool CreatePixelShaderFromByteCode(ID3D10Blob* pkCode, EnD3D10PixelShader*& pkOut);
    bool CreateGeometryShaderFromText(const char* pcText, const char* pcFile, const D3D10_SHADER_MACRO* pkMacros,
                                      ID3D10Include* pkInclude, const char* pcEntry, const char* pcProfile, u32 uFlags,
                                      EnD3D10GeometryShader*& pkOut);
    // With at least one stream-output entry the shader streams out; the stride is 0 when an entry writes a slot
    // other than 0.
    bool CreateGeometryShaderFromByteCode(ID3D10Blob* pkCode, const D3D10_SO_DECLARATION_ENTRY* pkEntries,
                                          u32 uCount, u32 uStride, EnD3D10GeometryShader*& pkOut);
    bool RecreateVertexShader(EnD3D10VertexShader* pkProgram);
    bool RecreatePixelShader(EnD3D10PixelShader* pkProgram);
    bool RecreateGeometryShader(EnD3D10GeometryShader* pkProgram);
    bool Recreate(EnD3D10ShaderProgram* pkProgram);

private:
    bool Compile(u32 uType, const char* pcText, const char* pcFile, const D3D10_SHADER_MACRO* pkMacros,
                 ID3D10Include* pkInclude, const char* pcEntry, const char* pcProfile, u32 uFlags, ID3D10Blob*& pkCode);
    u32 m_uLanguageFlags = 0;
};

class EnD3D10ShaderProgramFactory
{
public:
    // The one factory lives between these (the library's start-up and shut-down).
    static bool Create();
    static void Destroy();
    static EnD3D10ShaderProgramFactory* GetInstance() { return ms_pkInstance; }

    // At most 259 characters, "/" turned into "\\", added once (any letter case).
    static bool AddProgramDirectory(const char* pcPath);
    static bool RemoveProgramDirectory(const char* pcPath);
    static bool RemoveAllProgramDirectories();
    static u32 GetProgramDirectoryCount();
    static const char* GetProgramDirectory(u32 uIndex);

    // An extension without its dot, stored in lower case; another compiler for it replaces the first.
    static bool RegisterCompiler(const char* pcExtension, EnD3D10HLSLProgramCreator* pkCompiler);
    static bool UnregisterCompiler(EnD3D10HLSLProgramCreator* pkCompiler);
    static EnD3D10HLSLProgramCreator* FindCompiler(const char* pcFile);

    // An existing program of the kind and name is returned (with a reference for the caller) and nothing is
    // compiled; otherwise the compiler of the file's extension makes it and it is entered under its name.
    static bool CreateVertexShaderFromText(const char* pcText, const char* pcFile, const D3D10_SHADER_MACRO* pkMacros,
                                           ID3D10Include* pkInclude, const char* pcEntry, const char* pcProfile,
                                           u32 uFlags, const char* pcName, EnD3D10VertexShader*& pkOut);
    static bool CreateVertexShaderFromByteCode(ID3D10Blob* pkCode, const char* pcFile, const char* pcName,
                                               EnD3D10VertexShader*& pkOut);
    static bool CreatePixelShaderFromText(const char* pcText, const char* pcFile, const D3D10_SHADER_MACRO* pkMacros,
                                          ID3D10Include* pkInclude, const char* pcEntry, const char* pcProfile,
                                          u32 uFlags, const char* pcName, EnD3D10PixelShader*& pkOut);
    static bool CreatePixelShaderFromByteCode(ID3D10Blob* pkCode, const char* pcFile, const char* pcName,
                                              EnD3D10PixelShader*& pkOut);
    static bool CreateGeometryShaderFromText(const char* pcText, const char* pcFile, const D3D10_SHADER_MACRO* pkMacros,
                                             ID3D10Include* pkInclude, const char* pcEntry, const char* pcProfile,
                                             u32 uFlags, const char* pcName, EnD3D10GeometryShader*& pkOut);
    static bool CreateGeometryShaderFromByteCode(ID3D10Blob* pkCode, const char* pcFile,
                                                 const D3D10_SO_DECLARATION_ENTRY* pkEntries, u32 uCount,
                                                 u32 uStride, const char* pcName, EnD3D10GeometryShader*& pkOut);
    // Forgets a program (its map's reference goes).
    static void RemoveProgram(EnD3D10ShaderProgram* pkProgram);
    // Forgets every program (the renderer goes: a later renderer's materials number their programs afresh, so a
    // kept name may stand for another text).
    static void RemoveAllPrograms();
    static u32 GetProgramCount(u32 uProgramType);

private:
    EnD3D10ShaderProgramFactory() = default;
    ~EnD3D10ShaderProgramFactory();
    template <class TProgram, class TMake>
    static bool CreateNamed(u32 uType, const void* pvSource, const char* pcFile, const char* pcName, TProgram*& pkOut,
                            TMake&& make);

    std::vector<std::string> m_kDirectories;
    std::map<std::string, EnD3D10ShaderProgram*> m_akPrograms[3]; // vertex, pixel, geometry
    std::map<std::string, EnD3D10HLSLProgramCreator*> m_kCompilers;
    static EnD3D10ShaderProgramFactory* ms_pkInstance;
};
