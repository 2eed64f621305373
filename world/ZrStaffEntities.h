// ZrStaffEntities: the club's staff as persons of the club world: the coach and his assistant manager, the
// physiotherapist, the secretary and the DJ, each with its name, groups and own AI and animation classes.
#pragma once

#include "platform/ZrTypes.h"
#include "world/ZrPersonEntity.h"

class ZrCoachEntity : public ZrPersonEntity
{
public:
    // Named "Coach", in "UserSquad" and "Coach" besides a person's; coach type 0.
    ZrCoachEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    u32 GetCoachType() const { return m_uCoachType; }
    // An exercise that makes its coach stores its value here (0 the shots' coach, 4 the tactics' assistant).
    void SetCoachType(u32 type) { m_uCoachType = type; }

protected:
    ZrRefPtr<ZrPersonAiComponent> CreateAiComponent() override;
    ZrRefPtr<ZrPersonAnimationComponent> CreateAnimationComponent() override;

    u32 m_uCoachType = 0;
};

class ZrAssistantManagerEntity : public ZrCoachEntity
{
public:
    // Named "AssistantManager", in "AssistantManager" after the coach's groups; coach type 4.
    ZrAssistantManagerEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrPhysiotherapistEntity : public ZrPersonEntity
{
public:
    ZrPhysiotherapistEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

protected:
    ZrRefPtr<ZrPersonAiComponent> CreateAiComponent() override;
};

class ZrSecretaryEntity : public ZrPersonEntity
{
public:
    // A woman in high heels.
    ZrSecretaryEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

// Keeps the name its description gives.
class ZrDjEntity : public ZrPersonEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

protected:
    ZrRefPtr<ZrPersonAiComponent> CreateAiComponent() override;
    ZrRefPtr<ZrPersonAnimationComponent> CreateAnimationComponent() override;
};
