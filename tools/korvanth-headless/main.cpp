// korvanth-headless: runs the real program on the headless backend for a
// number of frames, with scripted input and a fixed local date, writing a
// per-frame trace and state dump, the frames' timings and screenshots.
// Options and formats: README.md, "The headless runner".
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_driver.h"
#include "battle_setup.h"
#include "frontend/attract_demo.h"
#include "frontend/selection_state.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "script.h"
#include "shell/main_loop.h"
#include "shell/state_hash.h"
#include "shell/state_record.h"
#include "state_file.h"
#include "story/story_stages.h"
#include "story/story_state.h"

namespace {

using headless_runner::BattleSetup;
using headless_runner::HeldInput;
using headless_runner::InputScript;
using headless_runner::StateFileWriter;

constexpr int kUsageError = 2;
// A run whose trace, state, timings or screenshots could not all be written.
constexpr int kOutputError = 3;

struct RunOptions {
  std::string dir;
  int frames = 0;
  InputScript script;
  LocalDateTime date{2000, 1, 1, 12, 0, 0};
  std::string tracePath;
  std::string statePath;
  std::string timingsPath;
  std::vector<std::pair<int, std::string>> screenshots;
  bool battle = false;
  BattleSetup battleSetup;
  int story = -1;  // the stage a story run starts at, or none
};

void PrintUsage() {
  std::fprintf(stderr,
               "usage: korvanth-headless --dir DIR --frames N [--input FILE]\n"
               "         [--date \"YYYY-MM-DD hh:mm:ss\"] [--trace FILE] [--state FILE]\n"
               "         [--timings FILE]\n"
               "         [--screenshot FRAME:FILE.png]...\n"
               "         [--battle \"players=N chars=C,.. arena=A [costumes=..] [cpu=..]\n"
               "                   [team=T teams=..] [stock=..] [power=..]\"]\n"
               "         [--story STAGE]\n");
}

bool Fail(const std::string& message) {
  std::fprintf(stderr, "korvanth-headless: %s\n", message.c_str());
  return false;
}

bool ReadScript(const std::string& path, InputScript* script) {
  // A folder opens as a stream that reads nothing: the run would go on as
  // if the script were empty.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored))
    return Fail("--input " + path + ": a folder, not an input script");
  std::ifstream in(path);
  if (!in) return Fail("--input " + path + ": cannot read it: " + std::strerror(errno));
  std::string error;
  if (!script->Parse(in, &error)) return Fail(path + ": " + error);
  if (in.bad()) return Fail("--input " + path + ": cannot read it");
  return true;
}

// Tried before the first frame runs, so that a run does not go its whole
// length and only then find it cannot save its picture. A file the probe
// creates is removed again: a run that ends before the frame leaves none.
bool CanWrite(const std::string& path, std::string* problem) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  const bool created = fd >= 0;
  if (!created && errno == EEXIST)
    fd = kit::OpenRegularFile(path, O_WRONLY, problem);
  else if (!created)
    *problem = std::strerror(errno);
  if (fd < 0) return false;
  close(fd);
  if (created) unlink(path.c_str());
  return true;
}

bool ParseFrames(const char* text, int* frames) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || n < 1 || n > 1000000000) {
    return Fail("--frames needs a number of at least 1");
  }
  *frames = static_cast<int>(n);
  return true;
}

// The prologue (0) or a battle's stage (odd, 1-15).
bool ParseStoryStage(const char* text, int* stage) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || n < 0 || n > 15 || (n != 0 && n % 2 == 0)) {
    return Fail("--story needs 0 or an odd stage from 1 to 15");
  }
  *stage = static_cast<int>(n);
  return true;
}

bool ParseOption(const std::string& name, const char* value, RunOptions* options) {
  if (name == "--dir") {
    options->dir = value;
    return true;
  }
  if (name == "--frames") return ParseFrames(value, &options->frames);
  if (name == "--input") return ReadScript(value, &options->script);
  if (name == "--trace") {
    options->tracePath = value;
    return true;
  }
  if (name == "--state") {
    options->statePath = value;
    return true;
  }
  if (name == "--timings") {
    options->timingsPath = value;
    return true;
  }
  if (name == "--date") {
    return headless_runner::ParseDateTime(value, &options->date) ||
           Fail("--date needs \"YYYY-MM-DD hh:mm:ss\"");
  }
  if (name == "--screenshot") {
    int frame = 0;
    std::string path;
    if (!headless_runner::ParseScreenshot(value, &frame, &path)) {
      return Fail("--screenshot needs FRAME:FILE.png");
    }
    std::string problem;
    if (!CanWrite(path, &problem))
      return Fail(std::string("--screenshot ") + value + ": cannot write " + path + ": " + problem);
    options->screenshots.emplace_back(frame, path);
    return true;
  }
  if (name == "--battle") {
    std::string error;
    options->battle = true;
    return headless_runner::ParseBattleSetup(value, &options->battleSetup, &error) || Fail(error);
  }
  if (name == "--story") return ParseStoryStage(value, &options->story);
  return Fail("unknown option " + name);
}

// The line-up as the selection screens leave it, then the arena select's
// hand-off: the battle starts in the next frame.
void EnterBattleWith(const BattleSetup& setup) {
  g_PlayerCount = setup.players;
  g_TeamMode = setup.teamMode;
  g_ArenaId = setup.arena;
  g_StoryMode = 0;
  g_AttractTimer = 0;
  for (int s = 0; s < headless_runner::kBattleSlots; ++s) {
    const bool inPlay = s < setup.players;
    g_Players[s].characterId = static_cast<int16_t>(inPlay ? setup.characters[s] : 0);
    g_CostumeSlot[s] = inPlay ? setup.costumes[s] : 0;
    g_CpuControlled[s] = inPlay ? setup.cpu[s] : 0;
    g_Team[s] = inPlay ? setup.teams[s] : 0;
    g_HandicapSpellStock[s] = setup.spellStock[s];
    g_HandicapPower[s] = setup.power[s];
  }
  EnterBattle();
  g_SceneId = SCENE_BATTLE;
  g_SceneClock = 0;
}

// A story run as a menu would begin it: player 1 plays character 0, and
// the stage's story sequence starts in the next frame.
void EnterStoryAt(int stage) {
  g_AttractTimer = 0;
  g_Players[0].characterId = 0;
  g_CostumeSlot[0] = 0;
  BeginStoryRun(stage);
}

bool ParseArguments(int argc, char** argv, RunOptions* options) {
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) return Fail(std::string("missing value after ") + argv[i]);
    if (!ParseOption(argv[i], argv[i + 1], options)) return false;
  }
  if (options->dir.empty() || options->frames == 0) return Fail("--dir and --frames are required");
  if (options->battle && options->story >= 0)
    return Fail("--battle and --story exclude each other");
  std::error_code error;
  if (!std::filesystem::is_directory(options->dir, error)) {
    return Fail("no such directory: " + options->dir);
  }
  return true;
}

// The files a run writes as it goes; null for those not asked for.
struct Outputs {
  std::FILE* trace = nullptr;
  std::FILE* timings = nullptr;
  StateFileWriter* state = nullptr;
};

// Steps through the script's frames. A frame ends when a loop frame ends,
// or at every poll of the pause loop while the game is paused; when the
// frames run out the window counts as closed.
class Runner {
 public:
  Runner(const RunOptions& options, const Outputs& outputs)
      : options_(options), outputs_(outputs) {}

  void ApplyInput() const {
    const HeldInput held = options_.script.At(frame_);
    for (int key = 0; key < KEY_CODE_COUNT; ++key) kit::headless::SetKeyDown(key, held.keys[key]);
    for (int pad = 0; pad < headless_runner::kScriptJoypads; ++pad) {
      kit::headless::SetJoypadBits(pad, held.padBits[pad]);
    }
  }

  // The window pump: false once the frames have run out.
  bool OnPump() {
    if (inFrame_ && !closed_ && (g_PauseCount & 1) != 0) EndScriptFrame();
    return !closed_;
  }

  int RunLoop() {
    frameStart_ = Clock::now();
    while (g_QuitRequested == 0) {
      inFrame_ = true;
      const bool goOn = RunFrame();
      inFrame_ = false;
      if (closed_) break;
      EndScriptFrame();
      if (!goOn || closed_) break;
    }
    return ShutdownGame();
  }

  bool OutputFailed() const { return outputFailed_; }

 private:
  using Clock = std::chrono::steady_clock;

  void EndScriptFrame() {
    WriteTiming();
    WriteState();
    for (const auto& [frame, path] : options_.screenshots) {
      if (frame == frame_ && !kit::headless::SaveFramePng(kit::headless::PresentedFrame(), path)) {
        std::fprintf(stderr, "korvanth-headless: cannot write %s\n", path.c_str());
        outputFailed_ = true;
      }
    }
    frame_ += 1;
    closed_ = frame_ > options_.frames;
    if (!closed_) ApplyInput();
    // What the runner itself writes is no part of the next frame's work.
    frameStart_ = Clock::now();
  }

  // The trace line and the state dump of the frame; a run that dumps the
  // state hashes the bytes it recorded, which are the bytes the hasher
  // would take in.
  void WriteState() {
    if (outputs_.trace == nullptr && outputs_.state == nullptr) return;
    uint64_t hash = 0;
    if (outputs_.state != nullptr) {
      RecordGameState(&stateBytes_);
      outputs_.state->AddFrame(stateBytes_);
      hash = HashStateBytes(stateBytes_.data(), stateBytes_.size());
    } else {
      hash = HashGameState();
    }
    if (outputs_.trace != nullptr) {
      const std::string line = headless_runner::TraceLine(frame_, g_SceneId, g_SceneClock, hash);
      std::fprintf(outputs_.trace, "%s\n", line.c_str());
    }
  }

  // The frame's work in wall time: the waits for the frame period take
  // none, as the clock is virtual.
  void WriteTiming() const {
    if (outputs_.timings == nullptr) return;
    const auto work =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - frameStart_);
    std::fprintf(outputs_.timings, "%d %lld\n", frame_, static_cast<long long>(work.count()));
  }

  const RunOptions& options_;
  Outputs outputs_;
  std::vector<uint8_t> stateBytes_;
  Clock::time_point frameStart_;
  int frame_ = 1;
  bool inFrame_ = false;
  bool closed_ = false;
  bool outputFailed_ = false;
};

int Run(const RunOptions& options, const Outputs& outputs) {
  Runner runner(options, outputs);
  kit::headless::Options backend;
  backend.date = options.date;
  backend.onPump = [&runner] { return runner.OnPump(); };
  backend.keepMixedAudio = false;
  kit::headless::UseHeadlessBackend(backend);
  kit::SetStartDirectory(options.dir);
  // What is held on frame 1 is already held when the program starts.
  runner.ApplyInput();
  switch (StartGame()) {
    case StartOutcome::kKitFailed:
      return -1;
    case StartOutcome::kQuit:
      return ShutdownGame();
    case StartOutcome::kRunLoop:
      break;
  }
  if (options.battle) EnterBattleWith(options.battleSetup);
  if (options.story >= 0) EnterStoryAt(options.story);
  const int result = runner.RunLoop();
  return result == 0 && runner.OutputFailed() ? kOutputError : result;
}

// Opens a file the options name for writing; false, after a message, when
// it cannot be written.
bool OpenOutput(const std::string& path, std::FILE** file) {
  if (path.empty()) return true;
  *file = std::fopen(path.c_str(), "w");
  if (*file != nullptr) return true;
  std::fprintf(stderr, "korvanth-headless: cannot write %s\n", path.c_str());
  return false;
}

// Closes one output; false, after a message, when what was written to it
// did not all reach the file.
bool CloseOutput(std::FILE* file, const std::string& path) {
  if (file == nullptr) return true;
  const bool written = std::ferror(file) == 0;
  if (std::fclose(file) == 0 && written) return true;
  std::fprintf(stderr, "korvanth-headless: cannot write %s\n", path.c_str());
  return false;
}

bool CloseOutputs(const RunOptions& options, const Outputs& outputs) {
  const bool trace = CloseOutput(outputs.trace, options.tracePath);
  const bool timings = CloseOutput(outputs.timings, options.timingsPath);
  bool state = true;
  if (outputs.state != nullptr && !outputs.state->Close()) {
    std::fprintf(stderr, "korvanth-headless: cannot write %s\n", options.statePath.c_str());
    state = false;
  }
  return trace && timings && state;
}

// The state dump, with the schema of its bytes; false, after a message,
// when it cannot be written.
bool OpenStateOutput(const std::string& path, StateFileWriter* writer, Outputs* outputs) {
  if (path.empty()) return true;
  if (!writer->Open(path, GameStateSchema())) {
    std::fprintf(stderr, "korvanth-headless: cannot write %s\n", path.c_str());
    return false;
  }
  outputs->state = writer;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  RunOptions options;
  if (!ParseArguments(argc, argv, &options)) {
    PrintUsage();
    return kUsageError;
  }
  Outputs outputs;
  StateFileWriter state;
  if (!OpenOutput(options.tracePath, &outputs.trace) ||
      !OpenOutput(options.timingsPath, &outputs.timings) ||
      !OpenStateOutput(options.statePath, &state, &outputs)) {
    CloseOutputs(options, outputs);
    return kUsageError;
  }
  const int result = Run(options, outputs);
  const bool closed = CloseOutputs(options, outputs);
  return result == 0 && !closed ? kOutputError : result;
}
