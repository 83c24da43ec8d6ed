// The kit's sound operations end to end on the headless backend: what the
// game loads, plays and changes is read back from the mixed sound.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/audio/midi_sequencer.h"
#include "platform/audio/midi_source.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/resampler.h"
#include "platform/audio/sound_cache.h"
#include "platform/audio/sound_engine.h"
#include "platform/audio/synth_worker.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/midi_fixtures.h"
#include "platform/sound_fixtures.h"
#include "platform/watchdog.h"
#include "support/headless_kit.h"

namespace {

using sound_fixtures::MeasureStereo;
using sound_fixtures::Tone;

constexpr const char* kSmallSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class SoundKit : public testsupport::HeadlessKit {
 protected:
  void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
  }

  // What the mixer gives over the next `ms` milliseconds of virtual time.
  std::vector<float> Listen(int ms) {
    kit::headless::TakeMixedAudio();
    SleepMilliseconds(ms);
    return kit::headless::TakeMixedAudio();
  }

  double Loudness(int ms) {
    auto heard = Listen(ms);
    return MeasureStereo(heard, 0, heard.size() / 2).rmsLeft;
  }

  int LogLinesNaming(const std::string& name) {
    std::istringstream log(ReadLog());
    int count = 0;
    for (std::string line; std::getline(log, line);) count += line.find(name) != std::string::npos;
    return count;
  }

  // Waits until the file system's clock has moved past the file's last
  // change, so that the kit may keep what it decodes from it.
  static void WaitUntilSettled(const std::string& file) {
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    const auto ns = [](const timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; };
    for (timespec now{}; clock_gettime(CLOCK_REALTIME_COARSE, &now), ns(now) <= ns(info.st_ctim);)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  static kit::SoundFileKey Key(const std::string& file) {
    kit::SoundFileKey key;
    EXPECT_TRUE(kit::KeySoundFile(file, kit::SoundRate(), &key));
    return key;
  }

  // The small soundfont under a name of this test's own, which nothing has
  // asked for before: asking for it starts a read.
  std::string FreshSoundFont(const std::string& name) {
    std::string path = Dir() + "/" + name;
    std::filesystem::create_symlink(kSmallSoundFont, path);
    return path;
  }

  // The process's threads, and how many of them bear the synth worker's
  // name.
  static std::pair<int, int> Threads() {
    std::pair<int, int> count;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
      std::string name;
      std::ifstream(task.path() / "comm") >> name;
      ++count.first;
      count.second += name == kit::kSynthWorkerName;
    }
    return count;
  }

  std::string LogLineNaming(const std::string& name) {
    std::istringstream log(ReadLog());
    for (std::string line; std::getline(log, line);)
      if (line.find(name) != std::string::npos) return line;
    return {};
  }
};

constexpr double kToneRms = 0.5 / 1.4142135623730951;
const Tone kLongTone{44100, 1, 2.0};

TEST_F(SoundKit, SoundsAreToldByContentWhateverTheirNames) {
  Write("Resource/SE/a.mp3", sound_fixtures::MakeWav(kLongTone, 16));
  Write("Resource/SE/b.wav", sound_fixtures::MakeOgg(kLongTone));
  Write("Resource/SE/c.ogg", sound_fixtures::MakeMp3(kLongTone));
  for (const char* path : {"Resource\\SE\\a.mp3", "Resource\\SE\\b.wav", "resource\\se\\C.OGG"}) {
    SCOPED_TRACE(path);
    int handle = LoadSoundFile(path);
    ASSERT_GT(handle, 0);
    ASSERT_EQ(PlaySoundHandle(handle, 1, 1), 0);
    EXPECT_NEAR(Loudness(500), kToneRms, 0.03);
    DeleteAllSounds(0);
  }
  EXPECT_EQ(Loudness(100), 0.0);
}

// Every resource load reloads every sound: a bad one is named once a run.
TEST_F(SoundKit, MissingTruncatedAndCorruptFilesGiveNoHandleAndOneLogLine) {
  auto ogg = sound_fixtures::MakeOgg(kLongTone);
  Write("Resource/SE/cut.wav", std::vector<uint8_t>(ogg.begin(), ogg.begin() + ogg.size() / 2));
  Write("Resource/SE/junk.wav", std::vector<uint8_t>(3000, 0x5A));
  for (const char* name : {"missing.wav", "cut.wav", "junk.wav"}) {
    SCOPED_TRACE(name);
    for (int load = 0; load < 3; ++load)
      EXPECT_EQ(LoadSoundFile((std::string("Resource\\SE\\") + name).c_str()), -1);
    EXPECT_EQ(LogLinesNaming(name), 1);
  }
  EXPECT_EQ(LoadSoundFile(nullptr), -1);
}

// A rate no sound has must not reach the resampler: 2,000,000,000 made a
// frame take seconds, and 2^31 read as a negative rate.
TEST_F(SoundKit, AnOggAtAnImpossibleRateIsRefusedWithOneLine) {
  const auto ogg = sound_fixtures::MakeOggDeclaringRate({{8000, 1, 0.2}}, 2000000000);
  Write("Resource/SE/fast.wav", ogg);
  Write("Resource/Bgm/04.bgm", ogg);
  for (int load = 0; load < 2; ++load) {
    EXPECT_EQ(LoadSoundFile("Resource\\SE\\fast.wav"), -1);
    EXPECT_EQ(PlayMusicFile("Resource\\Bgm\\04.bgm", PLAY_LOOP), -1);
  }
  EXPECT_EQ(LogLinesNaming("fast.wav"), 1);
  EXPECT_EQ(LogLinesNaming("04.bgm"), 1);
  EXPECT_EQ(LogLinesNaming("rate 2000000000"), 2) << ReadLog();
}

TEST_F(SoundKit, EmptyZeroAndStaleHandlesAreRefusedWithoutSound) {
  Write("tone.wav", sound_fixtures::MakeWav(kLongTone, 16));
  int first = LoadSoundFile("tone.wav");
  ASSERT_GT(first, 0);
  // An entry of a zeroed handle table that was never loaded holds 0: it
  // must not name the first sound.
  for (int handle : {0, -1, first + 1000}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(PlaySoundHandle(handle, 1, 1), -1);
    EXPECT_EQ(SetSoundVolume(10000, handle), -1);
  }
  EXPECT_EQ(Loudness(100), 0.0);
  DeleteAllSounds(0);
  EXPECT_EQ(PlaySoundHandle(first, 1, 1), -1);
  int second = LoadSoundFile("tone.wav");
  EXPECT_GT(second, first);
  EXPECT_EQ(Loudness(100), 0.0);
}

TEST_F(SoundKit, SoundVolumesFollowTheCurveAndAreClamped) {
  Write("tone.wav", sound_fixtures::MakeWav(kLongTone, 16));
  int handle = LoadSoundFile("tone.wav");
  struct Case {
    int volume;
    double gain;
  } cases[] = {{10000, 1.0}, {9500, 0.5623}, {8000, 0.1}, {25000, 1.0}, {0, 0.0}, {-40, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    ASSERT_EQ(SetSoundVolume(c.volume, handle), 0);
    PlaySoundHandle(handle, 1, 1);
    EXPECT_NEAR(Loudness(200), kToneRms * c.gain, 0.01 * c.gain + 1e-9);
  }
}

TEST_F(SoundKit, AVolumeChangeReachesASoundAlreadyPlaying) {
  Write("tone.wav", sound_fixtures::MakeWav(kLongTone, 16));
  int handle = LoadSoundFile("tone.wav");
  PlaySoundHandle(handle, 1, 1);
  EXPECT_NEAR(Loudness(200), kToneRms, 0.01);
  SetSoundVolume(8000, handle);
  EXPECT_NEAR(Loudness(200), kToneRms * 0.1, 0.002);
}

TEST_F(SoundKit, AReplayedSoundRestartsAndTwoSoundsMix) {
  Write("short.wav", sound_fixtures::MakeWav({48000, 1, 0.3}, 16));
  Write("other.wav", sound_fixtures::MakeWav({48000, 1, 0.3, 1000.0}, 16));
  int a = LoadSoundFile("short.wav");
  int b = LoadSoundFile("other.wav");
  PlaySoundHandle(a, 1, 1);
  SleepMilliseconds(200);
  PlaySoundHandle(a, 1, 1);
  auto heard = Listen(400);
  // Restarted at 200 ms, it sounds for 300 ms more, once over.
  EXPECT_NEAR(MeasureStereo(heard, 0, 14000).rmsLeft, kToneRms, 0.02);
  EXPECT_EQ(MeasureStereo(heard, 15000, 4000).peak, 0.0);
  PlaySoundHandle(a, 1, 1);
  PlaySoundHandle(b, 1, 1);
  heard = Listen(250);
  // Two tones of equal strength: their powers add.
  EXPECT_NEAR(MeasureStereo(heard, 0, 12000).rmsLeft, kToneRms * 1.4142, 0.03);
}

TEST_F(SoundKit, MusicLoopsIsReplacedStopsAndTakesItsVolume) {
  Write("Resource/Bgm/03.bgm", sound_fixtures::MakeOgg({44100, 2, 0.2}));
  Write("Resource/Bgm/02.bgm", sound_fixtures::MakeMp3({22050, 1, 0.2, 880.0}));
  ASSERT_EQ(PlayMusicFile("Resource\\Bgm\\03.bgm", PLAY_LOOP), 0);
  auto heard = Listen(1000);
  // Five times round a 0.2 s piece: sound all through, no gap.
  for (int at = 0; at + 2400 <= 48000; at += 2400)
    ASSERT_GT(MeasureStereo(heard, at, 2400).rmsLeft, 0.2) << "at frame " << at;
  SetMusicVolume(300);
  EXPECT_NEAR(Loudness(200), kToneRms, 0.05);
  SetMusicVolume(242);
  EXPECT_NEAR(Loudness(200), kToneRms * 0.557, 0.03);
  SetMusicVolume(255);

  ASSERT_EQ(PlayMusicFile("Resource\\Bgm\\02.bgm", PLAY_ONCE), 0);
  heard = Listen(400);
  EXPECT_NEAR(MeasureStereo(heard, 480, 7000).crossingsLeft, 2 * 880 * 7000 / 48000.0, 4);
  EXPECT_EQ(MeasureStereo(heard, 12000, 7200).peak, 0.0);

  PlayMusicFile("Resource\\Bgm\\03.bgm", PLAY_LOOP);
  EXPECT_GT(Loudness(100), 0.2);
  StopMusicFile();
  EXPECT_EQ(Loudness(100), 0.0);
}

// Every scene change plays its music again: a bad piece is named once a run.
// A missing file or a damaged recording is refused at once; a MIDI file is
// read on the kit's worker, which finds its damage there.
TEST_F(SoundKit, MusicThatCannotPlayStopsTheOldPieceAndLogsOnce) {
  Write("Resource/Bgm/01.bgm", sound_fixtures::MakeWav(kLongTone, 16));
  Write("Resource/Bgm/08.bgm", std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 0});
  Write("Resource/Bgm/09.bgm", std::vector<uint8_t>{'M', 'T', 'h', 'd', 0, 0});
  PlayMusicFile("Resource\\Bgm\\01.bgm", PLAY_LOOP);
  for (int play = 0; play < 3; ++play) {
    EXPECT_EQ(PlayMusicFile("Resource\\Bgm\\08.bgm", PLAY_LOOP), -1);
    EXPECT_EQ(PlayMusicFile("Resource\\Bgm\\99.bgm", PLAY_LOOP), -1);
    EXPECT_EQ(PlayMusicFile("Resource\\Bgm\\09.bgm", PLAY_LOOP), 0);
    kit::WaitForMidi();
  }
  for (const char* name : {"08.bgm", "09.bgm", "99.bgm"})
    EXPECT_EQ(LogLinesNaming(name), 1) << name;
  EXPECT_NE(LogLineNaming("09.bgm").find("truncated or damaged MIDI file"), std::string::npos);
  EXPECT_EQ(Loudness(100), 0.0);
}

// Damage past the headers shows only when the piece gets there: it stops
// there, and a line says why, once however often it plays.
TEST_F(SoundKit, MusicDamagedPartWayStopsThereWithOneLine) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"07.bgm", sound_fixtures::MakeOggDamagedPartWay()},
               {"08.bgm", sound_fixtures::MakeMp3DamagedPartWay()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("Resource\\Bgm\\") + c.name;
    Write(std::string("Resource/Bgm/") + c.name, c.bytes);
    for (int play = 0; play < 2; ++play) {
      ASSERT_EQ(PlayMusicFile(path.c_str(), PLAY_LOOP), 0);
      EXPECT_GT(Loudness(300), 0.2);
      Listen(9000);
      EXPECT_EQ(Loudness(500), 0.0);
    }
    EXPECT_EQ(LogLinesNaming(c.name), 1);
    EXPECT_EQ(LogLinesNaming("damaged part-way"), &c - cases + 1) << ReadLog();
  }
}

TEST_F(SoundKit, MidiMusicIsSynthesisedAndWithoutASoundfontStaysSilent) {
  Write("Resource/Bgm/21.bgm", sound_fixtures::MakeMidi(0.5));
  kit::OverrideSoundFont(Dir() + "/none.sf2");
  EXPECT_EQ(PlayMusicFile("Resource\\Bgm\\21.bgm", PLAY_LOOP), -1);
  EXPECT_EQ(LogLinesNaming("21.bgm"), 1);
  EXPECT_EQ(Loudness(200), 0.0);
  kit::OverrideSoundFont("/usr/share/sounds/sf2/TimGM6mb.sf2");
  if (FILE* f = fopen("/usr/share/sounds/sf2/TimGM6mb.sf2", "rb")) {
    fclose(f);
    EXPECT_EQ(PlayMusicFile("Resource\\Bgm\\21.bgm", PLAY_LOOP), 0);
    EXPECT_TRUE(kit::WaitForMidi());
    EXPECT_GT(Loudness(400), 0.003);
    SetMusicVolume(0);
    EXPECT_EQ(Loudness(200), 0.0);
  }
  kit::OverrideSoundFont("");
}

// A soundfont that is there but cannot be read is found out off the frame
// loop, with one line: the piece that met it stays silent, every later one
// is refused with one line too.
TEST_F(SoundKit, ASoundfontThatCannotBeReadLeavesMidiMusicSilent) {
  Write("Resource/Bgm/21.bgm", sound_fixtures::MakeMidi(0.5));
  WriteFile("broken.sf2", "RIFF this is no soundfont");
  kit::OverrideSoundFont(Dir() + "/broken.sf2");
  PlayMusicFile("Resource\\Bgm\\21.bgm", PLAY_LOOP);
  EXPECT_FALSE(kit::WaitForMidi());
  EXPECT_EQ(Loudness(200), 0.0);
  EXPECT_EQ(LogLinesNaming("broken.sf2"), 1) << ReadLog();
  for (int play = 0; play < 2; ++play)
    EXPECT_EQ(PlayMusicFile("Resource\\Bgm\\21.bgm", PLAY_LOOP), -1);
  EXPECT_EQ(LogLinesNaming("broken.sf2"), 2) << ReadLog();
  kit::OverrideSoundFont("");
}

// No MIDI file may hang the game: each hostile one is refused with one line
// that says why, however often it is played. The worker finds the damage
// inside the events, so the game's call does not wait for it.
TEST_F(SoundKit, HostileMidiMusicIsRefusedWithOneLineEach) {
  kit::OverrideSoundFont(kSmallSoundFont);
  testsupport::Watchdog watchdog("playing hostile MIDI music");
  const auto hostile = midi_fixtures::HostileFiles();
  auto name = [](size_t i) { return "h" + std::to_string(i) + ".bgm"; };
  for (size_t i = 0; i < hostile.size(); ++i) Write("Resource/Bgm/" + name(i), hostile[i].bytes);
  for (int play = 0; play < 3; ++play) {
    for (size_t i = 0; i < hostile.size(); ++i) {
      EXPECT_EQ(PlayMusicFile(("Resource\\Bgm\\" + name(i)).c_str(), PLAY_LOOP), 0)
          << hostile[i].name;
      // A piece replaced before the worker comes to it is never looked at.
      kit::WaitForMidi();
    }
  }
  EXPECT_EQ(Loudness(200), 0.0);
  for (size_t i = 0; i < hostile.size(); ++i) {
    SCOPED_TRACE(hostile[i].name);
    EXPECT_EQ(LogLinesNaming(name(i)), 1);
    EXPECT_NE(LogLineNaming(name(i)).find(hostile[i].reason), std::string::npos);
  }
  kit::OverrideSoundFont("");
}

// The attract demo's music was the 26 bytes of a track holding only its end:
// looped, the synthesiser never came back. A piece that strikes no note or
// lasts no time plays once, with one line.
TEST_F(SoundKit, AMidiPieceThatCannotLoopPlaysOnceWithOneLine) {
  if (FILE* f = fopen(kSmallSoundFont, "rb"))
    fclose(f);
  else
    GTEST_SKIP() << "no small General MIDI soundfont installed";
  kit::OverrideSoundFont(kSmallSoundFont);
  Write("Resource/Bgm/05.bgm", midi_fixtures::EndOnly());
  Write("Resource/Bgm/06.bgm", midi_fixtures::MidiFile({midi_fixtures::NoteTrack(0)}));
  testsupport::Watchdog watchdog("playing MIDI music that cannot loop");
  for (int play = 0; play < 3; ++play)
    EXPECT_EQ(PlayMusicFile("Resource\\Bgm\\05.bgm", PLAY_LOOP), 0);
  ASSERT_TRUE(kit::WaitForMidi());
  // What a piece played before (an earlier test's) left sounding rings out
  // its release into this one, for no longer than the tail a piece played
  // once is given (and the music stream's lead on the mixer); then nothing.
  Listen((kit::MidiSequencer::kMaxTailSeconds + 1) * 1000);
  EXPECT_EQ(Loudness(500), 0.0);
  EXPECT_EQ(StopMusicFile(), 0);
  EXPECT_EQ(PlayMusicFile("Resource\\Bgm\\06.bgm", PLAY_LOOP), 0);
  ASSERT_TRUE(kit::WaitForMidi());
  auto heard = Listen(5000);
  // The note is struck once, and has died away long before the end.
  EXPECT_GT(MeasureStereo(heard, 0, 4800).peak, 0.0);
  EXPECT_EQ(MeasureStereo(heard, 4 * 48000, 48000).peak, 0.0);
  EXPECT_EQ(LogLinesNaming("05.bgm"), 1);
  EXPECT_NE(LogLineNaming("05.bgm").find("plays once"), std::string::npos);
  EXPECT_EQ(LogLinesNaming("06.bgm"), 1);
  kit::OverrideSoundFont("");
}

// RIFF asks a chunk of odd length to be padded to an even one: the MIDI
// file after such a chunk is found and plays.
TEST_F(SoundKit, AMidiFileInARiffWrapperPlays) {
  if (!std::filesystem::exists(kSmallSoundFont)) GTEST_SKIP() << "no small soundfont installed";
  kit::OverrideSoundFont(kSmallSoundFont);
  Write("Resource/Bgm/07.bgm", midi_fixtures::RiffWrapped(sound_fixtures::MakeMidi(1.0)));
  ASSERT_EQ(PlayMusicFile("Resource\\Bgm\\07.bgm", PLAY_LOOP), 0);
  ASSERT_TRUE(kit::WaitForMidi());
  EXPECT_GT(Loudness(500), 0.003);
  EXPECT_EQ(LogLinesNaming("07.bgm"), 0) << ReadLog();
  kit::OverrideSoundFont("");
}

// Set-up bursts and controller curves as real music has them play, sound and
// loop; each holds its chord from 0.6 s to 0.9 s into every pass.
TEST_F(SoundKit, DenseMidiPiecesPlayAndLoop) {
  if (!std::filesystem::exists(kSmallSoundFont)) GTEST_SKIP() << "no small soundfont installed";
  kit::OverrideSoundFont(kSmallSoundFont);
  for (const auto& dense : midi_fixtures::DensePieces()) {
    SCOPED_TRACE(dense.name);
    Write("Resource/Bgm/dense.bgm", dense.bytes);
    ASSERT_EQ(PlayMusicFile("Resource\\Bgm\\dense.bgm", PLAY_LOOP), 0);
    ASSERT_TRUE(kit::WaitForMidi());
    const size_t pass = dense.name.find("controllers") == std::string::npos ? 72000 : 48000;
    const auto heard = Listen(static_cast<int>(2 * pass / 48));
    for (const size_t start : {size_t{0}, pass}) {
      SCOPED_TRACE(start);
      EXPECT_GT(MeasureStereo(heard, start + 28800, 14400).rmsLeft, 0.003);
    }
    StopMusicFile();
  }
  EXPECT_EQ(LogLinesNaming("dense.bgm"), 0) << ReadLog();
  kit::OverrideSoundFont("");
}

// A change of music costs the game's frame no walk over the file: the
// worker prepares it, behind the soundfont's read here, and the piece starts
// once both are done.
TEST_F(SoundKit, ALargeMidiFileIsPreparedOffTheGameThread) {
  if (!std::filesystem::exists(kSmallSoundFont)) GTEST_SKIP() << "no small soundfont installed";
  kit::OverrideSoundFont(FreshSoundFont("large.sf2"));
  Write("Resource/Bgm/22.bgm", midi_fixtures::NoteFlood());
  kit::HoldSynthWorker(true);
  EXPECT_EQ(PlayMusicFile("Resource\\Bgm\\22.bgm", PLAY_LOOP), 0);
  kit::WaitUntilSynthWorkerHeld();
  EXPECT_EQ(kit::MidiPiecesBeingPrepared(), 1u);
  EXPECT_EQ(Loudness(100), 0.0);
  kit::HoldSynthWorker(false);
  ASSERT_TRUE(kit::WaitForMidi());
  EXPECT_EQ(kit::MidiPiecesBeingPrepared(), 0u);
  EXPECT_GT(Loudness(500), 0.003);
  kit::OverrideSoundFont("");
}

// Music or the file sound changed again or stopped before the worker came
// to a piece: that piece is never read or prepared (a damaged file would be
// named in the log), so quick changes leave the worker no queue. The game
// starts and stops its file sound so at start-up.
TEST_F(SoundKit, APieceReplacedOrStoppedBeforeTheWorkerCameToItIsNeverRead) {
  if (!std::filesystem::exists(kSmallSoundFont)) GTEST_SKIP() << "no small soundfont installed";
  Write("Resource/Bgm/21.bgm", sound_fixtures::MakeMidi(1.0));
  Write("Resource/Bgm/22.bgm", sound_fixtures::MakeMidi(1.0));
  const struct {
    const char* name;
    int (*start)(const char* path, int mode);
    std::function<void()> change;
    bool heard;
  } cases[] = {
      {"music replaced", PlayMusicFile,
       [] { EXPECT_EQ(PlayMusicFile("Resource\\Bgm\\22.bgm", PLAY_LOOP), 0); }, true},
      {"music stopped", PlayMusicFile, [] { EXPECT_EQ(StopMusicFile(), 0); }, false},
      {"the file sound stopped", PlayFileAsSound, [] { EXPECT_EQ(StopFileSound(), 0); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::OverrideSoundFont(FreshSoundFont(std::string(c.name) + ".sf2"));
    kit::HoldSynthWorker(true);
    EXPECT_EQ(c.start("Resource\\Bgm\\21.bgm", PLAY_LOOP), 0);
    c.change();
    kit::WaitUntilSynthWorkerHeld();
    Write("Resource/Bgm/21.bgm", {'M', 'T', 'h', 'd', 0, 0});
    kit::HoldSynthWorker(false);
    ASSERT_TRUE(kit::WaitForMidi());
    EXPECT_EQ(LogLinesNaming("21.bgm"), 0) << ReadLog();
    EXPECT_EQ(Loudness(500) > 0.003, c.heard);
    Write("Resource/Bgm/21.bgm", sound_fixtures::MakeMidi(1.0));
  }
  kit::OverrideSoundFont("");
}

// Nor does it read more of the file than its first bytes: the worker reads
// it, as it is by then.
TEST_F(SoundKit, AMidiFileIsReadOnTheWorker) {
  if (!std::filesystem::exists(kSmallSoundFont)) GTEST_SKIP() << "no small soundfont installed";
  kit::OverrideSoundFont(FreshSoundFont("worker.sf2"));
  Write("Resource/Bgm/22.bgm", sound_fixtures::MakeMidi(1.0));
  kit::HoldSynthWorker(true);
  EXPECT_EQ(PlayMusicFile("Resource\\Bgm\\22.bgm", PLAY_LOOP), 0);
  kit::WaitUntilSynthWorkerHeld();
  Write("Resource/Bgm/22.bgm", {'M', 'T', 'h', 'd', 0, 0});
  kit::HoldSynthWorker(false);
  kit::WaitForMidi();
  EXPECT_NE(LogLineNaming("22.bgm").find("truncated or damaged MIDI file"), std::string::npos)
      << ReadLog();
  EXPECT_EQ(Loudness(200), 0.0);
  kit::OverrideSoundFont("");
}

// A game whose music holds a MIDI file has its soundfont read from start-up
// on; one without reads none.
TEST_F(SoundKit, TheSoundfontIsReadAtStartOnlyForMusicThatHoldsMidi) {
  if (!std::filesystem::exists(kSmallSoundFont)) GTEST_SKIP() << "no small soundfont installed";
  const std::string soundFont = FreshSoundFont("start.sf2");
  kit::OverrideSoundFont(soundFont);
  Write("Resource/Bgm/01.bgm", sound_fixtures::MakeOgg({44100, 1, 0.2}));
  Write("Resource/Bgm/02.bgm", sound_fixtures::MakeWav({44100, 1, 0.2}, 16));
  PrepareMusicFolder("Resource\\Bgm");
  kit::WaitForMidi();
  EXPECT_NE(kit::SoundFontAskedFor(), soundFont);
  Write("Resource/Bgm/05.bgm", sound_fixtures::MakeMidi(0.5));
  PrepareMusicFolder("resource\\BGM");
  EXPECT_TRUE(kit::WaitForMidi());
  EXPECT_EQ(kit::SoundFontAskedFor(), soundFont);
  kit::OverrideSoundFont("");
}

// The kit stops while the soundfont is being read: the read gives up, the
// worker is joined, and the next start reads it again and plays.
TEST_F(SoundKit, AStopDuringASoundfontReadLeavesNoThreadAndTheNextStartPlays) {
  if (!std::filesystem::exists(kSmallSoundFont)) GTEST_SKIP() << "no small soundfont installed";
  testsupport::Watchdog watchdog("stopping the kit during a soundfont read");
  const std::string soundFont = FreshSoundFont("held.sf2");
  kit::OverrideSoundFont(soundFont);
  Write("Resource/Bgm/21.bgm", sound_fixtures::MakeMidi(2.0));
  ShutdownKit();
  const auto threads = Threads();
  EXPECT_EQ(threads.second, 0);
  ASSERT_EQ(StartKit(), 0);
  kit::HoldSynthWorker(true);
  EXPECT_EQ(PlayMusicFile("Resource\\Bgm\\21.bgm", PLAY_LOOP), 0);
  kit::WaitUntilSynthWorkerHeld();
  ShutdownKit();
  kit::HoldSynthWorker(false);
  EXPECT_EQ(Threads(), threads);
  EXPECT_NE(kit::SoundFontAskedFor(), soundFont) << "the read went on to its end";
  ASSERT_EQ(StartKit(), 0);
  EXPECT_EQ(PlayMusicFile("Resource\\Bgm\\21.bgm", PLAY_LOOP), 0);
  EXPECT_TRUE(kit::WaitForMidi());
  EXPECT_GT(Loudness(500), 0.003);
  kit::OverrideSoundFont("");
}

TEST_F(SoundKit, TheFileSoundPlaysAndStops) {
  Write("Resource/Bgm/00.bgm", sound_fixtures::MakeWav(kLongTone, 16));
  ASSERT_EQ(PlayFileAsSound("Resource\\Bgm\\00.bgm", PLAY_LOOP), 0);
  EXPECT_NEAR(Loudness(200), kToneRms, 0.02);
  EXPECT_EQ(StopFileSound(), 0);
  EXPECT_EQ(Loudness(200), 0.0);
}

// Every resource load deletes every sound and loads it again: a file
// unchanged since is not decoded again, its new handle shares the samples,
// and a file changed or replaced in any way that shows is decoded anew.
TEST_F(SoundKit, AnUnchangedSoundIsDecodedOnceAcrossLoadsAndAChangedOneAgain) {
  const Tone low{44100, 1, 0.5, 440.0};
  const Tone high{44100, 1, 0.5, 880.0};
  const std::string file = Dir() + "/Resource/SE/hit.wav";
  const char* path = "Resource\\SE\\hit.wav";
  auto decodedOf = [](int handle) { return kit::LoadedSounds().Find(handle)->decoded; };
  auto highAmplitude = [&](int handle) {
    const auto& samples = decodedOf(handle)->samples;
    return sound_fixtures::ToneAmplitude(samples, 0, samples.size() / 2, 880.0, kit::SoundRate());
  };
  Write("Resource/SE/hit.wav", sound_fixtures::MakeWav(low, 16));
  const auto firstTime = std::filesystem::last_write_time(file);
  WaitUntilSettled(file);
  int handle = LoadSoundFile(path);
  auto before = decodedOf(handle);
  DeleteAllSounds(0);
  const int again = LoadSoundFile(path);
  EXPECT_GT(again, handle);
  EXPECT_EQ(decodedOf(again), before);

  // Each case starts from the low tone at a time of its own: a file with
  // the same inode, size and time as one decoded before reads as unchanged.
  auto base = firstTime;
  struct Change {
    const char* name;
    std::function<void()> make;
  } changes[] = {
      {"rewritten in place at another time",
       [&] {
         Write("Resource/SE/hit.wav", sound_fixtures::MakeWav(high, 16));
         std::filesystem::last_write_time(file, base + std::chrono::seconds(10));
       }},
      {"replaced by another file of the same size and time",
       [&] {
         Write("Resource/SE/new.wav", sound_fixtures::MakeWav(high, 16));
         std::filesystem::last_write_time(Dir() + "/Resource/SE/new.wav", base);
         std::filesystem::rename(Dir() + "/Resource/SE/new.wav", file);
       }},
      {"rewritten in place with another length at the same time",
       [&] {
         Write("Resource/SE/hit.wav", sound_fixtures::MakeWav({44100, 1, 0.6, 880.0}, 16));
         std::filesystem::last_write_time(file, base);
       }},
      {"rewritten in place at the same size with its time restored",
       [&] {
         Write("Resource/SE/hit.wav", sound_fixtures::MakeWav(high, 16));
         std::filesystem::last_write_time(file, base);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    base += std::chrono::hours(1);
    Write("Resource/SE/hit.wav", sound_fixtures::MakeWav(low, 16));
    std::filesystem::last_write_time(file, base);
    WaitUntilSettled(file);
    DeleteAllSounds(0);
    handle = LoadSoundFile(path);
    before = decodedOf(handle);
    ASSERT_EQ(kit::FindDecodedSound(Key(file)), before);
    ASSERT_LT(highAmplitude(handle), 0.01);
    change.make();
    DeleteAllSounds(0);
    handle = LoadSoundFile(path);
    EXPECT_NE(decodedOf(handle), before);
    EXPECT_GT(highAmplitude(handle), 0.4);
  }
}

// A file changed in the very tick of the file system's clock in which it
// was looked at may change again with the same times: what was decoded
// from it is not kept.
TEST_F(SoundKit, ASoundChangedInTheTickItWasLookedAtIsNotKept) {
  Write("Resource/SE/hit.wav", sound_fixtures::MakeWav({44100, 1, 0.5, 440.0}, 16));
  kit::SoundFileKey key = Key(Dir() + "/Resource/SE/hit.wav");
  for (const bool settled : {true, false}) {
    SCOPED_TRACE(settled);
    key.settled = settled;
    kit::DecodedSound sound;
    sound.samples.assign(2, 0.5f);
    sound.frames = 1;
    const auto shared = kit::ShareDecodedSound(std::move(sound), &key);
    EXPECT_EQ(kit::FindDecodedSound(key), settled ? shared : nullptr);
  }
}

// 43 one-minute effects in 2.6 MB of 8-bit files took a gigabyte: what all
// decoded sounds take is bounded, and each file refused for it is named.
TEST_F(SoundKit, DecodedSoundsStayWithinTheirBudget) {
  const Tone minute{1000, 1, kit::kMaxSoundSeconds, 100.0};
  const size_t bytesEach =
      kit::Resampler::OutputLength(1000 * kit::kMaxSoundSeconds, 1000, kit::SoundRate()) * 8;
  const size_t fit = kit::kMaxDecodedSoundBytes / bytesEach;
  const auto wav = sound_fixtures::MakeWav(minute, 8);
  auto name = [](size_t i) { return "long" + std::to_string(i) + ".wav"; };
  for (size_t i = 0; i < fit + 2; ++i) Write("Resource/SE/" + name(i), wav);
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    DeleteAllSounds(0);
    for (size_t i = 0; i < fit + 2; ++i)
      EXPECT_EQ(LoadSoundFile(("Resource\\SE\\" + name(i)).c_str()) > 0, i < fit) << i;
  }
  EXPECT_EQ(LogLinesNaming("MB they may take together"), 2) << ReadLog();
  EXPECT_EQ(LogLinesNaming(name(fit)), 1);
  // Once the sounds that held the room are deleted, another file finds it.
  DeleteAllSounds(0);
  Write("Resource/SE/short.wav", sound_fixtures::MakeWav({44100, 1, 0.5}, 16));
  EXPECT_GT(LoadSoundFile("Resource\\SE\\short.wav"), 0);
}

}  // namespace
