// EnBillboardNode: a node that turns its subtree toward the camera each time it is culled, in one of five modes.
#pragma once

#include "engine/main/EnNode.h"

class EnCamera;

class EnBillboardNode : public EnNode
{
    EN_DECLARE_RTTI(EnBillboardNode)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    enum EFaceMode : u16
    {
        ALWAYS_FACE_CAMERA = 0,
        ROTATE_ABOUT_UP = 1,
        RIGID_FACE_CAMERA = 2,
        ALWAYS_FACE_CENTER = 3,
        RIGID_FACE_CENTER = 4,
    };
    static constexpr u16 MODE_MASK = 0x0007;
    static constexpr u16 FLAG_UPDATED = 0x0008; // set in every new or loaded node

    EnBillboardNode() = default;

    u16 GetFlags16() const { return m_uBillboardFlags; }
    EFaceMode GetMode() const { return EFaceMode(m_uBillboardFlags & MODE_MASK); }
    void SetMode(u16 uMode) { m_uBillboardFlags = u16((m_uBillboardFlags & ~MODE_MASK) | (uMode & MODE_MASK)); }
    static const char* GetModeName(u16 uMode);

    // The world bound grows to hold the subtree in every orientation the rotation can give it.
    void UpdateWorldBound() override;
    void OnVisible(EnCullingProcess& kProcess) override;
    void RotateToCamera(const EnCamera* pkCamera);

    static EnObject* CreateObject(const char* const*, u32);

private:
    u16 m_uBillboardFlags = ROTATE_ABOUT_UP | FLAG_UPDATED;
};
