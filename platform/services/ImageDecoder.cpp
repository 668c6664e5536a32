#include "platform/services/ImageDecoder.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

namespace services {
namespace {

using Result = std::variant<DecodedImage, std::string>;

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kJpegSignature[] = {0xff, 0xd8, 0xff};
// libpng stops reading after the last pixel row, so the chunk walk below is what notices a download
// cut short just before the end; bytes after it are tolerated as other readers do.
constexpr std::string_view kPngEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);
// The ancillary chunks that change the pixels of an RGBA decode; libpng needs no other.
constexpr std::string_view kPngPixelChunks[] = {"tRNS", "gAMA", "cHRM", "sRGB", "sBIT"};

// A legitimate progressive JPEG has around ten scans; a hostile one can make every scan walk the
// whole coefficient buffer. 500 leaves a wide margin over any real encoder.
constexpr int kMaxJpegScans = 500;

template <size_t N>
bool StartsWith(std::string_view bytes, const unsigned char (&signature)[N]) {
    return bytes.size() >= N && std::memcmp(bytes.data(), signature, N) == 0;
}

const unsigned char* Bytes(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

std::optional<std::string> CheckLimits(uint32_t width, uint32_t height, const ImageLimits& limits) {
    const uint64_t pixels = uint64_t{width} * height;
    const bool fits = width <= limits.maxWidth && height <= limits.maxHeight && pixels <= limits.maxPixels &&
                      pixels <= std::numeric_limits<size_t>::max() / 4;
    if (fits) return std::nullopt;
    return "picture of " + std::to_string(width) + "x" + std::to_string(height) + " exceeds the limit of " +
           std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight) + " (" +
           std::to_string(limits.maxPixels) + " pixels)";
}

// Limits generous enough for an absurd picture still must not end the process.
std::optional<std::string> AllocatePixels(DecodedImage& image, uint32_t width, uint32_t height) {
    try {
        image.rgba.resize(size_t{width} * height * 4);
    } catch (const std::bad_alloc&) {
        return "not enough memory for a picture of " + std::to_string(width) + "x" + std::to_string(height);
    }
    image.width = width;
    image.height = height;
    return std::nullopt;
}

// --- PNG: the simplified API keeps its own setjmp inside libpng and reports through `message`.

uint32_t BigEndian32(std::string_view bytes) {
    const unsigned char* b = Bytes(bytes);
    return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | uint32_t{b[3]};
}

// Critical chunks (IHDR, PLTE, IDAT, IEND and any unknown one) have an upper-case first letter.
bool IsPixelChunk(std::string_view type) {
    if (type[0] >= 'A' && type[0] <= 'Z') return true;
    return std::find(std::begin(kPngPixelChunks), std::end(kPngPixelChunks), type) !=
           std::end(kPngPixelChunks);
}

// The file as libpng gets it: every chunk up to IEND, checked to lie inside the file, keeping only
// those that decide the pixels. libpng allocates a chunk's claimed length before reading it and
// inflates compressed text and colour profiles to whatever they unpack to, so a file of a few bytes
// could otherwise make it ask for gigabytes; within the file, no chunk is larger than the file.
std::optional<std::string> PngPixelChunks(std::string_view bytes, std::string& out) {
    constexpr size_t kFraming = 12;  // length, type and CRC
    out.assign(bytes.substr(0, sizeof kPngSignature));
    size_t pos = sizeof kPngSignature;
    for (;;) {
        if (bytes.size() - pos < kFraming) return std::string("PNG: the file ends before IEND");
        const uint32_t length = BigEndian32(bytes.substr(pos, 4));
        if (length > bytes.size() - pos - kFraming)
            return std::string("PNG: a chunk runs past the end of the file");
        const std::string_view chunk = bytes.substr(pos, kFraming + length);
        const std::string_view type = chunk.substr(4, 4);
        pos += chunk.size();
        if (type == "IEND") {
            if (chunk != kPngEnd) return std::string("PNG: the IEND chunk is damaged");
            out.append(chunk);
            return std::nullopt;
        }
        if (IsPixelChunk(type)) out.append(chunk);
    }
}

class PngReader {
  public:
    PngReader() { image_.version = PNG_IMAGE_VERSION; }
    ~PngReader() { png_image_free(&image_); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    Result Decode(std::string_view file, const ImageLimits& limits) {
        std::string bytes;
        if (auto error = PngPixelChunks(file, bytes)) return *error;
        if (!png_image_begin_read_from_memory(&image_, bytes.data(), bytes.size())) return Failure();
        if (auto error = CheckLimits(image_.width, image_.height, limits)) return *error;
        image_.format = PNG_FORMAT_RGBA;
        // Untagged 16-bit files are meant as sRGB like 8-bit ones, not as linear light.
        image_.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
        DecodedImage decoded;
        if (auto error = AllocatePixels(decoded, image_.width, image_.height)) return *error;
        if (!png_image_finish_read(&image_, nullptr, decoded.rgba.data(), 0, nullptr)) return Failure();
        return decoded;
    }

  private:
    std::string Failure() const { return std::string("PNG: ") + image_.message; }

    png_image image_{};
};

// --- JPEG: libjpeg reports errors by calling back; ours longjmp to the calling phase function. Each
// phase function below touches only plain structs and raw buffers, so the jump skips no destructor.

struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->message);
    std::longjmp(error->jump, 1);
}

void JpegEmitMessage(j_common_ptr cinfo, int level) {
    // Level -1 is corrupt data, including a truncated file that libjpeg would pad out with grey.
    if (level < 0) JpegFail(cinfo);
}

void JpegSilence(j_common_ptr) {}

void InstallJpegError(JpegError& error) {
    jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegEmitMessage;
    error.manager.output_message = JpegSilence;
    error.message[0] = '\0';
}

void JpegLimitScans(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxJpegScans) return;
    auto* error = reinterpret_cast<JpegError*>(cinfo->err);
    std::snprintf(error->message, sizeof error->message, "more than %d scans", kMaxJpegScans);
    std::longjmp(error->jump, 1);
}

struct JpegDecompressor {
    jpeg_decompress_struct cinfo{};
    JpegError error{};
    jpeg_progress_mgr progress{};
};

bool ReadJpegHeader(JpegDecompressor& jpeg, const unsigned char* data, size_t size) {
    if (setjmp(jpeg.error.jump)) return false;
    jpeg_create_decompress(&jpeg.cinfo);
    jpeg.progress.progress_monitor = JpegLimitScans;
    jpeg.cinfo.progress = &jpeg.progress;
    jpeg_mem_src(&jpeg.cinfo, data, size);
    jpeg_read_header(&jpeg.cinfo, TRUE);
    jpeg.cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_calc_output_dimensions(&jpeg.cinfo);
    return true;
}

bool ReadJpegPixels(JpegDecompressor& jpeg, unsigned char* rgba) {
    if (setjmp(jpeg.error.jump)) return false;
    jpeg_start_decompress(&jpeg.cinfo);
    const size_t stride = size_t{jpeg.cinfo.output_width} * 4;
    while (jpeg.cinfo.output_scanline < jpeg.cinfo.output_height) {
        JSAMPROW row = rgba + jpeg.cinfo.output_scanline * stride;
        jpeg_read_scanlines(&jpeg.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&jpeg.cinfo);
    return true;
}

class JpegReader {
  public:
    JpegReader() {
        InstallJpegError(jpeg_.error);
        jpeg_.cinfo.err = &jpeg_.error.manager;
    }
    ~JpegReader() { jpeg_destroy_decompress(&jpeg_.cinfo); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    Result Decode(std::string_view bytes, const ImageLimits& limits) {
        if (!ReadJpegHeader(jpeg_, Bytes(bytes), bytes.size())) return Failure();
        const uint32_t width = jpeg_.cinfo.output_width;
        const uint32_t height = jpeg_.cinfo.output_height;
        if (auto error = CheckLimits(width, height, limits)) return *error;
        DecodedImage decoded;
        if (auto error = AllocatePixels(decoded, width, height)) return *error;
        if (!ReadJpegPixels(jpeg_, decoded.rgba.data())) return Failure();
        return decoded;
    }

  private:
    std::string Failure() const { return std::string("JPEG: ") + jpeg_.error.message; }

    JpegDecompressor jpeg_;
};

// Collects the compressed bytes in a string rather than libjpeg's malloc'd buffer, which leaks or
// dangles when compression fails after the buffer grew.
struct JpegSink {
    jpeg_destination_mgr manager;
    std::string* out;
    unsigned char chunk[16384];
};

void JpegSinkReset(j_compress_ptr cinfo) {
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    sink->manager.next_output_byte = sink->chunk;
    sink->manager.free_in_buffer = sizeof sink->chunk;
}

boolean JpegSinkFlush(j_compress_ptr cinfo) {
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    sink->out->append(reinterpret_cast<const char*>(sink->chunk), sizeof sink->chunk);
    JpegSinkReset(cinfo);
    return TRUE;
}

void JpegSinkFinish(j_compress_ptr cinfo) {
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    sink->out->append(reinterpret_cast<const char*>(sink->chunk),
                      sizeof sink->chunk - sink->manager.free_in_buffer);
}

struct JpegCompressor {
    jpeg_compress_struct cinfo{};
    JpegError error{};
    JpegSink sink{};
};

bool WriteJpeg(JpegCompressor& jpeg, const DecodedImage& image, int quality) {
    if (setjmp(jpeg.error.jump)) return false;
    jpeg_create_compress(&jpeg.cinfo);
    jpeg.sink.manager.init_destination = JpegSinkReset;
    jpeg.sink.manager.empty_output_buffer = JpegSinkFlush;
    jpeg.sink.manager.term_destination = JpegSinkFinish;
    jpeg.cinfo.dest = &jpeg.sink.manager;
    jpeg.cinfo.image_width = image.width;
    jpeg.cinfo.image_height = image.height;
    jpeg.cinfo.input_components = 4;
    jpeg.cinfo.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&jpeg.cinfo);
    jpeg_set_quality(&jpeg.cinfo, quality, TRUE);
    jpeg_start_compress(&jpeg.cinfo, TRUE);
    const size_t stride = size_t{image.width} * 4;
    while (jpeg.cinfo.next_scanline < jpeg.cinfo.image_height) {
        auto row = const_cast<JSAMPROW>(image.rgba.data() + jpeg.cinfo.next_scanline * stride);
        jpeg_write_scanlines(&jpeg.cinfo, &row, 1);
    }
    jpeg_finish_compress(&jpeg.cinfo);
    return true;
}

bool IsEncodable(const DecodedImage& image) {
    return image.width > 0 && image.height > 0 && image.rgba.size() == size_t{image.width} * image.height * 4;
}

}  // namespace

Result DecodeImage(std::string_view bytes, const ImageLimits& limits) {
    if (StartsWith(bytes, kPngSignature)) return PngReader().Decode(bytes, limits);
    if (StartsWith(bytes, kJpegSignature)) return JpegReader().Decode(bytes, limits);
    return std::string("not a PNG or JPEG picture");
}

// Both encoders give an empty string when the image is malformed or the library refuses it.
std::string EncodePng(const DecodedImage& image) {
    if (!IsEncodable(image)) return {};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

std::string EncodeJpeg(const DecodedImage& image, int quality) {
    if (!IsEncodable(image)) return {};
    std::string out;
    JpegCompressor jpeg;
    InstallJpegError(jpeg.error);
    jpeg.cinfo.err = &jpeg.error.manager;
    jpeg.sink.out = &out;
    const bool written = WriteJpeg(jpeg, image, std::clamp(quality, 1, 100));
    jpeg_destroy_compress(&jpeg.cinfo);
    return written ? out : std::string();
}

}  // namespace services
