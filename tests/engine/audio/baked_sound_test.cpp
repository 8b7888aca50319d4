// Baked sounds: the WAV of a synthesised clip holds its very samples and is keyed by
// its definition; anything that is not such a file is refused with the reason.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/audio/baked_sound.h"
#include "engine/audio/synth.h"  // kSynthSampleRate

namespace vornik {
namespace {

TEST(BakedSound, TheFileHoldsTheSamplesBitForBit) {
  const std::vector<float> samples{0.0f, -0.0f, 1.0f, -1.0f, 0.123456789f, std::numeric_limits<float>::denorm_min(),
                                   -0.75f};
  // Seven samples of four bytes follow the 44-byte header, so this file is 72 bytes long.
  Bytes wav = EncodeMonoWav(samples, kSynthSampleRate);
  EXPECT_EQ(wav.size(), 44 + samples.size() * 4);
  Result<std::vector<float>> back = DecodeMonoWav(wav, kSynthSampleRate);
  ASSERT_TRUE(back) << back.ErrorMessage();
  ASSERT_EQ(back->size(), samples.size());
  // Compares bytes because == takes -0.0f for 0.0f. It also catches a denormal flushed to zero or
  // a value rounded on the way.
  EXPECT_EQ(std::memcmp(back->data(), samples.data(), samples.size() * 4), 0);
}

TEST(BakedSound, WhatIsNotABakedSoundIsRefusedWithTheReason) {
  const Bytes good = EncodeMonoWav({0.5f, -0.5f, 0.25f}, kSynthSampleRate);
  struct Case {
    const char* what;
    Bytes bytes;
    int rate;
    const char* reason;
  };
  // Each of these bad files is the good one with a single byte changed, so the refusal must come
  // from that field. Byte 20 is the low byte of the WAV format tag, where 1 means integer PCM;
  // byte 22 is the low byte of the channel count.
  Bytes pcm16 = good;
  pcm16[20] = 1;  // integer samples
  Bytes stereo = good;
  stereo[22] = 2;
  Bytes notRiff = good;
  notRiff[0] = 'X';
  // In the last case the 56-byte file loses 3 bytes, so the third sample keeps one byte of its
  // four.
  std::vector<Case> cases{
      {"empty", {}, kSynthSampleRate, "not a baked sound"},
      {"not RIFF", notRiff, kSynthSampleRate, "not a baked sound"},
      {"integer samples", pcm16, kSynthSampleRate, "not mono 32-bit float"},
      {"two channels", stereo, kSynthSampleRate, "not mono 32-bit float"},
      {"another rate", good, 48000, "sampled at 44100 Hz, not 48000"},
      {"cut off", Bytes(good.begin(), good.end() - 3), kSynthSampleRate, "cut off"},
  };
  for (const Case& c : cases) {
    Result<std::vector<float>> r = DecodeMonoWav(c.bytes, c.rate);
    ASSERT_FALSE(r) << c.what;
    EXPECT_NE(r.ErrorMessage().find(c.reason), std::string::npos) << c.what << ": " << r.ErrorMessage();
  }
}

TEST(BakedSound, TheFileIsNamedByTheDefinitionNotByTheClipsName) {
  AudioClipDef a;
  a.definition = R"({"synth":"Knock","length":0.25})";
  AudioClipDef b = a;
  b.name = "another name";
  AudioClipDef c = a;
  c.definition = R"({"synth":"Knock","length":0.26})";
  EXPECT_EQ(BakedSoundFile(a), BakedSoundFile(b)) << "the name is not part of the sound";
  EXPECT_NE(BakedSoundFile(a), BakedSoundFile(c));
  // rfind from position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(BakedSoundFile(a).rfind("sounds/", 0), 0u);
}

}  // namespace
}  // namespace vornik
