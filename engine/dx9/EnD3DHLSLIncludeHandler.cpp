// EnD3DHLSLIncludeHandler: include files of HLSL programs, read whole from the program's directory; every failure
// goes to the shader factory's error report once.
#include "engine/dx9/EnD3DHLSLIncludeHandler.h"

#include "engine/main/EnFile.h"
#include "engine/material/shader/EnShaderFactory.h"

#include <cstring>
#include <new>

namespace
{
// Include files are program texts: bounded so that a damaged file cannot ask for gigabytes.
constexpr u32 MAX_INCLUDE_BYTES = 16u << 20;
} // namespace

EnD3DHLSLIncludeHandler::EnD3DHLSLIncludeHandler(const char* pcIncludeDirectory, const char* pcOriginFile,
                                                 bool bRecoverable)
    : m_kDirectory(pcIncludeDirectory ? pcIncludeDirectory : ""), m_kOrigin(pcOriginFile ? pcOriginFile : ""),
      m_bRecoverable(bRecoverable)
{
}

bool EnD3DHLSLIncludeHandler::IsSafeName(const char* pcFileName)
{
    if (!pcFileName || !*pcFileName)
        return false;
    if (pcFileName[0] == '/' || pcFileName[0] == '\\' || std::strchr(pcFileName, ':'))
        return false;
    // No part may be "..".
    const char* pcPart = pcFileName;
    for (const char* pc = pcFileName;; ++pc) {
        if (*pc == '/' || *pc == '\\' || *pc == '\0') {
            if (pc - pcPart == 2 && pcPart[0] == '.' && pcPart[1] == '.')
                return false;
            if (*pc == '\0')
                break;
            pcPart = pc + 1;
        }
    }
    return true;
}

HRESULT EnD3DHLSLIncludeHandler::Open(D3DXINCLUDE_TYPE, LPCSTR pcFileName, const void*, const void** ppvData,
                                      UINT* puBytes)
{
    if (!ppvData || !puBytes)
        return E_FAIL;
    *ppvData = nullptr;
    *puBytes = 0;
    if (!IsSafeName(pcFileName)) {
        EnShaderFactory::ReportError(1, m_bRecoverable,
                                     "Refused shader include %s (requested file %s): only names below the program's "
                                     "directory\n",
                                     pcFileName ? pcFileName : "(null)", m_kOrigin.c_str());
        return E_FAIL;
    }
    const std::string kPath = m_kDirectory + pcFileName;
    EnFile* pkFile = EnFile::Create(kPath.c_str(), EnFile::READ_ONLY, 32768);
    if (!pkFile || !pkFile->IsGood()) {
        delete pkFile;
        EnShaderFactory::ReportError(1, m_bRecoverable, "Unable to access to shader file %s (requested file %s)\n",
                                     kPath.c_str(), m_kOrigin.c_str());
        return E_FAIL;
    }
    const u32 uSize = pkFile->GetFileSize();
    char* pcBuffer = uSize <= MAX_INCLUDE_BYTES ? new (std::nothrow) char[uSize + 1] : nullptr;
    if (!pcBuffer) {
        delete pkFile;
        EnShaderFactory::ReportError(1, m_bRecoverable,
                                     "Unable to allocate memory to load shader file %s (requested file %s)\n",
                                     kPath.c_str(), m_kOrigin.c_str());
        return E_OUTOFMEMORY;
    }
    const u32 uRead = uSize ? pkFile->Read(pcBuffer, uSize) : 0;
    delete pkFile;
    if (uRead != uSize) {
        delete[] pcBuffer;
        EnShaderFactory::ReportError(1, m_bRecoverable, "Shader file %s not fully read (origin file %s)\n",
                                     kPath.c_str(), m_kOrigin.c_str());
        return E_FAIL;
    }
    pcBuffer[uSize] = '\0';
    *ppvData = pcBuffer;
    *puBytes = uSize;
    ++m_uOpen;
    return D3D_OK;
}

HRESULT EnD3DHLSLIncludeHandler::Close(const void* pvData)
{
    if (!pvData)
        return E_FAIL;
    delete[] static_cast<const char*>(pvData);
    if (m_uOpen)
        --m_uOpen;
    return D3D_OK;
}
