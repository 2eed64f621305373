// ZrTestBakeQueue: the task context a bake test hands its requests, made at first use with a workflow group of its
// own, and the renderer's job queue run on the test's thread until that context's work is done (workers do the rest).
#pragma once

#include "core/ZrPerfTimer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrTaskContext.h"

#include <gtest/gtest.h>

class ZrTestBakeQueue
{
public:
    ZrTaskContext* Context()
    {
        if (!m_spContext) {
            m_spContext = new ZrTaskContext();
            ZrTaskWorkflowGroup* group = ZrTaskWorkflowGroup::Create(true);
            m_spContext->SetWorkflowGroup(group);
            group->Release();
        }
        return m_spContext.Get();
    }

    void RunBakes()
    {
        ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
        ASSERT_NE(scheduler, nullptr);
        ZrTaskJobSlot* render = scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK);
        for (u32 round = 0; !Context()->IsDone() && round < 100000; ++round)
            if (!scheduler->RunTasks(render, 1))
                ZrSleep(1);
        scheduler->DestroyJobSlot(render);
        EXPECT_TRUE(Context()->IsDone());
    }

    void Reset() { m_spContext = nullptr; }

private:
    ZrRefPtr<ZrTaskContext> m_spContext;
};
