// ZrSoundNullBackend: the backend of the no-sound output and of the tests' stand-in devices. It renders silence:
// nothing is made, so the event system runs its instances and channels on its own clock.
#include "platform/sound/ZrSoundBackend.h"

namespace ZrSound
{
namespace
{
class NullBackend final : public Backend
{
public:
    explicit NullBackend(const Vector_<Device>& devices) : m_kDevices(devices) {}

    void ListDevices(Vector_<Device>& out) override { out.insert(out.end(), m_kDevices.begin(), m_kDevices.end()); }
    bool Open(const char*, i32) override { return true; }
    void Close() override {}
    bool Sounds() const override { return false; }
    void SetListener(const Vector&, const Vector&, const Vector&, const Vector&) override {}
    void Set3DSettings(f32, f32) override {}
    u32 MakeBuffer() override { return 0; }
    bool FillBuffer(u32, u32, bool, const void*, u32, u32) override { return false; }
    void DeleteBuffer(u32) override {}
    u32 AcquireVoice() override { return 0; }
    void ReleaseVoice(u32) override {}
    u32 GetVoicesMade() const override { return 0; }
    void StartVoice(u32, const VoiceStart&) override {}
    void SetVoiceMix(u32, f32, f32, f32) override {}
    void SetVoicePlaying(u32, bool) override {}
    void PlaceVoice(u32, bool, const Vector&, const Vector&) override {}
    u32 MakeStream() override { return 0; }
    void DeleteStream(u32) override {}
    void ClearStream(u32) override {}
    void QueueBuffer(u32, u32) override {}
    u32 UnqueuePlayed(u32) override { return 0; }
    u32 GetStreamOffset(u32) override { return 0; }
    bool IsPlaying(u32) override { return false; }

private:
    Vector_<Device> m_kDevices;
};
} // namespace

Backend* MakeNullBackend(const Vector_<Device>& devices)
{
    return new NullBackend(devices);
}
} // namespace ZrSound
