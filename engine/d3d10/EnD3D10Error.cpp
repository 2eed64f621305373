// EnD3D10Error: see the header.
#include "engine/d3d10/EnD3D10Error.h"

#include "core/ZrLogger.h"
#include "engine/frame/EnRenderer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace
{
struct ErrorRecord
{
    u32 m_uCode = 0;
    char m_acText[EnD3D10Error::TEXT_SIZE] = {};
};
ErrorRecord* s_pkRecord = nullptr;
std::mutex s_kMutex;
char s_acLastWarning[1024] = {};

const char* const TEXTS[] = {
    "No error.",
    "Error with the EnD3D10Error system.",
    "Error loading D3D10 library.",
    "Error loading DXGI library.",
    "Error creating D3D10 device.",
    "Error creating DXGI factory.",
    "Error creating swap chain resource.",
    "Error creating 1D texture resource.",
    "Error creating 2D texture resource.",
    "Error creating 3D texture resource.",
    "Error creating buffer resource.",
    "Error creating render target view.",
    "Error creating depth stencil view.",
    "Error creating blend state object.",
    "Error creating depth stencil state object.",
    "Error creating rasterizer state object.",
    "Error creating sampler object.",
    "Error creating input layout object.",
    "Error displaying swap chain.",
    "Error obtaining buffer from swap chain.",
    "Error creating resource view buffer.",
    "Error locking 1D texture.",
    "Error locking 2D texture.",
    "Error locking 3D texture.",
    "Error locking unsupported resource.",
    "Error mapping shader constants.",
    "Error due to missing shader.",
};

// The text ends in exactly one line feed: one is appended, or the last character becomes it when the buffer is full.
void EndInLineFeed(char* text, size_t size)
{
    size_t n = std::strlen(text);
    if (n > 0 && text[n - 1] == '\n')
        return;
    if (n + 1 < size)
    {
        text[n] = '\n';
        text[n + 1] = 0;
    }
    else if (n > 0)
        text[n - 1] = '\n';
}
} // namespace

void EnD3D10Error::CreateErrorRecord()
{
    std::lock_guard<std::mutex> lock(s_kMutex);
    if (!s_pkRecord)
        s_pkRecord = new ErrorRecord();
}

void EnD3D10Error::DestroyErrorRecord()
{
    std::lock_guard<std::mutex> lock(s_kMutex);
    delete s_pkRecord;
    s_pkRecord = nullptr;
}

bool EnD3D10Error::HasErrorRecord()
{
    std::lock_guard<std::mutex> lock(s_kMutex);
    return s_pkRecord != nullptr;
}

const char* EnD3D10Error::GetErrorText(u32 code)
{
    return code < sizeof TEXTS / sizeof TEXTS[0] ? TEXTS[code] : "Missing error text.";
}

void EnD3D10Error::ReportError(u32 code, const char* format, ...)
{
    std::lock_guard<std::mutex> lock(s_kMutex);
    if (!s_pkRecord)
        return;
    s_pkRecord->m_uCode = code;
    char text[2048];
    int n = std::snprintf(text, sizeof text, "EnD3D10Renderer ERROR: %s", GetErrorText(code));
    if (n < 0)
        n = 0;
    if (format && size_t(n) < sizeof text)
    {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text + n, sizeof text - size_t(n), format, args);
        va_end(args);
    }
    EndInLineFeed(text, sizeof text);
    std::strncpy(s_pkRecord->m_acText, text, TEXT_SIZE - 1);
    s_pkRecord->m_acText[TEXT_SIZE - 1] = 0;
    EndInLineFeed(s_pkRecord->m_acText, TEXT_SIZE);
    EnRenderer::SetLastErrorString(text);
    ZR_LOG_ERROR("%s", text);
}

void EnD3D10Error::ReportWarning(const char* format, ...)
{
    char text[1024];
    int n = std::snprintf(text, sizeof text, "EnD3D10Renderer WARNING: ");
    if (format && n >= 0 && size_t(n) < sizeof text)
    {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text + n, sizeof text - size_t(n), format, args);
        va_end(args);
    }
    EndInLineFeed(text, sizeof text);
    {
        std::lock_guard<std::mutex> lock(s_kMutex);
        std::memcpy(s_acLastWarning, text, sizeof text);
    }
    ZR_LOG_WARNING("%s", text);
}

u32 EnD3D10Error::GetLastErrorCode()
{
    std::lock_guard<std::mutex> lock(s_kMutex);
    return s_pkRecord ? s_pkRecord->m_uCode : 0;
}

const char* EnD3D10Error::GetLastErrorText()
{
    std::lock_guard<std::mutex> lock(s_kMutex);
    return s_pkRecord ? s_pkRecord->m_acText : "";
}

const char* EnD3D10Error::GetLastWarningText()
{
    std::lock_guard<std::mutex> lock(s_kMutex);
    return s_acLastWarning;
}
