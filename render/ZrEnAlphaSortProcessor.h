// ZrEnAlphaSortProcessor: the render-list processor that draws opaque geometry at once and blended geometry after it,
// sorted by "RenderPriority" then back to front; deferred, it leaves the sorted list to its sorted click, which a
// later frame slot draws (the main scene's blended geometry after all of its opaque geometry).
#pragma once

#include "engine/frame/EnRenderFrame.h"
#include "engine/main/EnPoint3.h"

#include <vector>

class EnRenderObject;

class ZrEnAlphaSortProcessor : public EnRenderListProcessor
{
public:
    static constexpr EnRTTI ms_RTTI{"ZrEnAlphaSortProcessor", &EnClassRecords::EnRenderListProcessor};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // The blended objects of the last list, drawn sorted when it renders.
    class SortedRenderClick : public EnRenderClick
    {
    public:
        static constexpr EnRTTI ms_RTTI{"ZrEnAlphaSortProcessor::SortedRenderClick", &EnClassRecords::EnRenderClick};
        const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
        struct Entry
        {
            EnRenderObject* m_pkObject;
            f32 m_fDepth;
        };
        SortedRenderClick() { m_kEntries.reserve(256); }
        u32 GetNumObjectsDrawn() const override { return u32(m_kEntries.size()); }
        f32 GetCullingTime() const override { return 0.0f; }
        f32 GetRenderingTime() const override { return m_fRenderTime; }
        void PerformRendering(u32 frameId) override;
        // Ascending render priority, then farthest first; each drawn at once; the list is emptied.
        void SortAndDraw();
        std::vector<Entry>& GetEntries() { return m_kEntries; }

    private:
        std::vector<Entry> m_kEntries;
        f32 m_fRenderTime = 0.0f;
    };

    explicit ZrEnAlphaSortProcessor(bool deferred);
    void PreProcessList(const EnRenderObjectList* input, EnRenderObjectList* output, void* userData) override;
    SortedRenderClick* GetSortedClick() const { return m_spSortedClick; }
    bool IsDeferred() const { return m_bDeferred; }

    // C·D − r of the world bound; an object under a sort-adjust node (as child or grandchild) takes the node's depth
    // less 0.001 per place among its children, so the children keep their order.
    static f32 ComputeDepth(EnRenderObject* object, const EnPoint3& direction);
    // The "RenderPriority" integer extra data; 0 without it.
    static i32 GetRenderPriority(EnRenderObject* object);

private:
    EnPointer<SortedRenderClick> m_spSortedClick;
    bool m_bDeferred;
};
