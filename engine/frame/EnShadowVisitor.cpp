// EnShadowVisitor: collecting casters and receivers below a light's affected nodes, less the excluded subtrees.
#include "engine/frame/EnShadowVisitor.h"

#include "engine/main/EnRenderObject.h"
#include "engine/main/EnSwitchNode.h"

namespace
{
bool IsRenderObject(const EnAVObject* pk)
{
    return pk->GetRTTI()->IsKindOf(&EnClassRecords::EnRenderObject);
}

bool IsNode(const EnAVObject* pk)
{
    return pk->GetFlag(EnAVObject::FLAG_IS_NODE);
}

void RemoveFirst(EnPtrList<EnAVObject>& kList, const EnAVObject* pk)
{
    for (auto* pkPos = kList.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (pkPos->m_pkElement == pk) {
            kList.RemovePos(pkPos);
            return;
        }
}

EnShadowVisitor* CreateDefaultVisitor()
{
    return new EnDefaultShadowVisitor;
}
} // namespace

EnShadowVisitor::Factory EnShadowVisitor::ms_pfnFactory = &CreateDefaultVisitor;

EnShadowVisitor* EnShadowVisitor::CreateDefault()
{
    return ms_pfnFactory ? ms_pfnFactory() : new EnDefaultShadowVisitor;
}

void EnShadowVisitor::AddBelow(EnNode* pkNode, EnPtrList<EnAVObject>& kList)
{
    for (u32 i = 0; i < pkNode->GetArrayCount(); ++i) {
        EnAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild)
            continue;
        if (IsRenderObject(pkChild)) {
            if (!pkChild->GetAppCulled())
                kList.AddTail(pkChild);
        } else if (IsNode(pkChild)) {
            if (TraverseNode(static_cast<EnNode*>(pkChild)))
                AddBelow(static_cast<EnNode*>(pkChild), kList);
            else if (!pkChild->GetAppCulled())
                kList.AddTail(pkChild);
        }
    }
}

void EnShadowVisitor::RemoveBelow(EnNode* pkNode, EnPtrList<EnAVObject>& kList)
{
    for (u32 i = 0; i < pkNode->GetArrayCount(); ++i) {
        EnAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild)
            continue;
        if (IsNode(pkChild) && TraverseNode(static_cast<EnNode*>(pkChild)))
            RemoveBelow(static_cast<EnNode*>(pkChild), kList);
        else
            RemoveFirst(kList, pkChild);
    }
}

void EnShadowVisitor::Gather(EnShadowGenerator* pkGenerator, EnPtrList<EnAVObject>& kList,
                             EnPtrList<EnNode>& kExcluded)
{
    kList.RemoveAll();
    EnDynamicEffect* pkLight = pkGenerator ? pkGenerator->GetAssignedLight() : nullptr;
    if (!pkLight)
        return;
    for (auto* pkPos = pkLight->GetAffectedNodes().GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext) {
        EnNode* pkNode = pkPos->m_pkElement;
        if (!pkNode)
            continue;
        if (TraverseNode(pkNode))
            AddBelow(pkNode, kList);
        else
            kList.AddTail(pkNode);
    }
    for (EnPtrList<EnNode>* pkOut : {&pkLight->GetUnaffectedNodes(), &kExcluded})
        for (auto* pkPos = pkOut->GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext) {
            EnNode* pkNode = pkPos->m_pkElement;
            if (!pkNode)
                continue;
            if (TraverseNode(pkNode))
                RemoveBelow(pkNode, kList);
            else
                RemoveFirst(kList, pkNode);
        }
}

void EnShadowVisitor::GatherCasters(EnShadowGenerator* pkGenerator, EnPtrList<EnAVObject>& kList)
{
    if (pkGenerator)
        Gather(pkGenerator, kList, pkGenerator->GetUnaffectedCasterNodeList());
    else
        kList.RemoveAll();
}

void EnShadowVisitor::GatherReceivers(EnShadowGenerator* pkGenerator, EnPtrList<EnAVObject>& kList)
{
    if (pkGenerator)
        Gather(pkGenerator, kList, pkGenerator->GetUnaffectedReceiverNodeList());
    else
        kList.RemoveAll();
}

bool EnDefaultShadowVisitor::TraverseNode(EnNode* pkNode)
{
    return !pkNode || !pkNode->GetRTTI()->IsKindOf(&EnSwitchNode::ms_RTTI);
}
