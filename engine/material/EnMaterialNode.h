// EnMaterialNode: the model of a generated shader program: typed resources, the nodes that own them (producers,
// consumers, fragments with their code blocks), the links between resources, the graph and the node library.
//
// Sections: resources; nodes and their kinds; code blocks; links; the graph; pieces of the program text; the
// library.
#pragma once

#include "engine/main/EnObject.h"
#include "engine/main/EnRefArray.h"
#include "engine/main/EnSharedString.h"
#include "engine/main/EnString.h"

//-----------------------------------------------------------------------------
// Resources
//-----------------------------------------------------------------------------

// One typed value of a node: an input or an output.
class EnMaterialResource : public EnRefObject
{
public:
    // Source codes of a resource's value.
    enum ESource : u32
    {
        SOURCE_NONE = 0,
        SOURCE_OBJECT = 1,
        SOURCE_PREDEFINED = 2,
        SOURCE_CONSTANT = 3,
        SOURCE_ATTRIBUTE = 4,
        SOURCE_GLOBAL = 5,
    };

    EnMaterialResource() = default;

    void SetType(const EnFixedString& k) { m_kType = k; }
    void SetSemantic(const EnFixedString& k) { m_kSemantic = k; }
    void SetLabel(const EnFixedString& k) { m_kLabel = k; }
    void SetVariable(const EnFixedString& k) { m_kVariable = k; }
    void SetDefaultValue(const EnFixedString& k) { m_kDefaultValue = k; }
    void SetCount(u32 u) { m_uCount = u; }
    void SetSource(u32 u) { m_uSource = u; }
    void SetExtraData(u32 u) { m_uExtraData = u; }
    void SetObjectType(u32 u) { m_uObjectType = u; }

    const EnFixedString& GetType() const { return m_kType; }
    const EnFixedString& GetSemantic() const { return m_kSemantic; }
    const EnFixedString& GetLabel() const { return m_kLabel; }
    const EnFixedString& GetVariable() const { return m_kVariable; }
    const EnFixedString& GetDefaultValue() const { return m_kDefaultValue; }
    u32 GetCount() const { return m_uCount; }
    u32 GetSource() const { return m_uSource; }
    u32 GetExtraData() const { return m_uExtraData; }
    u32 GetObjectType() const { return m_uObjectType; }

    // A new resource with equal texts and numbers.
    EnMaterialResource* Clone() const;

private:
    EnFixedString m_kType;
    EnFixedString m_kSemantic;
    EnFixedString m_kLabel;
    EnFixedString m_kVariable;
    EnFixedString m_kDefaultValue;
    u32 m_uCount = 1;
    u32 m_uSource = SOURCE_NONE;
    u32 m_uExtraData = 0;
    u32 m_uObjectType = 0;
};

//-----------------------------------------------------------------------------
// Nodes
//-----------------------------------------------------------------------------

class EnMaterialNode : public EnRefObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnMaterialNode;

    EnMaterialNode() = default;

    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
    // Inputs first, then outputs; the same object, not an equal one.
    virtual bool ContainsResource(const EnMaterialResource* pkResource) const;
    virtual bool ContainsOutputResource(const EnMaterialResource* pkResource) const;
    virtual bool ContainsInputResource(const EnMaterialResource* pkResource) const;
    // A new node of the class that overrides this slot, filled by CopyFrom.
    virtual EnMaterialNode* Clone() const;
    // Type and name become the other's; clones of its resources are appended to this node's.
    virtual void CopyFrom(const EnMaterialNode* pkOther);

    void SetType(const EnFixedString& k) { m_kType = k; }
    const EnFixedString& GetType() const { return m_kType; }
    void SetName(const EnFixedString& k) { m_kName = k; }
    const EnFixedString& GetName() const { return m_kName; }

    // Indices are not checked: callers stay within the counts.
    u32 GetInputCount() const { return m_kInputs.GetCount(); }
    EnMaterialResource* GetInputResource(u32 uIndex) const { return m_kInputs.GetAt(uIndex); }
    u32 GetOutputCount() const { return m_kOutputs.GetCount(); }
    EnMaterialResource* GetOutputResource(u32 uIndex) const { return m_kOutputs.GetAt(uIndex); }
    // The first resource whose variable handle is the given one, or null.
    EnMaterialResource* GetInputResourceByVariableName(const EnFixedString& kVariable) const;
    EnMaterialResource* GetOutputResourceByVariableName(const EnFixedString& kVariable) const;

    void InsertInputResource(EnMaterialResource* pkResource) { m_kInputs.Add(pkResource); }
    void InsertOutputResource(EnMaterialResource* pkResource) { m_kOutputs.Add(pkResource); }
    // Always appends a new input.
    EnMaterialResource* AddInputResource(const EnFixedString& kType, const EnFixedString& kSemantic,
                                         const EnFixedString& kLabel, const EnFixedString& kVariable, u32 uCount = 1,
                                         u32 uSource = 0, u32 uObjectType = 0, u32 uExtraData = 0);
    // An output of that variable already there is answered unchanged (the other arguments are ignored).
    EnMaterialResource* AddOutputResource(const EnFixedString& kType, const EnFixedString& kSemantic,
                                          const EnFixedString& kLabel, const EnFixedString& kVariable, u32 uCount = 1,
                                          u32 uSource = 0, u32 uObjectType = 0, u32 uExtraData = 0);
    // A constant output: the type and its value text, with no variable.
    EnMaterialResource* AddOutputConstant(const EnFixedString& kType, const EnFixedString& kValue);

protected:
    EnFixedString m_kType;
    EnFixedString m_kName;
    EnRefArray<EnMaterialResource> m_kInputs;
    EnRefArray<EnMaterialResource> m_kOutputs;
};

// The program's inputs, uniforms or statics, exposed as outputs. Its clone is a plain node.
class EnMaterialResourceProducerNode : public EnMaterialNode
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnMaterialResourceProducerNode;

    EnMaterialResourceProducerNode(const EnFixedString& kName, const EnFixedString& kKind);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    const EnFixedString& GetKind() const { return m_kKind; }

private:
    EnFixedString m_kKind; // "Vertex", "Pixel", "Geometry", "Uniform" or "Static"
};

// The program's outputs, taken as inputs. Its clone is a plain node.
class EnMaterialResourceConsumerNode : public EnMaterialNode
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnMaterialResourceConsumerNode;

    EnMaterialResourceConsumerNode(const EnFixedString& kName, const EnFixedString& kKind);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    const EnFixedString& GetKind() const { return m_kKind; }

private:
    EnFixedString m_kKind;
};

//-----------------------------------------------------------------------------
// Code blocks
//-----------------------------------------------------------------------------

// One body of a fragment's function for some languages, platforms and shader targets.
class EnMaterialCodeBlock : public EnRefObject
{
public:
    EnMaterialCodeBlock();

    void SetLanguage(const EnFixedString& k) { m_kLanguage = k; }
    void SetPlatform(const EnFixedString& k) { m_kPlatform = k; }
    void SetTarget(const EnFixedString& k) { m_kTarget = k; }
    // Replaces the text.
    void SetText(const char* pcText) { m_kText = pcText; }

    const EnFixedString& GetLanguage() const { return m_kLanguage; }
    const EnFixedString& GetPlatform() const { return m_kPlatform; }
    const EnFixedString& GetTarget() const { return m_kTarget; }
    const char* GetText() const { return m_kText.GetText(); }

private:
    EnFixedString m_kLanguage;
    EnFixedString m_kPlatform;
    EnFixedString m_kTarget;
    EnString m_kText;
};

// A small function with its code blocks; copies share the blocks.
class EnMaterialFragmentNode : public EnMaterialNode
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnMaterialFragmentNode;

    EnMaterialFragmentNode();

    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    EnMaterialNode* Clone() const override;
    // The node copy, then the other's blocks (the same objects) and its description; a node of another kind
    // gives only the node copy.
    void CopyFrom(const EnMaterialNode* pkOther) override;

    // Replaces the description.
    void SetDescription(const char* pcText) { m_kDescription = pcText; }
    const char* GetDescription() const { return m_kDescription.GetText(); }
    void AddCodeBlock(EnMaterialCodeBlock* pkBlock) { m_kCodeBlocks.Add(pkBlock); }
    u32 GetCodeBlockCount() const { return m_kCodeBlocks.GetCount(); }
    // For each accepted target in order, the first block whose platform, language and target texts contain the
    // asked ones (ignoring case); an empty text never matches. Null when none does.
    EnMaterialCodeBlock* GetCodeBlock(const char* pcLanguage, const char* pcPlatform,
                                      const EnPtrArray<const char>* pkAcceptedTargets) const;
    EnMaterialCodeBlock* GetCodeBlockAt(u32 uIndex) const { return m_kCodeBlocks.GetAt(uIndex); }

private:
    EnRefArray<EnMaterialCodeBlock> m_kCodeBlocks;
    EnString m_kDescription;
};

//-----------------------------------------------------------------------------
// Links
//-----------------------------------------------------------------------------

// An output resource feeding an input resource, with the nodes owning both; holds all four.
class EnMaterialResourceLink : public EnRefObject
{
public:
    EnMaterialResourceLink(EnMaterialResource* pkOutput, EnMaterialNode* pkOutputNode, EnMaterialResource* pkInput,
                           EnMaterialNode* pkInputNode);
    ~EnMaterialResourceLink() override;

    EnMaterialResource* GetOutput() const { return m_spOutput; }
    EnMaterialResource* GetInput() const { return m_spInput; }
    EnMaterialNode* GetOutputNode() const { return m_spOutputNode; }
    EnMaterialNode* GetInputNode() const { return m_spInputNode; }
    // The expression by which the input reads the output; empty until the text is written.
    const EnFixedString& GetVariable() const { return m_kVariable; }
    void SetVariable(const EnFixedString& k) { m_kVariable = k; }

private:
    EnPointer<EnMaterialResource> m_spOutput;
    EnPointer<EnMaterialResource> m_spInput;
    EnPointer<EnMaterialNode> m_spOutputNode;
    EnPointer<EnMaterialNode> m_spInputNode;
    EnFixedString m_kVariable;
};

//-----------------------------------------------------------------------------
// The graph
//-----------------------------------------------------------------------------

class EnMaterialNodeGraph : public EnRefObject
{
public:
    // The accepted targets are the program cache's list, most preferred first; not owned.
    EnMaterialNodeGraph(const EnFixedString& kPlatform, const EnFixedString& kLanguage,
                        const EnPtrArray<const char>* pkAcceptedTargets = nullptr);
    ~EnMaterialNodeGraph() override;

    // Writes the program text of the graph (see EnMaterialNodeGraphText.cpp) and fills the uniform list (emptied
    // first). False with an empty text, and the list as it was, for a graph without links; false with an empty text
    // for a graph whose links form a cycle or reach a node outside it, or with a fragment lacking a code block.
    // The program name and type do not change the text.
    virtual bool Evaluate(EnString& kText, const char* pcProgramName, u32 uProgramType,
                          EnRefArray<EnMaterialResource>& kUniforms);
    // Releases every node and every link.
    virtual void Reset();
    // Only the same type or a narrowing among float4, float3, float2 and float.
    virtual bool CanConvertTypes(const EnFixedString& kOutputType, const EnFixedString& kInputType) const;
    // False for a null link or one missing a resource, else whether the types convert.
    virtual bool ValidateLink(const EnMaterialResourceLink* pkLink) const;
    // The HLSL semantic and the ordering code of an engine semantic (exact case); any other text is "TEXCOORD"
    // with the code of "Tangent".
    virtual const char* GetHLSLSemantic(const char* pcSemantic) const;
    virtual u32 GetSemanticIndex(const char* pcSemantic) const;
    virtual u32 GetLastSemanticIndex() const { return 13; }

    void SetDescription(const char* pcText) { m_kDescription = pcText; }
    const char* GetDescription() const { return m_kDescription.GetText(); }
    const EnFixedString& GetPlatform() const { return m_kPlatform; }
    const EnFixedString& GetLanguage() const { return m_kLanguage; }
    const EnPtrArray<const char>* GetAcceptedTargets() const { return m_pkAcceptedTargets; }

    // Adding a node twice lists it twice.
    void AddNode(EnMaterialNode* pkNode) { m_kNodes.Add(pkNode); }
    // A link that does not validate is discarded (false).
    bool AddLink(EnMaterialResourceLink* pkLink);
    // Keeps the order of the other links; false when the graph does not hold the link.
    bool RemoveLink(EnMaterialResourceLink* pkLink);
    // Links the two resources when the graph holds nodes owning both and the types convert.
    bool Connect(EnMaterialResource* pkOutput, EnMaterialResource* pkInput);
    // Link by variable names on both nodes; false, adding nothing, when either side is missing.
    bool ConnectByNames(const EnFixedString& kOutputVariable, EnMaterialNode* pkOutputNode,
                        const EnFixedString& kInputVariable, EnMaterialNode* pkInputNode);
    // The output's node is the graph's node holding it.
    bool ConnectByName(EnMaterialResource* pkOutput, const EnFixedString& kInputVariable, EnMaterialNode* pkInputNode);
    // The input's node is the graph's node holding it.
    bool ConnectOutputByName(const EnFixedString& kOutputVariable, EnMaterialNode* pkOutputNode,
                             EnMaterialResource* pkInput);
    // The first node, in node order, that holds the resource, or null.
    EnMaterialNode* GetNodeOwningResource(const EnMaterialResource* pkResource) const;
    // The n-th node (from 0) of that name handle, or null.
    EnMaterialNode* GetNodeByName(const EnFixedString& kName, u32 n = 0) const;
    // The n-th link, in link order, into (out of) the resource, or null.
    EnMaterialResourceLink* GetLinkToInput(const EnMaterialResource* pkInput, u32 n = 0) const;
    EnMaterialResourceLink* GetLinkFromOutput(const EnMaterialResource* pkOutput, u32 n = 0) const;
    // Every link into (out of) the resource takes the text when forced or when its own is empty.
    void SetVariableOfInputLinks(const EnMaterialResource* pkInput, const EnFixedString& kText, bool bForce);
    void SetVariableOfOutputLinks(const EnMaterialResource* pkOutput, const EnFixedString& kText, bool bForce);
    // The expression by which a resource is read (an input) or written (an output) in the program text.
    EnString GetResourceVariable(const EnMaterialResource* pkResource, bool bInput) const;

    //-----------------------------------------------------------------------------
    // Pieces of the program text
    //-----------------------------------------------------------------------------
    EnString GenerateFunctionDefinition(const EnMaterialFragmentNode* pkNode, const EnMaterialCodeBlock* pkBlock) const;
    EnString GenerateFunctionCall(const EnMaterialFragmentNode* pkNode, u32 uCall);
    EnString GenerateStructMembers(const EnRefArray<EnMaterialResource>& kResources) const;
    EnString GenerateUniformAssignments(const EnMaterialNode* pkConsumer) const;
    static EnString GenerateVariableDeclaration(const EnMaterialResource* pkResource);

    u32 GetNodeCount() const { return m_kNodes.GetCount(); }
    EnMaterialNode* GetNodeAt(u32 uIndex) const { return m_kNodes.GetAt(uIndex); }
    u32 GetLinkCount() const { return m_kLinks.GetCount(); }
    EnMaterialResourceLink* GetLinkAt(u32 uIndex) const { return m_kLinks.GetAt(uIndex); }

private:
    EnRefArray<EnMaterialNode> m_kNodes;
    EnRefArray<EnMaterialResourceLink> m_kLinks;
    EnString m_kDescription;
    EnFixedString m_kPlatform;
    EnFixedString m_kLanguage;
    const EnPtrArray<const char>* m_pkAcceptedTargets = nullptr;
};

//-----------------------------------------------------------------------------
// The library
//-----------------------------------------------------------------------------

class EnMaterialNodeLibrary : public EnRefObject
{
public:
    explicit EnMaterialNodeLibrary(u16 uVersion);
    ~EnMaterialNodeLibrary() override;

    void AddNode(EnMaterialNode* pkNode) { m_kNodes.Add(pkNode); }
    // The first node, in library order, of that name handle; with the copy flag its clone instead. Null when none.
    EnMaterialNode* GetFragmentNode(const EnFixedString& kName, bool bCopy) const;

    u16 GetVersion() const { return m_uVersion; }
    u32 GetNodeCount() const { return m_kNodes.GetCount(); }
    EnMaterialNode* GetNodeAt(u32 uIndex) const { return m_kNodes.GetAt(uIndex); }

private:
    EnRefArray<EnMaterialNode> m_kNodes;
    u16 m_uVersion;
};
