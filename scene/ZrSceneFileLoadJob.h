// ZrSceneFileLoadJob: loads one object file through an object stream of its own, as a job of the task system, so that
// the result can be read once the task has finished. Nothing else touches its stream and scene during the run.
#pragma once

#include "app/ZrGameStream.h"
#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrTask.h"

class ZrParameterTable;
class ZrTaskContext;

class ZrSceneFileLoadJob : public ZrTaskJob
{
public:
    ZrSceneFileLoadJob();
    ~ZrSceneFileLoadJob() override;
    ZrSceneFileLoadJob(const ZrSceneFileLoadJob&) = delete;
    ZrSceneFileLoadJob& operator=(const ZrSceneFileLoadJob&) = delete;

    // The task's call.
    void Invoke() override { Run(); }
    // Loads the file into the stream's scene, keeping the parameters set beforehand; the result is IsLoaded.
    virtual void Run();

    bool IsLoaded() const { return m_bLoaded; }
    void SetPath(const ZrPath& path) { m_kPath = path; }
    const ZrPath& GetPath() const { return m_kPath; }
    void SetLabel(ZrLabel8 label) { m_kLabel = label; }
    ZrLabel8 GetLabel() const { return m_kLabel; }
    // Set before the run: the values of the file's ${name} references.
    ZrParameterTable* GetParameters() const;
    // The task context of the stream's scene, which the file's objects use for their own loading work.
    ZrTaskContext* GetTaskContext() const;
    ZrGameStream* GetStream() const { return m_pStream; }
    ZrScene* GetScene() const { return m_pStream ? m_pStream->GetScene() : nullptr; }

private:
    ZrPath m_kPath;
    ZrLabel8 m_kLabel;
    ZrGameStream* m_pStream;
    bool m_bLoaded = false;
};
