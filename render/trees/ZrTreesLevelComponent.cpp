// ZrTreesLevelComponent: the start-up job runs InitGraphics off the main thread on the renderer's workers; the main
// thread only polls the workflow's state.
#include "render/trees/ZrTreesLevelComponent.h"

#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "render/trees/ZrTreesManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesLevelComponent, "ZrTreesLevelComponent", ZrLevelComponent, RTTI_MODULE_TREES,
                             28, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesLevelComponent::Descriptor, "ZrTreesLevelComponent::Descriptor", ZrDescriptor,
                             RTTI_MODULE_TREES, 29, 6, nullptr)

namespace
{
const ZrConstString16 NAME_TREES_CONFIG_PATH(u"configPath");
} // namespace

bool ZrTreesLevelComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    return ZrDescriptor::StreamLoad(stream) &&
           stream.ReadPathAttribute(stream.GetCurrentLoadNode(), NAME_TREES_CONFIG_PATH, m_kConfigPath);
}

bool ZrTreesLevelComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    return ZrDescriptor::StreamSave(stream) &&
           stream.WritePathAttribute(stream.GetCurrentSaveNode(), NAME_TREES_CONFIG_PATH, m_kConfigPath);
}

ZrTreesLevelComponent::ZrTreesLevelComponent() = default;

ZrTreesLevelComponent::~ZrTreesLevelComponent()
{
    if (m_pStartupWorkflow) {
        if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
            if (!scheduler->CancelWorkflow(m_pStartupWorkflow) &&
                m_pStartupWorkflow->GetState() == ZrTaskWorkflow::STATE_PENDING)
                m_pStartupWorkflow->Wait();
        m_pStartupWorkflow->Release();
    }
}

void ZrTreesLevelComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrTreesLevelComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrLevelComponent::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        if (ZrTreesManager* manager = ZrTreesManager::GetInstance())
            manager->LoadConfiguration(static_cast<Descriptor*>(descriptor)->m_kConfigPath);
    return true;
}

void ZrTreesLevelComponent::RunStartup()
{
    if (ZrTreesManager* manager = ZrTreesManager::GetInstance())
        manager->InitGraphics();
}

bool ZrTreesLevelComponent::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ZrTask* task = scheduler ? ZrTask::Create() : nullptr;
    if (!task) {
        // Without the task system the graphics start here.
        RunStartup();
        return true;
    }
    task->SetJob(&m_kStartupJob);
    task->SetAffinityMask(ZrTaskScheduler::RENDERER_KIND_MASK);
    ZrTaskWorkflow* workflow = ZrTaskWorkflow::CreateWithTask(task);
    task->Release();
    if (!workflow || !scheduler->SubmitWorkflow(workflow)) {
        ZR_LOG_WARNING("The trees start-up job cannot be submitted; the trees start now\n");
        if (workflow)
            workflow->Release();
        RunStartup();
        return true;
    }
    m_pStartupWorkflow = workflow;
    return true;
}

void ZrTreesLevelComponent::Update(ZrUpdateContext& context)
{
    if (m_pStartupWorkflow) {
        if (m_pStartupWorkflow->GetState() != ZrTaskWorkflow::STATE_DONE &&
            m_pStartupWorkflow->GetState() != ZrTaskWorkflow::STATE_CANCELLED)
            return;
        m_pStartupWorkflow->Release();
        m_pStartupWorkflow = nullptr;
    }
    if (ZrTreesManager* manager = ZrTreesManager::GetInstance()) {
        manager->SetLevel(GetLevel());
        manager->Update(context);
    }
}

bool ZrTreesLevelComponent::OnTargetDetach(bool bulk)
{
    if (m_pStartupWorkflow) {
        if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
            if (!scheduler->CancelWorkflow(m_pStartupWorkflow) &&
                m_pStartupWorkflow->GetState() == ZrTaskWorkflow::STATE_PENDING)
                m_pStartupWorkflow->Wait();
        m_pStartupWorkflow->Release();
        m_pStartupWorkflow = nullptr;
    }
    if (ZrTreesManager* manager = ZrTreesManager::GetInstance()) {
        manager->SetCamera(nullptr);
        manager->ReleaseGraphics();
    }
    return ZrLevelComponent::OnTargetDetach(bulk);
}
