// ZrKitSceneShot: a model of the menu's kit scene (the footballer, the logo) drawn alone on the OpenGL device
// offscreen, under an ambient light of 1.0 (no diffuse or specular), seen by a camera 2.6 m before one mesh's centre
// (the shirt by default) on the side the model faces (its local -y) or another side, the far level of detail culled;
// one frame's screenshot, saved as NAME.png under $BTV_DX9_SHOT_DIR when set.
#pragma once

#include "app/ZrGameStream.h"
#include "app/ZrRendererManager.h"
#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "render/ZrCullingProcess.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrScriptManager.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/EnOffscreenRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

class ZrKitSceneShot
{
public:
    explicit ZrKitSceneShot(EnOffscreenRenderer& renderer) : m_rRenderer(renderer) {}

    // The menu's kit scene loaded as the menu loads it (ZR_KIT_EDITOR_SCENE_PATH); null when it does not load.
    static ZrRefPtr<ZrScene> LoadKitScene()
    {
        ZrStringBase16 path;
        if (!ZrSettings::GetValue64("ZR_KIT_EDITOR_SCENE_PATH", ZrSettings::RIGHTS_MASK, &path))
            return ZrRefPtr<ZrScene>();
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        if (!stream.Load(ZrPath(ZrString16(path)), false))
            return ZrRefPtr<ZrScene>();
        return ZrRefPtr<ZrScene>(stream.GetScene());
    }
    // The scene's first object of the class (T or a kind of it), or null.
    template <class T>
    static T* FindInScene(ZrScene* scene, const char* className)
    {
        const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName(className));
        return type && scene ? static_cast<T*>(scene->FindObjectOfType(type)) : nullptr;
    }
    // The scripts' objects collected and let go now, while the engine their textures live in still runs (the game
    // does this every frame and before it stops).
    static void ReleaseScriptObjects()
    {
        if (ZrScriptManager* scripts = ZrScriptManager::Get()) {
            scripts->CollectAllGarbage();
            scripts->DestroyAllDeferred();
        }
    }
    ~ZrKitSceneShot() { Drop(); }
    ZrKitSceneShot(const ZrKitSceneShot&) = delete;
    ZrKitSceneShot& operator=(const ZrKitSceneShot&) = delete;

    // The frame's steps: first (when given; the texture movies' step, as the game's frame begins with it), then the
    // model.
    // The camera stands on the model's local side given (its front, -y, by default).
    bool Frame(ZrModel* model, const char* mesh = "L0_PlayerShortTShirt", EnRenderStep* first = nullptr,
               const EnPoint3& side = EnPoint3(0.0f, -1.0f, 0.0f))
    {
        ZrSceneGraphNode* root = model ? model->GetSceneGraphRoot() : nullptr;
        m_spRoot = root ? EnDynamicCast<EnNode>(root->GetEngineObject()) : nullptr;
        ZrMesh* shirt = model ? model->GetMeshByName(ZrString8(mesh)) : nullptr;
        if (!m_spRoot || !shirt)
            return false;
        m_pShirt = shirt->GetEngineObject();
        // The far level of detail is the model's to switch; only the near one is seen here.
        for (const char* far : {"L1_PlayerShortTShirt", "L1_PlayerShorts", "L1_LongSocks", "L1_PlayerShoes",
                                "L1_PlayerSkin", "L1_PlayerHead", "L1_PlayerHair"})
            if (EnAVObject* object = m_spRoot->GetObjectByName(EnFixedString(far)))
                object->SetAppCulled(true);
        m_spAmbient = new EnAmbientLight;
        m_spAmbient->SetAmbientColor(EnColor(1.0f, 1.0f, 1.0f));
        m_spAmbient->SetDiffuseColor(EnColor(0.0f, 0.0f, 0.0f));
        m_spAmbient->SetSpecularColor(EnColor(0.0f, 0.0f, 0.0f));
        m_spRoot->AttachChild(m_spAmbient);
        m_spAmbient->AttachAffectedNode(m_spRoot);
        EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
        UpdateSkins();
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();

        const EnPoint3 centre = m_pShirt->GetWorldBound().m_kCenter;
        const EnPoint3 front = m_spRoot->GetWorldRotate() * side;
        m_spCamera = new EnCamera;
        m_spCamera->SetTranslate(centre + front * 2.6f);
        m_spCamera->SetViewFrustum(EnFrustum(-0.2f, 0.2f, 0.15f, -0.15f, 1.0f, 100.0f, false));
        m_spCamera->UpdateWithProcess(*process);
        if (!m_spCamera->LookAtWorldPoint(centre, EnPoint3(0.0f, 0.0f, 1.0f)))
            return false;
        m_spCamera->UpdateWithProcess(*process);
        EnPointer<En3DRenderView> view =
            new En3DRenderView(m_spCamera, new ZrCullingProcess(nullptr, ZrRendererManager::BuildExcludeMask()));
        view->AppendScene(m_spRoot);
        EnPointer<EnViewRenderClick> click = new EnViewRenderClick;
        click->AppendView(view);
        click->SetClearMode(EnRenderer::CLEAR_ALL);
        EnPointer<EnDefaultClickRenderStep> step = new EnDefaultClickRenderStep;
        step->GetRenderClicks().AddTail(click);
        m_spFrame = new EnRenderFrame;
        if (first)
            m_spFrame->AppendRenderStep(first);
        m_spFrame->AppendRenderStep(step);
        return true;
    }
    // One frame on a clear of the colour (black by default); its screenshot.
    EnPointer<EnPixelData> Shoot(const char* name, const EnColor& clear = EnColor(0.0f, 0.0f, 0.0f))
    {
        UpdateSkins();
        m_spRoot->UpdateProperties();
        m_rRenderer.Get()->SetBackgroundColor(clear);
        m_spFrame->Draw();
        EnPointer<EnPixelData> shot(m_rRenderer.Get()->TakeScreenShot(nullptr, nullptr));
        if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
            m_rRenderer.Get()->SaveScreenShot((std::string(dir) + "/" + name + ".png").c_str(), 1);
        m_spFrame->Display();
        return shot;
    }
    // An update at a new time with the mesh process: the skins compute their bone matrices where the model stands
    // now (an update at an unchanged time computes none).
    void UpdateSkins()
    {
        EnPointer<EnUpdateProcess> process = new EnMeshUpdateProcess;
        m_fSkinTime += 1.0f;
        process->SetTime(m_fSkinTime);
        m_spRoot->UpdateWithProcess(*process);
    }
    // The shirt's local point (its mesh's own frame) on the screen, through the last frame's camera.
    bool ProjectShirtPoint(const EnPoint3& local, f32& x, f32& y) const
    {
        const EnTransform& world = m_pShirt->GetWorldTransform();
        const EnPoint3 at = world.m_kRotate * (local * world.m_fScale) + world.m_kTranslate;
        return m_rRenderer.Project(at, x, y);
    }
    // The model's local point (its root's frame) on the screen, through the last frame's camera.
    bool ProjectModelPoint(const EnPoint3& local, f32& x, f32& y) const
    {
        return m_rRenderer.Project(m_spRoot->GetWorldTransform().TransformPoint(local), x, y);
    }
    // The shirt's centre in its mesh's own frame (the camera looks at it).
    EnPoint3 ShirtCentreLocal() const
    {
        const EnTransform& world = m_pShirt->GetWorldTransform();
        const EnPoint3 offset = m_pShirt->GetWorldBound().m_kCenter - world.m_kTranslate;
        return world.m_kRotate.Transpose() * offset * (1.0f / world.m_fScale);
    }
    static ::testing::AssertionResult Near(const EnOffscreenRenderer& renderer, const EnPixelData* shot, u32 x, u32 y,
                                           const ZrColorAlpha& want)
    {
        const f32 w[3] = {want.GetR(), want.GetG(), want.GetB()};
        for (u32 c = 0; c < 3; ++c)
            if (std::abs(f32(renderer.Channel(shot, x, y, c)) - 255.0f * w[c]) > 3.0f)
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << int(renderer.Channel(shot, x, y, 0)) << " "
                       << int(renderer.Channel(shot, x, y, 1)) << " " << int(renderer.Channel(shot, x, y, 2))
                       << ", colour " << 255.0f * w[0] << " " << 255.0f * w[1] << " " << 255.0f * w[2];
        return ::testing::AssertionSuccess();
    }
    void Drop()
    {
        m_spFrame = nullptr;
        m_spCamera = nullptr;
        if (m_spRoot && m_spAmbient)
            m_spRoot->DetachChild(m_spAmbient);
        m_spAmbient = nullptr;
        m_spRoot = nullptr;
        m_pShirt = nullptr;
    }

private:
    EnOffscreenRenderer& m_rRenderer;
    EnPointer<EnNode> m_spRoot;
    f32 m_fSkinTime = 0.0f;
    EnAVObject* m_pShirt = nullptr;
    EnPointer<EnAmbientLight> m_spAmbient;
    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnRenderFrame> m_spFrame;
};
