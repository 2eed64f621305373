// ZrTreesWindSource: a scene object a level designer places to set the wind of the trees and the grass; when it is
// initialised it hands its strength and direction (unnormalised) to the trees manager. The last one wins.
#pragma once

#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "scene/ZrSceneObject.h"

class ZrTreesWindSource : public ZrSceneObject
{
public:
    class Descriptor : public ZrSceneObject::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // Both required: a missing or unreadable "strength" or "direction" fails the load.
        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;

        f32 m_fStrength = 0.0f;
        ZrString16 m_strStrengthText; // written in place of the value when set
        ZrVec3 m_kDirection;
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The scene object's initialisation, then the manager's wind.
    bool Initialize(ZrDescriptor* descriptor, ZrErrorContext* context) override;
};
