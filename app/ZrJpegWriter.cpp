// ZrJpegWriter: JPEG encoding into memory, then one write through the file system.
#include "app/ZrJpegWriter.h"

#include "core/ZrLogger.h"
#include "io/ZrFileObject.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace
{
// libjpeg reports errors by calling this, which must not return: back to the encoder's call with the reason.
struct ErrorManager
{
    jpeg_error_mgr m_kBase;
    jmp_buf m_kJump;
};

void OnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->m_kJump, 1);
}

void OnMessage(j_common_ptr) {}
} // namespace

bool ZrJpegWriter::Write(const ZrPath& path, const u8* rgb, u32 width, u32 height, u32 quality)
{
    if (!rgb || width == 0 || height == 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) {
        ZR_LOG_ERROR("ZrJpegWriter: cannot encode an image of %ux%u\n", width, height);
        return false;
    }
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.m_kBase);
    errors.m_kBase.error_exit = OnError;
    errors.m_kBase.output_message = OnMessage;
    // Volatile: written before the jump target and read after a jump back.
    unsigned char* volatile output = nullptr;
    unsigned long volatile outputSize = 0;
    if (setjmp(errors.m_kJump)) {
        char reason[JMSG_LENGTH_MAX];
        errors.m_kBase.format_message(reinterpret_cast<j_common_ptr>(&info), reason);
        jpeg_destroy_compress(&info);
        std::free(output);
        ZR_LOG_ERROR("ZrJpegWriter: %s\n", reason);
        return false;
    }
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, static_cast<int>(quality > 100 ? 100 : quality), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    output = buffer;
    outputSize = size;
    jpeg_destroy_compress(&info);

    bool written = false;
    if (ZrFileObject* file = ZrFileSystem::OpenFile(path, ZrFileStream::WRITE_ONLY)) {
        written = file->Write(output, outputSize) == outputSize && file->Close();
        ZrFileObject::Destroy(file);
    }
    std::free(output);
    if (!written)
        ZR_LOG_ERROR("ZrJpegWriter: cannot write %s\n", ZrToUtf8(path.ToString16()).CStr());
    return written;
}
