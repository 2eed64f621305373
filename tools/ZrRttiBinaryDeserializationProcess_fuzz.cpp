// ZrRttiBinaryDeserializationProcess_fuzz: libFuzzer target for the binary serialization reader; every graph it
// accepts must write and read back. Built with BTV_FUZZ; BTV_FUZZ_SEEDS=dir writes a seed corpus first.
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrSystem.h"
#include "io/ZrMemStream.h"
#include "io/ZrRttiBinaryDeserializationProcess.h"
#include "io/ZrRttiBinarySerializationProcess.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cstdio>
#include <cstdlib>
#include <string>

struct ZrFuzzPoint : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    i16 m_iX = 0;
    f32 m_fY = 0.0f;
};

class ZrFuzzNode : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    i32 m_iA = 0;
    ZrFuzzNode* m_pNext = nullptr; // counted
    ZrFuzzNode* m_pPlain = nullptr;
    u32* m_pInto = nullptr;
    ZrFuzzPoint* m_pPoint = nullptr;
    void* m_pAny = nullptr;
    bool m_bFlag = false;
    u8 m_auBytes[5] = {};
};

class ZrFuzzLeaf : public ZrFuzzNode
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    u32 m_auData[4] = {};
    ZrFuzzPoint m_kPoint;
};

namespace
{
void BuildPoint(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_iX", &ZrFuzzPoint::m_iX);
    ZrRttiRegisterField(type, "m_fY", &ZrFuzzPoint::m_fY);
}

void BuildNode(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_iA", &ZrFuzzNode::m_iA);
    ZrRttiRegisterField(type, "m_pNext", &ZrFuzzNode::m_pNext, true);
    ZrRttiRegisterField(type, "m_pPlain", &ZrFuzzNode::m_pPlain);
    ZrRttiRegisterField(type, "m_pInto", &ZrFuzzNode::m_pInto);
    ZrRttiRegisterField(type, "m_pPoint", &ZrFuzzNode::m_pPoint);
    ZrRttiRegisterField(type, "m_pAny", &ZrFuzzNode::m_pAny);
    ZrRttiRegisterField(type, "m_bFlag", &ZrFuzzNode::m_bFlag);
    ZrRttiRegisterField(type, "m_auBytes", &ZrFuzzNode::m_auBytes);
}

void BuildLeaf(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_auData", &ZrFuzzLeaf::m_auData);
    ZrRttiRegisterField(type, "m_kPoint", &ZrFuzzLeaf::m_kPoint);
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrFuzzPoint, "ZrFuzzPoint", ZrRttiObject, RTTI_MODULE_GAME, 800, 0, BuildPoint)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFuzzNode, "ZrFuzzNode", ZrRefObject, RTTI_MODULE_GAME, 801, 6, BuildNode)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFuzzLeaf, "ZrFuzzLeaf", ZrFuzzNode, RTTI_MODULE_GAME, 802, 6, BuildLeaf)

namespace
{
void WriteSeed(const char* folder, const char* name, const ZrRttiGenericType* type, const void* object, u32 count)
{
    ZrMemStream* stream = new ZrMemStream;
    ZrRefObject::AddRef(stream);
    {
        ZrRttiBinarySerializationProcess process;
        process.SetStream(stream);
        if (count)
            process.SerializeArray(type, object, count);
        else
            process.Serialize(type, object);
    }
    std::string path = std::string(folder) + "/" + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(stream->GetData(), 1, stream->GetSize(), file);
        std::fclose(file);
    }
    ZrRefObject::Release(stream);
}

void WriteSeeds(const char* folder)
{
    ZrFuzzPoint points[3];
    points[1].m_iX = 5;
    WriteSeed(folder, "point", ZrFuzzPoint::GetStaticRtti(), &points[0], 0);
    WriteSeed(folder, "points", ZrFuzzPoint::GetStaticRtti(), points, 3);

    ZrFuzzNode a, b;
    ZrFuzzLeaf leaf;
    a.m_pNext = &b;
    b.m_pPlain = &a;
    a.m_pInto = &leaf.m_auData[2];
    a.m_pPoint = &leaf.m_kPoint;
    a.m_pAny = &leaf;
    b.m_pNext = &leaf;
    leaf.m_pPlain = &leaf;
    leaf.m_pInto = &leaf.m_auData[0];
    leaf.m_bFlag = true;
    WriteSeed(folder, "graph", ZrFuzzNode::GetStaticRtti(), &a, 0);
    WriteSeed(folder, "leaf", ZrFuzzNode::GetStaticRtti(), &leaf, 0);
    ZrFuzzLeaf leaves[2];
    leaves[0].m_pPlain = &leaves[1];
    leaves[1].m_pInto = &leaves[0].m_auData[1];
    WriteSeed(folder, "leaves", ZrFuzzLeaf::GetStaticRtti(), leaves, 2);
}

// Reads one stream; a graph it accepts is written again and must read back whole. Answers whether it accepted.
bool Check(const void* data, u64 size, u32 expectedCount)
{
    ZrMemStream* input = new ZrMemStream(data, size);
    ZrRttiBinaryDeserializationProcess process;
    process.SetStream(input);
    ZrRttiGenericType* type = nullptr;
    u32 count = 0;
    void* root = process.Deserialize(&type, &count);
    if (root && (!type || count == 0 || process.IsRefused()))
        std::abort();
    if (root && expectedCount && count != expectedCount)
        std::abort();
    // A root seen as a type that cannot be created (a base without a vtable) is refused by the writer.
    bool creatable = type && type->GetSize() != 0 && !(type->GetFlags() & ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR);
    if (root && !expectedCount && creatable) {
        ZrMemStream* output = new ZrMemStream;
        ZrRefObject::AddRef(output);
        {
            ZrRttiBinarySerializationProcess writer;
            writer.SetStream(output);
            if (count > 1)
                writer.SerializeArray(type, root, count);
            else
                writer.Serialize(type, root);
        }
        if (!Check(output->GetData(), output->GetSize(), count))
            std::abort();
        ZrRefObject::Release(output);
    }
    // The test classes' destructors follow no pointers, so every object made can go, whatever links them.
    for (u32 i = 0; i < process.GetObjectCount(); ++i) {
        const ZrRttiDefaultDeserializationProcess::Object& object = process.GetObject(i);
        if (object.m_bArray)
            object.m_pType->DeleteArray(object.m_pAddress);
        else
            object.m_pType->Delete(object.m_pAddress);
    }
    return root != nullptr;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZrStartOptions options;
    options.m_pRootModule = ZrCoreLibraryModule::Get();
    ZrSystem::Start(options);
    ZrRttiManager::InitModule(RTTI_MODULE_GAME);
    if (const char* folder = std::getenv("BTV_FUZZ_SEEDS"))
        WriteSeeds(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size <= 1 << 16)
        Check(data, size, 0);
    return 0;
}
