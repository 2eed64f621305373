// ZrPostProcessingClick: the post-processing render click: one screen-filling quad drawn with a material, its input
// textures in the quad's shader maps, and counted constants setters that set named shader constants right before the
// click draws. Every constant set by name is also recorded (name and bytes), which is what headless tests read.
#pragma once

#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "engine/frame/EnRenderFrame.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrSampleKernel.h"

#include <string>
#include <vector>

class EnMaterial;
class EnMesh;
class EnTexture;
class EnTexturingProperty;
class ZrUpdateContext;

class ZrPostProcessingClick : public EnRenderClick
{
public:
    static constexpr const EnRTTI ms_RTTI{"ZrPostProcessingClick", &EnClassRecords::EnRenderClick};

    class ConstantsSetter : public ZrRefObject
    {
    public:
        // Before the click draws: frame count of the displayed frames and the size of the click's target. True in
        // the base; an override runs the base first and stops when it fails.
        virtual bool SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height);
        virtual void Update(ZrUpdateContext&) {}
        virtual void Reset() {}
    };

    // Writes a kernel's offsets (two floats a sample) and weights into the constants the kernel settings name.
    class KernelConstantsSetter : public ConstantsSetter
    {
    public:
        explicit KernelConstantsSetter(ZrSampleKernel* kernel) : m_spKernel(kernel) {}
        bool SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height) override;
        ZrSampleKernel* GetKernel() const { return m_spKernel.Get(); }

    private:
        ZrRefPtr<ZrSampleKernel> m_spKernel;
    };

    // The quad's texture coordinates run from (0, 0) at the top left to (widthFactor, heightFactor).
    ZrPostProcessingClick(const char* name, EnMaterial* material, f32 widthFactor, f32 heightFactor);
    ~ZrPostProcessingClick() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    u32 GetNumObjectsDrawn() const override { return m_uDrawn; }
    f32 GetCullingTime() const override { return 0.0f; }
    f32 GetRenderingTime() const override { return 0.0f; }
    // The setters, then the quad through an orthographic camera over the target (with Direct3D 9's half-pixel
    // shift, so texel centres meet pixel centres).
    void PerformRendering(u32 frameId) override;
    virtual void UpdateConstantsSetters(ZrUpdateContext& context);
    virtual void ResetConstantsSetters();
    // Every setter in order with the renderer's displayed-frame count; false at the first false.
    virtual bool SetConstants(u32 width, u32 height);

    // Input texture index of the quad (the effect file's index-th texture); false without a quad.
    bool SetTexture(u32 index, EnTexture* texture);
    EnTexture* GetTexture(u32 index) const;
    void AddConstantsSetter(ConstantsSetter* setter);
    u32 GetConstantsSetterCount() const { return u32(m_kSetters.size()); }
    ConstantsSetter* GetConstantsSetter(u32 index) const
    {
        return index < m_kSetters.size() ? m_kSetters[index].Get() : nullptr;
    }
    EnMaterial* GetMaterial() const;
    EnMesh* GetQuad() const;
    f32 GetWidthFactor() const { return m_fWidthFactor; }
    f32 GetHeightFactor() const { return m_fHeightFactor; }

    // Sets the global shader constant named name to size bytes of data (skipped by the shaders when none declares
    // it) and records it; false for a missing name or data.
    static bool SetShaderConstant(const char* name, u32 size, const void* data);

    // The constants set so far, oldest first (the latest RECORD_CAPACITY are kept).
    struct ConstantRecord
    {
        static constexpr u32 NAME_CAPACITY = 48;
        static constexpr u32 DATA_CAPACITY = 64;
        char m_acName[NAME_CAPACITY];
        u32 m_uSize; // bytes given; at most DATA_CAPACITY of them are kept
        u8 m_auData[DATA_CAPACITY];
    };
    static constexpr u32 RECORD_CAPACITY = 64;
    static u32 GetRecordCount();
    static const ConstantRecord* GetRecord(u32 index);
    // The latest record of that name, or null.
    static const ConstantRecord* FindRecord(const char* name);
    static void ClearRecords();

private:
    std::string m_kName;
    EnPointer<EnMesh> m_spQuad;
    EnPointer<EnTexturingProperty> m_spTexturing;
    EnPointer<EnMaterial> m_spMaterial;
    f32 m_fWidthFactor;
    f32 m_fHeightFactor;
    std::vector<ZrRefPtr<ConstantsSetter>> m_kSetters;
    u32 m_uDrawn = 0;
};
