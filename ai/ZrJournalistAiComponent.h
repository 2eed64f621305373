// ZrJournalistAiComponent: a journalist's AI. Two requests send him to a camcorder of the level (the big one on its
// stand, the small hand-held one): he walks to its "D_Bip01_Ground" spot, starts filming, takes it by its "D_Handle"
// in his right hand after the blend, films until another request comes, then puts it back where it stood.
#pragma once

#include "ai/ZrPersonAiComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "scene/ZrTransform.h"

class ZrEntity;
class ZrFsmStateBase;
class ZrJournalistAnimationComponent;

class ZrJournalistAiComponent : public ZrPersonAiComponent
{
public:
    ZrJournalistAiComponent();
    ~ZrJournalistAiComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // "using camcoder" and "using small camcoder".
    static const ZrFsmStateBase& BigCamcorderState();
    static const ZrFsmStateBase& SmallCamcorderState();

    //--- script methods: whether the request was taken (a label naming nothing ends the state at its first update)
    bool DoUseBigCamcoder(ZrLabel8 camcorder, bool immediate);
    bool DoUseSmallCamcoder(ZrLabel8 camcorder, bool immediate);

    // The updates of the two states; always handled.
    bool UpdateBigCamcorder() { return UpdateCamcorder(true); }
    bool UpdateSmallCamcorder() { return UpdateCamcorder(false); }

    // The person's reset; no camcorder handle is kept any more.
    void Reset() override;
    // The big camcorder goes back to its stand first (the small one stays with the state's own end).
    void RemoveAllInteractiveObjects(bool resetChair) override;

    // The world transform the camcorder's "D_Handle" had before he took it; the zero transform for none.
    const ZrTransform& GetSavedHandleTransform() const { return m_kSavedHandle; }
    // The camcorder in his hand; null when none.
    ZrEntity* GetHeldCamcorder() const { return m_kCamcorder.Get(); }

private:
    bool Request(const ZrFsmStateBase& state, ZrLabel8 camcorder, bool immediate);
    bool UpdateCamcorder(bool big);
    ZrJournalistAnimationComponent* GetJournalistAnimation() const;
    bool IsFilming(bool big) const;
    void TakeCamcorder(ZrEntity* camcorder);
    void PutCamcorderBack();

    ZrTransform m_kSavedHandle;
    // The time from which the camcorder may be taken.
    f32 m_fTakeTime = 0.0f;
    // Counted: a camcorder taken out of the level while held is never read freed.
    ZrRefPtr<ZrEntity> m_kCamcorder;
};
