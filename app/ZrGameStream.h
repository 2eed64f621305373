// ZrGameStream: the XML object stream of reflected objects; so far the error report of nested loads and saves,
// which the XML tree's required-child lookup reports through.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "core/ZrTypes.h"

class ZrGameStream
{
public:
    enum EMode : u32
    {
        MODE_LOAD = 0,
        MODE_SAVE = 1,
        MODE_IDLE = 2,
    };

    ZrGameStream();
    ~ZrGameStream();
    ZrGameStream(const ZrGameStream&) = delete;
    ZrGameStream& operator=(const ZrGameStream&) = delete;

    // Records the text, with the stack of documents being loaded (or saved) appended, as the last error and logs it.
    void ReportError(const ZrStringBase8& text);
    const ZrString8& GetLastErrorMessage() const { return m_strLastError; }

    EMode GetMode() const { return m_eMode; }
    void SetMode(EMode mode) { m_eMode = mode; }

    // The documents being loaded or saved, outermost first.
    void PushLoadDocument(const ZrPath& path) { m_kLoadDocuments.Push(path); }
    void PopLoadDocument() { m_kLoadDocuments.Pop(); }
    void PushSaveDocument(const ZrPath& path) { m_kSaveDocuments.Push(path); }
    void PopSaveDocument() { m_kSaveDocuments.Pop(); }
    u32 GetLoadDocumentCount() const { return m_kLoadDocuments.m_uCount; }
    u32 GetSaveDocumentCount() const { return m_kSaveDocuments.m_uCount; }

private:
    struct PathList
    {
        ~PathList();
        void Push(const ZrPath& path);
        void Pop();
        void Clear();

        ZrPath* m_pPaths = nullptr;
        u32 m_uCount = 0;
        u32 m_uCapacity = 0;
    };

    EMode m_eMode = MODE_IDLE;
    ZrString8 m_strLastError;
    PathList m_kLoadDocuments;
    PathList m_kSaveDocuments;
};
