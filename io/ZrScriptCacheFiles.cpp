// ZrScriptCacheFiles: the file layer's side of the script cache: the reader of script files through file streams,
// and the cache manager's descriptor, whose script members take paths.
#include "core/ZrAllocator.h"
#include "io/ZrFileStream.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrScriptCacheManager.h"

namespace
{
ZrScriptCacheManager::EReadResult ReadScriptFile(const ZrPath& path, u8** bytes, u32* count)
{
    *bytes = nullptr;
    *count = 0;
    void* block = ZrAllocator::Alloc(sizeof(ZrFileStream), alignof(ZrFileStream));
    if (!block)
        return ZrScriptCacheManager::READ_NOT_OPENED;
    ZrRefPtr<ZrFileStream> stream(new (block) ZrFileStream());
    if (!stream->Open(path, ZrFileStream::READ_ONLY) || stream->GetError() != 0)
        return ZrScriptCacheManager::READ_NOT_OPENED;
    u64 size = stream->GetSize();
    if (size >= 0x7FFFFFF0u)
        return ZrScriptCacheManager::READ_IO_ERROR;
    u8* data = static_cast<u8*>(ZrAllocator::Alloc(static_cast<u32>(size) + 1, 8));
    if (!data)
        return ZrScriptCacheManager::READ_IO_ERROR;
    u64 read = size ? stream->Read(data, size) : 0;
    if (read != size || stream->GetError() != 0) {
        ZrAllocator::Free(data);
        return ZrScriptCacheManager::READ_IO_ERROR;
    }
    data[size] = 0;
    *bytes = data;
    *count = static_cast<u32>(size);
    return ZrScriptCacheManager::READ_OK;
}

struct InstallReader
{
    InstallReader() { ZrScriptCacheManager::SetFileReader(ReadScriptFile); }
} s_kInstallReader;

void BuildCacheManager(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrScriptCacheManager::ScriptInstance>(type, "Instance");
    ZrRttiRegisterMethod<ZrScriptCacheManager, &ZrScriptCacheManager::ScriptLoad>(type, "LoadScriptObject");
    ZrRttiRegisterMethod<ZrScriptCacheManager, &ZrScriptCacheManager::ScriptLoadExclusive>(
        type, "LoadScriptObjectExclusive");
    ZrRttiRegisterMethod<ZrScriptCacheManager, &ZrScriptCacheManager::ScriptReturnExclusive>(
        type, "ReturnScriptObjectExclusive");
    ZrRttiRegisterMethod<ZrScriptCacheManager, &ZrScriptCacheManager::ScriptRelease>(type, "Release");
    ZrRttiRegisterMethod<ZrScriptCacheManager, &ZrScriptCacheManager::FlushCache>(type, "FlushCache");
}
} // namespace

ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrScriptCacheManager, "ZrScriptCacheManager", RTTI_MODULE_CORE, 102, 15,
                                  BuildCacheManager)
