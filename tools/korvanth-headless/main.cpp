// korvanth-headless: runs the real program on the headless backend for a
// number of frames, with scripted input and a fixed local date, writing a
// per-frame trace and state dump, the frames' timings and screenshots.
// Options and formats: docs/headless-runner.md.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_driver.h"
#include "battle_setup.h"
#include "core/selection_state.h"
#include "core/story_state.h"
#include "file_identity.h"
#include "frontend/attract_demo.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/page_faults.h"
#include "platform/uncaught.h"
#include "script.h"
#include "shell/main_loop.h"
#include "shell/state_hash.h"
#include "shell/state_record.h"
#include "state_file.h"
#include "story/story_run.h"

namespace {

using headless_runner::BattleSetup;
using headless_runner::HeldInput;
using headless_runner::InputScript;
using headless_runner::StateFileWriter;

constexpr int kUsageError = 2;
// A run whose trace, state, timings or screenshots could not all be written.
constexpr int kOutputError = 3;
// Far more than any test or benchmark runs.
constexpr long kMaxFrames = 1000000000;

struct RunOptions {
  std::string dir;
  int frames = 0;
  std::string inputPath;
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

// Far more than any run's script; past it the file is a mistake, not a
// script, and is not read into memory.
constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;

// Reads at most kMaxScriptBytes + 1 bytes, so that a file above the cap shows.
bool ReadCapped(int fd, std::string* text) {
  char chunk[65536];
  while (text->size() <= kMaxScriptBytes) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    text->append(chunk, static_cast<size_t>(n));
  }
  return true;
}

// Only a regular file: a folder would read as an empty script, a named pipe
// blocks the open for ever and a device such as /dev/zero never ends.
bool ReadScript(const std::string& path, InputScript* script) {
  std::string problem;
  const int fd = kit::OpenRegularFile(path, O_RDONLY, &problem);
  if (fd < 0) return Fail("--input " + path + ": cannot read it: " + problem);
  std::string text;
  const bool complete = ReadCapped(fd, &text);
  const int readError = errno;
  close(fd);
  if (!complete) return Fail("--input " + path + ": cannot read it: " + std::strerror(readError));
  if (text.size() > kMaxScriptBytes)
    return Fail("--input " + path + ": larger than the 16 MB a script may have");
  std::istringstream in(text);
  std::string error;
  return script->Parse(in, &error) || Fail("--input " + path + ": " + error);
}

// Tried before the first frame runs, so that a run does not go its whole
// length and only then find it cannot save its picture. A file the probe
// creates is removed again: a run that ends before the frame leaves none.
// The probe goes where the save will, through a link to a file not yet
// made too, which the exclusive create would not follow.
bool CanWrite(const std::string& picture, std::string* problem) {
  const std::string path = headless_runner::PathOpened(picture);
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
  long n = 0;
  if (!headless_runner::ParseDecimal(text, 1, kMaxFrames, &n)) {
    return Fail("--frames needs a whole number from 1 to " + std::to_string(kMaxFrames) +
                ", not \"" + text + "\"");
  }
  *frames = static_cast<int>(n);
  return true;
}

// The prologue (0) or a battle's stage (odd, 1-15).
bool ParseStoryStage(const char* text, int* stage) {
  long n = 0;
  if (!headless_runner::ParseDecimal(text, 0, 15, &n) || (n != 0 && n % 2 == 0)) {
    return Fail("--story needs 0 or an odd stage from 1 to 15, not \"" + std::string(text) + "\"");
  }
  *stage = static_cast<int>(n);
  return true;
}

// A file's path, taken as it is: whether it can be opened shows later.
bool KeepPath(std::string* path, const char* value) {
  *path = value;
  return true;
}

bool ReadInput(const char* value, RunOptions* options) {
  options->inputPath = value;
  return ReadScript(value, &options->script);
}

bool ParseDate(const char* value, RunOptions* options) {
  std::string problem;
  return headless_runner::ParseDateTime(value, &options->date, &problem) ||
         Fail("--date \"" + std::string(value) + "\": " + problem);
}

bool AddScreenshot(const char* value, RunOptions* options) {
  int frame = 0;
  std::string path;
  if (!headless_runner::ParseScreenshot(value, &frame, &path)) {
    return Fail("--screenshot needs FRAME:FILE.png, FRAME a whole number from 1, not \"" +
                std::string(value) + "\"");
  }
  std::string problem;
  if (!CanWrite(path, &problem))
    return Fail(std::string("--screenshot ") + value + ": cannot write " + path + ": " + problem);
  options->screenshots.emplace_back(frame, path);
  return true;
}

bool ParseBattle(const char* value, RunOptions* options) {
  std::string error;
  options->battle = true;
  return headless_runner::ParseBattleSetup(value, &options->battleSetup, &error) || Fail(error);
}

// Every option and what takes its value: the one list an argument is
// looked up in, so that an unknown option is not taken for a known one
// whose value is missing.
struct Option {
  const char* name;
  bool (*parse)(const char* value, RunOptions* options);
};

constexpr Option kOptions[] = {
    {"--dir", [](const char* v, RunOptions* o) { return KeepPath(&o->dir, v); }},
    {"--frames", [](const char* v, RunOptions* o) { return ParseFrames(v, &o->frames); }},
    {"--input", ReadInput},
    {"--trace", [](const char* v, RunOptions* o) { return KeepPath(&o->tracePath, v); }},
    {"--state", [](const char* v, RunOptions* o) { return KeepPath(&o->statePath, v); }},
    {"--timings", [](const char* v, RunOptions* o) { return KeepPath(&o->timingsPath, v); }},
    {"--date", ParseDate},
    {"--screenshot", AddScreenshot},
    {"--battle", ParseBattle},
    {"--story", [](const char* v, RunOptions* o) { return ParseStoryStage(v, &o->story); }},
};

const Option* OptionNamed(const std::string& name) {
  for (const Option& option : kOptions)
    if (name == option.name) return &option;
  return nullptr;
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

// A later copy of an option would silently replace the first; only
// --screenshot is meant to be given more than once. An option where a value
// should be means the value was left out ("--trace --frames 5").
bool ParseOptions(int argc, char** argv, RunOptions* options) {
  std::set<std::string> given;
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    const Option* option = OptionNamed(name);
    if (option == nullptr) return Fail("unknown option " + name);
    if (i + 1 >= argc || OptionNamed(argv[i + 1]) != nullptr)
      return Fail("missing value after " + name);
    if (argv[i + 1][0] == '\0') return Fail(name + " needs a value, not an empty one");
    if (name != "--screenshot" && !given.insert(name).second) return Fail(name + " is given twice");
    if (!option->parse(argv[i + 1], options)) return false;
  }
  return true;
}

// The files a run reads and writes, each as the option that names it
// ("--trace FILE"): a file named twice, whatever the names, would be
// written over, the input script among them.
bool OutputsAreDistinct(const RunOptions& options) {
  std::vector<std::pair<std::string, std::string>> files;  // the option, the file
  if (!options.inputPath.empty()) files.emplace_back("--input ", options.inputPath);
  if (!options.tracePath.empty()) files.emplace_back("--trace ", options.tracePath);
  if (!options.timingsPath.empty()) files.emplace_back("--timings ", options.timingsPath);
  if (!options.statePath.empty()) files.emplace_back("--state ", options.statePath);
  for (const auto& [frame, path] : options.screenshots)
    files.emplace_back("--screenshot " + std::to_string(frame) + ":", path);
  std::map<headless_runner::FileIdentity, std::string> named;
  for (const auto& [option, path] : files) {
    const auto [earlier, first] = named.emplace(headless_runner::IdentityOf(path), option + path);
    if (!first) return Fail(option + path + ": the same file as " + earlier->second);
  }
  return true;
}

bool ParseArguments(int argc, char** argv, RunOptions* options) {
  if (!ParseOptions(argc, argv, options)) return false;
  if (options->dir.empty()) return Fail("--dir is required");
  if (options->frames == 0) return Fail("--frames is required");
  if (options->battle && options->story >= 0)
    return Fail("--battle and --story exclude each other");
  for (const auto& [frame, path] : options->screenshots) {
    if (frame > options->frames) {
      return Fail("--screenshot " + std::to_string(frame) + ":" + path +
                  ": the frame comes after the last frame (--frames " +
                  std::to_string(options->frames) + ")");
    }
  }
  if (!OutputsAreDistinct(*options)) return false;
  std::error_code error;
  if (!std::filesystem::is_directory(options->dir, error)) {
    return Fail("--dir " + options->dir + ": no such folder");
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
    frameFaults_ = kit::PageFaultsSoFar();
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
    frameFaults_ = kit::PageFaultsSoFar();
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

  // The frame's work in wall time (the waits for the frame period take
  // none, as the clock is virtual), and the page faults the process took
  // meanwhile, on any of its threads: a page of new memory costs each.
  void WriteTiming() const {
    if (outputs_.timings == nullptr) return;
    const auto work =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - frameStart_);
    std::fprintf(outputs_.timings, "%d %lld %ld\n", frame_, static_cast<long long>(work.count()),
                 kit::PageFaultsSoFar() - frameFaults_);
  }

  const RunOptions& options_;
  Outputs outputs_;
  std::vector<uint8_t> stateBytes_;
  Clock::time_point frameStart_;
  long frameFaults_ = 0;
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
// it cannot be written. The open does not wait: a named pipe that no
// program reads would block it for ever.
bool OpenOutput(const char* option, const std::string& path, std::FILE** file) {
  if (path.empty()) return true;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd >= 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) *file = fdopen(fd, "w");
  if (*file != nullptr) return true;
  // A pipe with no reader refuses a non-blocking open so.
  const char* problem =
      errno == ENXIO ? "a named pipe that no program reads" : std::strerror(errno);
  std::fprintf(stderr, "korvanth-headless: %s %s: cannot write it: %s\n", option, path.c_str(),
               problem);
  if (fd >= 0) close(fd);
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
  std::FILE* file = nullptr;
  if (path.empty()) return true;
  if (!OpenOutput("--state", path, &file)) return false;
  if (!writer->Open(file, GameStateSchema())) {
    std::fprintf(stderr, "korvanth-headless: --state %s: cannot write it\n", path.c_str());
    return false;
  }
  outputs->state = writer;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  kit::EndWithALineOnUncaughtExceptions();
  RunOptions options;
  if (!ParseArguments(argc, argv, &options)) {
    PrintUsage();
    return kUsageError;
  }
  Outputs outputs;
  StateFileWriter state;
  if (!OpenOutput("--trace", options.tracePath, &outputs.trace) ||
      !OpenOutput("--timings", options.timingsPath, &outputs.timings) ||
      !OpenStateOutput(options.statePath, &state, &outputs)) {
    CloseOutputs(options, outputs);
    return kUsageError;
  }
  const int result = Run(options, outputs);
  const bool closed = CloseOutputs(options, outputs);
  return result == 0 && !closed ? kOutputError : result;
}
