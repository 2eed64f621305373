// ZrRenderClick: the game's render click: a level component wrapping an engine click, which the level keeps, adds to
// the renderer's frame while it renders and indexes by the names of its 3D render views. A step-bound click goes to
// the frame slot of its step. Nodes name the view they belong to through their "RenderView" extra data.
#pragma once

#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "render/ZrEnAlphaSortProcessor.h"
#include "scene/ZrComponent.h"

class EnAVObject;
class EnCamera;
class ZrCullingProcess;
class ZrRendererManager;
class ZrSceneGraphNode;

class ZrRenderClick : public ZrLevelComponent
{
public:
    enum EStep : u32
    {
        STEP_PRE_PROCESS = 0,
        STEP_OPAQUE = 1,
        STEP_TRANSPARENT = 2,
        STEP_UNFILTERED = 3,
        STEP_HUD = 4,
    };

    explicit ZrRenderClick(EnRenderClick* click = nullptr);
    ~ZrRenderClick() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The level registers the click (and its named views).
    bool OnTargetAttach() override;
    // Unregistered unless everything is being detached at once.
    bool OnTargetDetach(bool bulk) override;

    // Called by the level while it renders; the base goes to no slot of its own.
    virtual void AttachToRenderer(ZrRendererManager*) {}
    virtual void DetachFromRenderer(ZrRendererManager*) {}

    EnRenderClick* GetClick() const { return m_spClick; }
    void SetClick(EnRenderClick* click) { m_spClick = click; }
    // The click's 3D views (none unless it is a view click).
    void GetRenderViews(std::vector<En3DRenderView*>& out) const;

    // The "RenderView" extra data of an engine object: true with the view's name for a name binding; false without
    // one, and with one line for a binding of another type.
    static bool GetRenderViewName(EnAVObject* object, EnFixedString& name);
    // Replaces any binding; an empty name removes it.
    static void SetRenderViewName(EnAVObject* object, const char* name);
    // The view a pointer binding holds; null for none, for a name binding and for another type (logged).
    static En3DRenderView* GetRenderView(EnAVObject* object);
    // Replaces any binding with one holding the view itself; null removes it.
    static void SetRenderView(EnAVObject* object, En3DRenderView* view);
    // The scene-graph node of a game object: an entity's root, a scene object's own root; null (logged) for anything
    // else.
    static ZrSceneGraphNode* GetSceneGraphNode(ZrObject* object);

private:
    EnPointer<EnRenderClick> m_spClick;
};

// A click bound to one frame slot by its step.
class ZrStepRenderClick : public ZrRenderClick
{
public:
    ZrStepRenderClick(EnRenderClick* click, EStep step);
    ~ZrStepRenderClick() override;

    void AttachToRenderer(ZrRendererManager* renderer) override;
    void DetachFromRenderer(ZrRendererManager* renderer) override;
    EStep GetStep() const { return m_eStep; }
    // The renderer pass of a step; none for an unknown step.
    static bool GetPass(EStep step, u32& pass);
    // Its own processor, not deferred: the click's blended geometry draws back to front at the click's end.
    ZrEnAlphaSortProcessor* GetAlphaSorter() const { return m_spAlphaSorter; }

private:
    EStep m_eStep;
    EnPointer<ZrEnAlphaSortProcessor> m_spAlphaSorter;
};

// A HUD-slot click drawing what one camera sees of its scenes (models over the user interface), culled by frustum
// and by the renderer manager's exclude mask.
class ZrOverlayRenderClick : public ZrStepRenderClick
{
public:
    static constexpr u32 VISIBLE_CAPACITY = 1024;

    ZrOverlayRenderClick(EnCamera* camera, const char* name);
    ~ZrOverlayRenderClick() override;

    En3DRenderView* GetView() const { return m_spView; }
    ZrCullingProcess* GetCullingProcess() const;

private:
    EnCullingProcess::VisibleArray* m_pkVisibleSet;
    EnPointer<En3DRenderView> m_spView;
};
