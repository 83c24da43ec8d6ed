// What the synth worker does beside preparing pieces: it looks at a music
// folder for MIDI files, never for long, and makes the synthesiser without
// letting it reach for an audio device or run out of memory.
#include <fluidsynth.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/music_folder.h"
#include "platform/audio/soundfont_load.h"
#include "platform/audio/synth_worker.h"
#include "platform/midi_fixtures.h"
#include "platform/sound_fixtures.h"
#include "support/address_space.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A folder of `others` files that are no MIDI (a pipe, a folder and sounds
// among them), and `midi` MIDI files.
void FillFolder(const fs::path& folder, size_t others, size_t midi) {
  fs::create_directories(folder);
  mkfifo((folder / "pipe.bgm").c_str(), 0600);
  fs::create_directory(folder / "folder.bgm");
  const auto wav = sound_fixtures::MakeWav({8000, 1, 0.01}, 8);
  for (size_t i = 2; i < others; ++i) WriteBytes(folder / (std::to_string(i) + ".bgm"), wav);
  for (size_t i = 0; i < midi; ++i)
    WriteBytes(folder / ("m" + std::to_string(i) + ".bgm"), sound_fixtures::MakeMidi(0.1));
}

// The game's folder holds a few dozen files; a hostile one may hold any
// number, and is looked at no further than the cap.
TEST(MusicFolder, AMidiFileIsFoundAmongAsManyEntriesAsAreLookedAtAndNoMore) {
  const fs::path dir = testsupport::FreshWorkDir("music-folder");
  const struct {
    const char* name;
    size_t others;
    size_t midi;
    bool found;
    size_t looked;
  } cases[] = {
      {"no MIDI", 20, 0, false, 20},
      {"one MIDI file among as many entries as are looked at", kit::kMaxMusicFolderEntries - 1, 1,
       true, 0},
      {"no MIDI among more entries than are looked at", kit::kMaxMusicFolderEntries + 50, 0, false,
       kit::kMaxMusicFolderEntries},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir / c.name;
    FillFolder(folder, c.others, c.midi);
    size_t looked = 0;
    EXPECT_EQ(kit::FolderHoldsMidi(folder.string(), &looked), c.found);
    if (!c.found) {
      EXPECT_EQ(looked, c.looked);
    }
  }
  size_t looked = 0;
  EXPECT_FALSE(kit::FolderHoldsMidi((dir / "missing").string(), &looked));
  // MIDI in RIFF wrappers alone is MIDI; a file whose read fails (this
  // process's memory, whose first page is never mapped) is none.
  fs::create_directories(dir / "wrapped");
  WriteBytes(dir / "wrapped" / "m.bgm", midi_fixtures::RiffWrapped(sound_fixtures::MakeMidi(0.1)));
  EXPECT_TRUE(kit::FolderHoldsMidi((dir / "wrapped").string(), &looked));
  fs::create_directories(dir / "unreadable");
  fs::create_symlink("/proc/self/mem", dir / "unreadable" / "m.bgm");
  EXPECT_FALSE(kit::FolderHoldsMidi((dir / "unreadable").string(), &looked));
  fs::remove_all(dir);
}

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
