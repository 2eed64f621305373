// EnD3DXEffectShaderLib: the effect-file shader library: the loaded EnD3DXEffectFiles and the technique sets they
// define, found by shader name. EnD3DXEffectLoader collects ".fx", ".fxo" and ".fxl" files from directories and
// compiles under its lock (the include handler's directory is shared); EnD3DXEffectFactory caches effect files by
// path across device loss and reset. CreateD3DXEffectShaderLib is the shader factory's library-creation callback.
#pragma once

#include "engine/dx9/EnD3DXEffectInclude.h"
#include "engine/main/EnCriticalSection.h"
#include "engine/main/EnShaderLibraryBase.h"

#include <string>
#include <vector>

class EnD3DXEffectFile;
class EnD3DXEffectTechniqueSet;
class EnDX9Renderer;
class EnRenderer;

class EnD3DXEffectShaderLib : public EnShaderLibraryBase
{
public:
    // Trace lines ("Attempting to load %s\n", ...) go here; none shows them by default.
    using TraceHook = void (*)(const char* pcLine);
    static void SetTraceHook(TraceHook pfnHook) { ms_pfnTrace = pfnHook; }
    static void Trace(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));

    EnD3DXEffectShaderLib();
    // Deletes every file (each leaves the factory's map).
    ~EnD3DXEffectShaderLib() override;

    static EnD3DXEffectShaderLib* GetInstance() { return ms_pkInstance; }

    EnShader* GetShader(EnRenderer* pkRenderer, const char* pcName, u32 uImplementation) override;
    bool ReleaseShader(EnShader* pkShader) override;
    bool ReleaseShaderByName(const char* pcName, u32 uImplementation) override;
    // A change binds the factory to the renderer.
    void SetRenderer(EnRenderer* pkRenderer) override;

    // False for null and for a path already listed ("File %s already in list??\n"). The file's shader descriptions
    // join the library description; its shader names map to its sets (the file added last wins).
    bool AddEffectFile(EnD3DXEffectFile* pkFile);
    EnD3DXEffectFile* FindEffectFile(const char* pcPath) const;
    u32 GetEffectFileCount() const { return u32(m_kFiles.size()); }
    EnD3DXEffectFile* GetEffectFile(u32 uIndex) const { return uIndex < m_kFiles.size() ? m_kFiles[uIndex] : nullptr; }
    EnD3DXEffectTechniqueSet* FindTechniqueSet(const char* pcName) const;

private:
    struct SetItem
    {
        std::string m_kName;
        EnD3DXEffectTechniqueSet* m_pkSet; // owned by its file
    };

    std::vector<EnD3DXEffectFile*> m_kFiles; // owned, in the order added
    std::vector<SetItem> m_kSets;

    static EnD3DXEffectShaderLib* ms_pkInstance;
    static TraceHook ms_pfnTrace;
};

class EnD3DXEffectLoader
{
public:
    // The loader, its file list emptied; made on first use.
    static EnD3DXEffectLoader* GetInstance();
    static EnD3DXEffectLoader* PeekInstance() { return ms_pkInstance; }
    static void Shutdown();

    // ".FX", then ".FXO", then ".FXL" files of the directory, then LoadFiles.
    bool LoadDirectory(EnD3DXEffectShaderLib* pkLibrary, const char* pcDirectory, bool bRecurse);
    u32 AddFilesInDirectory(const char* pcDirectory, const char* pcExtension, bool bRecurse,
                            std::vector<std::string>& kList, u32 uDepth = 0);
    bool CheckFile(const char* pcPath, const char* pcExtension, std::vector<std::string>& kList);
    // Under the renderer's lock: each listed file through the factory into the library. True.
    bool LoadFiles(EnD3DXEffectShaderLib* pkLibrary);
    const std::vector<std::string>& GetFileList() const { return m_kFiles; }

    // The whole file through the engine's file layer; null (size 0) for a missing, unreadable or empty file.
    static char* ReadFile(const char* pcPath, u32& uSize);
    static void FreeFile(char* pc) { delete[] pc; }
    // D3DX under the loader lock, the include handler's directory set from the path. Error text: heap, caller
    // frees with FreeFile.
    ID3DXBaseEffect* CreateEffectFromFile(IDirect3DDevice9* pkDevice, const char* pcPath, u32 uFlags,
                                          const D3DXMACRO* pkMacros, char** ppcErrors);
    ID3DXBaseEffect* CompileEffectFromFile(const char* pcPath, u32 uFlags, const D3DXMACRO* pkMacros,
                                           char** ppcErrors);
    ID3DXEffect* CreateEffect(IDirect3DDevice9* pkDevice, const char* pcData, u32 uSize, u32 uFlags,
                              const D3DXMACRO* pkMacros, char** ppcErrors, ID3DXInclude* pkInclude);
    ID3DXEffectCompiler* CompileEffect(const char* pcData, u32 uSize, u32 uFlags, const D3DXMACRO* pkMacros,
                                       char** ppcErrors, ID3DXInclude* pkInclude);

    EnCriticalSection& GetLock() { return m_kLock; }
    EnD3DXEffectInclude& GetInclude() { return m_kInclude; }

private:
    EnD3DXEffectLoader() = default;
    std::vector<std::string> m_kFiles;
    EnCriticalSection m_kLock;
    EnD3DXEffectInclude m_kInclude;

    static EnD3DXEffectLoader* ms_pkInstance;
};

class EnD3DXEffectFactory
{
public:
    // Made only when missing and asked.
    static EnD3DXEffectFactory* GetInstance(bool bCreate);
    // The factory goes (its files release their effects); a bound renderer's device reference is dropped.
    static void Shutdown();

    virtual EnD3DXEffectFile* GetEffectFile(const char* pcPath) const;
    virtual void InsertEffectFile(EnD3DXEffectFile* pkFile);
    virtual void RemoveEffectFile(const char* pcPath);
    virtual ~EnD3DXEffectFactory();

    // The cached file (its effect made again when it has none and a renderer is bound), or a new one.
    static EnD3DXEffectFile* GetOrLoadEffectFile(const char* pcPath);
    // Finds, compiles or creates, and fills a file (a new one when null comes in; null on failure).
    static bool LoadEffectFile(const char* pcPath, EnD3DXEffectFile*& pkFile);
    static bool FindEffectFile(const char* pcPath, char* pcOut, u32 uSize);
    static void SetRenderer(EnDX9Renderer* pkRenderer);
    static EnDX9Renderer* GetRenderer() { return ms_pkRenderer; }
    static void SetTemporaryDevice(IDirect3DDevice9* pkDevice);
    static IDirect3DDevice9* GetTemporaryDevice() { return ms_pkDevice; }
    static void AddMacros();
    void ReleaseAllEffects();
    // Each effect created on a device hears OnLostDevice / OnResetDevice once per generation.
    void HandleDeviceLost(i32 iGeneration);
    void HandleDeviceReset(i32 iGeneration);
    u32 GetEffectFileCount() const { return u32(m_kFiles.size()); }

private:
    EnD3DXEffectFactory();
    struct Item
    {
        std::string m_kPath;
        EnD3DXEffectFile* m_pkFile; // owned by the library
    };
    std::vector<Item> m_kFiles;
    i32 m_iLostGeneration = -1;
    i32 m_iResetGeneration = -1;

    static EnD3DXEffectFactory* ms_pkInstance;
    static EnDX9Renderer* ms_pkRenderer;
    static IDirect3DDevice9* ms_pkDevice;
};

// The shader factory's library-creation callback: a renderer that is not the Direct3D 9 renderer answers true with
// no library; otherwise the library of LoadD3DXEffectFiles, true when there is one.
bool CreateD3DXEffectShaderLib(const char* pcLibraryFile, EnRenderer* pkRenderer, u32 uDirectoryCount,
                               const char* const* ppcDirectories, bool bRecurse, EnShaderLibraryBase*& pkLibrary);
// The one library with the directories' effect files added; null (and no library) when it holds none.
EnD3DXEffectShaderLib* LoadD3DXEffectFiles(EnRenderer* pkRenderer, u32 uDirectoryCount,
                                           const char* const* ppcDirectories, bool bRecurse);
