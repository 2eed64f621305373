// ZrTexture: the game's handle to an engine texture: what the texture manager caches and hands out. It carries the
// texture's data path and an estimate of its memory size, and is found again from the engine texture it wraps
// through extra data named "ZrTexture".
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnExtraData.h"
#include "io/ZrStream.h"
#include "rtti/ZrRefObject.h"


class ZrTexture : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Asks SetEstimatedSize for an estimate from the engine texture.
    static constexpr u32 ESTIMATE_SIZE = 0xFFFFFFFFu;

    // The engine extra data that links an engine texture to its ZrTexture.
    class Impl : public EnExtraData
    {
    public:
        static constexpr EnRTTI ms_RTTI{"ZrTexture::Impl", &EnClassRecords::EnExtraData};
        const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
        // Never saved nor cloned with the engine texture: it belongs to the game's handle.
        bool IsStreamable() const override { return false; }
        bool IsCloneable() const override { return false; }

        explicit Impl(ZrTexture* owner) : m_pOwner(owner) {}
        // Detaches from the old texture, takes the new one and attaches to it under "ZrTexture".
        void SetEngineTexture(EnTexture* texture);
        void SetEstimatedSize(u32 size);
        bool DoLoad(ZrStream* stream, u32 flags);

        ZrTexture* m_pOwner; // not counted: the owner holds this object
        EnPointer<EnTexture> m_spTexture;
        ZrPath m_kPath;
        ZrRefPtr<ZrStream> m_kPendingStream; // only while a load runs
        u32 m_uPendingFlags = 0;
        u32 m_uEstimatedSize = 0;
    };

    ZrTexture();
    ~ZrTexture() override;
    ZrTexture(const ZrTexture&) = delete;
    ZrTexture& operator=(const ZrTexture&) = delete;

    // The engine name "ZrTexture", made by the scene module's start and released by its stop.
    static void CreateStatic();
    static void DestroyStatic();

    // Stores the path and loads at once: a DDS image, or with LT_STREAM_IS_ESF a scene file holding the texture. A
    // failed load leaves the dummy texture (when the rendering layer has one) with estimated size 1.
    void Load(ZrStream* stream, const ZrPath& path, u32 flags);
    void SetTexture(const ZrPath& path, EnTexture* texture, u32 estimatedSize);
    // The existing handle of a texture that has one, else a new one; null for a null texture.
    static ZrRefPtr<ZrTexture> FromEnTexture(EnTexture* texture, u32 estimatedSize);

    EnTexture* GetEnTexture() const { return m_spImpl->m_spTexture; }
    ZrPath GetPath() const { return m_spImpl->m_kPath; }
    // 0 while no engine texture is set.
    u32 GetWidth() const;
    u32 GetHeight() const;
    u32 GetEstimatedSize() const { return m_spImpl->m_uEstimatedSize; }
    void SetEstimatedSize(u32 size) { m_spImpl->SetEstimatedSize(size); }
    // False only for a source texture the renderer has made no data for.
    bool IsRendererDataEnabled() const;

private:
    EnPointer<Impl> m_spImpl;
};
