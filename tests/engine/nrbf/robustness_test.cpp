// Damaged input of every kind gives an error or a sound graph, never a crash (the
// sanitizer build catches memory faults that do not crash).
#include <gtest/gtest.h>

#include <random>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "sample_streams.h"

namespace vornik::nrbf {
namespace {

// A graph that the reader accepts must also be writable, and read back the same.
void ExpectSound(const Result<Graph>& r, const std::string& what) {
  if (!r) {
    ASSERT_EQ(r.ErrorMessage().rfind("offset ", 0), 0u) << what << ": " << r.ErrorMessage();
    return;
  }
  Result<std::vector<std::uint8_t>> bytes = WriteGraph(*r);
  ASSERT_TRUE(bytes) << what << ": " << bytes.ErrorMessage();
  Result<Graph> back = ReadGraph(*bytes);
  ASSERT_TRUE(back) << what << ": " << back.ErrorMessage();
  ASSERT_EQ(test::GraphDifference(*r, *back), "") << what;
}

TEST(ReadGraphRobustness, EveryTruncationIsAnError) {
  const std::vector<std::uint8_t> full = test::RichStream();
  for (std::size_t n = 0; n < full.size(); ++n) {
    Result<Graph> r = ReadGraph(std::span(full.data(), n));
    ASSERT_FALSE(r) << "accepted the first " << n << " bytes";
    ASSERT_EQ(r.ErrorMessage().rfind("offset ", 0), 0u) << r.ErrorMessage();
  }
}

TEST(ReadGraphRobustness, ByteFlipsGiveAnErrorOrASoundGraph) {
  const std::vector<std::uint8_t> full = test::RichStream();
  for (std::size_t i = 0; i < full.size(); ++i) {
    for (std::uint8_t mask : {0x01, 0x80, 0xff}) {
      std::vector<std::uint8_t> bytes = full;
      bytes[i] ^= mask;
      ExpectSound(ReadGraph(bytes), "byte " + std::to_string(i) + " ^ " + std::to_string(mask));
    }
    // Large values in every place that a count could start.
    for (std::uint32_t big : {0x7fffffffu, 0x00010000u}) {
      std::vector<std::uint8_t> bytes = full;
      for (int k = 0; k < 4 && i + k < bytes.size(); ++k)
        bytes[i + k] = std::uint8_t(big >> (8 * k));
      ExpectSound(ReadGraph(bytes), "int at " + std::to_string(i));
    }
  }
}

TEST(ReadGraphRobustness, RandomRecordsAfterAValidHeader) {
  std::mt19937 random(20240102);
  const std::vector<std::uint8_t> full = test::RichStream();
  for (int round = 0; round < 1500; ++round) {
    // A valid prefix, then random bytes biased towards record type values.
    std::vector<std::uint8_t> bytes(full.begin(), full.begin() + random() % full.size());
    int extra = random() % 64;
    for (int k = 0; k < extra; ++k) {
      bytes.push_back(random() % 3 ? std::uint8_t(random() % 20) : std::uint8_t(random()));
    }
    ExpectSound(ReadGraph(bytes), "round " + std::to_string(round));
  }
}

}  // namespace
}  // namespace vornik::nrbf
