// EnD3DProgramFactory: program directories, programs by name and creators by extension; the search reports each
// directory that lacks the file.
#include "engine/dx9/EnD3DProgramFactory.h"

#include "engine/dx9/EnD3DProgramCreator.h"
#include "engine/main/EnFile.h"
#include "engine/material/shader/EnShaderFactory.h"

#include <cctype>
#include <cstring>

EnD3DProgramFactory* EnD3DProgramFactory::ms_pkInstance = nullptr;

namespace
{
constexpr size_t MAX_PATH_CHARS = 260;
constexpr size_t MAX_EXTENSION_CHARS = 256;

std::map<std::string, EnD3DProgramCreator*>*& Registry()
{
    static std::map<std::string, EnD3DProgramCreator*>* s_pk = nullptr;
    return s_pk;
}

std::string Lower(const std::string& k)
{
    std::string s = k.substr(0, MAX_EXTENSION_CHARS);
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Backslashed(const char* pcPath)
{
    std::string s = std::string(pcPath).substr(0, MAX_PATH_CHARS);
    for (char& c : s)
        if (c == '/')
            c = '\\';
    return s;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && Lower(a) == Lower(b);
}

bool Exists(const std::string& k)
{
    return EnFile::Access(k.c_str(), EnFile::READ_ONLY);
}
} // namespace

EnD3DProgramFactory* EnD3DProgramFactory::Create()
{
    if (!ms_pkInstance) {
        ms_pkInstance = new EnD3DProgramFactory();
        ms_pkInstance->IncRefCount();
    }
    return ms_pkInstance;
}

void EnD3DProgramFactory::Destroy()
{
    if (!ms_pkInstance)
        return;
    EnD3DProgramFactory* pk = ms_pkInstance;
    ms_pkInstance = nullptr;
    pk->DecRefCount();
}

void EnD3DProgramFactory::AddProgramDirectory(const char* pcPath)
{
    if (!ms_pkInstance || !pcPath || !*pcPath)
        return;
    const std::string k = Backslashed(pcPath);
    for (const std::string& d : ms_pkInstance->m_kDirectories)
        if (EqualNoCase(d, k))
            return;
    ms_pkInstance->m_kDirectories.insert(ms_pkInstance->m_kDirectories.begin(), k);
}

void EnD3DProgramFactory::RemoveProgramDirectory(const char* pcPath)
{
    if (!ms_pkInstance || !pcPath)
        return;
    const std::string k = Backslashed(pcPath);
    std::vector<std::string>& kDirs = ms_pkInstance->m_kDirectories;
    for (auto it = kDirs.begin(); it != kDirs.end(); ++it)
        if (EqualNoCase(*it, k)) {
            kDirs.erase(it);
            return;
        }
}

void EnD3DProgramFactory::RemoveAllProgramDirectories()
{
    if (ms_pkInstance)
        ms_pkInstance->m_kDirectories.clear();
}

u32 EnD3DProgramFactory::GetProgramDirectoryCount()
{
    return ms_pkInstance ? u32(ms_pkInstance->m_kDirectories.size()) : 0;
}

const char* EnD3DProgramFactory::GetProgramDirectory(u32 uIndex)
{
    if (!ms_pkInstance || uIndex >= ms_pkInstance->m_kDirectories.size())
        return nullptr;
    return ms_pkInstance->m_kDirectories[uIndex].c_str();
}

bool EnD3DProgramFactory::ResolveProgramFile(const char* pcFile, char* pcPath, u32 uPathSize)
{
    if (!pcFile || !pcPath || uPathSize == 0)
        return false;
    auto give = [&](const std::string& k) {
        if (k.size() + 1 > uPathSize)
            return false;
        std::memcpy(pcPath, k.c_str(), k.size() + 1);
        return true;
    };
    if (Exists(pcFile))
        return give(pcFile);
    if (!ms_pkInstance) {
        EnShaderFactory::ReportError(1, false, "No valid shader program factory\n");
        return false;
    }
    // The base name and extension: everything after the last separator.
    const std::string kFile = pcFile;
    const size_t uSlash = kFile.find_last_of("/\\:");
    const std::string kName = uSlash == std::string::npos ? kFile : kFile.substr(uSlash + 1);
    for (const std::string& d : ms_pkInstance->m_kDirectories) {
        if (d.empty()) {
            EnShaderFactory::ReportError(1, false, "Invalid or no shader program directory\n");
            continue;
        }
        const char cLast = d.back();
        const std::string kCandidate = (cLast == '/' || cLast == '\\') ? d + kName : d + "\\" + kName;
        if (kCandidate.size() <= MAX_PATH_CHARS && Exists(kCandidate))
            return give(kCandidate);
        EnShaderFactory::ReportError(1, true, "Shader program file not found %s in directory %s\n", pcFile, d.c_str());
    }
    return false;
}

EnD3DVertexShader* EnD3DProgramFactory::FindVertexProgram(const char* pcName)
{
    if (!ms_pkInstance || !pcName)
        return nullptr;
    auto it = ms_pkInstance->m_kVertexPrograms.find(pcName);
    return it == ms_pkInstance->m_kVertexPrograms.end() ? nullptr : it->second;
}

EnD3DPixelShader* EnD3DProgramFactory::FindPixelProgram(const char* pcName)
{
    if (!ms_pkInstance || !pcName)
        return nullptr;
    auto it = ms_pkInstance->m_kPixelPrograms.find(pcName);
    return it == ms_pkInstance->m_kPixelPrograms.end() ? nullptr : it->second;
}

void EnD3DProgramFactory::AddVertexProgram(EnD3DVertexShader* pkProgram)
{
    if (ms_pkInstance && pkProgram && pkProgram->GetName())
        ms_pkInstance->m_kVertexPrograms[pkProgram->GetName()] = pkProgram;
}

void EnD3DProgramFactory::AddPixelProgram(EnD3DPixelShader* pkProgram)
{
    if (ms_pkInstance && pkProgram && pkProgram->GetName())
        ms_pkInstance->m_kPixelPrograms[pkProgram->GetName()] = pkProgram;
}

void EnD3DProgramFactory::RemoveVertexProgram(EnD3DVertexShader* pkProgram)
{
    if (!ms_pkInstance || !pkProgram || !pkProgram->GetName())
        return;
    auto it = ms_pkInstance->m_kVertexPrograms.find(pkProgram->GetName());
    if (it != ms_pkInstance->m_kVertexPrograms.end() && it->second == pkProgram)
        ms_pkInstance->m_kVertexPrograms.erase(it);
}

void EnD3DProgramFactory::RemovePixelProgram(EnD3DPixelShader* pkProgram)
{
    if (!ms_pkInstance || !pkProgram || !pkProgram->GetName())
        return;
    auto it = ms_pkInstance->m_kPixelPrograms.find(pkProgram->GetName());
    if (it != ms_pkInstance->m_kPixelPrograms.end() && it->second == pkProgram)
        ms_pkInstance->m_kPixelPrograms.erase(it);
}

bool EnD3DProgramFactory::ResetVertexProgram(EnD3DVertexShader* pkProgram)
{
    if (!ms_pkInstance || !pkProgram)
        return false;
    if (pkProgram->GetVertexShader())
        return true;
    return pkProgram->GetCreator() && pkProgram->GetCreator()->RecreateVertexShader(pkProgram);
}

bool EnD3DProgramFactory::ResetPixelProgram(EnD3DPixelShader* pkProgram)
{
    if (!ms_pkInstance || !pkProgram)
        return false;
    if (pkProgram->GetPixelShader())
        return true;
    return pkProgram->GetCreator() && pkProgram->GetCreator()->RecreatePixelShader(pkProgram);
}

EnD3DVertexShader* EnD3DProgramFactory::CreateVertexProgramFromBuffer(const void* pvCode, u32 uSize,
                                                                      const char* pcCreatorKey, const char* pcName,
                                                                      const char* pcEntry, const char* pcTarget,
                                                                      EnShaderDeclaration* pkDeclaration, u32 uUsage,
                                                                      bool bRecoverable)
{
    if (!ms_pkInstance || !pvCode || !uSize)
        return nullptr;
    if (EnD3DVertexShader* pkFound = FindVertexProgram(pcName)) {
        pkFound->IncRefCount();
        return pkFound;
    }
    EnD3DProgramCreator* pkCreator = FindCreatorForFile(pcCreatorKey);
    if (!pkCreator)
        return nullptr;
    EnD3DVertexShader* pk = pkCreator->CreateVertexShaderFromBuffer(pvCode, uSize, pcName, pcEntry, pcTarget,
                                                                    pkDeclaration, uUsage, bRecoverable);
    AddVertexProgram(pk);
    return pk;
}

EnD3DPixelShader* EnD3DProgramFactory::CreatePixelProgramFromBuffer(const void* pvCode, u32 uSize,
                                                                    const char* pcCreatorKey, const char* pcName,
                                                                    const char* pcEntry, const char* pcTarget,
                                                                    bool bRecoverable)
{
    if (!ms_pkInstance || !pvCode || !uSize)
        return nullptr;
    if (EnD3DPixelShader* pkFound = FindPixelProgram(pcName)) {
        pkFound->IncRefCount();
        return pkFound;
    }
    EnD3DProgramCreator* pkCreator = FindCreatorForFile(pcCreatorKey);
    if (!pkCreator)
        return nullptr;
    EnD3DPixelShader* pk = pkCreator->CreatePixelShaderFromBuffer(pvCode, uSize, pcName, pcEntry, pcTarget,
                                                                  bRecoverable);
    AddPixelProgram(pk);
    return pk;
}

bool EnD3DProgramFactory::RegisterCreator(const char* pcExtension, EnD3DProgramCreator* pkCreator)
{
    if (!pcExtension || std::strchr(pcExtension, '.'))
        return false;
    if (!Registry())
        Registry() = new std::map<std::string, EnD3DProgramCreator*>();
    (*Registry())[Lower(pcExtension)] = pkCreator;
    return true;
}

void EnD3DProgramFactory::UnregisterCreator(EnD3DProgramCreator* pkCreator)
{
    if (!Registry())
        return;
    for (auto it = Registry()->begin(); it != Registry()->end();)
        it = it->second == pkCreator ? Registry()->erase(it) : std::next(it);
}

EnD3DProgramCreator* EnD3DProgramFactory::FindCreatorForFile(const char* pcFile)
{
    if (!Registry() || !pcFile || !*pcFile)
        return nullptr;
    // The extension after the last dot of the file part; the whole text when there is none.
    const std::string k = pcFile;
    const size_t uSlash = k.find_last_of("/\\:");
    const size_t uDot = k.find_last_of('.');
    std::string kKey = k;
    if (uDot != std::string::npos && (uSlash == std::string::npos || uDot > uSlash) && uDot + 1 < k.size())
        kKey = k.substr(uDot + 1);
    auto it = Registry()->find(Lower(kKey));
    return it == Registry()->end() ? nullptr : it->second;
}

void EnD3DProgramFactory::DestroyCreatorRegistry()
{
    delete Registry();
    Registry() = nullptr;
}
