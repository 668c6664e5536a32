/*
 * Turns the bytes of a sound file into interleaved 16-bit samples, and writes samples back as a
 * PCM WAV. DecodeAudio picks a path by the first four bytes. The WAV path walks the chunks, checks
 * the format and then converts the data; the Ogg path lets libvorbisfile read the bytes through a
 * MemoryFile and gathers its output block by block. Both share CheckFormat and TooLong, and hand
 * back a failure as text that reads on from a file's path.
 */
#include "platform/media/AudioDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

namespace media {
namespace {

using Outcome = std::variant<DecodedAudio, std::string>;

// Little-endian, whatever the host's order. The caller must have checked that four bytes remain at
// `at`. Each char goes through uint8_t first, since a negative char would otherwise spread its
// sign over the higher bytes.
uint32_t ReadU32(std::string_view bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

uint16_t ReadU16(std::string_view bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

std::optional<std::string> CheckFormat(int frequency, int channels, const AudioLimits& limits) {
    if (channels != 1 && channels != 2)
        return "has " + std::to_string(channels) + " channels (mono or stereo only)";
    if (frequency < limits.minFrequency || frequency > limits.maxFrequency)
        return "has a sample rate of " + std::to_string(frequency) + " Hz, outside " +
               std::to_string(limits.minFrequency) + ".." + std::to_string(limits.maxFrequency);
    return std::nullopt;
}

std::string TooLong(const AudioLimits& limits) {
    return "decodes to more than " + std::to_string(limits.maxSamples) + " samples";
}

// [SECTION] WAV

struct WavFormat {
    // Filled by ReadWavFormat; DecodeWavData relies on its checks and on those of CheckFormat.
    uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0;
    int bits = 0;
};

constexpr uint16_t kPcm = 1;
constexpr uint16_t kExtensible = 0xFFFE;

std::optional<std::string> ReadWavFormat(std::string_view chunk, WavFormat& format) {
    if (chunk.size() < 16) return "has a format chunk of " + std::to_string(chunk.size()) + " bytes";
    format.tag = ReadU16(chunk, 0);
    format.channels = ReadU16(chunk, 2);
    // Capped at the largest int, so that a huge rate cannot turn negative before CheckFormat sees
    // it.
    format.frequency = static_cast<int>(std::min<uint32_t>(ReadU32(chunk, 4), 0x7fffffff));
    format.blockAlign = ReadU16(chunk, 12);
    format.bits = ReadU16(chunk, 14);
    // The extensible header names the real format in the first two bytes of its sub-format.
    if (format.tag == kExtensible && chunk.size() >= 26) format.tag = ReadU16(chunk, 24);
    if (format.tag != kPcm) return "is not PCM (format " + std::to_string(format.tag) + ")";
    if (format.bits != 8 && format.bits != 16)
        return "has " + std::to_string(format.bits) + "-bit samples (8 or 16 only)";
    // 16-bit stereo must say 4 and 8-bit mono 1. Zero channels with a block size of 0 pass here
    // and are refused by CheckFormat.
    if (format.blockAlign != format.channels * format.bits / 8)
        return "has a block size of " + std::to_string(format.blockAlign) + " for its format";
    return std::nullopt;
}

Outcome DecodeWavData(std::string_view data, const WavFormat& format, const AudioLimits& limits) {
    // blockAlign is not zero once both format checks have passed. Bytes short of a whole frame are
    // dropped: 10 bytes of 16-bit stereo give 2 frames, 4 samples.
    const int64_t frames = static_cast<int64_t>(data.size()) / format.blockAlign;
    if (frames * format.channels > limits.maxSamples) return TooLong(limits);
    DecodedAudio audio{format.frequency, format.channels, {}};
    audio.samples.resize(static_cast<size_t>(frames * format.channels));
    for (size_t i = 0; i < audio.samples.size(); ++i) {
        // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512. 16-bit ones are already signed and only need their bytes joined.
        audio.samples[i] = format.bits == 8
                               ? static_cast<int16_t>((static_cast<uint8_t>(data[i]) - 128) * 256)
                               : static_cast<int16_t>(ReadU16(data, i * 2));
    }
    return audio;
}

Outcome DecodeWav(std::string_view bytes, const AudioLimits& limits) {
    // The length test comes first because substr throws when its start lies past the end.
    if (bytes.size() < 12 || bytes.substr(8, 4) != "WAVE") return std::string("is not a WAV file");
    std::optional<WavFormat> format;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const uint64_t size = ReadU32(bytes, at + 4);
        at += 8;
        // `at` is within the bytes here, so the subtraction cannot wrap. Comparing with what is
        // left also keeps the chunk below at its full stated size.
        if (size > bytes.size() - at) {
            return "is truncated: its '" + std::string(id) + "' chunk says " + std::to_string(size) +
                   " bytes, " + std::to_string(bytes.size() - at) + " are left";
        }
        const std::string_view chunk = bytes.substr(at, size);
        if (id == "fmt ") {
            WavFormat read;
            if (auto error = ReadWavFormat(chunk, read)) return *error;
            if (auto error = CheckFormat(read.frequency, read.channels, limits)) return *error;
            format = read;
        } else if (id == "data") {
            // The samples cannot be read without their format, so a format chunk must come first.
            // Chunks with other ids are skipped.
            if (!format) return std::string("has its data before its format");
            return DecodeWavData(chunk, *format, limits);
        }
        // A chunk of 5 bytes moves on by 6. If the pad byte is absent at the very end, `at` lands
        // one past the end and the loop condition stops there.
        at += size + (size & 1);  // chunks are padded to an even size
    }
    return std::string(format ? "has no data chunk" : "has no format chunk");
}

// [SECTION] Ogg Vorbis

struct MemoryFile {
    // A view, not a copy: the caller's bytes must outlive the decoding. `at` stays within
    // 0..bytes.size(), which ReadMemory and SeekMemory both keep to.
    std::string_view bytes;
    size_t at = 0;
};

// Follows fread: it copies whole items only and returns their number, 0 at the end.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    auto& file = *static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (file.bytes.size() - file.at) / size);
    std::memcpy(out, file.bytes.data() + file.at, items * size);
    file.at += items * size;
    return items;
}

// Follows fseek: 0 on success, -1 for a target outside the file, which leaves the position as it
// was. The end itself is a valid target.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(source);
    const auto end = static_cast<ogg_int64_t>(file.bytes.size());
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file.at)
                                                  : end;
    // Bounding the offset before it is added keeps base + offset from overflowing.
    if (offset > end || offset < -end) return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > end) return -1;
    file.at = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->at);
}

// Closes the decoder however the decoding ends.
struct VorbisFile {
    OggVorbis_File file{};
    // Set once the open has succeeded, so ov_clear is not run on a file that failed to open.
    bool open = false;
    ~VorbisFile() {
        if (open) ov_clear(&file);
    }
};

Outcome DecodeVorbisStream(OggVorbis_File& file, const AudioLimits& limits) {
    const vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr) return std::string("has no Vorbis header");
    DecodedAudio audio{static_cast<int>(std::clamp<long>(info->rate, 0, INT_MAX)), info->channels, {}};
    if (auto error = CheckFormat(audio.frequency, audio.channels, limits)) return *error;
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    // Dividing the limit rather than multiplying the total avoids overflow. The total is negative
    // when the stream's length is unknown; that passes here, and the loop below enforces the limit
    // instead.
    if (total > limits.maxSamples / audio.channels) return TooLong(limits);
    if (total > 0) audio.samples.reserve(static_cast<size_t>(total * audio.channels));

    char buffer[4096];
    int section = 0;
    for (;;) {
        // Asks for little-endian (0), 2-byte (2), signed (1) samples. One call may return less
        // than the buffer holds, and 0 means the end.
        const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) break;
        // A gap in the data (OV_HOLE) is negative too, so it fails the whole file although the
        // library could read on.
        if (got < 0) return "is corrupt (Vorbis error " + std::to_string(got) + ")";
        // A chained file may change its format from one link to the next.
        const vorbis_info* link = ov_info(&file, section);
        if (link == nullptr || link->channels != audio.channels || link->rate != info->rate)
            return std::string("changes its format midway");
        // Checked before the vector grows. `got` counts bytes, so a full buffer of 4096 adds 2048
        // samples, both channels counted.
        if (static_cast<int64_t>(audio.samples.size()) + got / 2 > limits.maxSamples) return TooLong(limits);
        const size_t first = audio.samples.size();
        audio.samples.resize(first + static_cast<size_t>(got) / 2);
        std::memcpy(audio.samples.data() + first, buffer, static_cast<size_t>(got) / 2 * 2);
    }
    // A partial frame at the end (a cut stream) is dropped, so both channels stay aligned.
    audio.samples.resize(audio.samples.size() - audio.samples.size() % static_cast<size_t>(audio.channels));
    return audio;
}

Outcome DecodeOgg(std::string_view bytes, const AudioLimits& limits) {
    MemoryFile memory{bytes};
    // There is no close callback, as the bytes belong to the caller.
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    VorbisFile vorbis;
    const int opened = ov_open_callbacks(&memory, &vorbis.file, nullptr, 0, callbacks);
    if (opened < 0) return "is not a readable Ogg Vorbis file (error " + std::to_string(opened) + ")";
    vorbis.open = true;
    return DecodeVorbisStream(vorbis.file, limits);
}

void PutU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(value >> (8 * i) & 0xff));
}

void PutU16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>(value >> 8));
}

}  // namespace

// substr from 0 just shortens on fewer than four bytes, so short or empty input reaches the last
// line.
std::variant<DecodedAudio, std::string> DecodeAudio(std::string_view bytes, const AudioLimits& limits) {
    if (bytes.substr(0, 4) == "RIFF") return DecodeWav(bytes, limits);
    if (bytes.substr(0, 4) == "OggS") return DecodeOgg(bytes, limits);
    return std::string("is neither WAV nor Ogg Vorbis");
}

// Any `bits` other than 8 writes 16-bit samples. An 8-bit file loses the low byte: 1000 is stored
// as 131 and decodes to 768.
std::string EncodeWav(const DecodedAudio& audio, int bits) {
    const int bytesPerSample = bits == 8 ? 1 : 2;
    const auto dataBytes = static_cast<uint32_t>(audio.samples.size()) * bytesPerSample;
    const auto blockAlign = static_cast<uint16_t>(audio.channels * bytesPerSample);
    std::string out = "RIFF";
    // The size that follows RIFF leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk
    // and 8 for the data header make 36.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, kPcm);
    PutU16(out, static_cast<uint16_t>(audio.channels));
    PutU32(out, static_cast<uint32_t>(audio.frequency));
    // Bytes per second: 44100 Hz in 16-bit stereo gives 44100 * 4 = 176400.
    PutU32(out, static_cast<uint32_t>(audio.frequency) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, static_cast<uint16_t>(bytesPerSample * 8));
    out += "data";
    PutU32(out, dataBytes);
    for (const int16_t sample : audio.samples) {
        if (bytesPerSample == 1) {
            // Moves the signed high byte to unsigned: -32768 is written as 0, 0 as 128 and 32767
            // as 255.
            out.push_back(static_cast<char>((sample >> 8) + 128));
        } else {
            PutU16(out, static_cast<uint16_t>(sample));
        }
    }
    return out;
}

}  // namespace media
