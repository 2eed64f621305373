// ZrGameStream: error reports with the document stack, and the hook through which XML nodes report to a stream.
#include "app/ZrGameStream.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"

#include <new>

namespace
{
void ReportThroughStream(ZrGameStream* stream, const ZrString8& message)
{
    if (stream)
        stream->ReportError(message);
    else
        ZR_LOG_WARNING("%s\n", message.CStr());
}

struct ReportInstaller
{
    ReportInstaller() { ZrXmlNode::s_pReportError = ReportThroughStream; }
} s_kReportInstaller;

void AppendStack(ZrString8& message, const char* title, const ZrPath* paths, u32 count)
{
    message.Append(title);
    for (u32 i = 0; i < count; ++i) {
        ZrString8 path;
        path.FromUtf16(paths[i].ToString16());
        message.AppendChar('\t');
        message.Append(path);
        message.AppendChar('\n');
    }
}
} // namespace

ZrGameStream::ZrGameStream() = default;
ZrGameStream::~ZrGameStream() = default;

void ZrGameStream::ReportError(const ZrStringBase8& text)
{
    ZrString8 message(text);
    if (m_eMode == MODE_LOAD && m_kLoadDocuments.m_uCount)
        AppendStack(message, "\n\nLoad document stack:\n", m_kLoadDocuments.m_pPaths, m_kLoadDocuments.m_uCount);
    else if (m_eMode == MODE_SAVE && m_kSaveDocuments.m_uCount)
        AppendStack(message, "\n\nSave document stack:\n", m_kSaveDocuments.m_pPaths, m_kSaveDocuments.m_uCount);
    m_strLastError = message;
    ZR_LOG_WARNING("%s\n", message.CStr());
}

ZrGameStream::PathList::~PathList()
{
    Clear();
    ZrAllocator::Free(m_pPaths);
}

void ZrGameStream::PathList::Push(const ZrPath& path)
{
    if (m_uCount == m_uCapacity) {
        const u32 capacity = m_uCapacity ? m_uCapacity * 2 : 4;
        ZrPath* grown = static_cast<ZrPath*>(ZrAllocator::Alloc(capacity * sizeof(ZrPath), alignof(ZrPath)));
        if (!grown) {
            ZR_LOG_ERROR("Out of memory for the document stack\n");
            return;
        }
        for (u32 i = 0; i < m_uCount; ++i) {
            new (&grown[i]) ZrPath(m_pPaths[i]);
            m_pPaths[i].~ZrPath();
        }
        ZrAllocator::Free(m_pPaths);
        m_pPaths = grown;
        m_uCapacity = capacity;
    }
    new (&m_pPaths[m_uCount++]) ZrPath(path);
}

void ZrGameStream::PathList::Pop()
{
    if (m_uCount)
        m_pPaths[--m_uCount].~ZrPath();
}

void ZrGameStream::PathList::Clear()
{
    while (m_uCount)
        Pop();
}
