// Pictures in and out: the encoders round-trip through the decoder, PNG colour types all come out as
// RGBA, and every damaged, truncated or oversized input ends as an error text rather than a crash or
// a huge allocation.
#include "platform/services/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace std::string_literals;

using services::DecodedImage;
using services::DecodeImage;
using services::ImageLimits;

// --- Hand-made PNG files, so the tests control every chunk (no compression: stored deflate blocks).

uint32_t Crc32(std::string_view bytes) {
    // The register starts at all ones and is inverted at the end, as the CRC-32 of PNG requires;
    // empty input therefore gives 0.
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        // Bits leave from the low end. `0u - (crc & 1u)` is all ones when the leaving bit is 1 and
        // zero otherwise, so the polynomial is mixed in just for 1 bits, without a branch.
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the low `bytes` bytes of `value`, highest first: 13 in four bytes gives 00 00 00 0d.
// Higher bits that do not fit are dropped silently.
void PutBigEndian(std::string& out, uint32_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

std::string PngChunk(std::string_view type, std::string_view data) {
    std::string chunk;
    PutBigEndian(chunk, static_cast<uint32_t>(data.size()), 4);
    // The CRC covers the type and the data but not the length, so those two are joined first and
    // the length is written on its own.
    const std::string body = std::string(type) + std::string(data);
    chunk += body;
    PutBigEndian(chunk, Crc32(body), 4);
    return chunk;
}

// Wraps `raw` in a zlib stream without compressing it. The Adler-32 sums are taken before the
// block loop because that loop eats `raw` up.
std::string StoredZlib(std::string_view raw) {
    std::string out = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // Running the body before the test gives empty input its one block of length 0; without it the
    // stream would have no final block.
    do {
        const size_t length = std::min<size_t>(raw.size(), 65535);
        // A 1 marks the last block, and the zero bits above it mean "stored". The length field has
        // 16 bits, so 70000 bytes become a block of 65535 flagged 0 and one of 4465 flagged 1.
        out += static_cast<char>(length == raw.size() ? 1 : 0);
        const uint16_t len = static_cast<uint16_t>(length);
        // Deflate wants the length followed by its complement, both low byte first, unlike the
        // big-endian numbers of PNG and of the closing checksum.
        const uint16_t nlen = static_cast<uint16_t>(~len);
        out += {static_cast<char>(len & 0xff), static_cast<char>(len >> 8), static_cast<char>(nlen & 0xff),
                static_cast<char>(nlen >> 8)};
        out += raw.substr(0, length);
        raw.remove_prefix(length);
    } while (!raw.empty());
    PutBigEndian(out, (b << 16) | a, 4);
    return out;
}

// `rows` holds the filtered scanlines, each starting with its filter byte.
std::string Png(uint32_t width, uint32_t height, int depth, int colourType, std::string_view rows,
                std::string_view chunksBeforeData = {}) {
    std::string ihdr;
    PutBigEndian(ihdr, width, 4);
    PutBigEndian(ihdr, height, 4);
    // The three zeros are the compression method, the filter method and no interlacing, so the
    // rows are read top to bottom in one pass.
    ihdr += {static_cast<char>(depth), static_cast<char>(colourType), 0, 0, 0};
    // `chunksBeforeData` must already be whole chunks made by PngChunk. They land between IHDR and
    // IDAT, where PLTE and tRNS have to stand.
    return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", ihdr) + std::string(chunksBeforeData) +
           PngChunk("IDAT", StoredZlib(rows)) + PngChunk("IEND", "");
}

// --- Hand-made JPEG pieces.

std::string JpegSegment(unsigned char marker, std::string_view data) {
    std::string segment = {'\xff', static_cast<char>(marker)};
    // A JPEG segment length counts its own two bytes but not the marker: 9 bytes of data are
    // announced as 11.
    PutBigEndian(segment, static_cast<uint32_t>(data.size() + 2), 2);
    return segment + std::string(data);
}

// An 8x8 grey progressive JPEG, all coefficients zero, whose AC coefficients 1..bands are each sent
// as their own first scan and then refined bit by bit: a legal but long progression of
// 1 + 14 * bands scans. Every scan's data is a single end-of-band code.
std::string ProgressiveJpeg(int bands) {
    std::string jpeg = "\xff\xd8";
    // Sample precision 8, height 8, width 8, then one component with 1x1 sampling and quantisation
    // table 0. The explicit count 9 is needed because the zero bytes would end a plain literal.
    jpeg += JpegSegment(0xc2, std::string("\x08\x00\x08\x00\x08\x01\x01\x11\x00", 9));
    jpeg += JpegSegment(0xdb, std::string(1, '\0') + std::string(64, '\x01'));
    // One byte for class and number, sixteen counts of codes by length, then the symbols. The last
    // byte stays 0 and is the only symbol: no difference for DC, end of band for AC.
    std::string table(1 + 16 + 1, '\0');
    table[1] = 1;  // one code of length 1, for symbol 0
    std::string acTable = table;
    // The high half of this byte selects an AC table, the low half its number, so both tables are
    // number 0 and a scan header can name them with one zero byte.
    acTable[0] = 0x10;
    jpeg += JpegSegment(0xc4, table + acTable);
    const auto scan = [&](int start, int end, int high, int low) {
        const char header[] = {
            1, 1, 0, static_cast<char>(start), static_cast<char>(end), static_cast<char>(high << 4 | low)};
        // 0x7f is a single 0 bit, the one code in the table, followed by 1 bits as padding to the
        // full byte.
        jpeg += JpegSegment(0xda, std::string(header, sizeof header)) + "\x7f";
    };
    scan(0, 0, 0, 0);
    for (int band = 1; band <= bands; ++band) {
        // The first scan of a band leaves out 13 low bits and the loop then sends them one at a
        // time from 12 down to 0: 1 + 13 = 14 scans. A refinement must continue from the bit
        // position the scan before it ended on.
        scan(band, band, 0, 13);
        for (int low = 12; low >= 0; --low)
            scan(band, band, low + 1, low);
    }
    return jpeg + "\xff\xd9";
}

// Rewrites the frame header of a libjpeg-made baseline file to claim another size.
std::string WithJpegSize(std::string jpeg, uint16_t width, uint16_t height) {
    // Starts behind the two-byte start marker, which has no length field and so cannot be stepped
    // over like the segments after it.
    size_t pos = 2;
    while (pos + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[pos]) == 0xff) {
        const auto marker = static_cast<unsigned char>(jpeg[pos + 1]);
        if (marker == 0xc0) {
            std::string size;
            PutBigEndian(size, height, 2);
            PutBigEndian(size, width, 2);
            // The size follows the marker (2 bytes), the length (2) and the precision (1), hence
            // offset 5, with the height before the width. The replacement is as long as what it
            // replaces, so the segment length still holds.
            return jpeg.replace(pos + 5, 4, size);
        }
        pos +=
            2 + (static_cast<unsigned char>(jpeg[pos + 2]) << 8 | static_cast<unsigned char>(jpeg[pos + 3]));
    }
    // Without a baseline header the test is marked failed and the file comes back unchanged, so a
    // case cannot pass by accident on an unpatched size.
    ADD_FAILURE() << "no baseline frame header";
    return jpeg;
}

// --- Pictures and outcomes.

DecodedImage Picture(uint32_t width, uint32_t height) {
    // Neighbouring pixels differ, so swapped rows, columns or channels show up: pixel (2, 1) is
    // 30, 31, 2, 241. In wider pictures the values wrap at 256 through the casts.
    DecodedImage image{width, height, {}};
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            image.rgba.insert(image.rgba.end(),
                              {static_cast<uint8_t>(x * 15), static_cast<uint8_t>(y * 31),
                               static_cast<uint8_t>(x * y), static_cast<uint8_t>(255 - x * 7)});
        }
    }
    return image;
}

DecodedImage Flat(uint32_t width, uint32_t height, std::vector<uint8_t> rgba) {
    DecodedImage image{width, height, {}};
    for (uint32_t i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(), rgba.begin(), rgba.end());
    return image;
}

// Turns an error text into a test failure that quotes it, then returns a default image so that the
// caller's remaining checks still run.
DecodedImage Decoded(std::string_view bytes, const ImageLimits& limits = {}) {
    auto result = DecodeImage(bytes, limits);
    if (const auto* error = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << "not decoded: " << *error;
        return {};
    }
    return std::get<DecodedImage>(std::move(result));
}

// The mirror of Decoded: here success is the failure, and the size of the picture that got through
// is reported.
std::string ErrorOf(std::string_view bytes, const ImageLimits& limits = {}) {
    const auto result = DecodeImage(bytes, limits);
    if (const auto* error = std::get_if<std::string>(&result)) return *error;
    ADD_FAILURE() << "decoded a " << std::get<DecodedImage>(result).width << "x"
                  << std::get<DecodedImage>(result).height << " picture";
    return "";
}

TEST(ImageDecoderTest, PngRoundTripKeepsEveryPixelAndAlpha) {
    const DecodedImage original = Picture(17, 5);
    const std::string png = services::EncodePng(original);
    ASSERT_FALSE(png.empty());
    const DecodedImage decoded = Decoded(png);
    EXPECT_EQ(decoded.width, 17u);
    EXPECT_EQ(decoded.height, 5u);
    EXPECT_EQ(decoded.rgba, original.rgba);
    // Decoding stops at IEND, so trailing bytes neither fail the file nor change its pixels.
    EXPECT_EQ(Decoded(png + "bytes after the end").rgba, original.rgba);
}

TEST(ImageDecoderTest, JpegRoundTripKeepsSizeAndColourAndIsOpaque) {
    // 33x17 is no multiple of 8, so the blocks at the right and bottom edges are only partly
    // picture. The alpha of 10 has no place in a JPEG and must come back as 255.
    const std::string jpeg = services::EncodeJpeg(Flat(33, 17, {200, 120, 40, 10}), 90);
    ASSERT_FALSE(jpeg.empty());
    const DecodedImage decoded = Decoded(jpeg);
    ASSERT_EQ(decoded.width, 33u);
    ASSERT_EQ(decoded.height, 17u);
    ASSERT_EQ(decoded.rgba.size(), 33u * 17u * 4u);
    const int expected[] = {200, 120, 40, 255};
    for (size_t i = 0; i < decoded.rgba.size(); ++i) {
        // JPEG is lossy, so each byte may be off by up to 3; the subtraction is done in int and
        // can go below zero.
        ASSERT_LE(std::abs(decoded.rgba[i] - expected[i % 4]), 3) << "byte " << i;
    }
}

TEST(ImageDecoderTest, EncodersRefuseMalformedImages) {
    DecodedImage shortBuffer = Picture(4, 4);
    // Leaves 63 bytes where 4x4 pixels need 64. The encoders signal refusal by an empty string.
    shortBuffer.rgba.pop_back();
    for (const DecodedImage& image : {shortBuffer, DecodedImage{}}) {
        EXPECT_EQ(services::EncodePng(image), "");
        EXPECT_EQ(services::EncodeJpeg(image), "");
    }
}

TEST(ImageDecoderTest, EveryPngColourTypeComesOutAsRgba) {
    struct Case {
        const char* name;
        std::string png;
        std::vector<uint8_t> rgba;
    };
    // Entry 0 is red and entry 1 green. The `s` suffix keeps the zero bytes, at which a plain
    // literal would be cut short.
    const std::string palette = PngChunk("PLTE", "\xff\x00\x00\x00\xff\x00"s);
    // The first byte of each row is filter 0, "none". In the 1-bit case 0xa0 is 1010 0000, so
    // three pixels read white, black, white. The tRNS chunk has one entry, 0x40, so palette index
    // 0 gets alpha 64 and index 1 stays opaque. The 16-bit samples repeat their byte, which gives
    // 64, 128 and 255 whether they are cut or scaled down.
    const Case cases[] = {
        {"grey 8-bit", Png(2, 1, 8, 0, "\x00\x00\x80"s), {0, 0, 0, 255, 128, 128, 128, 255}},
        {"grey 1-bit", Png(3, 1, 1, 0, "\x00\xa0"s), {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey and alpha", Png(1, 1, 8, 4, "\x00\x40\x80"s), {64, 64, 64, 128}},
        {"palette with transparency",
         Png(2, 1, 8, 3, "\x00\x00\x01"s, palette + PngChunk("tRNS", "\x40")),
         {255, 0, 0, 64, 0, 255, 0, 255}},
        {"rgb 16-bit", Png(1, 1, 16, 2, "\x00\x40\x40\x80\x80\xff\xff"s), {64, 128, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decoded(c.png).rgba, c.rgba);
    }
}

// Text, compressed text, colour profiles and unknown ancillary chunks are never handed to libpng,
// which would allocate and inflate them; the pixels come out as without them.
TEST(ImageDecoderTest, ChunksThatDoNotDecideThePixelsAreSkipped) {
    // A valid zlib header followed by a block of the reserved type, so anything that tried to
    // inflate these chunks would hit an error.
    const std::string junk = "\x78\x9c\xff\xff\xff"s + std::string(64, '\xee');
    const std::string ancillary = PngChunk("tEXt", "Comment\0hello"s) + PngChunk("zTXt", "Big\0\0"s + junk) +
                                  PngChunk("iCCP", "icc\0\0"s + junk) + PngChunk("prVt", junk);
    const std::string rows = "\x00\x10\x20\x30\x40\x50\x60\x70\x80"s;
    const DecodedImage decoded = Decoded(Png(2, 1, 8, 6, rows, ancillary));
    EXPECT_EQ(decoded.width, 2u);
    EXPECT_EQ(decoded.rgba, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80}));
}

TEST(ImageDecoderTest, LimitsBoundEachDimensionAndTheArea) {
    const std::string files[] = {services::EncodePng(Picture(16, 8)),
                                 services::EncodeJpeg(Flat(16, 8, {1, 2, 3, 255}))};
    struct Case {
        ImageLimits limits;
        bool fits;
    };
    // 16x8 is 128 pixels, so the first limits fit exactly and show that they are inclusive. Each
    // other case lowers a single limit by one, which proves that each is checked by itself.
    const Case cases[] = {
        {{16, 8, 128}, true},
        {{15, 8, 128}, false},
        {{16, 7, 128}, false},
        {{16, 8, 127}, false},
    };
    for (const std::string& file : files) {
        for (const Case& c : cases) {
            SCOPED_TRACE(file.substr(1, 3) + " within " + std::to_string(c.limits.maxWidth) + "x" +
                         std::to_string(c.limits.maxHeight) + "/" + std::to_string(c.limits.maxPixels));
            if (c.fits) {
                EXPECT_EQ(Decoded(file, c.limits).width, 16u);
            } else {
                EXPECT_EQ(ErrorOf(file, c.limits), "picture of 16x8 exceeds the limit of " +
                                                       std::to_string(c.limits.maxWidth) + "x" +
                                                       std::to_string(c.limits.maxHeight) + " (" +
                                                       std::to_string(c.limits.maxPixels) + " pixels)");
            }
        }
    }
}

TEST(ImageDecoderTest, ALongButLegalProgressionDecodes) {
    const DecodedImage decoded = Decoded(ProgressiveJpeg(30));
    EXPECT_EQ(decoded.width, 8u);
    // With all coefficients zero, only the level shift is left, which makes every sample 128. The
    // file has 1 + 14 * 30 = 421 scans, under the 500 that the decoder accepts.
    EXPECT_EQ(decoded.rgba, Flat(8, 8, {128, 128, 128, 255}).rgba);
}

TEST(ImageDecoderTest, HostileInputsAreErrors) {
    const std::string png = services::EncodePng(Picture(40, 30));
    const std::string jpeg = services::EncodeJpeg(Picture(40, 30));
    // The minimum sizes keep the fixed cut positions below inside the files and the subtractions
    // from the size above zero.
    ASSERT_GT(png.size(), 100u);
    ASSERT_GT(jpeg.size(), 400u);
    std::string random(1000, '\0');
    // The fixed seed gives the same bytes on each run, and the 'x' put in front rules out either
    // signature.
    std::mt19937 generator(7);
    for (char& byte : random)
        byte = static_cast<char>(generator());
    random[0] = 'x';
    // Five bytes of rows cannot fill this picture, yet the expected error is about the size: the
    // limit must be applied from the header, before pixel data is needed.
    const std::string huge = Png(100000, 100000, 8, 6, std::string(5, '\0'));
    std::string badCrc = png;
    badCrc[badCrc.size() - 12 - 1] ^= 0x01;  // last byte of the IDAT CRC, just before IEND
    std::string badEnd = png;
    badEnd.back() ^= 0x01;  // the IEND CRC
    // Found by the image fuzzer: a text chunk claiming 0x73000000 bytes in a file of a few dozen,
    // which libpng allocated (1.9 GB) before it found the file too short.
    const std::string claimsGigabytes = png.substr(0, 33) + PngChunk("sRGB", "\0"s) +
                                        "\x73\0\0\0tEXt\x0dIDAT\x08\x99\x63\x60\x60NG\r\n\x1a\n"s;
    const std::string notAPicture = "not a PNG or JPEG picture";
    // The area limit is tighter than the sides suggest: 8192x8192 would be 67108864 pixels, four
    // times the 16777216 allowed.
    const std::string overLimit = "exceeds the limit of 8192x8192 (16777216 pixels)";

    struct Case {
        std::string name;
        std::string bytes;
        std::string
            error;  // the whole text, or its prefix when that ends in ": " and the library has its say
    };
    std::vector<Case> cases = {
        {"empty", "", notAPicture},
        {"random bytes", random, notAPicture},
        {"two bytes of JPEG signature", "\xff\xd8", notAPicture},
        {"PNG signature only", png.substr(0, 8), "PNG: "},
        {"PNG header claiming 100000x100000", huge, "picture of 100000x100000 " + overLimit},
        {"PNG with a corrupted IDAT CRC", badCrc, "PNG: "},
        {"PNG with a corrupted IEND CRC", badEnd, "PNG: the IEND chunk is damaged"},
        {"PNG chunk claiming 1.9 GB in a file of 70 bytes", claimsGigabytes,
         "PNG: a chunk runs past the end of the file"},
        {"JPEG frame claiming 60000x60000", WithJpegSize(jpeg, 60000, 60000),
         "picture of 60000x60000 " + overLimit},
        {"JPEG frame claiming no rows", WithJpegSize(jpeg, 40, 0), "JPEG: "},
        {"progressive JPEG with 883 scans", ProgressiveJpeg(63), "JPEG: more than 500 scans"},
    };
    // 20 falls inside IHDR, 33 just behind it (8 + 25 bytes). The last two drop the whole 12-byte
    // IEND chunk and the final byte of its CRC, so even a file with complete pixels must be
    // refused.
    for (size_t cut : {20ul, 33ul, 60ul, png.size() / 2, png.size() - 30, png.size() - 12, png.size() - 1}) {
        cases.push_back({"PNG cut at " + std::to_string(cut), png.substr(0, cut), "PNG: "});
    }
    // Three bytes are enough to be taken for a JPEG, where two were not. The last cut removes just
    // the two-byte end marker.
    for (size_t cut : {3ul, 30ul, jpeg.size() / 2, jpeg.size() - 2}) {
        cases.push_back({"JPEG cut at " + std::to_string(cut), jpeg.substr(0, cut), "JPEG: "});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = ErrorOf(c.bytes);
        // Library wording may vary, so for such cases only the prefix is fixed, and the length
        // check makes sure that a reason follows it.
        if (c.error.ends_with(": ")) {
            EXPECT_TRUE(error.starts_with(c.error)) << error;
            EXPECT_GT(error.size(), c.error.size()) << "the reason is missing";
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
}

}  // namespace
