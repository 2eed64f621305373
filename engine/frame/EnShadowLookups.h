// EnShadowLookups: what a renderer's texture slots and shader constants read of the shadows, found one way for
// every renderer.
#pragma once

#include "platform/ZrTypes.h"

class EnCamera;
class EnDynamicEffectState;
class EnShadowMap;
class EnTexture;

// The texture of the first shadow map of the n-th light of the effect type in the state's light list; null when
// there is none. The generator's first map stands for its map of the mesh until shadow maps have their own records.
EnTexture* EnFindLightShadowTexture(const EnDynamicEffectState* pkEffects, u8 uType, u32 n);
// The camera of the map's shadow view; null for a cube map (its six faces are read by direction) or a map without
// one.
const EnCamera* EnShadowMapViewCamera(const EnShadowMap* pkMap);
