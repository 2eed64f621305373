// ZrEnPSSMRenderListProcessor: the slice being drawn set before the wrapped processor and cleared after it.
#include "render/shadows/ZrEnPSSMRenderListProcessor.h"

#include "render/shadows/ZrEnPSSMSliceRenderView.h"

void ZrEnPSSMRenderListProcessor::PreProcessList(const EnRenderObjectList* input, EnRenderObjectList* output,
                                                 void* userData)
{
    g_uRenderingPssmSlice = g_uCurrentPssmSlice;
    if (m_spWrapped)
        m_spWrapped->PreProcessList(input, output, userData);
    else
        EnRenderListProcessor::PreProcessList(input, output, userData);
}

void ZrEnPSSMRenderListProcessor::PostProcessList(EnRenderObjectList* list, void* userData)
{
    if (m_spWrapped)
        m_spWrapped->PostProcessList(list, userData);
    g_uRenderingPssmSlice = ZrEnPSSMSliceRenderView::NO_SLICE;
}
