// How the synth worker makes the synthesiser: without letting it reach for
// an audio device or run out of memory.
#include <fluidsynth.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/soundfont_load.h"
#include "platform/audio/synth_worker.h"
#include "support/address_space.h"

namespace {

namespace fs = std::filesystem;

// Settings made with the drivers' own would list SDL's audio devices, on
// the worker, beside a game thread that may be closing SDL's audio.
TEST(SynthSettings, NameNoAudioDevice) {
  kit::StartSynthWorker();
  fluid_settings_t* settings = kit::NewSynthSettings(48000);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(fluid_settings_get_type(settings, "audio.sdl2.device"), FLUID_NO_TYPE);
  EXPECT_EQ(fluid_settings_get_type(settings, "audio.alsa.device"), FLUID_NO_TYPE);
  delete_fluid_settings(settings);
}

// The synthesiser does not survive every allocation that fails while it
// reads a soundfont: under a limit on the address space, one that would not
// fit is refused with the reason before anything is read.
void MakeSynthWithoutRoom(const std::string& soundFont) {
  uintmax_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t room = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (8 << 20);
  const rlimit limit{room, room};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
  std::string failure;
  const kit::SynthMade made = kit::MakeSynth(soundFont, 48000, &failure);
  std::fprintf(stderr, "%s\n", failure.c_str());
  std::_Exit(made.synth == nullptr ? 0 : 1);
}

TEST(SoundfontRead, ASoundfontThatWouldNotFitInTheAddressSpaceIsRefused) {
  if (!testsupport::kAddressSpaceCanBeLimited)
    GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
  // 6 MB: it takes more than 8 MB to read.
  const std::string soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  if (!fs::exists(soundFont)) GTEST_SKIP() << "no small soundfont installed";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(MakeSynthWithoutRoom(soundFont), testing::ExitedWithCode(0),
              "TimGM6mb.sf2 cannot be loaded: it needs more memory than the game may take");
}

}  // namespace
