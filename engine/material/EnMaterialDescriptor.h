// EnMaterialDescriptor: an object's render state condensed to a layout identifier and a few 32-bit words, the key of
// a material's shader cache.
#pragma once

#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"

class EnMaterialDescriptor : public EnRefObject
{
public:
    // n owned words, all 0.
    explicit EnMaterialDescriptor(u32 uWordCount);
    // Borrowed storage: the caller's n words, set to 0 and never freed here.
    EnMaterialDescriptor(u32 uWordCount, u32* puWords);
    ~EnMaterialDescriptor() override;
    EnMaterialDescriptor(const EnMaterialDescriptor&) = delete;
    EnMaterialDescriptor& operator=(const EnMaterialDescriptor&) = delete;

    // The identifier, then this descriptor's count of words from the other (which holds at least as many).
    void CopyFrom(const EnMaterialDescriptor& kOther);
    // The same identifier handle and equal words up to the smaller of the two counts.
    bool IsEqual(const EnMaterialDescriptor& kOther) const;
    // h = h * 33 + word over the words, unsigned, modulo 37: the bucket of the caches.
    u32 GetHashCode() const;

    const EnFixedString& GetIdentifier() const { return m_kIdentifier; }
    void SetIdentifier(const EnFixedString& k) { m_kIdentifier = k; }
    u32 GetWordCount() const { return m_uWordCount; }
    u32* GetWords() const { return m_puWords; }
    bool IsBorrowed() const { return m_uBorrowed != 0; }

private:
    EnFixedString m_kIdentifier;
    u32 m_uWordCount;
    u32* m_puWords;
    u8 m_uBorrowed;
};
