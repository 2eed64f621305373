// ZrKitEditorEntities: the descriptors of the kit editor's entities and the transition effect's start.
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"

#include <cmath>

namespace
{
ZR_SETTING_FLOAT(s_fMinPause, "ZR_KIT_EDITOR_ANIMATIONS_MIN_PAUSE", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(s_fMaxPause, "ZR_KIT_EDITOR_ANIMATIONS_MAX_PAUSE", ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(s_fBackAngle, "ZR_KIT_EDITOR_PLAYER_ROTATION_BACK", ZrSettings::CATEGORY_TUNABLE, 3.1415f);
ZR_SETTING_FLOAT(s_fSideAngle, "ZR_KIT_EDITOR_PLAYER_ROTATION_SIDE", ZrSettings::CATEGORY_TUNABLE, 1.57075f);

constexpr f32 TWO_PI = 6.28318530718f;

// The angle in [0, 2 pi).
f32 WrapAngle(f32 angle)
{
    f32 wrapped = std::fmod(angle, TWO_PI);
    if (wrapped < 0.0f)
        wrapped += TWO_PI;
    return wrapped >= TWO_PI ? 0.0f : wrapped;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorPlayerEntity, "ZrKitEditorPlayerEntity", ZrEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrKitEditorPlayerEntity, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorLogoEntity, "ZrKitEditorLogoEntity", ZrEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrKitEditorLogoEntity, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorTransitionEffectEntity, "ZrKitEditorTransitionEffectEntity", ZrEntity,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrKitEditorTransitionEffectEntity, 6, nullptr)

void ZrKitEditorTransitionEffectEntity::StartEffect()
{
    ++m_uStartCount;
    if (!m_bEnabled)
        return;
    m_kEffectSwap.Invoke0();
    m_kEffectFinished.Invoke0();
}

ZrKitEditorPlayerEntity::ZrKitEditorPlayerEntity() : m_kRandom(static_cast<i32>(g_kRandomizerGameMainMenu.Draw()))
{
}

f32 ZrKitEditorPlayerEntity::StartIdlePause()
{
    const u32 r = m_kRandom.Next();
    m_fPauseTimer = s_fMinPause + static_cast<f32>(r % 10000) * (s_fMaxPause - s_fMinPause) / 10000.0f;
    return m_fPauseTimer;
}

void ZrKitEditorPlayerEntity::RotateTo(u32 kind)
{
    if (kind == m_uViewKind)
        return;
    m_fAngle = WrapAngle(m_fAngle);
    // Remembered only while the user holds the player, so front returns to where the first view request found it.
    if (m_uViewKind == 0)
        m_fFreeAngle = (m_uFlags & FLAG_TURNING_TO_VIEW) ? m_fTargetAngle : m_fAngle;
    m_uViewKind = kind;
    m_uFlags = (m_uFlags & ~FLAG_BRAKING_TO_VIEW) | FLAG_TURNING_TO_VIEW;
    if (kind == VIEW_BACK)
        m_fTargetAngle = s_fBackAngle;
    else if (kind == VIEW_SIDE)
        m_fTargetAngle = s_fSideAngle;
    else
        m_fTargetAngle = WrapAngle(m_fFreeAngle);
    if (m_fSpeed < 0.0f) {
        m_uFlags |= FLAG_TURNING_NEGATIVE;
        if (m_fAngle < m_fTargetAngle)
            m_fAngle += TWO_PI;
    } else {
        m_uFlags &= ~(FLAG_BRAKING_TO_VIEW | FLAG_TURNING_NEGATIVE);
        if (m_fAngle > m_fTargetAngle)
            m_fTargetAngle += TWO_PI;
    }
}
