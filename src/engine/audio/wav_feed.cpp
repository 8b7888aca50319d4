/*
 * Turns a WAV file into mono samples at a chosen rate and deals them out by game time. ReadWav
 * loads the bytes under a size cap and passes them to DecodeWav, which walks the chunks and, at
 * the first data chunk, checks the format, mixes, resamples and returns. Input it cannot use ends
 * in a WavError. The feed brings the decoded sound to kRate if needed, then moves a clock and a
 * sample position through it.
 */
#include "engine/audio/wav_feed.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace vornik {

namespace {

constexpr size_t kMaxFileBytes = 64u << 20;

// The top byte is widened to unsigned first, because a byte of 128 or more shifted by 24 does not
// fit a signed int.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

[[noreturn]] void Fail(const std::string& name, size_t at, const std::string& why) {
  throw WavError(name + ": " + why + " (at byte " + std::to_string(at) + ")");
}

// Divides by a power of two, so 16-bit -32768 gives exactly -1 and 32767 about 0.99997. 8-bit
// samples are unsigned with silence at 128. The default case is 32-bit integer, since DecodeWav
// admits no other size.
float Sample(const unsigned char* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    // A NaN or infinity becomes silence; otherwise one bad sample would spoil the channel mix and
    // every level computed from it.
    return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
  }
  switch (bits) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(Le16(p)) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that their sign bit becomes its sign bit;
      // shifting back by 8 then extends the sign. FF FF FF becomes 0xFFFFFF00, then -1.
      int32_t v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (uint32_t(p[2]) << 24)) >> 8;
      return v / 8388608.0f;
    }
    default: return static_cast<int32_t>(Le32(p)) / 2147483648.0f;
  }
}

}  // namespace

WavSound DecodeWav(const std::vector<unsigned char>& bytes, const std::string& name, int toRate) {
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    Fail(name, 0, "not a RIFF/WAVE file");
  int format = 0, channels = 0, rate = 0, bits = 0;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const unsigned char* chunk = bytes.data() + pos;
    const size_t size = Le32(chunk + 4);
    const size_t body = pos + 8;
    // The loop condition guarantees body <= n, so the subtraction cannot wrap, and no sum with an
    // untrusted size is formed.
    if (size > n - body) Fail(name, pos, "chunk runs past the end of the file");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) Fail(name, pos, "format chunk too short");
      format = Le16(chunk + 8);
      channels = Le16(chunk + 10);
      rate = static_cast<int>(Le32(chunk + 12));
      bits = Le16(chunk + 22);
      if (format == 0xFFFE && size >= 40) format = Le16(chunk + 32);  // extensible: the sub-format
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) Fail(name, pos, "data before the format chunk");
      const bool isFloat = format == 3;
      if (!(format == 1 || (isFloat && bits == 32))) Fail(name, pos, "unsupported sample format " + std::to_string(format));
      if (!(bits == 8 || bits == 16 || bits == 24 || bits == 32)) Fail(name, pos, "unsupported sample size " + std::to_string(bits));
      if (channels < 1 || channels > 16) Fail(name, pos, "unsupported channel count " + std::to_string(channels));
      if (rate < 4000 || rate > 384000) Fail(name, pos, "unsupported sample rate " + std::to_string(rate));
      const size_t width = static_cast<size_t>(bits / 8);
      const size_t frame = width * static_cast<size_t>(channels);
      // A trailing partial frame is dropped: 10 bytes of 16-bit stereo, 4 bytes a frame, give 2
      // frames. The checks above keep both divisors from being zero.
      const size_t frames = size / frame;
      // Bounded before anything is decoded: the sound in memory is the decoded
      // length at the rate asked for, never the whole file at its own rate.
      if (static_cast<double>(frames) > kMaxWavSeconds * rate)
        Fail(name, pos,
             "the sound is " + std::to_string(frames / static_cast<size_t>(rate)) + " s long, longer than the " +
                 std::to_string(static_cast<int>(kMaxWavSeconds)) + " s a sound may be");
      auto mono = [&](size_t i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += Sample(bytes.data() + body + i * frame + c * width, bits, isFloat);
        return sum / static_cast<float>(channels);
      };
      WavSound sound;
      sound.sampleRate = toRate > 0 ? toRate : rate;
      if (frames == 0) return sound;
      // Mixed down and resampled (linear interpolation) in one pass.
      const double step = static_cast<double>(rate) / sound.sampleRate;
      // Counts the output positions that do not pass the last frame. From 44100 to 16000 Hz the
      // step is 2.75625, so 44100 frames give floor(44099 / 2.75625) + 1 = 16000. With no frames,
      // frames - 1 would wrap, hence the return above.
      const size_t count = sound.sampleRate == rate ? frames : static_cast<size_t>(std::floor((frames - 1) / step)) + 1;
      sound.mono.resize(count);
      for (size_t i = 0; i < count; ++i) {
        if (sound.sampleRate == rate) {
          sound.mono[i] = mono(i);
          continue;
        }
        const double at = i * step;
        const size_t k = static_cast<size_t>(at);
        const double t = at - k;
        // The last frame has no successor and stands in for it. At step 2.75625, output 1 lies at
        // 2.75625: about a quarter of frame 2 and three quarters of frame 3.
        const float a = mono(k), b = k + 1 < frames ? mono(k + 1) : a;
        sound.mono[i] = static_cast<float>(a + (b - a) * t);
      }
      return sound;
    }
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  Fail(name, pos, haveFormat ? "no data chunk" : "no format chunk");
}

WavSound ReadWav(const std::string& path, int toRate) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw WavError(path + ": cannot be opened");
  std::vector<unsigned char> bytes;
  // A file's length is known up front (a stream's is not): the buffer grows once.
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  in.seekg(0, std::ios::beg);
  if (length > static_cast<std::streamoff>(kMaxFileBytes)) throw WavError(path + ": larger than 64 MB");
  if (length > 0) bytes.reserve(static_cast<size_t>(length));
  // Where seeking fails, the length is -1 and the stream is left failed. Clearing that lets the
  // loop read anyway, with its own size check as the bound.
  in.clear();
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last, short read also ends the loop, but its bytes are counted by gcount and must be
    // kept.
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > kMaxFileBytes) throw WavError(path + ": larger than 64 MB");
  }
  if (in.bad()) throw WavError(path + ": cannot be read");
  return DecodeWav(bytes, path, toRate);
}

std::vector<float> Resample(const std::vector<float>& in, int fromRate, int toRate) {
  // Returning early on empty input also keeps in.size() - 1 from wrapping below.
  if (fromRate == toRate || in.empty()) return in;
  const double step = static_cast<double>(fromRate) / toRate;
  const size_t count = static_cast<size_t>(std::floor((in.size() - 1) / step)) + 1;
  std::vector<float> out(count);
  for (size_t i = 0; i < count; ++i) {
    const double at = i * step;
    const size_t k = static_cast<size_t>(at);
    const double t = at - k;
    const float a = in[k], b = k + 1 < in.size() ? in[k + 1] : in[k];
    out[i] = static_cast<float>(a + (b - a) * t);
  }
  return out;
}

WavMicrophoneFeed::WavMicrophoneFeed(WavSound sound)
    : samples_(sound.sampleRate == kRate ? std::move(sound.mono) : Resample(sound.mono, sound.sampleRate, kRate)) {}

void WavMicrophoneFeed::Read(double gameSeconds, std::vector<float>& out) {
  // Written as a negation so that NaN is turned away along with zero and negative times; the clock
  // never runs back.
  if (!(gameSeconds > 0)) return;
  // Whole samples up to the clock, so that frames of any length add up exactly.
  clock_ += gameSeconds;
  // Rounding the total, not each frame, avoids drift: at 1/60 s the totals are 266, then 533, so
  // the second frame gets 267 samples.
  const size_t until = static_cast<size_t>(std::floor(clock_ * kRate));
  for (; position_ < until; ++position_) out.push_back(position_ < samples_.size() ? samples_[position_] : 0.0f);
}

}  // namespace vornik
