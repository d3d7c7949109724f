// JPEG through libjpeg(-turbo). libjpeg reports errors by calling error_exit, which must not return; we
// longjmp back to a setjmp in RunDecode/RunEncode. Those functions, and every frame the jump skips
// (libjpeg's C code and the callbacks below), hold only trivially destructible objects, so the jump never
// skips a C++ destructor. Anything owning memory lives in the caller.
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "engine/io/image.h"

namespace qr {
namespace {

// A progressive file may hold thousands of tiny scans, each a full pass over the coefficients: a few
// kilobytes could cost seconds. Real encoders write about ten.
constexpr int kMaxJpegScans = 500;
// The largest size the JPEG format can carry.
constexpr int kMaxJpegSide = 65500;

struct JpegErrorManager {
    jpeg_error_mgr base;  // first, so libjpeg's pointer to it is also a pointer to the whole
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpWithMessage(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void OnJpegError(j_common_ptr info) {
    JumpWithMessage(info);
}

// Warnings (level -1) mean corrupt or truncated data that libjpeg would paper over with grey: an error here.
// Trace messages (level >= 0) are ignored.
void OnJpegMessage(j_common_ptr info, int level) {
    if (level < 0) JumpWithMessage(info);
}

void IgnoreJpegOutput(j_common_ptr) {}

void CheckScanCount(j_common_ptr info) {
    if (!info->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxJpegScans) return;
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    std::snprintf(manager->message, sizeof manager->message, "more than %d progressive scans", kMaxJpegScans);
    std::longjmp(manager->jump, 1);
}

void InstallErrorManager(JpegErrorManager& manager) {
    jpeg_std_error(&manager.base);
    manager.base.error_exit = OnJpegError;
    manager.base.emit_message = OnJpegMessage;
    manager.base.output_message = IgnoreJpegOutput;
    manager.message[0] = '\0';
}

// Everything the decode needs and produces, owned by the caller so nothing with a destructor is on the
// jumped-over path.
struct DecodeJob {
    const std::uint8_t* data;
    std::size_t size;
    const ImageLimits* limits;
    Image* image;
    char error[JMSG_LENGTH_MAX + 96];
};

bool RunDecode(DecodeJob& job) {
    jpeg_decompress_struct info{};
    JpegErrorManager manager{};
    jpeg_progress_mgr progress{};
    InstallErrorManager(manager);
    info.err = &manager.base;
    if (setjmp(manager.jump)) {
        std::snprintf(job.error, sizeof job.error, "corrupt JPEG data: %s", manager.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = CheckScanCount;
    info.progress = &progress;
    jpeg_mem_src(&info, job.data, static_cast<unsigned long>(job.size));
    jpeg_read_header(&info, TRUE);

    // Only grey and three-component colour convert to RGB; this also bounds the coefficient memory of a
    // progressive file, which grows with the component count.
    if (info.num_components != 1 && info.num_components != 3) {
        std::snprintf(job.error, sizeof job.error, "JPEG with %d components (CMYK?) is not supported",
                      info.num_components);
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (Status allowed = job.limits->Allows(info.image_width, info.image_height, 3); !allowed) {
        std::snprintf(job.error, sizeof job.error, "JPEG refused: %s", allowed.Error().c_str());
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    Image& image = *job.image;
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.channels = 3;
    image.pixels.resize(image.RowBytes() * image.height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.pixels.data() + info.output_scanline * image.RowBytes();
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

struct EncodeJob {
    const Image* image;
    int quality;
    unsigned char* buffer;  // malloc'ed by libjpeg; the caller frees it
    unsigned long size;
    char error[JMSG_LENGTH_MAX + 32];
};

bool RunEncode(EncodeJob& job) {
    jpeg_compress_struct info{};
    JpegErrorManager manager{};
    InstallErrorManager(manager);
    info.err = &manager.base;
    if (setjmp(manager.jump)) {
        std::snprintf(job.error, sizeof job.error, "JPEG encoding failed: %s", manager.message);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &job.buffer, &job.size);
    const Image& image = *job.image;
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = image.channels;
    // libjpeg-turbo reads RGBX directly and skips the fourth byte.
    info.in_color_space = image.channels == 4 ? JCS_EXT_RGBX : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, job.quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, but it only reads input rows.
        auto* row = const_cast<JSAMPLE*>(image.pixels.data() + info.next_scanline * image.RowBytes());
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

Result<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    if (bytes.empty()) return Result<Image>::Failure("no JPEG data");
    Image image;
    DecodeJob job{bytes.data(), bytes.size(), &limits, &image, {}};
    if (!RunDecode(job)) return Result<Image>::Failure(job.error);
    return image;
}

Result<std::vector<std::uint8_t>> EncodeJpeg(const Image& image, int quality) {
    using Bytes = std::vector<std::uint8_t>;
    if (!image.Valid()) return Result<Bytes>::Failure("cannot encode an invalid image as JPEG");
    if (image.width > kMaxJpegSide || image.height > kMaxJpegSide)
        return Result<Bytes>::Failure("image too large for JPEG");
    EncodeJob job{&image, quality < 1 ? 1 : (quality > 100 ? 100 : quality), nullptr, 0, {}};
    const bool ok = RunEncode(job);
    Result<Bytes> result =
        ok ? Result<Bytes>(Bytes(job.buffer, job.buffer + job.size)) : Result<Bytes>::Failure(job.error);
    std::free(job.buffer);
    return result;
}

}  // namespace qr
