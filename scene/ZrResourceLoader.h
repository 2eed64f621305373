// ZrResourceLoader: the reflected base of the mesh and texture loaders: it keeps the descriptor it was created from
// and whether its resources are loaded.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrDescriptor.h"

class ZrResourceLoader : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Keeps the descriptor, marks nothing loaded, then runs the object's own initialisation.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;

    // Script "SetDescriptor": the same descriptor again changes nothing.
    void SetDescriptor(ZrDescriptor* descriptor) { m_kDescriptor.Reset(descriptor); }
    ZrDescriptor* GetDescriptor() const { return m_kDescriptor.Get(); }
    bool IsLoaded() const { return m_bLoaded; }

protected:
    ZrRefPtr<ZrDescriptor> m_kDescriptor;
    bool m_bLoaded = false;
};
