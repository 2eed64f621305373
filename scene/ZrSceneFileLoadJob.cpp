// ZrSceneFileLoadJob: the job's own stream and its run.
#include "scene/ZrSceneFileLoadJob.h"

#include "core/ZrAllocator.h"
#include "scene/ZrScene.h"

#include <new>

ZrSceneFileLoadJob::ZrSceneFileLoadJob() : m_kLabel("")
{
    void* block = ZrAllocator::Alloc(sizeof(ZrGameStream), alignof(ZrGameStream));
    m_pStream = block ? new (block) ZrGameStream(nullptr, nullptr, ZrGameStream::MODE_IDLE) : nullptr;
}

ZrSceneFileLoadJob::~ZrSceneFileLoadJob()
{
    if (m_pStream) {
        m_pStream->~ZrGameStream();
        ZrAllocator::Free(m_pStream);
    }
}

void ZrSceneFileLoadJob::Run()
{
    m_bLoaded = false;
    if (m_pStream)
        m_bLoaded = m_pStream->Load(m_kPath, false);
}

ZrParameterTable* ZrSceneFileLoadJob::GetParameters() const
{
    return m_pStream ? m_pStream->GetParameters() : nullptr;
}

ZrTaskContext* ZrSceneFileLoadJob::GetTaskContext() const
{
    return GetScene() ? GetScene()->GetTaskContext() : nullptr;
}
