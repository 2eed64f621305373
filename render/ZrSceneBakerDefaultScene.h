// ZrSceneBakerDefaultScene: the standard scene of the scene baker: loads a scene description, finds its one camera
// and the objects to draw (also inside scene instances), brings them up to date once and builds the view click the
// baker draws into its off-screen target. The portrait and presentation scenes of the game derive from it.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "render/ZrSceneBaker.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrParameterTable.h"

#include <vector>

class ZrCamera;
class ZrEntity;
class ZrObject;
class ZrScene;
class ZrSceneObject;

class ZrSceneBakerDefaultScene : public ZrSceneBaker::Scene
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // What to load; the three values and two flags are kept for the baker's callers (defaults -1, false, true).
    struct Description
    {
        ZrPath m_kPath;
        i32 m_aiValues[3] = {-1, -1, -1};
        bool m_bFirstFlag = false;
        bool m_bSecondFlag = true;
    };

    ZrSceneBakerDefaultScene();
    // The path to load and the load context handed unchanged to the scene (may be null).
    ZrSceneBakerDefaultScene(const ZrPath& path, ZrTaskContext* context);
    ~ZrSceneBakerDefaultScene() override;

    // A new scene, loaded through LoadInto.
    bool LoadScene() override;
    bool UpdateScene() override;
    EnPointer<EnViewRenderClick> CreateViewRenderClick() override;
    // Loads the description into the scene, then takes it as TakeLoadedScene does.
    bool LoadInto(ZrScene* scene);
    // A scene the description was loaded into elsewhere (a worker's stream) is taken: its camera and objects found
    // and the view built (main thread); false (logged) without a renderer manager or a camera.
    virtual bool TakeLoadedScene(ZrScene* scene);

    const Description& GetDescription() const { return m_kDescription; }
    const ZrPath& GetPath() const { return m_kDescription.m_kPath; }
    void SetPath(const ZrPath& path) { m_kDescription.m_kPath = path; }
    ZrTaskContext* GetSource() const { return m_kSource.Get(); }
    // The values of the description's ${name} references, made on first use.
    ZrParameterTable* GetParameters();
    ZrCamera* GetCamera() const { return m_kCamera.Get(); }
    ZrScene* GetLoadedScene() const { return m_kLoadedScene.Get(); }
    En3DRenderView* GetRenderView() const { return m_spView; }
    const std::vector<ZrRefPtr<ZrEntity>>& GetEntities() const { return m_kEntities; }
    const std::vector<ZrRefPtr<ZrSceneObject>>& GetSceneObjects() const { return m_kSceneObjects; }
    const std::vector<ZrRefPtr<ZrObject>>& GetObjects() const { return m_kObjects; }

    // The click callbacks: with the Direct3D 9 renderer (its separate alpha states) or the Direct3D 10 renderer (the
    // alpha half of its blend description) the alpha channel accumulates coverage while the click draws; false
    // (nothing changed) with any other renderer, and the click is then skipped.
    static bool PreProcessClick(EnRenderClick* click, void* data);
    static void PostProcessClick(EnRenderClick* click, void* data);
    static bool RestoreAlphaBlending();

protected:
    // Adds the scene object's node to the view's roots and forces its level of detail; the derived scenes use it
    // for objects they add after the load.
    void PrepareSceneObject(ZrSceneObject* object);

    Description m_kDescription;
    ZrRefPtr<ZrTaskContext> m_kSource;
    ZrRefPtr<ZrParameterTable> m_kParameters;
    std::vector<ZrRefPtr<ZrEntity>> m_kEntities;
    std::vector<ZrRefPtr<ZrSceneObject>> m_kSceneObjects;
    std::vector<ZrRefPtr<ZrObject>> m_kObjects;
    ZrRefPtr<ZrScene> m_kLoadedScene;
    ZrRefPtr<ZrCamera> m_kCamera;
    EnPointer<En3DRenderView> m_spView;

private:
    // False when a second camera stopped the walk of this list.
    bool WalkObjects(const std::vector<ZrObject*>& objects, u32 depth);
};
