// ZrVirtualCameraManager: the virtual camera, switched in place of the level's camera, and its culling process.
#include "screens/match/cameras/ZrVirtualCameraManager.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "engine/frame/EnRenderView.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneNames.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrVirtualCameraManager, "ZrVirtualCameraManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrVirtualCameraManager, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrVirtualCameraManager::Descriptor, "ZrVirtualCameraManager::Descriptor", ZrDescriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrVirtualCameraManager_Descriptor, 6, nullptr)

namespace
{
ZrInputTriggerName s_kVirtualCameraSwitch("ZR_VIRTUAL_CAMERA_SWITCH");
constexpr ZrConstString16 VIRTUAL_CAMERA_CONTROLLER{u"controller"};

// A camera's enabled flag is its entity's running flag.
bool IsCameraEnabled(const ZrCamera* camera)
{
    return camera->IsRunning();
}

void SetCameraEnabled(ZrCamera* camera, bool enabled)
{
    camera->SetRunning(enabled);
}

// The renderer's own culling hides what its views hide; the virtual camera's does the same.
u16 RendererExcludeMask()
{
    const ZrRendererManager* renderer = ZrRendererManager::Get();
    const ZrCullingProcess* culling = renderer ? renderer->GetCullingProcess() : nullptr;
    return culling ? culling->GetExcludeMask() : 0;
}
} // namespace

ZrVirtualCameraCullingProcess::ZrVirtualCameraCullingProcess()
    : ZrCullingProcess(&m_kOwnVisible, RendererExcludeMask()), m_kOwnVisible(VISIBLE_CAPACITY)
{
}

ZrVirtualCameraCullingProcess::~ZrVirtualCameraCullingProcess() = default;

void ZrVirtualCameraCullingProcess::Process(EnCamera* camera, EnAVObject* scene, VisibleArray* visible)
{
    EnCamera* culling = m_pCullingCamera ? m_pCullingCamera->GetEnCamera() : nullptr;
    ZrCullingProcess::Process(culling ? culling : camera, scene, visible);
}

bool ZrVirtualCameraManager::Descriptor::StreamLoad(ZrGameStream& stream)
{
    m_kControllers.clear();
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    for (u32 i = 0; node && i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        if (!(child->GetName() == VIRTUAL_CAMERA_CONTROLLER))
            continue;
        ZrRefPtr<ZrObject> object =
            stream.LoadObject(child, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                              ZrCameraController::GetStaticRtti(), ZrCameraController::GetStaticRtti());
        if (!object)
            return false;
        m_kControllers.push_back(ZrRefPtr<ZrCameraController>(static_cast<ZrCameraController*>(object.Get())));
    }
    return true;
}

bool ZrVirtualCameraManager::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    for (const ZrRefPtr<ZrCameraController>& controller : m_kControllers) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(VIRTUAL_CAMERA_CONTROLLER);
        if (!stream.SaveObject(child.Get(), controller.Get(), ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH))
            return false;
    }
    return true;
}

bool ZrVirtualCameraManager::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrLevelComponent::StreamInit(descriptor, context))
        return false;
    const Descriptor* own = ZrRttiKindCast<Descriptor>(descriptor);
    if (!own)
        return true;
    return SetControllers(own->m_kControllers.data(), static_cast<u32>(own->m_kControllers.size()));
}

void ZrVirtualCameraManager::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

ZrVirtualCameraManager::ZrVirtualCameraManager()
    : m_spCulling(new ZrVirtualCameraCullingProcess()), m_kVirtualCamera(new ZrCamera())
{
    SetName(ZrString8("VirtualCameraManager"));
    m_kVirtualCamera->SetName(ZrString8("VirtualCamera"));
}

ZrVirtualCameraManager::~ZrVirtualCameraManager()
{
    if (m_spCulling)
        m_spCulling->SetCullingCamera(nullptr);
}

bool ZrVirtualCameraManager::SetControllers(const ZrRefPtr<ZrCameraController>* controllers, u32 count)
{
    m_kVirtualCamera->SetActiveController(nullptr);
    m_kVirtualCamera->DetachAllComponents(false);
    for (u32 i = 0; i < count; ++i)
        if (!controllers[i] || !m_kVirtualCamera->AttachComponent(controllers[i].Get(), 0))
            return false;
    return true;
}

ZrCamera* ZrVirtualCameraManager::GetTargetCamera() const
{
    ZrLevel* level = GetLevel();
    if (!level) {
        ZR_LOG_ERROR("%s", "ZrVirtualCameraManager::Update - no level attached\n");
        return nullptr;
    }
    ZrCamera* camera = level->GetActiveCamera();
    if (!camera)
        ZR_LOG_ERROR("%s", "ZrVirtualCameraManager::Update - target level has no active camera\n");
    return camera;
}

void ZrVirtualCameraManager::ApplyCullingCamera()
{
    ZrLevel* level = GetLevel();
    if (!level)
        return;
    m_spCulling->SetCullingCamera(m_bCullFromLevelCamera ? level->GetActiveCamera() : m_kVirtualCamera.Get());
}

void ZrVirtualCameraManager::SetCullFromLevelCamera(bool fromLevel)
{
    m_bCullFromLevelCamera = fromLevel;
    ApplyCullingCamera();
}

bool ZrVirtualCameraManager::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    ApplyCullingCamera();
    ZrLevel* level = GetLevel();
    ZrActivity* main = level ? level->GetMainActivity() : nullptr;
    return main && m_kVirtualCamera->AttachToActivity(main);
}

bool ZrVirtualCameraManager::OnTargetDetach(bool bulk)
{
    bool result = true;
    if (!bulk) {
        if (m_bAttached)
            DetachVirtualCamera();
        result = m_kVirtualCamera->GetActivity() ? m_kVirtualCamera->DetachFromActivity(false) : false;
    }
    m_spCulling->SetCullingCamera(nullptr);
    ZrLevelComponent::OnTargetDetach(bulk);
    return result;
}

void ZrVirtualCameraManager::Update(ZrUpdateContext&)
{
    // A press is the trigger's change to held.
    const bool held = s_kVirtualCameraSwitch.GetBoolValue();
    const bool pressed = held && !m_bSwitchHeld;
    m_bSwitchHeld = held;
    if (!pressed)
        return;
    if (m_bAttached)
        DetachVirtualCamera();
    else
        AttachVirtualCamera();
}

bool ZrVirtualCameraManager::AttachVirtualCamera()
{
    if (m_bAttached) {
        ZR_LOG_WARNING("%s", "ZrVirtualCameraManager::AttachVirtualCamera - the virtual camera is already attached\n");
        return false;
    }
    ZrCamera* target = GetTargetCamera();
    if (!target)
        return false;
    SetCameraEnabled(m_kVirtualCamera.Get(), IsCameraEnabled(target));
    SetCameraEnabled(target, false);
    m_kVirtualCamera->SetTransform(target->GetTransform());
    ZrLevel* level = GetLevel();
    if (En3DRenderView* view = level->GetMainRenderView()) {
        m_spViewCulling = view->GetCullingProcess();
        view->SetCullingProcess(m_spCulling);
    }
    level->SetOverrideCamera(m_kVirtualCamera.Get());
    m_bAttached = true;
    return true;
}

bool ZrVirtualCameraManager::DetachVirtualCamera()
{
    if (!m_bAttached) {
        ZR_LOG_WARNING("%s", "ZrVirtualCameraManager::DetachVirtualCamera - the virtual camera is not attached\n");
        return false;
    }
    ZrCamera* target = GetTargetCamera();
    if (!target)
        return false;
    SetCameraEnabled(target, IsCameraEnabled(m_kVirtualCamera.Get()));
    SetCameraEnabled(m_kVirtualCamera.Get(), false);
    ZrLevel* level = GetLevel();
    if (En3DRenderView* view = level->GetMainRenderView()) {
        // The renderer's default process; without a renderer manager the view's own from before.
        const ZrRendererManager* renderer = ZrRendererManager::Get();
        view->SetCullingProcess(renderer && renderer->GetCullingProcess() ? renderer->GetCullingProcess()
                                                                          : m_spViewCulling.Get());
    }
    m_spViewCulling = nullptr;
    level->SetOverrideCamera(nullptr);
    m_bAttached = false;
    return true;
}
