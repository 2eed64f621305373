// ZrSceneBakerDefaultScene: the load and walk of a bake scene, its one update and its view click with the alpha
// coverage callbacks.
#include "render/ZrSceneBakerDefaultScene.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/d3d10/EnD3D10RenderStateManager.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnRenderer.h"
#include "platform/d3d9/ZrD3D9.h"
#include "render/ZrCullingProcess.h"
#include "render/ZrEnAlphaSortProcessor.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"

#include <cfloat>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSceneBakerDefaultScene, "ZrSceneBakerDefaultScene", ZrSceneBaker::Scene,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrSceneBakerDefaultScene, 6, nullptr)

namespace
{
// Instances inside instances stop here, as the scene's own modules do.
constexpr u32 MAX_INSTANCE_DEPTH = ZrScene::MAX_MODULE_DEPTH;

} // namespace

ZrSceneBakerDefaultScene::ZrSceneBakerDefaultScene() = default;

ZrSceneBakerDefaultScene::ZrSceneBakerDefaultScene(const ZrPath& path, ZrTaskContext* context) : m_kSource(context)
{
    m_kDescription.m_kPath = path;
}

ZrSceneBakerDefaultScene::~ZrSceneBakerDefaultScene()
{
    m_spView = nullptr;
    m_kCamera = nullptr;
    m_kEntities.clear();
    m_kSceneObjects.clear();
    m_kObjects.clear();
    m_kLoadedScene = nullptr;
    m_kParameters = nullptr;
    m_kSource = nullptr;
}

ZrParameterTable* ZrSceneBakerDefaultScene::GetParameters()
{
    if (!m_kParameters)
        m_kParameters.Reset(new ZrParameterTable());
    return m_kParameters.Get();
}

bool ZrSceneBakerDefaultScene::LoadScene()
{
    ZrRefPtr<ZrScene> scene(new ZrScene(m_kSource.Get()));
    return LoadInto(scene.Get());
}

bool ZrSceneBakerDefaultScene::LoadInto(ZrScene* scene)
{
    if (!scene)
        return false;
    ZrGameStream stream(scene, m_kParameters.Get(), ZrGameStream::MODE_LOAD);
    if (!stream.Load(m_kDescription.m_kPath, false))
        return false;
    return TakeLoadedScene(scene);
}

bool ZrSceneBakerDefaultScene::TakeLoadedScene(ZrScene* scene)
{
    if (!scene)
        return false;
    m_kLoadedScene.Reset(scene);
    m_kObjects.clear();
    for (const ZrRefPtr<ZrObject>& object : scene->GetModuleElements())
        m_kObjects.push_back(object);
    ZrRendererManager* manager = ZrRendererManager::Get();
    if (!manager) {
        ZR_LOG_WARNING("ZrSceneBakerDefaultScene::LoadScene: the renderer manager is not initialized; could not use "
                       "default culling process\n");
        return false;
    }
    m_spView = new En3DRenderView(nullptr, manager->GetCullingProcess(), true);
    m_kEntities.clear();
    m_kSceneObjects.clear();
    m_kCamera = nullptr;
    std::vector<ZrObject*> top;
    for (const ZrRefPtr<ZrObject>& object : m_kObjects)
        top.push_back(object.Get());
    WalkObjects(top, 0);
    if (!m_kCamera) {
        ZR_LOG_ERROR("ZrSceneBakerDefaultScene::LoadScene:no camera found in the portrait objects list\n");
        return false;
    }
    return true;
}

bool ZrSceneBakerDefaultScene::WalkObjects(const std::vector<ZrObject*>& objects, u32 depth)
{
    for (ZrObject* object : objects) {
        if (!object)
            continue;
        if (ZrCamera* camera = ZrRttiKindCast<ZrCamera>(object)) {
            if (m_kCamera) {
                // The first camera stays; what followed the second one in this list is left out.
                ZR_LOG_ERROR("ZrSceneBakerDefaultScene::LoadScene: multiple cameras found in the scene objects "
                             "list\n");
                return false;
            }
            m_kCamera.Reset(camera);
            m_spView->SetCamera(camera->GetEnCamera());
            m_kEntities.emplace_back(camera);
        } else if (ZrSceneObject* sceneObject = ZrRttiKindCast<ZrSceneObject>(object)) {
            m_kSceneObjects.emplace_back(sceneObject);
            PrepareSceneObject(sceneObject);
        } else if (ZrEntity* entity = ZrRttiKindCast<ZrEntity>(object)) {
            m_kEntities.emplace_back(entity);
            PrepareSceneObject(entity->GetSceneObject());
        } else if (ZrSceneInstance* instance = ZrSceneInstance::DynamicCast(object)) {
            ZrLinkProvider::Module* module = instance->GetActiveModule();
            if (!module || depth + 1 >= MAX_INSTANCE_DEPTH)
                continue;
            std::vector<ZrObject*> inner;
            for (u32 i = 0; i < module->GetElementCount(); ++i)
                inner.push_back(module->GetElement(i));
            WalkObjects(inner, depth + 1);
        }
    }
    return true;
}

void ZrSceneBakerDefaultScene::PrepareSceneObject(ZrSceneObject* object)
{
    ZrSceneGraphNode* node = object ? object->GetSceneGraphRoot() : nullptr;
    if (!node)
        return;
    // Written back unchanged: marks the graph dirty so that the one update places everything.
    node->SetLocalTransform(node->GetLocalTransform());
    if (EnAVObject* engine = node->GetEngineObject())
        if (m_spView)
            m_spView->AppendScene(engine);
    if (ZrModel* model = ZrRttiKindCast<ZrModel>(object)) {
        const u32 forced = ZrSettings::GetUintUnsafe("ZR_SCENE_BAKER_DEFAULT_FORCED_LOD");
        for (u32 i = model->GetLodCount(); i-- > 0;)
            model->SetLodRange(i, i <= forced ? 0.0f : FLT_MAX);
    }
}

bool ZrSceneBakerDefaultScene::UpdateScene()
{
    ZrUpdateContext context;
    context.SetUpdateTime(0.0f);
    for (const ZrRefPtr<ZrEntity>& entity : m_kEntities)
        if (ZrSceneObject* object = entity->GetSceneObject())
            if (ZrSceneGraph* graph = object->GetSceneGraph())
                graph->RequestUpdate(ZrSceneGraph::UPDATE_ALL_AFTER_LOAD);
    for (const ZrRefPtr<ZrSceneObject>& object : m_kSceneObjects)
        if (ZrSceneGraph* graph = object->GetSceneGraph())
            graph->RequestUpdate(ZrSceneGraph::UPDATE_ALL_AFTER_LOAD);
    ZrCamera* previous = context.GetCamera();
    context.SetCamera(m_kCamera.Get());
    for (const ZrRefPtr<ZrEntity>& entity : m_kEntities)
        entity->Update(context);
    for (const ZrRefPtr<ZrSceneObject>& object : m_kSceneObjects)
        object->Update(context);
    context.SetCamera(previous);
    return true;
}

EnPointer<EnViewRenderClick> ZrSceneBakerDefaultScene::CreateViewRenderClick()
{
    EnPointer<EnViewRenderClick> click(new EnViewRenderClick());
    if (m_spView)
        click->AppendView(m_spView);
    click->SetProcessor(new ZrEnAlphaSortProcessor(false));
    click->SetBackgroundColor(EnColorA(0.0f, 0.0f, 0.0f, 0.0f));
    click->SetClearMode(EnRenderer::CLEAR_ALL);
    click->SetUseRendererBackgroundColor(false);
    click->SetPreProcessingCallback(&PreProcessClick, nullptr);
    click->SetPostProcessingCallback(&PostProcessClick, nullptr);
    return click;
}

namespace
{
// The Direct3D 10 renderer itself (by class: a renderer only answering its kind has no state manager), or null.
EnD3D10RenderStateManager* Direct3D10States()
{
    EnD3D10Renderer* renderer = EnDynamicCast<EnD3D10Renderer>(EnRenderer::GetRenderer());
    return renderer ? renderer->GetRenderStateManager() : nullptr;
}

// The alpha half of a Direct3D 10 blend description: source, destination and operation.
constexpr u32 ALPHA_BLEND_FIELDS = 0x1000 | 0x2000 | 0x4000;

void SetDirect3D10AlphaBlend(EnD3D10RenderStateManager* states, D3D10_BLEND source, D3D10_BLEND destination)
{
    D3D10_BLEND_DESC desc = states->GetBlendDesc();
    desc.SrcBlendAlpha = source;
    desc.DestBlendAlpha = destination;
    desc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    states->SetBlendFields(desc, ALPHA_BLEND_FIELDS);
}
} // namespace

bool ZrSceneBakerDefaultScene::PreProcessClick(EnRenderClick*, void*)
{
    // Direct3D 10 always blends alpha by its own factors: the same coverage through them. Answering false there
    // would skip the whole click, and the bake would read back a target never cleared nor drawn.
    if (EnD3D10RenderStateManager* states = Direct3D10States()) {
        SetDirect3D10AlphaBlend(states, D3D10_BLEND_ONE, D3D10_BLEND_INV_SRC_ALPHA);
        return true;
    }
    // The engine's answer: the recording renderer also reports the Direct3D 9 kind, and is no Direct3D 9 renderer.
    EnDX9Renderer* renderer = EnDX9Renderer::GetDX9Renderer();
    EnDX9RenderStateCache* cache = renderer ? renderer->GetRenderStateCache() : nullptr;
    if (!cache)
        return false;
    cache->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, 1);
    cache->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
    cache->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_INVSRCALPHA);
    cache->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
    return true;
}

void ZrSceneBakerDefaultScene::PostProcessClick(EnRenderClick*, void*)
{
    RestoreAlphaBlending();
}

bool ZrSceneBakerDefaultScene::RestoreAlphaBlending()
{
    if (EnD3D10RenderStateManager* states = Direct3D10States()) {
        // Back to the renderer's own alpha factors (its default blend description's).
        const D3D10_BLEND_DESC& defaults = states->GetDefaultBlendDesc();
        SetDirect3D10AlphaBlend(states, defaults.SrcBlendAlpha, defaults.DestBlendAlpha);
        return true;
    }
    EnDX9Renderer* renderer = EnDX9Renderer::GetDX9Renderer();
    EnDX9RenderStateCache* cache = renderer ? renderer->GetRenderStateCache() : nullptr;
    if (!cache)
        return false;
    if (cache->GetRenderState(D3DRS_SEPARATEALPHABLENDENABLE) != 0)
        cache->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, 0);
    return true;
}
