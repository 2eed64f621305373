// ZrPhysXStream: the reader of physics scene files ("NXUSTREAM2" documents). It logs nothing: every failure stores
// one message in the stream's error text, replacing any earlier one, and answers false; its users report it.
#pragma once

#include "core/ZrString.h"

class ZrPhysXStream
{
public:
    const ZrString8& GetErrorText() const { return m_strError; }
    void SetErrorText(const ZrString8& text) { m_strError = text; }

private:
    ZrString8 m_strError;
};
