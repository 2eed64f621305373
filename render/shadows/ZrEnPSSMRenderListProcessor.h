// ZrEnPSSMRenderListProcessor: the processor of the split-shadow click: around each list it marks the slice being
// drawn for the shaders and hands the list to the processor it wraps (the shadow-write material swap).
#pragma once

#include "engine/frame/EnRenderFrame.h"

class ZrEnPSSMRenderListProcessor : public EnRenderListProcessor
{
public:
    static constexpr EnRTTI ms_RTTI{"ZrEnPSSMRenderListProcessor", &EnClassRecords::EnRenderListProcessor};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    explicit ZrEnPSSMRenderListProcessor(EnRenderListProcessor* wrapped = nullptr) : m_spWrapped(wrapped) {}

    void PreProcessList(const EnRenderObjectList* input, EnRenderObjectList* output, void* userData) override;
    void PostProcessList(EnRenderObjectList* list, void* userData) override;

    EnRenderListProcessor* GetWrapped() const { return m_spWrapped; }
    void SetWrapped(EnRenderListProcessor* wrapped) { m_spWrapped = wrapped; }

private:
    EnPointer<EnRenderListProcessor> m_spWrapped;
};
