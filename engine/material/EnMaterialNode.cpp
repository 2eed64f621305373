// EnMaterialNode: resources, nodes, code blocks, links, the node graph and the node library.
#include "engine/material/EnMaterialNode.h"

#include <cctype>
#include <cstring>

namespace
{
// Room the program texts start with, so that a usual fragment body is written without growing.
constexpr u32 TEXT_CAPACITY = 256;

// Whether the text holds the part, ignoring case; an empty part (or text) never matches.
bool ContainsNoCase(const char* pcText, const char* pcPart)
{
    if (!pcText || !pcPart || !*pcPart)
        return false;
    const size_t uPart = std::strlen(pcPart);
    for (; *pcText; ++pcText) {
        size_t i = 0;
        while (i < uPart && pcText[i] &&
               std::tolower(static_cast<unsigned char>(pcText[i])) == std::tolower(static_cast<unsigned char>(pcPart[i])))
            ++i;
        if (i == uPart)
            return true;
    }
    return false;
}

EnMaterialResource* FindByVariable(const EnRefArray<EnMaterialResource>& kArray, const EnFixedString& kVariable)
{
    for (u32 i = 0; i < kArray.GetCount(); ++i)
        if (kArray.GetAt(i)->GetVariable() == kVariable)
            return kArray.GetAt(i);
    return nullptr;
}

bool HoldsResource(const EnRefArray<EnMaterialResource>& kArray, const EnMaterialResource* pkResource)
{
    for (u32 i = 0; i < kArray.GetCount(); ++i)
        if (kArray.GetAt(i) == pkResource)
            return true;
    return false;
}

EnMaterialResource* MakeResource(const EnFixedString& kType, const EnFixedString& kSemantic,
                                 const EnFixedString& kLabel, const EnFixedString& kVariable, u32 uCount,
                                 u32 uSource, u32 uObjectType, u32 uExtraData)
{
    EnMaterialResource* pk = new EnMaterialResource;
    pk->SetType(kType);
    pk->SetSemantic(kSemantic);
    pk->SetLabel(kLabel);
    pk->SetVariable(kVariable);
    pk->SetCount(uCount);
    pk->SetSource(uSource);
    pk->SetObjectType(uObjectType);
    pk->SetExtraData(uExtraData);
    return pk;
}
} // namespace

//-----------------------------------------------------------------------------
// Resources
//-----------------------------------------------------------------------------

EnMaterialResource* EnMaterialResource::Clone() const
{
    EnMaterialResource* pk =
        MakeResource(m_kType, m_kSemantic, m_kLabel, m_kVariable, m_uCount, m_uSource, m_uObjectType, m_uExtraData);
    pk->SetDefaultValue(m_kDefaultValue);
    return pk;
}

//-----------------------------------------------------------------------------
// Nodes
//-----------------------------------------------------------------------------

bool EnMaterialNode::ContainsResource(const EnMaterialResource* pkResource) const
{
    return ContainsInputResource(pkResource) || ContainsOutputResource(pkResource);
}

bool EnMaterialNode::ContainsOutputResource(const EnMaterialResource* pkResource) const
{
    return HoldsResource(m_kOutputs, pkResource);
}

bool EnMaterialNode::ContainsInputResource(const EnMaterialResource* pkResource) const
{
    return HoldsResource(m_kInputs, pkResource);
}

EnMaterialNode* EnMaterialNode::Clone() const
{
    EnMaterialNode* pk = new EnMaterialNode;
    pk->CopyFrom(this);
    return pk;
}

void EnMaterialNode::CopyFrom(const EnMaterialNode* pkOther)
{
    if (!pkOther)
        return;
    m_kType = pkOther->m_kType;
    m_kName = pkOther->m_kName;
    for (u32 i = 0; i < pkOther->m_kInputs.GetCount(); ++i)
        m_kInputs.Add(pkOther->m_kInputs.GetAt(i)->Clone());
    for (u32 i = 0; i < pkOther->m_kOutputs.GetCount(); ++i)
        m_kOutputs.Add(pkOther->m_kOutputs.GetAt(i)->Clone());
}

EnMaterialResource* EnMaterialNode::GetInputResourceByVariableName(const EnFixedString& kVariable) const
{
    return FindByVariable(m_kInputs, kVariable);
}

EnMaterialResource* EnMaterialNode::GetOutputResourceByVariableName(const EnFixedString& kVariable) const
{
    return FindByVariable(m_kOutputs, kVariable);
}

EnMaterialResource* EnMaterialNode::AddInputResource(const EnFixedString& kType, const EnFixedString& kSemantic,
                                                     const EnFixedString& kLabel, const EnFixedString& kVariable,
                                                     u32 uCount, u32 uSource, u32 uObjectType, u32 uExtraData)
{
    EnMaterialResource* pk = MakeResource(kType, kSemantic, kLabel, kVariable, uCount, uSource, uObjectType, uExtraData);
    m_kInputs.Add(pk);
    return pk;
}

EnMaterialResource* EnMaterialNode::AddOutputResource(const EnFixedString& kType, const EnFixedString& kSemantic,
                                                      const EnFixedString& kLabel, const EnFixedString& kVariable,
                                                      u32 uCount, u32 uSource, u32 uObjectType, u32 uExtraData)
{
    if (EnMaterialResource* pkThere = FindByVariable(m_kOutputs, kVariable))
        return pkThere;
    EnMaterialResource* pk = MakeResource(kType, kSemantic, kLabel, kVariable, uCount, uSource, uObjectType, uExtraData);
    m_kOutputs.Add(pk);
    return pk;
}

EnMaterialResource* EnMaterialNode::AddOutputConstant(const EnFixedString& kType, const EnFixedString& kValue)
{
    EnMaterialResource* pk = new EnMaterialResource;
    pk->SetType(kType);
    pk->SetDefaultValue(kValue);
    pk->SetSource(EnMaterialResource::SOURCE_CONSTANT);
    m_kOutputs.Add(pk);
    return pk;
}

EnMaterialResourceProducerNode::EnMaterialResourceProducerNode(const EnFixedString& kName, const EnFixedString& kKind)
    : m_kKind(kKind)
{
    m_kName = kName;
}

EnMaterialResourceConsumerNode::EnMaterialResourceConsumerNode(const EnFixedString& kName, const EnFixedString& kKind)
    : m_kKind(kKind)
{
    m_kName = kName;
}

//-----------------------------------------------------------------------------
// Code blocks and fragments
//-----------------------------------------------------------------------------

EnMaterialCodeBlock::EnMaterialCodeBlock() : m_kText(EnString::EnStringWithCapacity(TEXT_CAPACITY))
{
}

EnMaterialFragmentNode::EnMaterialFragmentNode() : m_kDescription(EnString::EnStringWithCapacity(TEXT_CAPACITY))
{
}

EnMaterialNode* EnMaterialFragmentNode::Clone() const
{
    EnMaterialFragmentNode* pk = new EnMaterialFragmentNode;
    pk->CopyFrom(this);
    return pk;
}

void EnMaterialFragmentNode::CopyFrom(const EnMaterialNode* pkOther)
{
    EnMaterialNode::CopyFrom(pkOther);
    if (!pkOther || pkOther->GetRTTI() != &ms_RTTI)
        return;
    auto* pkFragment = static_cast<const EnMaterialFragmentNode*>(pkOther);
    for (u32 i = 0; i < pkFragment->m_kCodeBlocks.GetCount(); ++i)
        m_kCodeBlocks.Add(pkFragment->m_kCodeBlocks.GetAt(i));
    m_kDescription = pkFragment->m_kDescription;
}

EnMaterialCodeBlock* EnMaterialFragmentNode::GetCodeBlock(const char* pcLanguage, const char* pcPlatform,
                                                         const EnPtrArray<const char>* pkAcceptedTargets) const
{
    if (!pkAcceptedTargets)
        return nullptr;
    for (u32 t = 0; t < pkAcceptedTargets->GetSize(); ++t) {
        const char* pcTarget = pkAcceptedTargets->GetAt(t);
        for (u32 i = 0; i < m_kCodeBlocks.GetCount(); ++i) {
            EnMaterialCodeBlock* pk = m_kCodeBlocks.GetAt(i);
            if (ContainsNoCase(pk->GetPlatform(), pcPlatform) && ContainsNoCase(pk->GetLanguage(), pcLanguage) &&
                ContainsNoCase(pk->GetTarget(), pcTarget))
                return pk;
        }
    }
    return nullptr;
}

//-----------------------------------------------------------------------------
// Links
//-----------------------------------------------------------------------------

EnMaterialResourceLink::EnMaterialResourceLink(EnMaterialResource* pkOutput, EnMaterialNode* pkOutputNode,
                                               EnMaterialResource* pkInput, EnMaterialNode* pkInputNode)
    : m_spOutput(pkOutput), m_spInput(pkInput), m_spOutputNode(pkOutputNode), m_spInputNode(pkInputNode)
{
}

// The name first, then the nodes, then the resources: a node may be the last holder of its resources.
EnMaterialResourceLink::~EnMaterialResourceLink()
{
    m_kVariable.Release();
    m_spInputNode = nullptr;
    m_spOutputNode = nullptr;
    m_spInput = nullptr;
    m_spOutput = nullptr;
}

//-----------------------------------------------------------------------------
// The graph
//-----------------------------------------------------------------------------

EnMaterialNodeGraph::EnMaterialNodeGraph(const EnFixedString& kPlatform, const EnFixedString& kLanguage,
                                         const EnPtrArray<const char>* pkAcceptedTargets)
    : m_kDescription(EnString::EnStringWithCapacity(TEXT_CAPACITY)), m_kPlatform(kPlatform), m_kLanguage(kLanguage),
      m_pkAcceptedTargets(pkAcceptedTargets)
{
    m_kNodes.Reserve(10);
    m_kLinks.Reserve(10);
}

EnMaterialNodeGraph::~EnMaterialNodeGraph()
{
    EnMaterialNodeGraph::Reset();
}

void EnMaterialNodeGraph::Reset()
{
    m_kNodes.RemoveAll();
    m_kLinks.RemoveAll();
}

bool EnMaterialNodeGraph::CanConvertTypes(const EnFixedString& kOutputType, const EnFixedString& kInputType) const
{
    if (kOutputType == kInputType)
        return true;
    // Widths of the float vectors; a value may feed a narrower one only.
    static const char* const WIDTHS[] = {"float", "float2", "float3", "float4"};
    i32 iOut = -1, iIn = -1;
    for (i32 i = 0; i < 4; ++i) {
        if (kOutputType.EqualsText(WIDTHS[i]))
            iOut = i;
        if (kInputType.EqualsText(WIDTHS[i]))
            iIn = i;
    }
    return iOut > 0 && iIn >= 0 && iIn < iOut;
}

bool EnMaterialNodeGraph::ValidateLink(const EnMaterialResourceLink* pkLink) const
{
    if (!pkLink || !pkLink->GetOutput() || !pkLink->GetInput())
        return false;
    return CanConvertTypes(pkLink->GetOutput()->GetType(), pkLink->GetInput()->GetType());
}

bool EnMaterialNodeGraph::AddLink(EnMaterialResourceLink* pkLink)
{
    // Held for the test, so that a refused link new to every holder is destroyed here.
    EnPointer<EnMaterialResourceLink> spLink(pkLink);
    if (!ValidateLink(pkLink))
        return false;
    m_kLinks.Add(pkLink);
    return true;
}

bool EnMaterialNodeGraph::RemoveLink(EnMaterialResourceLink* pkLink)
{
    for (u32 i = 0; i < m_kLinks.GetCount(); ++i) {
        if (m_kLinks.GetAt(i) != pkLink)
            continue;
        for (u32 j = i; j + 1 < m_kLinks.GetCount(); ++j)
            m_kLinks.SwapEntries(j, j + 1);
        m_kLinks.RemoveAtSwap(m_kLinks.GetCount() - 1);
        return true;
    }
    return false;
}

bool EnMaterialNodeGraph::Connect(EnMaterialResource* pkOutput, EnMaterialResource* pkInput)
{
    if (!pkOutput || !pkInput)
        return false;
    EnMaterialNode* pkOutputNode = GetNodeOwningResource(pkOutput);
    EnMaterialNode* pkInputNode = GetNodeOwningResource(pkInput);
    if (!pkOutputNode || !pkInputNode)
        return false;
    return AddLink(new EnMaterialResourceLink(pkOutput, pkOutputNode, pkInput, pkInputNode));
}

EnMaterialNode* EnMaterialNodeGraph::GetNodeOwningResource(const EnMaterialResource* pkResource) const
{
    for (u32 i = 0; i < m_kNodes.GetCount(); ++i)
        if (m_kNodes.GetAt(i)->ContainsResource(pkResource))
            return m_kNodes.GetAt(i);
    return nullptr;
}

bool EnMaterialNodeGraph::ConnectByNames(const EnFixedString& kOutputVariable, EnMaterialNode* pkOutputNode,
                                         const EnFixedString& kInputVariable, EnMaterialNode* pkInputNode)
{
    if (!pkOutputNode || !pkInputNode)
        return false;
    EnMaterialResource* pkOutput = pkOutputNode->GetOutputResourceByVariableName(kOutputVariable);
    EnMaterialResource* pkInput = pkInputNode->GetInputResourceByVariableName(kInputVariable);
    if (!pkOutput || !pkInput)
        return false;
    return AddLink(new EnMaterialResourceLink(pkOutput, pkOutputNode, pkInput, pkInputNode));
}

bool EnMaterialNodeGraph::ConnectByName(EnMaterialResource* pkOutput, const EnFixedString& kInputVariable,
                                        EnMaterialNode* pkInputNode)
{
    if (!pkOutput || !pkInputNode)
        return false;
    EnMaterialResource* pkInput = pkInputNode->GetInputResourceByVariableName(kInputVariable);
    EnMaterialNode* pkOutputNode = GetNodeOwningResource(pkOutput);
    if (!pkInput || !pkOutputNode)
        return false;
    return AddLink(new EnMaterialResourceLink(pkOutput, pkOutputNode, pkInput, pkInputNode));
}

bool EnMaterialNodeGraph::ConnectOutputByName(const EnFixedString& kOutputVariable, EnMaterialNode* pkOutputNode,
                                              EnMaterialResource* pkInput)
{
    if (!pkOutputNode || !pkInput)
        return false;
    EnMaterialResource* pkOutput = pkOutputNode->GetOutputResourceByVariableName(kOutputVariable);
    EnMaterialNode* pkInputNode = GetNodeOwningResource(pkInput);
    if (!pkOutput || !pkInputNode)
        return false;
    return AddLink(new EnMaterialResourceLink(pkOutput, pkOutputNode, pkInput, pkInputNode));
}

EnMaterialNode* EnMaterialNodeGraph::GetNodeByName(const EnFixedString& kName, u32 n) const
{
    for (u32 i = 0; i < m_kNodes.GetCount(); ++i)
        if (m_kNodes.GetAt(i)->GetName() == kName && n-- == 0)
            return m_kNodes.GetAt(i);
    return nullptr;
}

EnMaterialResourceLink* EnMaterialNodeGraph::GetLinkToInput(const EnMaterialResource* pkInput, u32 n) const
{
    for (u32 i = 0; i < m_kLinks.GetCount(); ++i)
        if (m_kLinks.GetAt(i)->GetInput() == pkInput && n-- == 0)
            return m_kLinks.GetAt(i);
    return nullptr;
}

EnMaterialResourceLink* EnMaterialNodeGraph::GetLinkFromOutput(const EnMaterialResource* pkOutput, u32 n) const
{
    for (u32 i = 0; i < m_kLinks.GetCount(); ++i)
        if (m_kLinks.GetAt(i)->GetOutput() == pkOutput && n-- == 0)
            return m_kLinks.GetAt(i);
    return nullptr;
}

void EnMaterialNodeGraph::SetVariableOfInputLinks(const EnMaterialResource* pkInput, const EnFixedString& kText,
                                                  bool bForce)
{
    for (u32 i = 0; i < m_kLinks.GetCount(); ++i) {
        EnMaterialResourceLink* pk = m_kLinks.GetAt(i);
        if (pk->GetInput() == pkInput && (bForce || pk->GetVariable().GetLength() == 0))
            pk->SetVariable(kText);
    }
}

void EnMaterialNodeGraph::SetVariableOfOutputLinks(const EnMaterialResource* pkOutput, const EnFixedString& kText,
                                                   bool bForce)
{
    for (u32 i = 0; i < m_kLinks.GetCount(); ++i) {
        EnMaterialResourceLink* pk = m_kLinks.GetAt(i);
        if (pk->GetOutput() == pkOutput && (bForce || pk->GetVariable().GetLength() == 0))
            pk->SetVariable(kText);
    }
}

//-----------------------------------------------------------------------------
// The library
//-----------------------------------------------------------------------------

EnMaterialNodeLibrary::EnMaterialNodeLibrary(u16 uVersion) : m_uVersion(uVersion)
{
    m_kNodes.Reserve(100);
}

EnMaterialNodeLibrary::~EnMaterialNodeLibrary()
{
    m_kNodes.RemoveAll();
}

EnMaterialNode* EnMaterialNodeLibrary::GetFragmentNode(const EnFixedString& kName, bool bCopy) const
{
    for (u32 i = 0; i < m_kNodes.GetCount(); ++i) {
        EnMaterialNode* pk = m_kNodes.GetAt(i);
        if (pk->GetName() == kName)
            return bCopy ? pk->Clone() : pk;
    }
    return nullptr;
}
