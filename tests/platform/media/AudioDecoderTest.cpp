// Decoding WAV and Ogg Vorbis files: the formats that decode, with their samples, and the
// files that do not, each with its reason.
#include "platform/media/AudioDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace {

using media::DecodeAudio;
using media::DecodedAudio;

// `value` as `bytes` little-endian bytes, as every field of a WAV file is written.
std::string Le(uint64_t value, int bytes) {
    std::string out;
    // Lowest byte first: 8000 is 0x1F40, so Le(8000, 4) gives the bytes 40 1F 00 00. Bits above
    // the asked width are dropped without complaint, so a caller must pass a width the value fits
    // in.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i) & 0xff));
    return out;
}

// A WAV file with one format chunk and one data chunk, each field as given.
struct WavFile {
    // Plain PCM by default. The cases below also use 3, for floats, and 0xFFFE, for the extensible
    // header, whose real format stands in `formatTail`.
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: right for the format
    std::string data{};
    int dataSizeDelta = 0;  // what the data chunk's size says beyond its bytes
    bool dataFirst = false;
    std::string extra{};       // a chunk put before the others
    std::string formatTail{};  // bytes after the 16 of plain PCM's format

    // Builds the chunks first and the RIFF header last, since each size field needs the length of
    // what follows it. Nothing is checked here: contradictory fields go into the file as they are,
    // which is how the refusal cases get their broken files.
    std::string Bytes() const {
        std::string format;
        format += Le(tag, 2);
        format += Le(channels, 2);
        format += Le(rate, 4);
        // The size of one frame, a sample for each channel: 2 channels of 16 bits give 2 * 16 / 8
        // = 4. Any value from 0 up replaces it, so a case can write a block size of 0, which the
        // format would not give.
        const uint16_t align = blockAlign >= 0 ? static_cast<uint16_t>(blockAlign) : channels * bits / 8;
        // Bytes per second, 16000 for the defaults. The product is unsigned 32-bit, so the case
        // with a rate of 0xFFFFFFFF wraps around instead of overflowing a signed int.
        format += Le(rate * align, 4);
        format += Le(align, 2);
        format += Le(bits, 2);
        format += formatTail;
        std::string fmt = "fmt ";
        // Measured after the tail is appended: 16 for plain PCM, 16 + 24 = 40 with ExtensibleTail.
        fmt += Le(static_cast<uint32_t>(format.size()), 4);
        fmt += format;
        std::string chunk = "data";
        // Only the written size is shifted by the delta; the bytes stay as they are. One sample
        // with a delta of 1000000 claims 1000002 bytes and brings 2. No pad byte follows data of
        // odd length, which here can only matter to a chunk coming after it.
        chunk += Le(static_cast<uint32_t>(static_cast<int>(data.size()) + dataSizeDelta), 4);
        chunk += data;
        // `extra` goes in raw, so it must bring its own name, size and, if its length is odd, its
        // pad byte.
        const std::string body = extra + (dataFirst ? chunk + fmt : fmt + chunk);
        std::string out = "RIFF";
        // The RIFF size counts the four letters of "WAVE" and the chunks, but not "RIFF" or the
        // size field itself.
        out += Le(static_cast<uint32_t>(4 + body.size()), 4);
        return out + "WAVE" + body;
    }
};

// Samples as the data chunk holds them, channels interleaved for stereo. Negative ones go in as
// two's complement: -2 is 0xFFFE and becomes the bytes FE FF.
std::string Pcm16(const std::vector<int16_t>& samples) {
    std::string out;
    for (const int16_t s : samples)
        out += Le(static_cast<uint16_t>(s), 2);
    return out;
}

// The extension of WAVE_FORMAT_EXTENSIBLE: its size, valid bits, channel mask, then the
// sub-format GUID, whose first two bytes name the real format.
std::string ExtensibleTail(uint16_t subFormat) {
    std::string tail;
    // 22 counts what comes after this field: 2 for the valid bits, 4 for the mask and 16 for the
    // GUID.
    tail += Le(22, 2);
    tail += Le(16, 2);
    tail += Le(0, 4);
    tail += Le(subFormat, 2);
    // The other 14 bytes of the GUID stay zero, so the PCM case decodes only if the decoder goes
    // by the first two. The count is given because a literal would end at its first zero.
    return tail + std::string(14, '\0');
}

TEST(AudioDecoderTest, DecodesPcmWav) {
    std::string oddChunk = "LIST";  // an unknown chunk of odd size, padded, is skipped
    oddChunk += Le(3, 4);
    // The pad byte is not part of the size written above, 3. A reader that moved on by 3 bytes
    // instead of 4 would look for the next chunk's name one byte early and miss the format.
    oddChunk += std::string("abc") + '\0';
    struct Case {
        const char* name;
        WavFile file;
        int frequency;
        int channels;
        std::vector<int16_t> samples;
    };
    // In the 8-bit case each byte b becomes (b - 128) * 256: 0x80 gives 0, 0xFF gives 32512 and
    // 0x00 gives -32768; its explicit length of 3 keeps the zero byte. The partial frame is 6
    // bytes at 4 a frame: one whole frame survives, and the lone 7 is dropped.
    const std::vector<Case> cases = {
        {"16-bit mono",
         {.rate = 22050, .data = Pcm16({0, 32767, -32768, -1})},
         22050,
         1,
         {0, 32767, -32768, -1}},
        {"16-bit stereo",
         {.channels = 2, .rate = 48000, .data = Pcm16({1, -1, 2, -2})},
         48000,
         2,
         {1, -1, 2, -2}},
        {"8-bit is unsigned around 128",
         {.rate = 11025, .bits = 8, .data = std::string("\x80\xff\x00", 3)},
         11025,
         1,
         {0, 127 * 256, -128 * 256}},
        {"a partial frame at the end is dropped",
         {.channels = 2, .rate = 44100, .data = Pcm16({5, 6, 7})},
         44100,
         2,
         {5, 6}},
        {"extensible header naming PCM",
         {.tag = 0xFFFE, .data = Pcm16({9}), .formatTail = ExtensibleTail(1)},
         8000,
         1,
         {9}},
        {"unknown chunks are skipped", {.data = Pcm16({3, 4}), .extra = oddChunk}, 8000, 1, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.file.Bytes();
        const auto decoded = DecodeAudio(bytes);
        // The streamed message is evaluated only when the check fails, so taking the string out of
        // the variant cannot throw on success. The assertion also guards the std::get below it.
        ASSERT_TRUE(std::holds_alternative<DecodedAudio>(decoded)) << std::get<std::string>(decoded);
        const auto& audio = std::get<DecodedAudio>(decoded);
        EXPECT_EQ(audio.frequency, c.frequency);
        EXPECT_EQ(audio.channels, c.channels);
        EXPECT_EQ(audio.samples, c.samples);
    }
}

TEST(AudioDecoderTest, EncodedWavDecodesToTheSameSamples) {
    const DecodedAudio audio{16000, 2, {0, 100, -100, 32767, -32768, 7}};
    const auto decoded = DecodeAudio(media::EncodeWav(audio));
    ASSERT_TRUE(std::holds_alternative<DecodedAudio>(decoded));
    EXPECT_EQ(std::get<DecodedAudio>(decoded).samples, audio.samples);
    EXPECT_EQ(std::get<DecodedAudio>(decoded).frequency, 16000);

    // Eight bits keep each sample's high byte.
    const auto eight = DecodeAudio(media::EncodeWav(audio, 8));
    ASSERT_TRUE(std::holds_alternative<DecodedAudio>(eight));
    // The high byte is taken by rounding down, not towards zero: -100 is 0xFF9C, whose high byte
    // is -1, so it returns as -256, while 100 and 7 return as 0. 32767 keeps 127 and returns as
    // 127 * 256 = 32512.
    EXPECT_EQ(std::get<DecodedAudio>(eight).samples, (std::vector<int16_t>{0, 0, -256, 32512, -32768, 0}));
}

TEST(AudioDecoderTest, RefusesWhatDoesNotDecode) {
    // 52 bytes: 12 of RIFF header, 24 of format chunk, 8 of data header and 8 of samples. Cutting
    // 3 off leaves 5 data bytes; cutting at 30 leaves 30 - 20 = 10 of the format's 16.
    const std::string good = WavFile{.data = Pcm16({1, 2, 3, 4})}.Bytes();
    std::string garbageOgg = "OggS";
    for (int i = 0; i < 200; ++i)
        garbageOgg.push_back(static_cast<char>(i * 37));
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
    };
    // The reasons also pin the order of the checks: the float cases have 32-bit samples too, yet
    // must be refused for their format. For an extensible header the reason names the sub-format,
    // 3, and not the tag 0xFFFE. A rate beyond int is reported as the largest int, 2147483647.
    const std::vector<Case> cases = {
        {"empty", "", "is neither WAV nor Ogg Vorbis"},
        {"text", "hello, this is no sound", "is neither WAV nor Ogg Vorbis"},
        {"RIFF but not WAVE", "RIFF\x04\0\0\0AVI ", "is not a WAV file"},
        {"truncated in the data", good.substr(0, good.size() - 3),
         "is truncated: its 'data' chunk says 8 bytes, 5 are left"},
        {"data size past the end", WavFile{.data = Pcm16({1}), .dataSizeDelta = 1000000}.Bytes(),
         "is truncated: its 'data' chunk says 1000002 bytes, 2 are left"},
        {"cut inside the format", good.substr(0, 30),
         "is truncated: its 'fmt ' chunk says 16 bytes, 10 are left"},
        {"only the header", good.substr(0, 12), "has no format chunk"},
        {"data before format", WavFile{.data = Pcm16({1}), .dataFirst = true}.Bytes(),
         "has its data before its format"},
        {"extensible header naming floats",
         WavFile{.tag = 0xFFFE, .bits = 32, .data = Pcm16({1, 2}), .formatTail = ExtensibleTail(3)}.Bytes(),
         "is not PCM (format 3)"},
        {"float samples", WavFile{.tag = 3, .bits = 32, .data = Pcm16({1, 2})}.Bytes(),
         "is not PCM (format 3)"},
        {"24-bit samples", WavFile{.bits = 24, .data = "abc"}.Bytes(), "has 24-bit samples (8 or 16 only)"},
        {"three channels", WavFile{.channels = 3, .data = Pcm16({1, 2, 3})}.Bytes(),
         "has 3 channels (mono or stereo only)"},
        {"no channels", WavFile{.channels = 0, .data = ""}.Bytes(), "has 0 channels (mono or stereo only)"},
        {"rate too low", WavFile{.rate = 4000, .data = Pcm16({1})}.Bytes(),
         "has a sample rate of 4000 Hz, outside 8000..96000"},
        {"rate absurd", WavFile{.rate = 0xFFFFFFFF, .data = Pcm16({1})}.Bytes(),
         "has a sample rate of 2147483647 Hz, outside 8000..96000"},
        {"block size wrong", WavFile{.blockAlign = 0, .data = Pcm16({1})}.Bytes(),
         "has a block size of 0 for its format"},
        {"garbage Ogg", garbageOgg, "is not a readable Ogg Vorbis file (error -132)"},
        {"only the Ogg signature", "OggS", "is not a readable Ogg Vorbis file (error -132)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = DecodeAudio(c.bytes);
        ASSERT_TRUE(std::holds_alternative<std::string>(decoded));
        EXPECT_EQ(std::get<std::string>(decoded), c.reason);
    }
}

TEST(AudioDecoderTest, RefusesMoreSamplesThanTheLimit) {
    // Ten samples in two channels are five frames. The limit counts samples: were it frames, 9
    // would let this file through.
    const std::string bytes = WavFile{.channels = 2, .data = Pcm16(std::vector<int16_t>(10, 1))}.Bytes();
    const auto refused = DecodeAudio(bytes, {.maxSamples = 9});
    ASSERT_TRUE(std::holds_alternative<std::string>(refused));
    EXPECT_EQ(std::get<std::string>(refused), "decodes to more than 9 samples");
    // The limit itself is still allowed; only going past it is refused.
    EXPECT_TRUE(std::holds_alternative<DecodedAudio>(DecodeAudio(bytes, {.maxSamples = 10})));
}

}  // namespace
