// EnD3D10DeviceState: the comparisons that skip calls, and the references the cache holds.
#include "engine/d3d10/EnD3D10DeviceState.h"

namespace
{
// Holds one reference on the new object and lets go of the old one.
template <typename T> void Hold(T*& slot, T* object)
{
    if (slot == object)
        return;
    if (object)
        object->AddRef();
    if (slot)
        slot->Release();
    slot = object;
}

template <typename T> void Drop(T*& slot) { Hold<T>(slot, nullptr); }
} // namespace

EnD3D10DeviceState::EnD3D10DeviceState(ID3D10Device* device) : m_pDevice(device)
{
    if (m_pDevice)
        m_pDevice->AddRef();
}

EnD3D10DeviceState::~EnD3D10DeviceState()
{
    Drop(m_pBlend);
    Drop(m_pDepthStencil);
    Drop(m_pRasterizer);
    for (u32 s = 0; s < STAGE_COUNT; ++s) {
        for (ID3D10SamplerState*& sampler : m_aapSamplers[s])
            Drop(sampler);
        for (ID3D10ShaderResourceView*& view : m_aapResources[s])
            Drop(view);
        for (ID3D10Buffer*& buffer : m_aapConstantBuffers[s])
            Drop(buffer);
    }
    if (m_pDevice)
        m_pDevice->Release();
}

void EnD3D10DeviceState::SetBlendState(ID3D10BlendState* state, const float factor[4], u32 sampleMask)
{
    const float zero[4] = {};
    const float* f = factor ? factor : zero;
    m_bBlendChanged = false;
    if (state == m_pBlend && sampleMask == m_uSampleMask && f[0] == m_afBlendFactor[0] &&
        f[1] == m_afBlendFactor[1] && f[2] == m_afBlendFactor[2] && f[3] == m_afBlendFactor[3])
        return;
    m_pDevice->OMSetBlendState(state, f, sampleMask);
    Hold(m_pBlend, state);
    for (u32 i = 0; i < 4; ++i)
        m_afBlendFactor[i] = f[i];
    m_uSampleMask = sampleMask;
}

void EnD3D10DeviceState::SetDepthStencilState(ID3D10DepthStencilState* state, u32 stencilReference)
{
    m_bDepthStencilChanged = false;
    if (state == m_pDepthStencil && stencilReference == m_uStencilReference)
        return;
    m_pDevice->OMSetDepthStencilState(state, stencilReference);
    Hold(m_pDepthStencil, state);
    m_uStencilReference = stencilReference;
}

void EnD3D10DeviceState::SetRasterizerState(ID3D10RasterizerState* state)
{
    if (state == m_pRasterizer)
        return;
    m_pDevice->RSSetState(state);
    Hold(m_pRasterizer, state);
}

void EnD3D10DeviceState::SetSamplers(EStage stage, u32 start, u32 count, ID3D10SamplerState* const* samplers)
{
    if (stage >= STAGE_COUNT || start >= SAMPLER_SLOTS || !samplers)
        return;
    if (count > SAMPLER_SLOTS - start)
        count = SAMPLER_SLOTS - start;
    ID3D10SamplerState** cached = m_aapSamplers[stage];
    u32 first = count, last = 0;
    for (u32 i = 0; i < count; ++i)
        if (cached[start + i] != samplers[i]) {
            first = first == count ? i : first;
            last = i;
        }
    if (first == count)
        return;
    const u32 n = last - first + 1;
    if (stage == STAGE_VERTEX)
        m_pDevice->VSSetSamplers(start + first, n, samplers + first);
    else
        m_pDevice->PSSetSamplers(start + first, n, samplers + first);
    for (u32 i = first; i <= last; ++i)
        Hold(cached[start + i], samplers[i]);
}

void EnD3D10DeviceState::SetShaderResources(EStage stage, u32 start, u32 count,
                                            ID3D10ShaderResourceView* const* views)
{
    if (stage >= STAGE_COUNT || start >= RESOURCE_SLOTS || !views)
        return;
    if (count > RESOURCE_SLOTS - start)
        count = RESOURCE_SLOTS - start;
    if (stage == STAGE_VERTEX)
        m_pDevice->VSSetShaderResources(start, count, views);
    else
        m_pDevice->PSSetShaderResources(start, count, views);
    for (u32 i = 0; i < count; ++i)
        Hold(m_aapResources[stage][start + i], views[i]);
}

void EnD3D10DeviceState::ClearShaderResources(EStage stage)
{
    if (stage >= STAGE_COUNT)
        return;
    ID3D10ShaderResourceView* const none[RESOURCE_SLOTS] = {};
    if (stage == STAGE_VERTEX)
        m_pDevice->VSSetShaderResources(0, RESOURCE_SLOTS, none);
    else
        m_pDevice->PSSetShaderResources(0, RESOURCE_SLOTS, none);
    for (ID3D10ShaderResourceView*& view : m_aapResources[stage])
        Drop(view);
}

void EnD3D10DeviceState::SetConstantBuffers(EStage stage, u32 start, u32 count, ID3D10Buffer* const* buffers)
{
    if (stage >= STAGE_COUNT || start >= CONSTANT_BUFFER_SLOTS || !buffers)
        return;
    if (count > CONSTANT_BUFFER_SLOTS - start)
        count = CONSTANT_BUFFER_SLOTS - start;
    u32 passed = count;
    while (passed > 0 && !buffers[passed - 1])
        --passed;
    if (passed > 0) {
        if (stage == STAGE_VERTEX)
            m_pDevice->VSSetConstantBuffers(start, passed, buffers);
        else
            m_pDevice->PSSetConstantBuffers(start, passed, buffers);
    }
    for (u32 i = 0; i < count; ++i)
        Hold(m_aapConstantBuffers[stage][start + i], buffers[i]);
}
