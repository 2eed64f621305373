// EnD3DProgramFactory: the process-wide finder of shader programs: the directories program files are searched in
// (the one added last first), the vertex and pixel programs by name, and the program creators by file extension.
#pragma once

#include "engine/main/EnRefObject.h"

#include <map>
#include <string>
#include <vector>

class EnD3DPixelShader;
class EnD3DProgramCreator;
class EnD3DVertexShader;
class EnShaderDeclaration;

class EnD3DProgramFactory : public EnRefObject
{
public:
    // The one factory exists between these (the library's renderer hook makes and clears it).
    static EnD3DProgramFactory* Create();
    static void Destroy();
    static EnD3DProgramFactory* GetInstance() { return ms_pkInstance; }

    // Paths of at most 260 characters, kept with backslashes; a path already held (any letter case) is not added
    // twice.
    static void AddProgramDirectory(const char* pcPath);
    static void RemoveProgramDirectory(const char* pcPath);
    static void RemoveAllProgramDirectories();
    static u32 GetProgramDirectoryCount();
    static const char* GetProgramDirectory(u32 uIndex);
    // The file as named when it exists, else the first program directory (last added first) holding it.
    static bool ResolveProgramFile(const char* pcFile, char* pcPath, u32 uPathSize);

    static EnD3DVertexShader* FindVertexProgram(const char* pcName);
    static EnD3DPixelShader* FindPixelProgram(const char* pcName);
    static void AddVertexProgram(EnD3DVertexShader* pkProgram);
    static void AddPixelProgram(EnD3DPixelShader* pkProgram);
    static void RemoveVertexProgram(EnD3DVertexShader* pkProgram);
    static void RemovePixelProgram(EnD3DPixelShader* pkProgram);
    static bool ResetVertexProgram(EnD3DVertexShader* pkProgram);
    static bool ResetPixelProgram(EnD3DPixelShader* pkProgram);
    // An existing program of the name is returned as it is; otherwise the key's creator makes one (one reference
    // for the caller), entered under its name.
    static EnD3DVertexShader* CreateVertexProgramFromBuffer(const void* pvCode, u32 uSize, const char* pcCreatorKey,
                                                            const char* pcName, const char* pcEntry,
                                                            const char* pcTarget, EnShaderDeclaration* pkDeclaration,
                                                            u32 uUsage, bool bRecoverable);
    static EnD3DPixelShader* CreatePixelProgramFromBuffer(const void* pvCode, u32 uSize, const char* pcCreatorKey,
                                                          const char* pcName, const char* pcEntry,
                                                          const char* pcTarget, bool bRecoverable);

    // Extensions without their dot, in any letter case; one with a dot is refused.
    static bool RegisterCreator(const char* pcExtension, EnD3DProgramCreator* pkCreator);
    static void UnregisterCreator(EnD3DProgramCreator* pkCreator);
    // By a file name's extension, or the text itself when it has none.
    static EnD3DProgramCreator* FindCreatorForFile(const char* pcFile);
    static void DestroyCreatorRegistry();

private:
    EnD3DProgramFactory() = default;
    ~EnD3DProgramFactory() override = default;

    std::vector<std::string> m_kDirectories; // the most recently added first
    std::map<std::string, EnD3DVertexShader*> m_kVertexPrograms;
    std::map<std::string, EnD3DPixelShader*> m_kPixelPrograms;

    static EnD3DProgramFactory* ms_pkInstance;
};
