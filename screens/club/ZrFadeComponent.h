// ZrFadeComponent: fades its entity's model in and out by driving the alpha of the model's materials on the update
// clock, and hides the meshes in its own visibility context once fully faded out. Requests wait for the next update,
// so a script's FadeIn and FadeOut within one step act once.
#pragma once

#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"

#include <utility>
#include <vector>

class ZrMesh;
class ZrModel;

class ZrFadeComponent : public ZrEntityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum State : u32
    {
        VISIBLE = 0,
        HIDDEN = 1,
        FADEIN = 2,
        FADEOUT = 3,
    };
    enum ERequest : u32
    {
        REQUEST_NONE = 0,
        REQUEST_FADE_IN = 1,
        REQUEST_FADE_OUT = 2,
    };

    ZrFadeComponent();
    ~ZrFadeComponent() override;

    // Allocates the fade context for the interface mask once per process; one line when none is left.
    static void CreateStatic();
    // 0 before CreateStatic or when none was left.
    static u8 GetVisibilityContext();

    void FadeIn(f32 duration);
    void FadeOut(f32 duration);
    bool IsVisible() const { return m_eState != HIDDEN; }
    bool IsFading() const;
    u32 GetState() const { return m_eState; }
    // The request waiting for the next update.
    u32 GetRequest() const { return m_eRequest; }
    f32 GetStart() const { return m_fStart; }
    f32 GetEnd() const { return m_fEnd; }

    void Update(ZrUpdateContext& context) override;
    // The fade at the update clock's time t (seconds).
    void Step(f32 t);

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    bool OnSceneObjectChanged(ZrSceneObject* sceneObject) override;

    u32 GetCollectedCount() const { return u32(m_kMaterials.size()); }

protected:
    // Receives every new state before it is stored.
    virtual void OnStateChanged(u32 state) { (void)state; }

private:
    struct Collected
    {
        f32 m_fBaseAlpha = 1.0f;
        bool m_bAlphaBlending = false;
    };
    void Collect(ZrSceneObject* sceneObject);
    void SetState(u32 state);
    // Every mesh's alpha: its base alpha times the opacity.
    void ApplyOpacity(f32 opacity);

    u32 m_eRequest = REQUEST_NONE;
    u32 m_eState = VISIBLE;
    f32 m_fStart = 0.0f;
    f32 m_fEnd = 0.0f;
    f32 m_fDuration = 0.0f;
    // In the model's mesh order.
    std::vector<std::pair<ZrRefPtr<ZrMesh>, Collected>> m_kMaterials;
};
