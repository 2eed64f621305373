// EnBSPNode: a node with a left and a right child separated by a plane, culled in view order.
#pragma once

#include "engine/main/EnNode.h"

class EnBSPNode : public EnNode
{
    EN_DECLARE_RTTI(EnBSPNode)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    EnBSPNode() : EnNode(2) {}

    void UpdateWorldData() override;
    // The child on the camera's side is culled last, so it draws over the other.
    void OnVisible(EnCullingProcess& kProcess) override;

    const EnPlane& GetModelPlane() const { return m_kModelPlane; }
    void SetModelPlane(const EnPlane& k) { m_kModelPlane = k; }
    const EnPlane& GetWorldPlane() const { return m_kWorldPlane; }

    static EnObject* CreateObject(const char* const*, u32);

private:
    EnPlane m_kModelPlane;
    EnPlane m_kWorldPlane;
};
