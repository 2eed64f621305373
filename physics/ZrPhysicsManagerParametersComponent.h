// ZrPhysicsManagerParametersComponent: hands the SDK parameters of a physics file ("nxu_path") to the physics
// manager when it is initialised, and does nothing afterwards (it is never updated).
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

class ZrErrorContext;
class ZrGameStream;

class ZrPhysicsManagerParametersComponent : public ZrComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // The required "nxu_path" attribute of the descriptor's own element.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        const ZrPath& GetNxuStreamPath() const { return m_kNxuStreamPath; }
        void SetNxuStreamPath(const ZrPath& path)
        {
            m_kNxuStreamPath = path;
            m_strNxuStreamPathText = ZrString16();
        }

        ZrPath m_kNxuStreamPath;
        ZrString16 m_strNxuStreamPathText; // as written, when read from a file
    };

    // Fails with "ZrPhysicsManager has not been initialized" before the manager, else answers the parameters' load.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
};
