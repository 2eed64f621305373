// ZrBzip2BaseStream: drives the bzip2 library's stream state in BZ_RUN / BZ_FINISH steps through a 10 KB buffer.
#include "io/ZrBzip2BaseStream.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"

#include <bzlib.h>

#include <cstring>

namespace
{
constexpr int BLOCK_SIZE_100K = 9;
constexpr int WORK_FACTOR = 30;
// The library counts in 32-bit units; larger transfers go through in pieces of this size.
constexpr u64 MAX_STEP = 0x40000000;

void* BzAlloc(void*, int items, int size)
{
    if (items <= 0 || size <= 0)
        return nullptr;
    u64 bytes = u64(items) * u64(size);
    if (bytes > 0xFFFFFFFFull)
        return nullptr;
    // Eight bytes is all the alignment bzip2's tables need.
    return ZrAllocator::Alloc(u32(bytes), 8);
}

void BzFree(void*, void* p)
{
    ZrAllocator::Free(p);
}

bz_stream* StreamState(void* p)
{
    return static_cast<bz_stream*>(p);
}
} // namespace

//-----------------------------------------------------------------------------
// ZrBzip2BaseStream
//-----------------------------------------------------------------------------

ZrBzip2BaseStream::ZrBzip2BaseStream(ZrStream* inner)
    : ZrProxyStream(inner)
    , m_pState(nullptr)
    , m_bActive(false)
    , m_uPosition(0)
{
    bz_stream* state = static_cast<bz_stream*>(ZrAllocator::Alloc(sizeof(bz_stream), alignof(bz_stream)));
    if (state) {
        std::memset(state, 0, sizeof(bz_stream));
        state->bzalloc = BzAlloc;
        state->bzfree = BzFree;
    }
    m_pState = state;
}

ZrBzip2BaseStream::~ZrBzip2BaseStream()
{
    ZrAllocator::Free(m_pState);
}

const char16_t* ZrBzip2BaseStream::GetErrorMessage()
{
    if (const char16_t* inner = GetInnerErrorMessage())
        return inner;
    if (m_uError == ERR_COMPRESSION_ERROR)
        return LookupErrorText("ZR_BZIP2COMPRESSSTREAM_ERR_COMPRESSION_ERROR", u"");
    if (m_uError == ERR_DECOMPRESSION_ERROR)
        return LookupErrorText("ZR_BZIP2DECOMPRESSSTREAM_ERR_DECOMPRESSION_ERROR", u"");
    return ZrStream::GetErrorMessage();
}

//-----------------------------------------------------------------------------
// ZrBzip2CompressStream
//-----------------------------------------------------------------------------

ZrBzip2CompressStream::ZrBzip2CompressStream(ZrStream* inner)
    : ZrBzip2BaseStream(inner)
{
    bz_stream* state = StreamState(m_pState);
    if (!state)
        return;
    int result = BZ2_bzCompressInit(state, BLOCK_SIZE_100K, 0, WORK_FACTOR);
    if (result != BZ_OK) {
        ZR_LOG_ERROR("ZrBzip2CompressStream: the compressor could not start (bzip2 error %d)\n", result);
        return;
    }
    m_bActive = true;
    state->next_out = reinterpret_cast<char*>(m_aBuffer);
    state->avail_out = BUFFER_SIZE;
}

ZrBzip2CompressStream::~ZrBzip2CompressStream()
{
    Finish();
    EndCompressor();
}

void ZrBzip2CompressStream::EndCompressor()
{
    if (m_bActive) {
        BZ2_bzCompressEnd(StreamState(m_pState));
        m_bActive = false;
    }
}

bool ZrBzip2CompressStream::FlushBuffer()
{
    bz_stream* state = StreamState(m_pState);
    u64 pending = BUFFER_SIZE - state->avail_out;
    u64 done = 0;
    while (done < pending) {
        u64 written = m_pInner->Write(m_aBuffer + done, pending - done);
        if (written == 0 || !m_pInner->IsSuccess())
            break;
        done += written;
    }
    if (done < pending || !m_pInner->IsSuccess()) {
        if (!CheckInner())
            return false;
        SetError(ERR_WRITE_ERROR);
        return false;
    }
    state->next_out = reinterpret_cast<char*>(m_aBuffer);
    state->avail_out = BUFFER_SIZE;
    return true;
}

u64 ZrBzip2CompressStream::Write(const void* buffer, u64 count)
{
    if (!RequireInner("ZrBzip2CompressStream"))
        return 0;
    if (!m_bActive) {
        SetError(ERR_COMPRESSION_ERROR);
        return 0;
    }
    if (count == 0 || !buffer || !IsSuccess())
        return 0;
    bz_stream* state = StreamState(m_pState);
    const char* bytes = static_cast<const char*>(buffer);
    u64 consumed = 0;
    while (consumed < count) {
        u64 step = count - consumed < MAX_STEP ? count - consumed : MAX_STEP;
        state->next_in = const_cast<char*>(bytes + consumed);
        state->avail_in = u32(step);
        bool failed = false;
        while (state->avail_in > 0) {
            if (state->avail_out == 0 && !FlushBuffer()) {
                failed = true;
                break;
            }
            int result = BZ2_bzCompress(state, BZ_RUN);
            if (result != BZ_RUN_OK) {
                ZR_LOG_ERROR("ZrBzip2CompressStream: compression failed (bzip2 error %d)\n", result);
                SetError(ERR_COMPRESSION_ERROR);
                EndCompressor();
                failed = true;
                break;
            }
        }
        consumed += step - (m_bActive ? state->avail_in : step);
        if (failed)
            break;
    }
    m_uPosition += consumed;
    return consumed;
}

bool ZrBzip2CompressStream::Finish()
{
    if (!m_bActive || !m_pInner)
        return IsSuccess();
    if (!IsSuccess() || !m_pInner->IsSuccess()) {
        EndCompressor();
        return false;
    }
    bz_stream* state = StreamState(m_pState);
    state->next_in = nullptr;
    state->avail_in = 0;
    for (;;) {
        if (!FlushBuffer())
            break;
        int result = BZ2_bzCompress(state, BZ_FINISH);
        if (result == BZ_STREAM_END) {
            FlushBuffer();
            break;
        }
        if (result != BZ_FINISH_OK) {
            ZR_LOG_ERROR("ZrBzip2CompressStream: finishing failed (bzip2 error %d)\n", result);
            SetError(ERR_COMPRESSION_ERROR);
            break;
        }
    }
    EndCompressor();
    return IsSuccess();
}

//-----------------------------------------------------------------------------
// ZrBzip2DecompressStream
//-----------------------------------------------------------------------------

ZrBzip2DecompressStream::ZrBzip2DecompressStream(ZrStream* inner)
    : ZrBzip2BaseStream(inner)
{
    bz_stream* state = StreamState(m_pState);
    if (!state)
        return;
    int result = BZ2_bzDecompressInit(state, 0, 0);
    if (result != BZ_OK) {
        ZR_LOG_ERROR("ZrBzip2DecompressStream: the decompressor could not start (bzip2 error %d)\n", result);
        return;
    }
    m_bActive = true;
    state->next_in = reinterpret_cast<char*>(m_aBuffer);
    state->avail_in = 0;
}

ZrBzip2DecompressStream::~ZrBzip2DecompressStream()
{
    EndDecompressor();
}

void ZrBzip2DecompressStream::EndDecompressor()
{
    if (m_bActive) {
        BZ2_bzDecompressEnd(StreamState(m_pState));
        m_bActive = false;
    }
}

bool ZrBzip2DecompressStream::Refill()
{
    bz_stream* state = StreamState(m_pState);
    u32 filled = 0;
    while (filled < BUFFER_SIZE && !m_pInner->IsAtEnd()) {
        u64 got = m_pInner->Read(m_aBuffer + filled, BUFFER_SIZE - filled);
        if (!m_pInner->IsSuccess()) {
            CheckInner();
            return false;
        }
        if (got == 0)
            break;
        filled += u32(got);
    }
    state->next_in = reinterpret_cast<char*>(m_aBuffer);
    state->avail_in = filled;
    return true;
}

u64 ZrBzip2DecompressStream::Read(void* buffer, u64 count)
{
    if (!m_bActive || count == 0 || !buffer || !IsSuccess())
        return 0;
    if (!RequireInner("ZrBzip2DecompressStream"))
        return 0;
    bz_stream* state = StreamState(m_pState);
    char* out = static_cast<char*>(buffer);
    u64 produced = 0;
    while (produced < count && m_bActive) {
        if (state->avail_in == 0 && !Refill())
            break;
        bool noInput = state->avail_in == 0;
        u64 room = count - produced < MAX_STEP ? count - produced : MAX_STEP;
        state->next_out = out + produced;
        state->avail_out = u32(room);
        int result = BZ2_bzDecompress(state);
        u64 made = room - state->avail_out;
        produced += made;
        if (result == BZ_STREAM_END) {
            EndDecompressor();
            break;
        }
        if (result != BZ_OK) {
            ZR_LOG_ERROR("ZrBzip2DecompressStream: corrupt compressed data (bzip2 error %d)\n", result);
            SetError(ERR_DECOMPRESSION_ERROR);
            EndDecompressor();
            break;
        }
        // No input left and nothing came out: the compressed data stops before the end of its stream.
        if (noInput && made == 0) {
            ZR_LOG_ERROR("ZrBzip2DecompressStream: compressed data ends before the end of its stream\n");
            SetError(ERR_DECOMPRESSION_ERROR);
            EndDecompressor();
            break;
        }
    }
    m_uPosition += produced;
    return produced;
}

//-----------------------------------------------------------------------------
// Descriptors
//-----------------------------------------------------------------------------

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBzip2BaseStream, "ZrBzip2BaseStream", ZrProxyStream, RTTI_MODULE_CORE, 25, 7, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBzip2CompressStream, "ZrBzip2CompressStream", ZrBzip2BaseStream, RTTI_MODULE_CORE, 43,
                             6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBzip2DecompressStream, "ZrBzip2DecompressStream", ZrBzip2BaseStream, RTTI_MODULE_CORE,
                             39, 6, nullptr)
