/*
 * Converts synthesised clips to and from the bytes of a small WAV file and names that file.
 * BakeableSamples makes the samples, EncodeMonoWav writes them behind a fixed header, and
 * DecodeMonoWav accepts only that same layout. Writer and reader share the byte offsets of the
 * header, so a change to one needs the same change in the other.
 */
#include "engine/audio/baked_sound.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/synth.h"
#include "engine/io/content_key.h"

#ifndef VORNIK_SYNTH_VERSION
#error "the build names the synthesiser's version (a hash of the code that makes sounds)"
#endif

namespace vornik {

namespace {

constexpr std::uint16_t kIeeeFloat = 3;
// 12 bytes of RIFF and WAVE tags with the size, 24 of the fmt chunk and 8 of the data chunk's
// head.
constexpr size_t kHeaderBytes = 44;

// Lowest byte first, as WAV requires, whatever the byte order of the machine: 36 becomes 24 00 00
// 00 in hex.
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// Does not check bounds: the caller must know that four bytes exist from `at` on.
std::uint32_t Get32(std::span<const std::uint8_t> b, size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}
std::uint16_t Get16(std::span<const std::uint8_t> b, size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool TagAt(std::span<const std::uint8_t> b, size_t at, const char* tag) { return std::memcmp(&b[at], tag, 4) == 0; }

}  // namespace

std::string BakedSoundFile(const AudioClipDef& clip) {
  // A change to either the synthesiser or the clip's definition gives another name, so an outdated
  // file is not picked up.
  return "sounds/" + ContentKey(VORNIK_SYNTH_VERSION, clip.definition) + ".wav";
}

Bytes EncodeMonoWav(const std::vector<float>& samples, int sampleRate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(float));
  Bytes b;
  b.reserve(kHeaderBytes + dataBytes);
  PutTag(b, "RIFF");
  // The RIFF size leaves out its own field and the tag before it, hence 44 - 8 = 36 bytes of
  // header plus the samples.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, kIeeeFloat);
  Put16(b, 1);
  Put32(b, static_cast<std::uint32_t>(sampleRate));
  // Bytes per second: one channel of 4-byte samples, so 44100 Hz gives 176400.
  Put32(b, static_cast<std::uint32_t>(sampleRate) * 4);
  Put16(b, 4);
  Put16(b, 32);
  PutTag(b, "data");
  Put32(b, dataBytes);
  for (float s : samples) {
    std::uint32_t bits;
    // Copies the bit pattern, so each sample comes back exactly as it was.
    std::memcpy(&bits, &s, 4);
    Put32(b, bits);
  }
  return b;
}

Result<std::vector<float>> DecodeMonoWav(std::span<const std::uint8_t> b, int sampleRate) {
  // The size test has to come first, since the tag reads and all header reads below rely on it.
  if (b.size() < kHeaderBytes || !TagAt(b, 0, "RIFF") || !TagAt(b, 8, "WAVE") || !TagAt(b, 12, "fmt ") ||
      !TagAt(b, 36, "data"))
    return Error{"not a baked sound (a WAV file of mono floats)"};
  if (Get32(b, 16) != 16 || Get16(b, 20) != kIeeeFloat || Get16(b, 22) != 1 || Get16(b, 34) != 32)
    return Error{"not mono 32-bit float samples"};
  if (Get32(b, 24) != static_cast<std::uint32_t>(sampleRate))
    return Error{"sampled at " + std::to_string(Get32(b, 24)) + " Hz, not " + std::to_string(sampleRate)};
  const std::uint32_t dataBytes = Get32(b, 40);
  // The subtraction cannot wrap, as the size was checked above. Bytes after the samples are
  // tolerated, and a size of 0 gives an empty result.
  if (dataBytes % 4 != 0 || dataBytes > b.size() - kHeaderBytes)
    return Error{"cut off: its samples would take " + std::to_string(dataBytes) + " bytes, " +
                 std::to_string(b.size() - kHeaderBytes) + " are there"};
  std::vector<float> samples(dataBytes / 4);
  for (size_t i = 0; i < samples.size(); ++i) {
    std::uint32_t bits = Get32(b, kHeaderBytes + 4 * i);
    std::memcpy(&samples[i], &bits, 4);
  }
  return samples;
}

std::vector<float> BakeableSamples(const AudioClipDef& clip, int sampleRate) {
  std::vector<float> samples = Synthesize(clip, sampleRate);
  for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
  return samples;
}

}  // namespace vornik
