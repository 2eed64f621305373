// EnMeshUpdateProcess: the process an update pass hands to every object it visits, carrying what meshes need: the
// update time and the switches for controllers and modifiers. The workflow manager joins with the task pool.
#pragma once

class EnMeshUpdateProcess
{
public:
    EnMeshUpdateProcess() = default;
    EnMeshUpdateProcess(const EnMeshUpdateProcess&) = delete;
    EnMeshUpdateProcess& operator=(const EnMeshUpdateProcess&) = delete;
    virtual ~EnMeshUpdateProcess();

    float GetTime() const { return m_fTime; }
    void SetTime(float time) { m_fTime = time; }

    float m_fTime = 0.0f;
    bool m_bUpdateControllers = true;
    bool m_bSubmitModifiers = true;
};
