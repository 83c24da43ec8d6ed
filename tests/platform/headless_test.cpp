/*
 * Checks the headless backend through libpng and its audio hooks: a saved frame reads back pixel
 * for pixel with alpha forced opaque, and bad frames or paths are refused. Opening audio on the
 * active backend hands the mixer callback to the backend, which pulls frames from it as the
 * virtual clock advances; TakeMixedAudio drains what has been mixed, CloseAudio stops further
 * calls, and sound never taken is trimmed to its newest part.
 */
#include "platform/headless/headless.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "platform/backend.h"
#include "platform/kit.h"
#include "support/headless_kit.h"

namespace {

class Headless : public testsupport::HeadlessKit {};

TEST_F(Headless, SavedFrameReadsBackPixelForPixel) {
  std::vector<uint32_t> frame(640 * 480);
  // Every pixel is opaque with varied colour bits, so a swapped channel or shifted row fails the
  // comparison.
  for (size_t i = 0; i < frame.size(); ++i)
    frame[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFFu);
  // The saved file is expected to read back with full alpha here, so the expected frame gets 0xFF
  // in its top byte before comparing.
  frame[1] = 0x00123456u;  // alpha is not part of the picture
  const std::string path = Dir() + "/frame.png";
  ASSERT_TRUE(kit::headless::SaveFramePng(frame, path));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  // Asking libpng for B, G, R, A bytes makes each pixel load into a uint32_t as 0xAARRGGBB, so
  // read compares directly with frame.
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on a little-endian machine
  std::vector<uint32_t> read(640 * 480);
  ASSERT_NE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr), 0);
  frame[1] |= 0xFF000000u;
  EXPECT_EQ(read, frame);

  // Ten words is far fewer than a 640 by 480 frame, and a folder that does not exist cannot be
  // written; both give false.
  EXPECT_FALSE(kit::headless::SaveFramePng(std::vector<uint32_t>(10), Dir() + "/small.png"));
  EXPECT_FALSE(kit::headless::SaveFramePng(frame, Dir() + "/no/such/folder/frame.png"));
}

// A stand-in mixer: numbers every frame it is asked for.
struct CountingMixer {
  float next = 0;
  int calls = 0;
  // Writes interleaved stereo: left holds a running count and right its negation, so every frame's
  // position in the stream can be checked across calls.
  static void Fill(void* user, float* out, int frames) {
    auto* self = static_cast<CountingMixer*>(user);
    ++self->calls;
    for (int i = 0; i < frames; ++i) {
      out[2 * i] = self->next;
      out[2 * i + 1] = -self->next;
      self->next += 1;
    }
  }
};

TEST_F(Headless, MixedSoundKeepsStepWithTheVirtualClock) {
  CountingMixer mixer;
  int rate = 0;
  ASSERT_TRUE(kit::ActiveBackend()->OpenAudio(&CountingMixer::Fill, &mixer, &rate));
  EXPECT_EQ(rate, kit::headless::MixRate());
  const int64_t opened = kit::headless::Now();

  // Sleeps, many clock reads and a frame wait all move the clock; the mixed length must match the
  // total elapsed time.
  SleepMilliseconds(1000);
  for (int i = 0; i < 5000; ++i) GetMicrosecondCount(0);  // small steps add up too
  WaitForFrameDeadline(GetMicrosecondCount(0), 16666.67);
  const int64_t elapsed = kit::headless::Now() - opened;
  const std::vector<float> sound = kit::headless::TakeMixedAudio();
  // Two floats per frame at 48000 frames a second; for example 1,016,667 microseconds gives 48,800
  // frames, so 97,600 floats.
  ASSERT_EQ(static_cast<int64_t>(sound.size()), elapsed * 48000 / 1000000 * 2);
  for (size_t frame = 0; frame < sound.size() / 2; ++frame) {
    // Counts start at zero with no gap, so no frame was dropped or mixed twice.
    ASSERT_EQ(sound[2 * frame], static_cast<float>(frame));
    ASSERT_EQ(sound[2 * frame + 1], -static_cast<float>(frame));
  }
  EXPECT_TRUE(kit::headless::TakeMixedAudio().empty());

  kit::ActiveBackend()->CloseAudio();
  // After CloseAudio, more clock time must not call the mixer at all.
  const int callsWhenClosed = mixer.calls;
  SleepMilliseconds(1000);
  EXPECT_TRUE(kit::headless::TakeMixedAudio().empty());
  EXPECT_EQ(mixer.calls, callsWhenClosed);
}

TEST_F(Headless, UntakenSoundIsBoundedToTheMostRecentPart) {
  CountingMixer mixer;
  int rate = 0;
  ASSERT_TRUE(kit::ActiveBackend()->OpenAudio(&CountingMixer::Fill, &mixer, &rate));
  // Sixty seconds beyond the kept span, so the oldest sound has to be dropped.
  const int64_t seconds = kit::headless::kMixedAudioKeptSeconds + 60;
  SleepMilliseconds(static_cast<int>(seconds * 1000));
  const std::vector<float> sound = kit::headless::TakeMixedAudio();
  const size_t kept = kit::headless::kMixedAudioKeptSeconds * 48000 * 2;
  // The kept part may run up to a quarter over the limit but no further.
  EXPECT_GE(sound.size(), kept);
  EXPECT_LE(sound.size(), kept + kept / 4);
  // The end of what is kept is the newest sound.
  EXPECT_EQ(sound.back(), -(mixer.next - 1));
}

}  // namespace
