// WAV files as the microphone: what a player's recording may be (mono or stereo, any
// common rate) reads as the same sound, fed in game time exactly; a file that is not a
// WAV file names the file and the place.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

#include "engine/audio/loudness.h"
#include "engine/audio/wav_feed.h"
#include "support/temp_dir.h"
#include "support/voice_sounds.h"

namespace vornik {
namespace {

using testing::Hum;
using testing::Silence;

// One hum is written in four layouts and read back through the feed, and the length and loudness
// must come out alike each time. The rates lie both below and above the feed's own, so samples are
// made up as well as dropped.
TEST(WavFeed, MonoAndStereoAtAnyRateReadAsTheSameLoudness) {
  testing::TempDir dir;
  const std::vector<float> hum = Hum(0.5);
  const float expected = RmsDecibels(hum.data(), hum.size());
  for (auto [rate, channels] : {std::pair{16000, 1}, {44100, 2}, {48000, 1}, {8000, 2}}) {
    const std::string file = dir.str() + "/hum.wav";
    testing::WriteWav(file, hum, rate, channels);
    WavMicrophoneFeed feed(ReadWav(file));
    std::vector<float> got;
    feed.Read(0.5, got);
    // The feed delivers 16000 samples a second whatever the file's rate, so 0.5 s gives 8000, with
    // two samples of slack for resampling.
    EXPECT_NEAR(static_cast<double>(got.size()), 8000, 2) << rate;
    EXPECT_NEAR(RmsDecibels(got.data(), got.size()), expected, 0.5) << rate << "x" << channels;
  }
}

TEST(WavFeed, FramesOfAnyLengthAddUpToTheSoundAndSilenceFollowsIt) {
  WavMicrophoneFeed feed(testing::AsSound(Hum(1.0)));
  std::vector<float> got;
  // A frame of 1/60 s is worth 16000 / 60 = 266.67 samples. The fraction has to carry over between
  // calls: rounding down each time would give 60 * 266 = 15960, not 16000.
  for (int i = 0; i < 60; ++i) feed.Read(1.0 / 60, got);
  EXPECT_EQ(got.size(), 16000u);
  feed.Read(0, got);  // a paused frame takes nothing
  EXPECT_EQ(got.size(), 16000u);
  std::vector<float> after;
  // The hum is used up by now, yet the read still yields its full 0.25 * 16000 = 4000 samples, all
  // of them silent.
  feed.Read(0.25, after);
  EXPECT_EQ(after.size(), 4000u);
  EXPECT_EQ(RmsDecibels(after.data(), after.size()), kSilenceDb);
}

TEST(WavFeed, WhatIsNotAWavFileIsRefusedNamingFileAndPlace) {
  auto header = [](const std::string& fmt) {
    // The explicit lengths here and below keep the zero bytes, at which a plain C string would
    // end. These 12 bytes put the first chunk at byte 12.
    std::string b = std::string("RIFF\x24\x00\x00\x00WAVE", 12) + fmt;
    return std::vector<unsigned char>(b.begin(), b.end());
  };
  // A format chunk of 8 header and 16 body bytes: tag 1 (PCM), one channel, 0x3e80 = 16000 Hz, 16
  // bits. After it the next chunk starts at 12 + 24 = 36, the place most of the messages name.
  std::string pcm16(
      "fmt \x10\x00\x00\x00\x01\x00\x01\x00\x80\x3e\x00\x00\x00\x7d\x00\x00\x02\x00\x10\x00", 24);
  // The same chunk but for its format tag, 2 instead of 1.
  std::string adpcm(
      "fmt \x10\x00\x00\x00\x02\x00\x01\x00\x80\x3e\x00\x00\x00\x7d\x00\x00\x02\x00\x10\x00", 24);
  struct Case {
    std::vector<unsigned char> bytes;
    std::string message;
  } cases[] = {
      {{'O', 'g', 'g', 'S'}, "clip.wav: not a RIFF/WAVE file (at byte 0)"},
      {header(std::string("data\x04\x00\x00\x00\x00\x00\x00\x00", 12)), "clip.wav: data before the format chunk (at byte 12)"},
      {header(adpcm + std::string("data\x02\x00\x00\x00\x00\x00", 10)), "clip.wav: unsupported sample format 2 (at byte 36)"},
      {header(pcm16 + std::string("data\xff\xff\x00\x00\x00\x00", 10)), "clip.wav: chunk runs past the end of the file (at byte 36)"},
      {header(pcm16), "clip.wav: no data chunk (at byte 36)"},
  };
  for (const Case& c : cases) {
    try {
      DecodeWav(c.bytes, "clip.wav");
      ADD_FAILURE() << c.message;
    } catch (const WavError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_THROW(ReadWav("/no/such/file.wav"), WavError);
}

// The sound held in memory is bounded by its length, not by what the file claims:
// a sound longer than the limit is refused before anything is decoded.
TEST(WavFeed, ASoundLongerThanTheLimitIsRefusedBeforeItIsDecoded) {
  auto wav = [](std::uint32_t rate, std::uint32_t dataBytes, std::size_t bytesPresent) {
    auto le32 = [](std::string& b, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    std::string b = "RIFF";
    le32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    le32(b, 16);
    b += std::string("\x01\x00\x01\x00", 4);  // PCM, mono
    le32(b, rate);
    le32(b, rate);                              // bytes a second
    b += std::string("\x01\x00\x08\x00", 4);  // 1-byte frames of 8 bits
    b += "data";
    le32(b, dataBytes);
    b += std::string(bytesPresent, '\x80');
    return std::vector<unsigned char>(b.begin(), b.end());
  };
  const std::uint32_t rate = 4000, limit = static_cast<std::uint32_t>(kMaxWavSeconds) * rate;
  const std::vector<unsigned char> tooLong = wav(rate, limit + rate, limit + rate);
  try {
    DecodeWav(tooLong, "long.wav");
    ADD_FAILURE() << "a sound of 601 s was taken";
  } catch (const WavError& e) {
    EXPECT_EQ(std::string(e.what()), "long.wav: the sound is 601 s long, longer than the 600 s a sound may be (at byte 36)");
  }
  // At the limit it is taken, resampled to the rate asked for in the same pass.
  WavSound atLimit = DecodeWav(wav(rate, limit, limit), "ten-minutes.wav", WavMicrophoneFeed::kRate);
  EXPECT_EQ(atLimit.sampleRate, WavMicrophoneFeed::kRate);
  EXPECT_NEAR(static_cast<double>(atLimit.mono.size()), kMaxWavSeconds * WavMicrophoneFeed::kRate, 4);
}

}  // namespace
}  // namespace vornik
