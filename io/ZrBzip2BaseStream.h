// ZrBzip2BaseStream: bzip2 compression and decompression filters over another stream; the only code that calls
// the bzip2 library, whose allocations go through ZrAllocator.
#pragma once

#include "io/ZrProxyStream.h"

class ZrBzip2BaseStream : public ZrProxyStream
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EBzip2Error : u32
    {
        ERR_COMPRESSION_ERROR = 0x06000000,
        ERR_DECOMPRESSION_ERROR = 0x07000000,
    };

    static constexpr u32 BUFFER_SIZE = 10240;

    bool IsSequential() override { return true; }
    u64 GetSize() override { return NotSupported(); }
    bool Seek(i64, u32) override { return SeekNotSupported(); }
    // The inner stream's text while it has an error, then this stream's own, then the generic ones.
    const char16_t* GetErrorMessage() override;

protected:
    explicit ZrBzip2BaseStream(ZrStream* inner);
    ~ZrBzip2BaseStream() override;

    // The library's stream state, kept opaque so that only the implementation includes the library.
    void* m_pState;
    // Set while the library holds a started compressor or decompressor in m_pState.
    bool m_bActive;
    u64 m_uPosition;
    u8 m_aBuffer[BUFFER_SIZE];
};

// Write-only: compresses into 900 k blocks and writes the compressed bytes to the inner stream.
class ZrBzip2CompressStream : public ZrBzip2BaseStream
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrBzip2CompressStream() : ZrBzip2CompressStream(nullptr) {}
    explicit ZrBzip2CompressStream(ZrStream* inner);
    // Finishes the compressed stream when that was not done yet.
    ~ZrBzip2CompressStream() override;

    u64 Read(void*, u64) override { return AccessViolation(); }
    u64 Write(const void* buffer, u64 count) override;
    // Bytes consumed so far.
    u64 GetPosition() override { return m_uPosition; }
    bool IsAtEnd() override { return false; }

    // Writes the end of the compressed stream and ends the compressor; later writes fail. Answers IsSuccess.
    // The destructor does this too, but only an explicit call lets the owner see a failure.
    bool Finish();

private:
    // Writes the buffered compressed bytes to the inner stream; false (inner error copied) on failure.
    bool FlushBuffer();
    void EndCompressor();
};

// Read-only: decompresses one bzip2 stream from the inner stream; bytes after its end are not used.
class ZrBzip2DecompressStream : public ZrBzip2BaseStream
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrBzip2DecompressStream() : ZrBzip2DecompressStream(nullptr) {}
    explicit ZrBzip2DecompressStream(ZrStream* inner);
    ~ZrBzip2DecompressStream() override;

    u64 Read(void* buffer, u64 count) override;
    u64 Write(const void*, u64) override { return AccessViolation(); }
    // Bytes produced so far.
    u64 GetPosition() override { return m_uPosition; }
    // True once the compressed stream has ended (or failed); until then output may still be pending.
    bool IsAtEnd() override { return !m_bActive; }

private:
    // Refills the empty input buffer; false when the inner stream failed (its error copied).
    bool Refill();
    void EndDecompressor();
};
