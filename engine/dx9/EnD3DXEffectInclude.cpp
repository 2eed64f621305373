// EnD3DXEffectInclude: include files of effect files, read whole from the effect's directory.
#include "engine/dx9/EnD3DXEffectInclude.h"

#include "engine/dx9/EnD3DHLSLIncludeHandler.h"
#include "engine/main/EnFile.h"
#include "engine/material/shader/EnShaderFactory.h"

#include <new>

namespace
{
// Include files are effect texts: bounded so that a damaged file cannot ask for gigabytes.
constexpr u32 MAX_EFFECT_INCLUDE_BYTES = 16u << 20;
} // namespace

void EnD3DXEffectInclude::SetBaseDirectory(const char* pcPath)
{
    m_kBase = pcPath ? pcPath : "";
    const size_t uSeparator = m_kBase.find_last_of("/\\");
    m_kBase.erase(uSeparator == std::string::npos ? 0 : uSeparator + 1);
}

HRESULT EnD3DXEffectInclude::Open(D3DXINCLUDE_TYPE, LPCSTR pcFileName, const void*, const void** ppvData,
                                  UINT* puBytes)
{
    if (!ppvData || !puBytes)
        return E_FAIL;
    *ppvData = nullptr;
    *puBytes = 0;
    if (!EnD3DHLSLIncludeHandler::IsSafeName(pcFileName)) {
        EnShaderFactory::ReportError(1, true, "Refused effect include %s: only names below the effect's directory\n",
                                     pcFileName ? pcFileName : "(null)");
        return E_FAIL;
    }
    const std::string kPath = m_kBase + pcFileName;
    EnFile* pkFile = EnFile::Create(kPath.c_str(), EnFile::READ_ONLY, 0x8000);
    if (!pkFile || !pkFile->IsGood()) {
        delete pkFile;
        EnShaderFactory::ReportError(1, true, "Unable to read effect include %s\n", kPath.c_str());
        return E_FAIL;
    }
    const u32 uSize = pkFile->GetFileSize();
    char* pcBuffer = uSize <= MAX_EFFECT_INCLUDE_BYTES ? new (std::nothrow) char[uSize + 1] : nullptr;
    const u32 uRead = pcBuffer && uSize ? pkFile->Read(pcBuffer, uSize) : 0;
    delete pkFile;
    if (!pcBuffer || uRead != uSize) {
        delete[] pcBuffer;
        EnShaderFactory::ReportError(1, true, "Unable to read effect include %s\n", kPath.c_str());
        return E_FAIL;
    }
    pcBuffer[uSize] = '\0';
    *ppvData = pcBuffer;
    *puBytes = uSize;
    ++m_uOpen;
    return S_OK;
}

HRESULT EnD3DXEffectInclude::Close(const void* pvData)
{
    if (!pvData)
        return E_FAIL;
    delete[] static_cast<const char*>(pvData);
    if (m_uOpen)
        --m_uOpen;
    return S_OK;
}
