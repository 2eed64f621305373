// ZrTreesForest: a level object holding tree models and their placed instances over one kit forest: read from a
// forest file (or filled one model at a time as the manager's default forest), it keeps the kit views and cull
// results of the main camera and of up to four shadow splits and draws the passes the trees' clicks ask for.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "platform/treekit/ZrTreeKit.h"
#include "render/trees/ZrTreesBase.h"
#include "scene/ZrDescriptor.h"

#include <vector>

class EnCamera;
class EnFrustum;

class ZrTreesForest : public ZrObject
{
public:
    static constexpr u32 MAX_SPLITS = 4;
    static constexpr i32 MAIN_VIEW = -1;

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // The base's, then the "stf" path attribute.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;
        ZrPath m_kForestFile;
    };

    // The kit forest, views and cull results; the configuration's part flags and transparency mode copied; with
    // threaded culling one cull task per view (main, then each shadow map and one more) on the threads in turn.
    ZrTreesForest();
    ~ZrTreesForest() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The descriptor's forest file read, its models loaded, its instances placed and its graphics set up; the
    // forest then joins the manager's list. False (one line) for an unreadable file or a model that does not load.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // StreamInit's work from a path.
    bool LoadForestFile(const ZrPath& path);

    // Registers the model with the kit forest and lists it.
    void AddTreeModel(ZrTreesBase* model);
    u32 GetTreeModelCount() const { return u32(m_aTreeModels.size()); }
    ZrTreesBase* GetTreeModel(u32 index) const { return index < m_aTreeModels.size() ? m_aTreeModels[index] : nullptr; }
    bool HasTreeModel(const ZrTreesBase* model) const;

    // The kit gets the manager's render information; its shaders are then taken.
    bool ApplyRenderInfo();
    void ResetShadows();
    // Populate, then each model's graphics; the cull results reserve their lists.
    bool InitTreeGraphics();
    bool Populate();

    // LOD record {300, 1200, 1300, 1500} scaled by s (3D range low - high, billboard range end - start); the shadow
    // form starts its lowest 3D level at 1.
    static ZrTreeKit::SLodRange MakeLodRange(f32 scale);
    static ZrTreeKit::SLodRange MakeShadowLodRange(f32 scale);
    void ApplyLodScale(f32 scale);
    void ApplyShadowLod(f32 scale);

    // The camera turned into a kit view (projection, then the view matrix of its world rotation and position);
    // answers whether the view changed. mirror negates the right axis (the renderer's horizontal mirror).
    static bool SetKitView(const EnFrustum& frustum, const EnCamera& camera, ZrTreeKit::CView& view, bool mirror);
    // View -1 the main camera, j a shadow split: true when the view needs a cull.
    bool SetupView(i32 view);
    bool Cull(i32 view);
    void UpdateLighting();
    // The opaque (or transparent) pass of the main view's visible trees.
    bool RenderOpaque(bool wireframe, bool transparent);
    bool RenderGrass(bool wireframe);
    // The current split's casters into its part of the shadow map (through the kit's shadow technique).
    bool RenderShadowSplit();
    // The Direct3D texture of the manager's shadow map, or null.
    static IDirect3DBaseTexture9* GetShadowTexture();
    void UpdateWind(f32 time);
    void SetWind(f32 strength, const f32* direction);
    void UpdateBillboards() {}
    void SetCurrentView(i32 view) { m_iCurrentView = view; }
    i32 GetCurrentView() const { return m_iCurrentView; }
    void MarkSplitUpToDate(u32 split)
    {
        if (split < MAX_SPLITS)
            m_abSplitUpToDate[split] = true;
    }
    bool IsSplitUpToDate(u32 split) const { return split < MAX_SPLITS && m_abSplitUpToDate[split]; }
    void EndKitFrame() { m_kKitForest.EndFrame(); }
    // Visible instances whose fader made them partly transparent in the last opaque pass.
    i32 GetTransparentInstanceCount() const { return m_iTransparentInstances; }

    ZrTreeKit::CForest& GetKitForest() { return m_kKitForest; }
    ZrTreeKit::CForestRI& GetKitForestRI() { return m_kKitForestRI; }
    ZrTreeKit::CView& GetMainView() { return m_kMainView; }
    const ZrTreeKit::CVisibleInstances& GetMainCull() const { return m_kMainCull; }
    const ZrTreeKit::CVisibleInstances& GetSplitCull(u32 split) const { return m_akSplitCull[split]; }
    bool IsMainCulled() const { return m_bMainCulled; }
    bool AreShadersLoaded() const { return m_bShadersLoaded; }
    u32 GetDrawCallCount() const { return m_uDrawCalls; }

    // Each visible instance's fader tests the target's box (centre, axes, half extents, scale); holding ones not.
    void TestVisibleInstances(const f32* centre, const f32 axes[3][3], const f32* halfExtents, const f32* scale,
                              bool allCorners);
    void UpdateInstanceAlphas();
    // The opacities stored in the last opaque pass, in visible order.
    const std::vector<f32>& GetInstanceAlphas() const { return m_pfInstanceAlphas; }

private:
    template <class F>
    void ForEachVisibleInstance(F&& visit);
    bool RenderGeometry(bool transparent);
    // The shadow configuration's split arrays to the kit when a map and a configuration are recorded, else none.
    void BeginShadowMap();
    void SetFillMode(bool wireframe);

    std::vector<ZrTreesBase*> m_aTreeModels; // the manager's cache owns them
    std::vector<f32> m_pfInstanceAlphas;
    ZrTreeKit::CForest m_kKitForest;
    ZrTreeKit::CForestRI m_kKitForestRI;
    ZrTreeKit::CView m_kMainView;
    ZrTreeKit::CVisibleInstances m_kMainCull;
    ZrTreeKit::CVisibleInstances m_akSplitCull[MAX_SPLITS];
    ZrTreeKit::CView m_akSplitView[MAX_SPLITS];
    ZrTreeKit::CView m_akSplitCullView[MAX_SPLITS];
    bool m_bShadersLoaded = false;
    bool m_bMainViewChanged = true, m_bSplitsMoved = true, m_bForceUpdate = true;
    i32 m_iCurrentView = MAIN_VIEW;
    f32 m_akLastSplitPosition[MAX_SPLITS][3] = {};
    bool m_bMainCulled = false;
    bool m_abSplitUpToDate[MAX_SPLITS] = {};
    i32 m_iTransparentInstances = 0;
    i32 m_eTransparencyMode = 0;
    bool m_bRenderBranches = true, m_bRenderFronds = true, m_bRenderLeafMeshes = true, m_bRenderLeafCards = true,
         m_bRenderBillboards = true;
    u32 m_uDrawCalls = 0;
};
