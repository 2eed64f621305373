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

bool Within(const EnAVObject* pkObject, const EnNode* pkNode)
{
    for (const EnAVObject* pk = pkObject; pk; pk = pk->GetParent())
        if (pk == pkNode)
            return true;
    return false;
}

// The scene's own culling never walks below an application-culled node: nothing there casts or receives.
bool CulledAtOrAbove(const EnAVObject* pkObject)
{
    for (const EnAVObject* pk = pkObject; pk; pk = pk->GetParent())
        if (pk->GetAppCulled())
            return true;
    return false;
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
        if (pkChild->GetAppCulled())
            continue;
        if (IsRenderObject(pkChild)) {
            kList.AddTail(pkChild);
        } else if (IsNode(pkChild)) {
            if (TraverseNode(static_cast<EnNode*>(pkChild)))
                AddBelow(static_cast<EnNode*>(pkChild), kList);
            else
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
        if (!pkNode || CulledAtOrAbove(pkNode))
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

bool EnShadowVisitor::GatherCasterSubtrees(EnShadowGenerator*, EnPtrList<EnAVObject>& kList)
{
    kList.RemoveAll();
    return false;
}

bool EnShadowVisitor::GatherReceiverSubtrees(EnShadowGenerator*, EnPtrList<EnAVObject>& kList)
{
    kList.RemoveAll();
    return false;
}

bool EnDefaultShadowVisitor::GatherCasterSubtrees(EnShadowGenerator* pkGenerator, EnPtrList<EnAVObject>& kList)
{
    kList.RemoveAll();
    return pkGenerator && GatherSubtrees(pkGenerator, kList, pkGenerator->GetUnaffectedCasterNodeList());
}

bool EnDefaultShadowVisitor::GatherReceiverSubtrees(EnShadowGenerator* pkGenerator, EnPtrList<EnAVObject>& kList)
{
    kList.RemoveAll();
    return pkGenerator && GatherSubtrees(pkGenerator, kList, pkGenerator->GetUnaffectedReceiverNodeList());
}

bool EnDefaultShadowVisitor::GatherSubtrees(EnShadowGenerator* pkGenerator, EnPtrList<EnAVObject>& kList,
                                            EnPtrList<EnNode>& kExcluded)
{
    EnDynamicEffect* pkLight = pkGenerator->GetAssignedLight();
    if (!pkLight)
        return false;
    for (auto* pkPos = pkLight->GetAffectedNodes().GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext) {
        EnNode* pkNode = pkPos->m_pkElement;
        // Left out as the walk leaves it out.
        if (!pkNode || CulledAtOrAbove(pkNode))
            continue;
        bool bClear = true;
        for (EnPtrList<EnNode>* pkOut : {&pkLight->GetUnaffectedNodes(), &kExcluded})
            for (auto* pkOutPos = pkOut->GetHeadPos(); pkOutPos && bClear; pkOutPos = pkOutPos->m_pkNext)
                bClear = !pkOutPos->m_pkElement || (!Within(pkOutPos->m_pkElement, pkNode) &&
                                                    !Within(pkNode, pkOutPos->m_pkElement));
        if (!bClear) {
            kList.RemoveAll();
            return false;
        }
        kList.AddTail(pkNode);
    }
    return true;
}
