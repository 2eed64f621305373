// EnD3D10DeviceState: what the renderer has bound on the Direct3D 10 device (state objects, samplers, shader
// resources and constant buffers of the vertex and pixel stages), so that a call that would change nothing is not
// made. It holds one reference on every bound object and on the device.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/d3d10/ZrD3D10.h"

class EnD3D10DeviceState
{
public:
    static constexpr u32 SAMPLER_SLOTS = 16;
    static constexpr u32 RESOURCE_SLOTS = 16;
    static constexpr u32 CONSTANT_BUFFER_SLOTS = 15;
    enum EStage : u32
    {
        STAGE_VERTEX = 0,
        STAGE_PIXEL = 1,
        STAGE_COUNT = 2,
    };

    explicit EnD3D10DeviceState(ID3D10Device* device);
    ~EnD3D10DeviceState();
    EnD3D10DeviceState(const EnD3D10DeviceState&) = delete;
    EnD3D10DeviceState& operator=(const EnD3D10DeviceState&) = delete;

    // Each calls the device only when the state or one of its values differs from what is bound.
    void SetBlendState(ID3D10BlendState* state, const float factor[4], u32 sampleMask);
    void SetDepthStencilState(ID3D10DepthStencilState* state, u32 stencilReference);
    void SetRasterizerState(ID3D10RasterizerState* state);
    // Only the range from the first to the last changed slot reaches the device; nothing for a start past the
    // slots or a null array.
    void SetSamplers(EStage stage, u32 start, u32 count, ID3D10SamplerState* const* samplers);
    // Always passed on for the given range (cut to the slots).
    void SetShaderResources(EStage stage, u32 start, u32 count, ID3D10ShaderResourceView* const* views);
    // Binds 16 null views from slot 0.
    void ClearShaderResources(EStage stage);
    // Trailing null buffers are not passed; no call when none is left. The cache takes the whole range.
    void SetConstantBuffers(EStage stage, u32 start, u32 count, ID3D10Buffer* const* buffers);

    ID3D10BlendState* GetBlendState() const { return m_pBlend; }
    ID3D10DepthStencilState* GetDepthStencilState() const { return m_pDepthStencil; }
    ID3D10RasterizerState* GetRasterizerState() const { return m_pRasterizer; }
    ID3D10SamplerState* GetSampler(EStage stage, u32 slot) const
    {
        return stage < STAGE_COUNT && slot < SAMPLER_SLOTS ? m_aapSamplers[stage][slot] : nullptr;
    }
    ID3D10Buffer* GetConstantBuffer(EStage stage, u32 slot) const
    {
        return stage < STAGE_COUNT && slot < CONSTANT_BUFFER_SLOTS ? m_aapConstantBuffers[stage][slot] : nullptr;
    }
    u32 GetStencilReference() const { return m_uStencilReference; }
    // Cleared whenever the respective state is set through the cache.
    bool IsBlendChanged() const { return m_bBlendChanged; }
    bool IsDepthStencilChanged() const { return m_bDepthStencilChanged; }
    void MarkBlendChanged() { m_bBlendChanged = true; }
    void MarkDepthStencilChanged() { m_bDepthStencilChanged = true; }

private:
    ID3D10Device* m_pDevice;
    ID3D10BlendState* m_pBlend = nullptr;
    ID3D10DepthStencilState* m_pDepthStencil = nullptr;
    ID3D10RasterizerState* m_pRasterizer = nullptr;
    ID3D10SamplerState* m_aapSamplers[STAGE_COUNT][SAMPLER_SLOTS] = {};
    float m_afBlendFactor[4] = {};
    u32 m_uSampleMask = 0xFFFFFFFFu;
    u32 m_uStencilReference = 0;
    ID3D10ShaderResourceView* m_aapResources[STAGE_COUNT][RESOURCE_SLOTS] = {};
    ID3D10Buffer* m_aapConstantBuffers[STAGE_COUNT][CONSTANT_BUFFER_SLOTS] = {};
    bool m_bBlendChanged = false;
    bool m_bDepthStencilChanged = false;
};
