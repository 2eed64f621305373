// ZrLocalTransformMultiplier: the multiplier's inverse, applying and capturing, and the handler's target access.
#include "render/common/ZrLocalTransformMultiplier.h"

#include "scene/ZrTransformHandler.h"

void ZrLocalTransformMultiplier::SetMultiplier(const ZrTransform& multiplier)
{
    m_kMultiplier = multiplier;
    m_kInverseMultiplier = multiplier.Inverse();
}

void ZrLocalTransformMultiplier::Apply()
{
    WriteTarget(m_kMultiplier * m_kBase);
}

const ZrTransform& ZrLocalTransformMultiplier::Capture()
{
    ZrTransform current;
    m_kBase = m_kInverseMultiplier * ReadTarget(current);
    return m_kBase;
}

void ZrHandlerTransformMultiplier::WriteTarget(const ZrTransform& transform)
{
    if (m_pTarget)
        m_pTarget->ZrDefaultTransformHandler::SetLocalTransform(transform);
}

ZrTransform& ZrHandlerTransformMultiplier::ReadTarget(ZrTransform& out)
{
    if (m_pTarget)
        m_pTarget->ZrDefaultTransformHandler::GetLocalTransform(out);
    return out;
}
