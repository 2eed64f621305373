// EnFragmentText: the builder of fragment nodes from their literal texts.
#include "engine/material/fragments/EnFragmentText.h"

#include "engine/material/EnMaterialNode.h"

namespace
{
// The generator pattern sets a semantic, label or default only where the text has one: the handle stays null.
void AddResource(EnMaterialFragmentNode* pkNode, const EnFragmentResourceText& k, bool bInput)
{
    EnMaterialResource* pkResource = new EnMaterialResource;
    pkResource->SetType(EnFixedString(k.m_pcType));
    if (k.m_pcSemantic && *k.m_pcSemantic)
        pkResource->SetSemantic(EnFixedString(k.m_pcSemantic));
    if (k.m_pcLabel && *k.m_pcLabel)
        pkResource->SetLabel(EnFixedString(k.m_pcLabel));
    pkResource->SetVariable(EnFixedString(k.m_pcVariable));
    if (k.m_pcDefault)
        pkResource->SetDefaultValue(EnFixedString(k.m_pcDefault));
    if (k.m_uCount != 1)
        pkResource->SetCount(k.m_uCount);
    if (bInput)
        pkNode->InsertInputResource(pkResource);
    else
        pkNode->InsertOutputResource(pkResource);
}
} // namespace

EnMaterialFragmentNode* EnBuildFragmentNode(const EnFragmentText& kText)
{
    EnMaterialFragmentNode* pkNode = new EnMaterialFragmentNode;
    pkNode->SetType(EnFixedString(kText.m_pcNodeType));
    pkNode->SetName(EnFixedString(kText.m_pcName));
    pkNode->SetDescription(kText.m_pcDescription);
    for (u32 i = 0; i < kText.m_uInputs && i < EnFragmentText::MAX_INPUTS; ++i)
        AddResource(pkNode, kText.m_akInputs[i], true);
    for (u32 i = 0; i < kText.m_uOutputs && i < EnFragmentText::MAX_OUTPUTS; ++i)
        AddResource(pkNode, kText.m_akOutputs[i], false);
    for (u32 i = 0; i < kText.m_uCode && i < EnFragmentText::MAX_CODE; ++i) {
        const EnFragmentCodeText& kCode = kText.m_akCode[i];
        EnMaterialCodeBlock* pkBlock = new EnMaterialCodeBlock;
        pkBlock->SetLanguage(EnFixedString(kCode.m_pcLanguage));
        pkBlock->SetPlatform(EnFixedString(kCode.m_pcPlatforms));
        pkBlock->SetTarget(EnFixedString(kCode.m_pcTargets));
        pkBlock->SetText(kCode.m_pcText);
        pkNode->AddCodeBlock(pkBlock);
    }
    return pkNode;
}

void EnAddFragmentNode(EnMaterialNodeLibrary* pkLibrary, const EnFragmentText& kText)
{
    pkLibrary->AddNode(EnBuildFragmentNode(kText));
}
