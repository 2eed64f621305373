// EnTestCuller: a culling process for tests that visits nodes without frustum tests and lists the leaves reached,
// so a test sees exactly which children a node chose and in which order.
#pragma once

#include "engine/main/EnCullingProcess.h"
#include "engine/main/EnNode.h"

#include <vector>

class EnTestCuller : public EnCullingProcess
{
public:
    EnTestCuller() : EnCullingProcess(&m_kVisible) {}
    void Process(EnCamera* pkCamera, EnAVObject* pkScene, VisibleArray* pkVisible) override
    {
        DoCulling(pkCamera, pkScene, pkVisible);
    }
    void PreProcess() override {}
    void PostProcess() override {}
    void ProcessObject(EnAVObject* pkObject) override
    {
        if (pkObject->GetFlag(EnAVObject::FLAG_IS_NODE))
            pkObject->OnVisible(*this);
        else
            m_kLeaves.push_back(pkObject);
    }
    // The leaves reached from the scene seen by the camera, in visiting order.
    std::vector<EnAVObject*> Run(EnCamera* pkCamera, EnAVObject* pkScene)
    {
        m_kLeaves.clear();
        Cull(pkCamera, pkScene, &m_kVisible);
        return m_kLeaves;
    }

    VisibleArray m_kVisible;
    std::vector<EnAVObject*> m_kLeaves;
};
