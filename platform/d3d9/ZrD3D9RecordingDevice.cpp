// ZrD3D9RecordingDevice: the device behind the front that draws nothing: clears and copies work on surface memory,
// draws are only recorded, and device loss comes when a test's hooks say so. Headless runs and most tests use it.
#include "platform/d3d9/ZrD3D9Device.h"

#include <new>

namespace
{
class ZrD3D9RecordingDevice final : public ZrD3D9Device
{
public:
    ZrD3D9RecordingDevice(ZrD3D9Direct3D* direct3d, const D3DDEVICE_CREATION_PARAMETERS& creation, bool ex)
        : ZrD3D9Device(direct3d, creation, ex)
    {
    }
    bool RunsAssembledPrograms() const override { return true; }

protected:
    void DoClear(const RECT& rect, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override
    {
        ClearInMemory(rect, flags, color, z, stencil);
    }
    void DoDraw(const ZrD3D9DrawPacket&) override {}
    HRESULT CooperativeLevel() const override { return ZrD3D9GetHooks().m_hrCooperativeLevel; }
    bool DoStretchRect(ZrD3D9Surface* source, const RECT& sourceRect, ZrD3D9Surface* dest, const RECT& destRect,
                       D3DTEXTUREFILTERTYPE) override
    {
        return StretchInMemory(source, sourceRect, dest, destRect);
    }
};
} // namespace

ZrD3D9Device* ZrD3D9CreateRecordingDevice(ZrD3D9Direct3D* direct3d, const D3DDEVICE_CREATION_PARAMETERS& creation,
                                          bool ex)
{
    return new (std::nothrow) ZrD3D9RecordingDevice(direct3d, creation, ex);
}
