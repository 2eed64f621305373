// EnShadowGenerator: the exclusion lists.
#include "engine/frame/EnShadowGenerator.h"

EnShadowGenerator::~EnShadowGenerator() = default;

bool EnShadowGenerator::Contains(const EnPtrList<EnNode>& kList, const EnNode* pkNode)
{
    for (auto* pkPos = kList.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (pkPos->m_pkElement == pkNode)
            return true;
    return false;
}
