// The mixer on its own audio thread, as on a real device, while the game
// thread loads, plays, frees and swaps sounds and music. Built and run under
// ThreadSanitizer by scripts/test.sh.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/midi_source.h"
#include "platform/audio/midi_synth.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "platform/midi_fixtures.h"
#include "platform/sound_fixtures.h"
#include "platform/watchdog.h"

namespace {

// A backend whose audio callback runs on a thread of its own, block after
// block, as a sound device drives it.
class ThreadedAudioBackend final : public kit::Backend {
 public:
  bool Start(const kit::WindowSettings&) override { return true; }
  void Shutdown() override { CloseAudio(); }
  void SetTitle(const std::string&) override {}
  void SetCursorVisible(bool) override {}
  void SetVsync(bool) override {}
  void Present(const uint32_t*) override {}
  bool PumpEvents() override { return true; }
  bool KeyDown(int) const override { return false; }
  uint32_t JoypadBits(int) const override { return 0; }
  int JoypadCount() const override { return 0; }
  int64_t NowMicroseconds() override { return clock_ += 100; }
  void SleepMicroseconds(int64_t us) override {
    std::this_thread::sleep_for(std::chrono::microseconds(std::min<int64_t>(us, 2000)));
  }
  LocalDateTime LocalTime() override { return {2000, 1, 1, 0, 0, 0}; }

  bool OpenAudio(kit::AudioCallback callback, void* user, int* rate) override {
    *rate = 44100;
    running_ = true;
    thread_ = std::thread([this, callback, user] {
      float block[256 * 2];
      while (running_) {
        callback(user, block, 256);
        for (float v : block) worstSample = std::max(worstSample.load(), std::fabs(v));
        audibleBlocks += std::any_of(std::begin(block), std::end(block), [](float v) { return v; });
        ++blocks;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    return true;
  }
  void CloseAudio() override {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  void LockAudio() override {}
  void UnlockAudio() override {}

  std::atomic<int> blocks{0};
  std::atomic<int> audibleBlocks{0};
  std::atomic<float> worstSample{0};

 private:
  int64_t clock_ = 1000000;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::string MakeTempDir() {
  std::string dir = (std::filesystem::temp_directory_path() / "korvanth-stress-XXXXXX").string();
  return mkdtemp(dir.data()) ? dir : "";
}

TEST(SoundStress, SoundsPlayWhileOthersAreFreedAndTheMusicChanges) {
  std::string dir = MakeTempDir();
  ASSERT_FALSE(dir.empty());
  std::string previousDir = kit::StartDirectory();
  kit::SetStartDirectory(dir);
  WriteBytes(dir + "/a.wav", sound_fixtures::MakeWav({22050, 1, 0.05}, 16));
  WriteBytes(dir + "/b.wav", sound_fixtures::MakeWav({44100, 2, 0.2, 660.0}, 8));
  WriteBytes(dir + "/c.ogg", sound_fixtures::MakeOgg({44100, 2, 0.3}));
  WriteBytes(dir + "/loop.wav", sound_fixtures::MakeRampWav(22050, 700, 700));
  // MIDI music too: the soundfont is read by a thread of its own while the
  // rest goes on, and the pieces take the one synthesiser over from each
  // other. The small soundfont keeps the run short.
  WriteBytes(dir + "/d.mid", sound_fixtures::MakeMidi(0.3));
  kit::OverrideSoundFont("/usr/share/sounds/sf2/TimGM6mb.sf2");
  const char* const music[] = {"loop.wav", "c.ogg", "d.mid"};

  auto owned = std::make_unique<ThreadedAudioBackend>();
  ThreadedAudioBackend* backend = owned.get();
  kit::UseBackend(std::move(owned));
  ASSERT_EQ(StartKit(), 0);
  for (int round = 0; round < 60; ++round) {
    int handles[] = {LoadSoundFile("a.wav"), LoadSoundFile("b.wav"), LoadSoundFile("c.ogg")};
    for (int i = 0; i < 20; ++i) {
      int handle = handles[i % 3];
      SetSoundVolume(10000 - i * 300, handle);
      PlaySoundHandle(handle, 1, 1);
      if (i % 7 == 0) PlayMusicFile(music[(round + i) % 3], i % 3 ? PLAY_LOOP : PLAY_ONCE);
      if (i % 5 == 0) SetMusicVolume(i * 13);
      if (i % 9 == 0) PlayFileAsSound(round % 2 ? "d.mid" : "loop.wav", PLAY_LOOP);
      if (i % 11 == 0) StopFileSound();
      std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    // Freed while they may still be playing.
    DeleteAllSounds(0);
    if (round % 10 == 9) StopMusicFile();
    // From halfway on the pieces are synthesised, not only waited for.
    if (round == 30) kit::WaitForMidi();
  }
  ShutdownKit();
  kit::OverrideSoundFont("");
  kit::SetStartDirectory(previousDir);
  std::filesystem::remove_all(dir);

  EXPECT_GT(backend->blocks.load(), 100);
  EXPECT_GT(backend->worstSample.load(), 0.1f);
  EXPECT_LE(backend->worstSample.load(), 1.0f);
}

// The attract demo's music was the 26 bytes of a track holding only its end:
// the feeding thread looped inside the synthesiser for ever, and the game
// thread, changing the music, waited for it. Pieces that cannot loop play
// once; the file sound, fed after the music, shows the feeding thread came
// back from them.
TEST(SoundStress, MidiPiecesOfNoLengthNeverHoldUpTheFeedingOrTheGameThread) {
  const char* const soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  if (!std::filesystem::exists(soundFont)) GTEST_SKIP() << "no small soundfont installed";
  std::string dir = MakeTempDir();
  ASSERT_FALSE(dir.empty());
  std::string previousDir = kit::StartDirectory();
  kit::SetStartDirectory(dir);
  WriteBytes(dir + "/05.bgm", midi_fixtures::EndOnly());
  WriteBytes(dir + "/06.bgm", midi_fixtures::MidiFile({midi_fixtures::NoteTrack(0)}));
  WriteBytes(dir + "/loop.wav", sound_fixtures::MakeRampWav(22050, 700, 700));
  kit::OverrideSoundFont(soundFont);
  auto owned = std::make_unique<ThreadedAudioBackend>();
  ThreadedAudioBackend* backend = owned.get();
  kit::UseBackend(std::move(owned));
  ASSERT_EQ(StartKit(), 0);
  {
    testsupport::Watchdog watchdog("the music calls with a MIDI piece of no length");
    for (const char* piece : {"05.bgm", "06.bgm"}) {
      SCOPED_TRACE(piece);
      EXPECT_EQ(PlayMusicFile(piece, PLAY_LOOP), 0);
      ASSERT_TRUE(kit::WaitForMidi());
      const int before = backend->audibleBlocks;
      EXPECT_EQ(PlayFileAsSound("loop.wav", PLAY_LOOP), 0);
      // Five times the blocks its head start holds.
      while (backend->audibleBlocks < before + 40)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_EQ(StopMusicFile(), 0);
      EXPECT_EQ(StopFileSound(), 0);
    }
  }
  ShutdownKit();
  kit::OverrideSoundFont("");
  kit::SetStartDirectory(previousDir);
  std::filesystem::remove_all(dir);
}

}  // namespace
