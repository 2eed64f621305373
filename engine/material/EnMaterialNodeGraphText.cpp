// EnMaterialNodeGraphText: writes a node graph out as the HLSL text of one program: ordered fragment calls, the
// link expressions, one function per code block, uniforms, the Input and Output structures and Main.
#include "engine/material/EnMaterialNode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
// Room the text buffers start with.
constexpr u32 BUFFER_CAPACITY = 1024;
// A call line is continued once it would reach this many characters.
constexpr u32 CALL_LINE_WIDTH = 80;

const char RULE[] = "//---------------------------------------------------------------------------\n";

struct SemanticRow
{
    const char* pcEngine;
    const char* pcHLSL;
};
const SemanticRow SEMANTICS[] = {
    {"Position", "POSITION"},   {"BlendWeight", "BLENDWEIGHT"}, {"BlendIndices", "BLENDINDICES"},
    {"Normal", "NORMAL"},       {"PSize", "PSIZE"},             {"TexCoord", "TEXCOORD"},
    {"Tangent", "TANGENT"},     {"Binormal", "BINORMAL"},       {"TessFactor", "TESSFACTOR"},
    {"PositionT", "POSITIONT"}, {"Color", "COLOR"},             {"Fog", "FOG"},
    {"Depth", "DEPTH"},         {"Sample", "SAMPLE"},
};
constexpr u32 TANGENT_CODE = 6;

bool IsProducer(const EnMaterialNode* pk)
{
    return pk && pk->GetRTTI()->IsKindOf(&EnMaterialResourceProducerNode::ms_RTTI);
}
bool IsConsumer(const EnMaterialNode* pk)
{
    return pk && pk->GetRTTI()->IsKindOf(&EnMaterialResourceConsumerNode::ms_RTTI);
}
bool IsFragment(const EnMaterialNode* pk)
{
    return pk && pk->GetRTTI()->IsKindOf(&EnMaterialFragmentNode::ms_RTTI);
}

EnString Join(const char* pcA, const char* pcB)
{
    EnString k(pcA ? pcA : "");
    k += pcB;
    return k;
}

bool SameBlocks(const EnMaterialFragmentNode* pkA, const EnMaterialFragmentNode* pkB)
{
    if (pkA->GetCodeBlockCount() != pkB->GetCodeBlockCount())
        return false;
    for (u32 i = 0; i < pkA->GetCodeBlockCount(); ++i)
        if (pkA->GetCodeBlockAt(i) != pkB->GetCodeBlockAt(i))
            return false;
    return true;
}

// The inline constant of a resource: its type followed by its parenthesised components.
EnString InlineConstant(const EnMaterialResource* pk)
{
    return Join(pk->GetType(), pk->GetDefaultValue());
}
} // namespace

// The sweep follows the ordering algorithm's steps exactly; its end on a cycle (a sweep ordering nothing) and on a
// fragment without a code block are this implementation's: both give no text.
bool EnMaterialNodeGraph::Evaluate(EnString& kText, const char*, u32, EnRefArray<EnMaterialResource>& kUniforms)
{
    kText = "";
    if (m_kLinks.GetCount() == 0)
        return false;
    kUniforms.RemoveAll();
    // Expressions of an earlier evaluation would stand in for temporaries: every evaluation starts from none.
    const EnFixedString kNone;
    for (u32 i = 0; i < m_kLinks.GetCount(); ++i)
        m_kLinks.GetAt(i)->SetVariable(kNone);

    EnString kHeader = EnString::EnStringWithCapacity(BUFFER_CAPACITY);
    EnString kFunctions = EnString::EnStringWithCapacity(BUFFER_CAPACITY);
    EnString kInput = EnString::EnStringWithCapacity(BUFFER_CAPACITY);
    EnString kOutput = EnString::EnStringWithCapacity(BUFFER_CAPACITY);
    EnString kMain = EnString::EnStringWithCapacity(BUFFER_CAPACITY);

    kHeader += "/*\nShader description:\n";
    kHeader += m_kDescription;
    kHeader += "\n*/\n\n";
    kHeader += RULE;
    kHeader += "// Types:\n#if defined(DIRECT3D)\n#define BONEMATRIX_TYPE float4x3\n#else\n"
               "#define BONEMATRIX_TYPE float3x4\n#endif\n";
    kHeader += RULE;
    kHeader += "\n";
    kHeader += RULE;
    kHeader += "// Constant variables:\n";
    kHeader += RULE;
    kHeader += "\n";
    kFunctions += RULE;
    kFunctions += "// Functions:\n";
    kFunctions += RULE;
    kFunctions += "\n";
    kInput += RULE;
    kInput += "// Input:\n";
    kInput += RULE;
    kInput += "\nstruct Input\n{\n";
    kOutput += RULE;
    kOutput += "// Output:\n";
    kOutput += RULE;
    kOutput += "\nstruct Output\n{\n";
    kMain += RULE;
    kMain += "// Main():\n";
    kMain += RULE;
    kMain += "\nOutput Main(Input In)\n{\n    Output Out;\n";

    // Ordering: a node is ready when the first link into each of its inputs comes from an ordered node.
    // The first link into each input and the set of ordered nodes are looked up once per test, not searched.
    std::unordered_map<const EnMaterialResource*, const EnMaterialResourceLink*> kFirstLinkTo;
    for (u32 i = m_kLinks.GetCount(); i-- > 0;)
        kFirstLinkTo[m_kLinks.GetAt(i)->GetInput()] = m_kLinks.GetAt(i);
    std::unordered_set<const EnMaterialNode*> kOrderedSet;
    std::vector<EnMaterialNode*> kPending, kOrdered;
    for (u32 i = 0; i < m_kNodes.GetCount(); ++i)
        kPending.push_back(m_kNodes.GetAt(i));
    while (!kPending.empty()) {
        bool bOrderedAny = false;
        size_t k = 0;
        while (k < kPending.size()) {
            EnMaterialNode* pkNode = kPending[k];
            bool bReady = true;
            for (u32 i = 0; i < pkNode->GetInputCount() && bReady; ++i) {
                auto it = kFirstLinkTo.find(pkNode->GetInputResource(i));
                bReady = it == kFirstLinkTo.end() || kOrderedSet.count(it->second->GetOutputNode()) != 0;
            }
            if (bReady) {
                kOrdered.push_back(pkNode);
                kOrderedSet.insert(pkNode);
                kPending.erase(kPending.begin() + std::ptrdiff_t(k));
                bOrderedAny = true;
            }
            // The node that moved into place k waits for the next sweep.
            ++k;
        }
        if (!bOrderedAny)
            return false;
    }

    // Link expressions, and one function per code block.
    EnRefArray<EnMaterialResource> kInputStruct, kOutputStruct;
    std::vector<const EnMaterialCodeBlock*> kWritten;
    // Copies of one library fragment hold the same blocks and so choose the same one: the choice is made once.
    std::vector<std::pair<const EnMaterialFragmentNode*, const EnMaterialCodeBlock*>> kChoices;
    for (EnMaterialNode* pkNode : kOrdered) {
        if (IsConsumer(pkNode)) {
            for (u32 i = 0; i < pkNode->GetInputCount(); ++i) {
                EnMaterialResource* pkInput = pkNode->GetInputResource(i);
                kOutputStruct.Add(pkInput);
                const EnString kVariable = Join("Out.", pkInput->GetVariable());
                const EnFixedString kHandle(kVariable.GetText());
                SetVariableOfInputLinks(pkInput, kHandle, true);
                SetVariableOfOutputLinks(pkInput, kHandle, false);
            }
        } else if (IsProducer(pkNode)) {
            const EnFixedString& kKind = static_cast<EnMaterialResourceProducerNode*>(pkNode)->GetKind();
            for (u32 i = 0; i < pkNode->GetOutputCount(); ++i) {
                EnMaterialResource* pkOutput = pkNode->GetOutputResource(i);
                EnFixedString kHandle;
                if (kKind.EqualsText("Uniform")) {
                    kUniforms.Add(pkOutput);
                    kHandle = pkOutput->GetVariable();
                } else if (kKind.EqualsText("Static")) {
                    kHandle = pkOutput->GetVariable();
                } else {
                    kInputStruct.Add(pkOutput);
                    kHandle = Join("In.", pkOutput->GetVariable()).GetText();
                }
                SetVariableOfOutputLinks(pkOutput, kHandle, true);
            }
        } else if (IsFragment(pkNode)) {
            auto* pkFragment = static_cast<EnMaterialFragmentNode*>(pkNode);
            const EnMaterialCodeBlock* pkBlock = nullptr;
            bool bKnown = false;
            for (const auto& kChoice : kChoices)
                if (SameBlocks(kChoice.first, pkFragment)) {
                    pkBlock = kChoice.second;
                    bKnown = true;
                    break;
                }
            if (!bKnown) {
                pkBlock = pkFragment->GetCodeBlock(m_kLanguage, m_kPlatform, m_pkAcceptedTargets);
                kChoices.push_back({pkFragment, pkBlock});
            }
            if (!pkBlock) {
                kUniforms.RemoveAll();
                return false;
            }
            if (std::find(kWritten.begin(), kWritten.end(), pkBlock) == kWritten.end()) {
                kFunctions += GenerateFunctionDefinition(pkFragment, pkBlock);
                kWritten.push_back(pkBlock);
            }
        }
    }

    for (u32 i = 0; i < kUniforms.GetCount(); ++i) {
        kHeader += GenerateVariableDeclaration(kUniforms.GetAt(i));
        kHeader += ";\n";
    }
    kInput += GenerateStructMembers(kInputStruct);
    kInput += "\n};\n\n";
    kOutput += GenerateStructMembers(kOutputStruct);
    kOutput += "\n};\n\n";

    u32 uCall = 0;
    for (EnMaterialNode* pkNode : kOrdered) {
        if (IsFragment(pkNode)) {
            kMain += GenerateFunctionCall(static_cast<EnMaterialFragmentNode*>(pkNode), uCall++);
            kMain += "\n";
        } else if (IsConsumer(pkNode)) {
            kMain += GenerateUniformAssignments(pkNode);
        }
    }
    kMain += "    return Out;\n}\n\n";

    kText = kHeader;
    kText += kFunctions;
    kText += kInput;
    kText += kOutput;
    kText += kMain;
    return true;
}

const char* EnMaterialNodeGraph::GetHLSLSemantic(const char* pcSemantic) const
{
    for (const SemanticRow& r : SEMANTICS)
        if (pcSemantic && std::strcmp(pcSemantic, r.pcEngine) == 0)
            return r.pcHLSL;
    return "TEXCOORD";
}

u32 EnMaterialNodeGraph::GetSemanticIndex(const char* pcSemantic) const
{
    for (u32 i = 0; i < sizeof(SEMANTICS) / sizeof(SEMANTICS[0]); ++i)
        if (pcSemantic && std::strcmp(pcSemantic, SEMANTICS[i].pcEngine) == 0)
            return i;
    return TANGENT_CODE;
}

EnString EnMaterialNodeGraph::GenerateVariableDeclaration(const EnMaterialResource* pkResource)
{
    EnString k = Join(pkResource->GetType(), " ");
    k += pkResource->GetVariable();
    if (pkResource->GetCount() != 1) {
        char ac[16];
        std::snprintf(ac, sizeof(ac), "[%u]", pkResource->GetCount());
        k += ac;
    }
    return k;
}

EnString EnMaterialNodeGraph::GenerateFunctionDefinition(const EnMaterialFragmentNode* pkNode,
                                                         const EnMaterialCodeBlock* pkBlock) const
{
    EnString k = EnString::EnStringWithCapacity(BUFFER_CAPACITY);
    const char* pcDescription = pkNode->GetDescription();
    if (pcDescription && *pcDescription) {
        k += "/*\n";
        k += pcDescription;
        k += "\n*/\n";
    }
    k += "\nvoid ";
    k += pkNode->GetName();
    k += "(";
    bool bFirst = true;
    for (u32 i = 0; i < pkNode->GetInputCount(); ++i) {
        if (!bFirst)
            k += ",\n    ";
        k += GenerateVariableDeclaration(pkNode->GetInputResource(i));
        bFirst = false;
    }
    for (u32 i = 0; i < pkNode->GetOutputCount(); ++i) {
        if (!bFirst)
            k += ",\n    ";
        k += "out ";
        k += GenerateVariableDeclaration(pkNode->GetOutputResource(i));
        bFirst = false;
    }
    k += ")\n{\n";
    k += pkBlock->GetText();
    k += "\n}\n";
    k += RULE;
    return k;
}

EnString EnMaterialNodeGraph::GenerateFunctionCall(const EnMaterialFragmentNode* pkNode, u32 uCall)
{
    EnString kCall("    ");
    kCall += pkNode->GetName();
    kCall += "(";
    u32 uLine = kCall.Length();
    EnString kDeclarations;
    u32 uArguments = 0;
    auto Append = [&](const EnString& kValue) {
        const u32 uLength = kValue.Length();
        if (uLine + uLength < CALL_LINE_WIDTH) {
            uLine += uLength;
        } else {
            kCall += "\n        ";
            uLine = uLength + 8;
        }
        kCall += kValue;
        ++uArguments;
    };
    for (u32 i = 0; i < pkNode->GetInputCount(); ++i) {
        if (uArguments > 0) {
            kCall += ", ";
            uLine += 2;
        }
        const EnMaterialResource* pkInput = pkNode->GetInputResource(i);
        EnString kValue = GetResourceVariable(pkInput, true);
        if (kValue.IsEmpty() && pkInput->GetDefaultValue().GetLength() > 0)
            kValue = InlineConstant(pkInput);
        Append(kValue);
    }
    for (u32 i = 0; i < pkNode->GetOutputCount(); ++i) {
        if (uArguments > 0) {
            kCall += ", ";
            uLine += 2;
        }
        const EnMaterialResource* pkOutput = pkNode->GetOutputResource(i);
        EnString kValue = GetResourceVariable(pkOutput, false);
        if (kValue.IsEmpty()) {
            kValue.Format("%s_CallOut%d", pkOutput->GetVariable().GetString() ? pkOutput->GetVariable().GetString() : "",
                          int(uCall));
            kDeclarations += "    ";
            kDeclarations += pkOutput->GetType();
            kDeclarations += " ";
            kDeclarations += kValue;
            kDeclarations += ";\n";
            SetVariableOfOutputLinks(pkOutput, EnFixedString(kValue.GetText()), true);
        }
        Append(kValue);
    }
    kCall += ");";
    EnString k;
    k.Format("\t// Function call #%d\n", int(uCall));
    k += kDeclarations;
    k += kCall;
    k += "\n";
    return k;
}

EnString EnMaterialNodeGraph::GenerateStructMembers(const EnRefArray<EnMaterialResource>& kResources) const
{
    std::vector<std::pair<u32, const EnMaterialResource*>> kSorted;
    for (u32 i = 0; i < kResources.GetCount(); ++i)
        kSorted.push_back({GetSemanticIndex(kResources.GetAt(i)->GetSemantic()), kResources.GetAt(i)});
    std::stable_sort(kSorted.begin(), kSorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    EnString k = EnString::EnStringWithCapacity(BUFFER_CAPACITY);
    const char* pcPrevious = nullptr;
    u32 uCounter = 0;
    for (const auto& kEntry : kSorted) {
        const EnMaterialResource* pk = kEntry.second;
        const char* pcSemantic = GetHLSLSemantic(pk->GetSemantic());
        uCounter = pcPrevious && std::strcmp(pcPrevious, pcSemantic) == 0 ? uCounter + 1 : 0;
        pcPrevious = pcSemantic;
        char ac[16];
        std::snprintf(ac, sizeof(ac), "%u;\n", uCounter);
        k += "    ";
        k += pk->GetType();
        k += " ";
        k += pk->GetVariable();
        k += " : ";
        k += pcSemantic;
        k += ac;
    }
    return k;
}

EnString EnMaterialNodeGraph::GenerateUniformAssignments(const EnMaterialNode* pkConsumer) const
{
    EnString k;
    for (u32 i = 0; i < pkConsumer->GetInputCount(); ++i) {
        const EnMaterialResource* pkInput = pkConsumer->GetInputResource(i);
        for (u32 j = 0; j < m_kLinks.GetCount(); ++j) {
            const EnMaterialResourceLink* pkLink = m_kLinks.GetAt(j);
            if (pkLink->GetInput() != pkInput || !IsProducer(pkLink->GetOutputNode()))
                continue;
            const EnFixedString& kKind = static_cast<EnMaterialResourceProducerNode*>(pkLink->GetOutputNode())->GetKind();
            const EnMaterialResource* pkOutput = pkLink->GetOutput();
            k += "    Out.";
            k += pkInput->GetVariable();
            k += " = ";
            if (kKind.EqualsText("Static")) {
                k += InlineConstant(pkOutput);
            } else if (kKind.EqualsText("Uniform")) {
                k += pkOutput->GetVariable();
            } else {
                k += "In.";
                k += pkOutput->GetVariable();
            }
            k += ";\n";
        }
    }
    return k;
}

EnString EnMaterialNodeGraph::GetResourceVariable(const EnMaterialResource* pkResource, bool bInput) const
{
    if (bInput) {
        const EnMaterialResourceLink* pkLink = GetLinkToInput(pkResource);
        if (!pkLink)
            return EnString();
        if (pkLink->GetVariable().GetLength() > 0)
            return EnString(pkLink->GetVariable().GetString());
        if (pkLink->GetOutput()->GetDefaultValue().GetLength() > 0)
            return InlineConstant(pkLink->GetOutput());
        return GetResourceVariable(pkLink->GetOutput(), false);
    }
    for (u32 i = 0; i < m_kLinks.GetCount(); ++i) {
        const EnMaterialResourceLink* pkLink = m_kLinks.GetAt(i);
        if (pkLink->GetOutput() == pkResource && pkLink->GetVariable().GetLength() > 0)
            return EnString(pkLink->GetVariable().GetString());
    }
    return EnString();
}
