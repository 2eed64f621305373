// ZrTreesInstance: one tree a level designer placed: a scene object naming a ".srt" model, registered with the
// model's record and the manager's default forest, handing position, rotation and scale to its kit instance. Its
// fader makes it semi-transparent while a transparent target behind it overlaps it on screen.
#pragma once

#include "core/ZrPath.h"
#include "platform/ZrTypes.h"
#include "platform/treekit/ZrTreeKit.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrSceneObject.h"

class EnBoxBV;
class ZrTreesBase;
class ZrTreesForest;

// Opaque -> fading out (500 ms) -> held at 0.2 while targets keep overlapping -> fading in (500 ms) -> opaque; the
// curves are sin(fraction × 1.5708). Its clock is milliseconds, which tests may drive.
class ZrTreesFader : public ZrRefObject
{
public:
    enum EState : u32
    {
        STATE_FADING_OUT = 0,
        STATE_FADING_IN = 1,
        STATE_OPAQUE = 2,
    };
    static constexpr u64 FADE_MS = 500;
    static constexpr f32 MIN_ALPHA = 0.19999998807907104f;
    static constexpr f32 RANGE = 0.800000011920929f;
    using Clock = u64 (*)();
    // Null goes back to the performance counter.
    static void SetClock(Clock clock);

    void FadeOut();
    // The opacity in [0.2, 1]; the state moves on as the intervals run out.
    f32 GetAlpha();
    bool IsHolding() const { return m_bHold; }
    EState GetState() const { return m_eState; }

private:
    void StartTimer();
    // Eased progress of the running interval, 1 once it has run out.
    f32 Eased() const;
    bool HasRunOut() const;

    u64 m_uStart = 0;
    EState m_eState = STATE_OPAQUE;
    bool m_bHold = false;
};

class ZrTreesInstance : public ZrSceneObject
{
public:
    class Descriptor : public ZrSceneObject::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // The base's, then the "srt" path attribute.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;
        ZrPath m_kModelPath;
    };

    ZrTreesInstance();
    ~ZrTreesInstance() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The model record from the trees manager (loaded once per path), added to the default forest when new; the
    // descriptor's translation, rotation about the up axis and scale given to the kit instance; this instance
    // listed by the record. False (one line) without a model.
    bool Initialize(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // What Initialize does once the descriptor is read: the model path, position, rotation angle and scale.
    bool Place(const char* modelPath, const f32* position, f32 angle, f32 scale);

    void SetPosition(const f32* position);
    void SetRotation(f32 angle) { m_kKitInstance.SetRotation(angle); }
    void SetScale(f32 scale) { m_kKitInstance.SetScale(scale); }
    const ZrTreeKit::CInstance& GetKitInstance() const { return m_kKitInstance; }
    ZrTreesBase* GetModel() const { return m_pkModel; }
    i32 GetModelIndex() const { return m_iModelIndex; }
    void SetModelIndex(i32 index) { m_iModelIndex = index; }
    ZrTreesForest* GetForest() const { return m_pkForest; }
    void SetForest(ZrTreesForest* forest) { m_pkForest = forest; }

    f32 GetAlpha() { return m_spFader ? m_spFader->GetAlpha() : 1.0f; }
    void FadeOut()
    {
        if (m_spFader)
            m_spFader->FadeOut();
    }
    bool IsHolding() const { return !m_spFader || m_spFader->IsHolding(); }
    ZrTreesFader* GetFader() const { return m_spFader.Get(); }

    // Screen rectangle of a box (centre, half extents along axes) as four points (min x, min y, min depth), (min x,
    // max y, min depth), (max x, min y, max depth), (max x, max y, max depth); with allCorners its eight corners
    // scaled about the centre, else the centre alone. Coordinates above 1000 count as 0. False without a camera.
    static bool ScreenRectangle(const f32* centre, const f32 axes[3][3], const f32* halfExtents, const f32* scale,
                                bool allCorners, f32 out[4][3]);
    // The tree's box (model extents about the node's world transform) against a target's: when the tree lies
    // wholly in front, each target point inside the tree's rectangle fades the tree out.
    void TestTransparentTarget(const f32* centre, const f32 axes[3][3], const f32* halfExtents, const f32* scale,
                               bool allCorners);

private:
    ZrTreeKit::CInstance m_kKitInstance;
    ZrTreesBase* m_pkModel = nullptr; // the record holds this instance
    ZrTreesForest* m_pkForest = nullptr;
    i32 m_iModelIndex = -1;
    ZrRefPtr<ZrTreesFader> m_spFader;
};
