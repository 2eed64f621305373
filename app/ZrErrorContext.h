// ZrErrorContext: where a failure met while initialising or expanding an object's description is recorded, so that
// the load that asked for it can report it with its own context.
#pragma once

#include "core/ZrLogger.h"
#include "core/ZrString.h"

class ZrLinkProvider;

class ZrErrorContext
{
public:
    virtual ~ZrErrorContext() = default;

    // The text replaces the current error text. The object stream adds its stack of documents.
    virtual void ReportError(const ZrStringBase8& text)
    {
        m_strErrorText = ZrString8(text);
        ZR_LOG_WARNING("%s\n", m_strErrorText.CStr());
    }
    const ZrString8& GetErrorText() const { return m_strErrorText; }
    // The scene behind the context, when a scene initialises the object; sub-scenes are loaded through it.
    virtual ZrLinkProvider* GetLinkProvider() { return nullptr; }

protected:
    ZrString8 m_strErrorText;
};
