// EnShadowGenerator: the frame renderer's shadow generator of one light; so far its two exclusion lists: nodes whose
// subtrees cast no shadow from it and nodes whose subtrees receive none.
#pragma once

#include "engine/main/EnNode.h"
#include "engine/main/EnPointerList.h"

class EnShadowGenerator : public EnRefObject
{
public:
    EnShadowGenerator() = default;
    ~EnShadowGenerator() override;

    // Plain node pointers: the owners of the nodes take them out before the nodes go.
    EnPtrList<EnNode>& GetUnaffectedCasterNodeList() { return m_kUnaffectedCasters; }
    EnPtrList<EnNode>& GetUnaffectedReceiverNodeList() { return m_kUnaffectedReceivers; }
    static bool Contains(const EnPtrList<EnNode>& kList, const EnNode* pkNode);

private:
    EnPtrList<EnNode> m_kUnaffectedCasters;
    EnPtrList<EnNode> m_kUnaffectedReceivers;
};
