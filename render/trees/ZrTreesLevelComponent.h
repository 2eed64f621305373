// ZrTreesLevelComponent: ties the trees to a level: loads the level's trees configuration, starts the trees'
// graphics on the renderer's job queue when the level is attached, drives the trees manager each update step once
// that job has ended and releases the graphics when the level goes.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrTask.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

class ZrTaskWorkflow;

class ZrTreesLevelComponent : public ZrLevelComponent
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // The base's, then the "configPath" path attribute.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;
        ZrPath m_kConfigPath;
    };

    ZrTreesLevelComponent();
    ~ZrTreesLevelComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The base's, then the trees manager's LoadConfiguration with the descriptor's path.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The base attach, then a job on the renderer's queue (mask 2) that initialises the trees' graphics.
    bool OnTargetAttach() override;
    // Skipped while the start-up job runs; then the level and the step go to the trees manager.
    void Update(ZrUpdateContext& context) override;
    // The start-up job cancelled, the camera cleared and the graphics released, then the base detach.
    bool OnTargetDetach(bool bulk) override;

    ZrTaskWorkflow* GetStartupWorkflow() const { return m_pStartupWorkflow; }

private:
    void RunStartup();

    ZrTaskMemberJob<ZrTreesLevelComponent> m_kStartupJob{this, &ZrTreesLevelComponent::RunStartup};
    ZrTaskWorkflow* m_pStartupWorkflow = nullptr; // counted
};
