// The resampler keeps lengths exact and gives the same frames however the
// stream is cut into pieces.
#include "platform/audio/resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<float> Resample(const std::vector<float>& in, int inRate, int outRate, int pushPiece,
                            int pullPiece) {
  kit::Resampler resampler(1, inRate, outRate);
  std::vector<float> out, piece(static_cast<size_t>(pullPiece));
  auto pull = [&] {
    // Pull returning zero ends the loop, so each call takes every frame the resampler has ready;
    // made can be less than pullPiece.
    while (int made = resampler.Pull(piece.data(), pullPiece))
      out.insert(out.end(), piece.begin(), piece.begin() + made);
  };
  for (size_t at = 0; at < in.size(); at += static_cast<size_t>(pushPiece)) {
    // The last piece may be short: 5000 frames pushed 4097 at a time go in as 4097 and then 903.
    int count = static_cast<int>(std::min(in.size() - at, static_cast<size_t>(pushPiece)));
    resampler.Push(in.data() + at, count);
    pull();
  }
  // Finish before the last pull lets out the frames still held at the end of the stream, and
  // Drained then checks that none are left.
  resampler.Finish();
  pull();
  EXPECT_TRUE(resampler.Drained());
  return out;
}

std::vector<float> Sine(int frames, double cyclesPerFrame) {
  std::vector<float> v(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    v[i] = static_cast<float>(std::sin(6.283185307 * cyclesPerFrame * i));
  return v;
}

TEST(Resampler, LengthsAreExact) {
  struct Case {
    int frames, inRate, outRate;
    // This is frames scaled by outRate/inRate: 441 frames from 44100 to 48000 give 441 * 48000 /
    // 44100 = 480.
    size_t expected;
  } cases[] = {
      {11025, 22050, 44100, 22050}, {22050, 22050, 48000, 48000}, {44100, 44100, 48000, 48000},
      {441, 44100, 48000, 480},     {1, 44100, 48000, 1},         {1, 48000, 8000, 1},
      {0, 22050, 44100, 0},         {4800, 48000, 44100, 4410},   {100000, 44100, 44100, 100000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames " << c.inRate << " -> " << c.outRate);
    auto out = Resample(Sine(c.frames, 0.01), c.inRate, c.outRate, 4096, 4096);
    EXPECT_EQ(out.size(), c.expected);
  }
}

TEST(Resampler, PiecesOfAnySizeGiveTheSameFrames) {
  auto in = Sine(5000, 0.013);
  // All 5000 frames go in one push, and one pull of up to 20000 takes the roughly 10884 frames
  // they make.
  auto whole = Resample(in, 22050, 48000, 5000, 20000);
  for (auto [push, pull] : {std::pair{1, 7}, {3, 1}, {1000, 333}, {4097, 5}}) {
    SCOPED_TRACE(testing::Message() << "push " << push << " pull " << pull);
    EXPECT_EQ(Resample(in, 22050, 48000, push, pull), whole);
  }
}

TEST(Resampler, EqualRatesCopyAndSteadyLevelsStaySteady) {
  auto in = Sine(3000, 0.02);
  // Equal rates must give back the input exactly, not just close to it.
  EXPECT_EQ(Resample(in, 44100, 44100, 700, 300), in);
  std::vector<float> steady(2000, 0.25f);
  // A constant 0.25 must come out at every frame, the ones at both edges too.
  for (float v : Resample(steady, 22050, 48000, 512, 512)) ASSERT_FLOAT_EQ(v, 0.25f);
}

}  // namespace
