// EnGPUProgramDescriptor: the words that describe one program of a render pass; their key text names the compiled
// program in the program cache.
#pragma once

#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnSharedString.h"

class EnGPUProgramDescriptor
{
public:
    EN_DECLARE_ENGINE_NEW

    // n words, all 0.
    explicit EnGPUProgramDescriptor(u32 uWordCount);
    virtual ~EnGPUProgramDescriptor();
    EnGPUProgramDescriptor(const EnGPUProgramDescriptor&) = delete;
    EnGPUProgramDescriptor& operator=(const EnGPUProgramDescriptor&) = delete;

    // Identifier, count and words become the other's.
    void Assign(const EnGPUProgramDescriptor& kOther);
    // The words as "%.8X" joined by "-" (empty for no words); the identifier is not part of it. False, with an
    // empty buffer, when the buffer cannot hold nine characters a word.
    bool GenerateKey(char* pcBuffer, u32 uBufferSize) const;
    // h = h * 33 + word over the words, unsigned, modulo 37.
    u32 GetHashCode() const;

    const EnFixedString& GetIdentifier() const { return m_kIdentifier; }
    void SetIdentifier(const EnFixedString& k) { m_kIdentifier = k; }
    u32 GetWordCount() const { return m_uWordCount; }
    u32* GetWords() const { return m_puWords; }

private:
    EnFixedString m_kIdentifier;
    u32 m_uWordCount;
    u32* m_puWords;
};
