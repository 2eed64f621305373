// EnDescriptorField: the text form of a field table.
#include "engine/material/EnDescriptorField.h"

#include "engine/main/EnString.h"

#include <cstdio>

void EnAppendDescriptorText(EnString& kText, const u32* puWords, const EnDescriptorField* pkFields, u32 uFieldCount)
{
    char acLine[256];
    for (u32 i = 0; i < uFieldCount; ++i) {
        const EnDescriptorField& k = pkFields[i];
        const char* pcText = kText.GetText();
        std::snprintf(acLine, sizeof(acLine), "%s%s = %d", (pcText && *pcText) ? "\n" : "", k.m_pcName,
                      int(EnGetDescriptorField(puWords, k)));
        kText += acLine;
    }
}
