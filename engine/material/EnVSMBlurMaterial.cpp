// EnVSMBlurMaterial: the blur material's node library, built from the fragment texts.
#include "engine/material/EnVSMBlurMaterial.h"


namespace
{
// An empty text means no semantic or label: the handle stays null.
EnFixedString OptionalName(const char* pcText)
{
    return (pcText && *pcText) ? EnFixedString(pcText) : EnFixedString();
}

void AddResource(EnMaterialFragmentNode* pkNode, const EnFragmentResourceText& k, bool bInput)
{
    const EnFixedString kType(k.m_pcType), kVariable(k.m_pcVariable);
    const EnFixedString kSemantic = OptionalName(k.m_pcSemantic), kLabel = OptionalName(k.m_pcLabel);
    EnMaterialResource* pkResource =
        bInput ? pkNode->AddInputResource(kType, kSemantic, kLabel, kVariable, k.m_uCount)
               : pkNode->AddOutputResource(kType, kSemantic, kLabel, kVariable, k.m_uCount);
    if (k.m_pcDefault)
        pkResource->SetDefaultValue(EnFixedString(k.m_pcDefault));
}
} // namespace

EnMaterialFragmentNode* EnVSMBlurMaterial::CreateFragment(const EnFragmentText& kText)
{
    EnMaterialFragmentNode* pkNode = new EnMaterialFragmentNode;
    pkNode->SetType(EnFixedString(kText.m_pcNodeType));
    pkNode->SetName(EnFixedString(kText.m_pcName));
    pkNode->SetDescription(kText.m_pcDescription);
    for (u32 i = 0; i < kText.m_uInputs; ++i)
        AddResource(pkNode, kText.m_akInputs[i], true);
    for (u32 i = 0; i < kText.m_uOutputs; ++i)
        AddResource(pkNode, kText.m_akOutputs[i], false);
    for (u32 i = 0; i < kText.m_uCode; ++i) {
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

EnMaterialNodeLibrary* EnVSMBlurMaterial::CreateNodeLibrary()
{
    EnMaterialNodeLibrary* pkLibrary = new EnMaterialNodeLibrary(u16(EnVSMBlurFragments::LIBRARY_VERSION));
    for (u32 i = 0; i < EnVSMBlurFragments::NODE_COUNT; ++i)
        if (const EnFragmentText* pkText = EnVSMBlurFragments::Find(EnVSMBlurFragments::GetNodeName(i)))
            pkLibrary->AddNode(CreateFragment(*pkText));
    return pkLibrary;
}
