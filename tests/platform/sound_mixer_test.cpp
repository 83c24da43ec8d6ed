// The mixer: the volume curves, one voice per handle, sums limited only at
// the end, and changes heard from the next block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/volume_curve.h"

namespace {

using kit::Mixer;

std::vector<float> Steady(size_t frames, float level) {
  return std::vector<float>(frames * 2, level);
}

// Stereo frames whose left sample n is n / 10000 and right is -n / 10000.
std::vector<float> Counting(size_t frames) {
  std::vector<float> v(frames * 2);
  for (size_t n = 0; n < frames; ++n) {
    v[n * 2] = static_cast<float>(n) / 10000.0f;
    v[n * 2 + 1] = -static_cast<float>(n) / 10000.0f;
  }
  return v;
}

std::vector<float> Render(Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
  mixer.Render(out.data(), frames);
  return out;
}

TEST(VolumeCurve, EffectVolumeAttenuatesByHundredthsOfADecibel) {
  struct Case {
    int volume;
    double gain;
  } cases[] = {
      {0, 0.0},
      {500, std::pow(10.0, -4.75)},
      {9500, std::pow(10.0, -0.25)},
      {10000, 1.0},
      {-300, 0.0},
      {25000, 1.0},
      {5000, std::pow(10.0, -2.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    EXPECT_NEAR(kit::EffectGain(c.volume), c.gain, c.gain * 1e-5);
  }
}

TEST(VolumeCurve, MusicVolumeFollowsTheEffectCurveAndIsClamped) {
  EXPECT_EQ(kit::MusicGain(0), 0.0f);
  EXPECT_EQ(kit::MusicGain(-7), 0.0f);
  EXPECT_FLOAT_EQ(kit::MusicGain(255), 1.0f);
  EXPECT_FLOAT_EQ(kit::MusicGain(1000), 1.0f);
  // An option step is as loud on the music as on the effects.
  for (int step = 1; step <= 20; ++step) {
    SCOPED_TRACE(step);
    int music = static_cast<int>(step * 0.05f * 255);
    EXPECT_NEAR(std::log10(kit::MusicGain(music)), std::log10(kit::EffectGain(step * 500)), 0.03);
  }
}

TEST(Mixer, PlayingAgainRestartsTheOneVoiceOfThatHandle) {
  Mixer mixer;
  auto sound = Counting(4000);
  mixer.Play(7, sound.data(), 4000, 1.0f);
  Render(mixer, 1000);
  mixer.Play(7, sound.data(), 4000, 1.0f);
  auto out = Render(mixer, 3);
  // From the start again, and not twice as loud.
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[2], 0.0001f);
  EXPECT_FLOAT_EQ(out[5], -0.0002f);
}

TEST(Mixer, SoundsAddUpAndOnlyTheSumIsLimited) {
  Mixer mixer;
  auto quiet = Steady(1000, 0.25f), loud = Steady(1000, 0.75f), negative = Steady(1000, -0.75f);
  mixer.Play(1, quiet.data(), 1000, 1.0f);
  mixer.Play(2, loud.data(), 1000, 1.0f);
  EXPECT_FLOAT_EQ(Render(mixer, 10)[0], 1.0f);
  mixer.Play(3, loud.data(), 1000, 1.0f);
  EXPECT_FLOAT_EQ(Render(mixer, 10)[0], 1.0f);  // 1.75, limited
  // 0.25 + 0.75 + 0.75 - 0.75: a limit inside the sum would give 0.25.
  mixer.Play(4, negative.data(), 1000, 1.0f);
  auto out = Render(mixer, 10);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  mixer.StopVoice(3);
  EXPECT_FLOAT_EQ(Render(mixer, 10)[1], 0.25f);
}

// Full scale is -1 to 1: a sum past either end holds there, never wraps round
// nor reaches the device out of range.
TEST(Mixer, LoudSumsClipToFullScaleOnEitherSide) {
  const struct {
    std::vector<float> levels;
    float mixed;
  } cases[] = {
      {{0.75f, 0.75f}, 1.0f},
      {{-0.75f, -0.75f}, -1.0f},
      {{-1.0f, -1.0f, -1.0f, -1.0f}, -1.0f},
      {{-0.5f, -0.5f}, -1.0f},
      {{-0.75f, -0.75f, 0.75f}, -0.75f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.levels));
    Mixer mixer;
    std::vector<std::vector<float>> sounds;
    for (float level : c.levels) sounds.push_back(Steady(100, level));
    for (size_t i = 0; i < sounds.size(); ++i)
      mixer.Play(static_cast<int>(i) + 1, sounds[i].data(), 100, 1.0f);
    auto out = Render(mixer, 100);
    EXPECT_EQ(*std::min_element(out.begin(), out.end()), c.mixed);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), c.mixed);
  }
}

TEST(Mixer, AVolumeChangeIsHeardFromTheNextBlock) {
  Mixer mixer;
  auto sound = Steady(5000, 0.5f);
  mixer.Play(3, sound.data(), 5000, 1.0f);
  EXPECT_FLOAT_EQ(Render(mixer, 100)[199], 0.5f);
  mixer.SetVoiceGain(3, kit::EffectGain(8000));
  auto out = Render(mixer, 100);
  EXPECT_FLOAT_EQ(out[0], 0.5f * 0.1f);
  EXPECT_FLOAT_EQ(out[199], 0.5f * 0.1f);
}

TEST(Mixer, VoicesEndWithTheirSoundAndAllStopTogether) {
  Mixer mixer;
  auto a = Steady(150, 0.5f), b = Steady(10000, 0.125f);
  mixer.Play(1, a.data(), 150, 1.0f);
  mixer.Play(2, b.data(), 10000, 1.0f);
  auto out = Render(mixer, 200);
  EXPECT_FLOAT_EQ(out[149 * 2], 0.625f);
  EXPECT_FLOAT_EQ(out[150 * 2], 0.125f);
  mixer.StopAllVoices();
  for (float v : Render(mixer, 600)) ASSERT_EQ(v, 0.0f);
}

TEST(Mixer, EveryVoiceBusyTheLongestPlayingGivesWay) {
  Mixer mixer;
  auto sound = Steady(100000, 0.001f);
  mixer.Play(1, sound.data(), 100000, 1.0f);
  Render(mixer, 1000);
  for (int handle = 2; handle <= Mixer::kMaxVoices + 1; ++handle)
    mixer.Play(handle, sound.data(), 100000, 1.0f);
  EXPECT_NEAR(Render(mixer, 1)[0], 0.001f * Mixer::kMaxVoices, 1e-6);
  // Handle 1 has lost its voice: a volume change on it reaches nothing.
  mixer.SetVoiceGain(1, 0.0f);
  EXPECT_NEAR(Render(mixer, 1)[0], 0.001f * Mixer::kMaxVoices, 1e-6);
}

}  // namespace
