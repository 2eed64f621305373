// EnPalette: the colour table of palettised pixel data (entries of red, green, blue, alpha bytes), with the
// renderer's object for it and the process-wide list of live palettes.
#pragma once

#include "engine/main/EnObject.h"

class EnPalette : public EnObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnPalette;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    EN_DECLARE_STREAM

public:
    // Entries past this are refused when loading, so a damaged count cannot allocate without bound.
    static constexpr u32 MAX_ENTRIES = 65536;

    class RendererData
    {
    public:
        EN_DECLARE_ENGINE_NEW
        RendererData() = default;
        virtual ~RendererData() = default;
        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;
    };

    // For streaming: no alpha, no entries; no renderer notification.
    EnPalette();
    // Copies uEntries entries of 4 bytes (null entries: all zero) and tells the current renderer.
    EnPalette(bool bAlpha, u32 uEntries, const u8* puEntries);
    EnPalette(const EnPalette& k);
    EnPalette& operator=(const EnPalette& k);
    ~EnPalette() override;

    static EnObject* CreateObject(const char* const*, u32);

    bool GetHasAlpha() const { return m_bAlpha; }
    void SetHasAlpha(bool b) { m_bAlpha = b; }
    u32 GetNumEntries() const { return m_uEntries; }
    u8* GetEntries() const { return m_puEntries; }
    u32 GetRevisionID() const { return m_uRevision; }
    void MarkAsChanged() { ++m_uRevision; }
    RendererData* GetRendererData() const { return m_pkRendererData; }
    // Takes the data; the previous data is deleted.
    void SetRendererData(RendererData* pk);

    // The list, oldest first; walk it only while no other thread creates or destroys palettes.
    static EnPalette* GetListHead() { return ms_pkHead; }
    static EnPalette* GetListTail() { return ms_pkTail; }
    EnPalette* GetListNext() const { return m_pkNext; }

private:
    void AddToList();
    void RemoveFromList();
    void Resize(u32 uEntries);
    void NotifyRenderer();

    bool m_bAlpha = false;
    u32 m_uEntries = 0;
    u32 m_uRevision = 1;
    u8* m_puEntries = nullptr;
    RendererData* m_pkRendererData = nullptr;
    EnPalette* m_pkPrev = nullptr;
    EnPalette* m_pkNext = nullptr;

    static EnPalette* ms_pkHead;
    static EnPalette* ms_pkTail;
};
