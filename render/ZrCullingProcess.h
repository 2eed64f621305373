// ZrCullingProcess: the game's culling process: an object whose flags share a bit with the exclude mask (the node
// visibility bits a view hides) is skipped with its subtree; any other object takes the frustum test.
#pragma once

#include "engine/mesh/EnMeshCullingProcess.h"

class ZrCullingProcess : public EnMeshCullingProcess
{
public:
    explicit ZrCullingProcess(VisibleArray* visible, u16 excludeMask = 0);

    void ProcessObject(EnAVObject* object) override;
    // The exclude mask decides the test too.
    bool GetRepeatableSettings(u64& settings) const override
    {
        EnMeshCullingProcess::GetRepeatableSettings(settings);
        settings |= u64(m_uExcludeMask) << 8;
        return true;
    }

    u16 GetExcludeMask() const { return m_uExcludeMask; }
    void SetExcludeMask(u16 mask) { m_uExcludeMask = mask; }

private:
    u16 m_uExcludeMask;
};
