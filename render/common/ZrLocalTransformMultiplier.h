// ZrLocalTransformMultiplier: a node's own (base) local transform kept apart from an extra transform multiplied on
// top, so that the node shows multiplier x base and a transform written by somebody else becomes a base again with the
// multiplier taken out. ZrHandlerTransformMultiplier is the kind a virtual-node transform handler embeds.
#pragma once

#include "scene/ZrTransform.h"

class ZrDefaultTransformHandler;

class ZrLocalTransformMultiplier
{
public:
    ZrLocalTransformMultiplier() = default;
    virtual ~ZrLocalTransformMultiplier() = default;

    void SetBase(const ZrTransform& base) { m_kBase = base; }
    // Keeps the inverse too; nothing is written until Apply. A scale of 0 has no inverse: callers never pass one.
    void SetMultiplier(const ZrTransform& multiplier);
    // Writes multiplier x base into the target.
    void Apply();
    // base := inverse multiplier x the target's current transform; answers the base.
    const ZrTransform& Capture();

    const ZrTransform& GetBase() const { return m_kBase; }
    const ZrTransform& GetMultiplier() const { return m_kMultiplier; }
    const ZrTransform& GetInverseMultiplier() const { return m_kInverseMultiplier; }

protected:
    virtual void WriteTarget(const ZrTransform& transform) = 0;
    virtual ZrTransform& ReadTarget(ZrTransform& out) = 0;

private:
    ZrTransform m_kBase;
    ZrTransform m_kMultiplier;
    ZrTransform m_kInverseMultiplier;
};

// Its target is the default transform handler that owns it; it writes and reads through the default handler's own
// operations, so that a write does not capture again.
class ZrHandlerTransformMultiplier : public ZrLocalTransformMultiplier
{
public:
    void SetTarget(ZrDefaultTransformHandler* target) { m_pTarget = target; }
    ZrDefaultTransformHandler* GetTarget() const { return m_pTarget; }

protected:
    void WriteTarget(const ZrTransform& transform) override;
    ZrTransform& ReadTarget(ZrTransform& out) override;

private:
    ZrDefaultTransformHandler* m_pTarget = nullptr; // not owned
};
