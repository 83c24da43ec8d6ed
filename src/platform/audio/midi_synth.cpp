#include "platform/audio/midi_synth.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <utility>

#include "platform/audio/midi_file.h"
#include "platform/audio/midi_sequencer.h"
#include "platform/audio/soundfont_load.h"
#include "platform/audio/synth_output.h"
#include "platform/audio/synth_worker.h"
#include "platform/log.h"

namespace kit {

namespace {

// The rates the synthesiser can run at.
constexpr int kMinSynthRate = 8000;
constexpr int kMaxSynthRate = 96000;

struct Synth {
  // Guards the fields down to `rendering`; never held across a call into
  // the synthesiser.
  std::mutex mutex;
  std::string soundFont;  // asked for: held, being read, or failed
  std::string held;       // the one the latest synthesiser made holds
  int heldRate = 0;       // and that synthesiser's rate
  std::string failure;    // why the latest read failed
  bool loading = false;
  uint64_t loads = 0;     // only the latest load's result is taken
  int rate = 0;           // of the synthesiser asked for
  SynthMade ready;        // the latest load's, until a reader takes it over
  uint64_t sounding = 0;  // the piece started last, while it lives
  uint64_t pieces = 0;

  // Held by the one reader calling into the synthesiser; guards the rest.
  std::mutex rendering;
  SynthMade made;
  uint64_t playing = 0;  // the piece `sequencer` plays
  std::unique_ptr<MidiSequencer> sequencer;
  SynthChannels start;  // where the piece found the channels
};

// Never destroyed: a program that ends without stopping the kit must not
// meet a destroyed synthesiser in a thread still feeding the sound.
Synth& TheSynth() {
  static Synth* synth = new Synth;
  return *synth;
}

// Preparations begun and not yet finished.
std::atomic<size_t> g_preparing{0};

// A piece's preparation, shared by the piece and the worker's job.
struct Preparation {
  enum class State { kPending, kReady, kFailed };
  // Set once its piece is gone: music changed again before the worker came
  // to it, and a run of quick changes must not leave a queue of files to read.
  std::atomic<bool> abandoned{false};
  std::mutex mutex;
  State state = State::kPending;
  std::shared_ptr<const MidiPrepared> piece;
  bool loop = false;

  void Finish(std::shared_ptr<const MidiPrepared> prepared, bool loops) {
    {
      std::lock_guard lock(mutex);
      state = prepared ? State::kReady : State::kFailed;
      piece = std::move(prepared);
      loop = loops;
    }
    --g_preparing;
  }
};

// The worker's job for one soundfont. Everything slow happens before the
// lock is taken.
void LoadSoundFont(uint64_t load, const std::string& path, int rate) {
  std::string failure;
  const SynthMade made = MakeSynth(path, rate, &failure);
  // What failed, what a later load made stale, or an earlier load's result
  // that no reader took.
  SynthMade unused[2] = {made, {}};
  Synth& state = TheSynth();
  {
    std::lock_guard lock(state.mutex);
    if (load == state.loads) {
      state.loading = false;
      if (made.synth) {
        state.held = path;
        state.heldRate = rate;
        unused[0] = {};
        unused[1] = std::exchange(state.ready, made);
      } else if (failure.empty()) {
        // Given up at a stop: the synthesiser made before goes on, and the
        // next piece that asks for this soundfont has it read afresh.
        state.soundFont = state.held;
        state.rate = state.heldRate;
      } else {
        state.failure = failure;
        unused[1] = std::exchange(state.ready, {});
      }
    }
  }
  if (!failure.empty())
    LogOnce("soundfont " + path, "%s: MIDI music stays silent", failure.c_str());
  for (const SynthMade& each : unused) FreeSynth(each);
}

// The standard MIDI file in the bytes that `fetch` gives, found as
// FindMidiFile finds it; false, with the reason in `why`, when there is none.
bool FetchMidiFile(const MidiBytes& fetch, std::vector<uint8_t>* bytes, size_t* offset,
                   size_t* length, std::string* why) {
  if (!fetch(bytes, why)) return false;
  if (FindMidiFile(bytes->data(), bytes->size(), offset, length)) return true;
  *why = kDamagedMidiChunks;
  return false;
}

// The worker's job for one piece.
void Prepare(Preparation* preparation, const MidiBytes& fetch, int rate, bool loop,
             const MidiVerdict& verdict) {
  if (SynthWorkerStopping() || preparation->abandoned) return preparation->Finish(nullptr, false);
  auto piece = std::make_shared<MidiPrepared>();
  std::vector<uint8_t> bytes;
  size_t offset = 0;
  size_t length = 0;
  std::string why;
  const bool prepared = FetchMidiFile(fetch, &bytes, &offset, &length, &why) &&
                        PrepareMidiPiece(bytes.data() + offset, length, rate, piece.get(), &why);
  if (prepared && loop && !MidiPieceLoops(*piece)) {
    loop = false;
    why = piece->notes == 0 ? "it strikes no note" : "it lasts almost no time";
  }
  if (!why.empty() && verdict) verdict(!prepared, why);
  preparation->Finish(prepared ? std::move(piece) : nullptr, loop);
}

class MidiPiece final : public PcmSource {
 public:
  MidiPiece(uint64_t id, int rate, std::shared_ptr<Preparation> preparation)
      : id_(id), rate_(rate), preparation_(std::move(preparation)) {}
  MidiPiece(const MidiPiece&) = delete;
  MidiPiece& operator=(const MidiPiece&) = delete;
  // Lets the synthesiser go: the next piece read starts it afresh.
  ~MidiPiece() override {
    preparation_->abandoned = true;
    DropOnSynthWorker(std::move(preparation_));
    Synth& state = TheSynth();
    std::lock_guard lock(state.mutex);
    if (state.sounding == id_) state.sounding = 0;
  }

  int Channels() const override { return 2; }
  // The synthesiser's rate.
  int Rate() const override { return rate_; }
  // kNotYet while the piece is being prepared, the soundfont is being read
  // or another thread reads; 0 at the end or once a later piece has taken
  // over; -1 when the piece or the soundfont could not be had after all.
  int Read(float* out, int frames) override;
  // False: the sequencer loops a looping piece itself, so a piece that
  // reads as ended plays once or has been taken over.
  bool Rewind() override { return false; }

 private:
  int Start(Synth& state);

  uint64_t id_;
  int rate_;
  std::shared_ptr<Preparation> preparation_;
};

// Called with `rendering` held: the reader's synthesiser is the latest
// load's from now on.
void TakeOver(Synth& state, const SynthMade& fresh) {
  DropOnSynthWorker(std::move(state.sequencer));
  state.playing = 0;
  FreeSynth(state.made);
  state.made = fresh;
}

int MidiPiece::Read(float* out, int frames) {
  Synth& state = TheSynth();
  std::unique_lock rendering(state.rendering, std::try_to_lock);
  if (!rendering.owns_lock()) return kNotYet;
  SynthMade fresh;
  {
    std::lock_guard lock(state.mutex);
    if (state.sounding != id_) return 0;
    if (state.loading) return kNotYet;
    if (!state.failure.empty()) return -1;
    fresh = std::exchange(state.ready, {});
  }
  if (fresh.synth) TakeOver(state, fresh);
  if (state.playing != id_) {
    const int started = Start(state);
    if (started <= 0) return started;
  }
  SynthOutput output(state.made.synth, &state.start);
  return state.sequencer->Read(&output, out, frames);
}

// Called with `rendering` held, the soundfont in. The synthesiser starts the
// piece as a fresh one would: no notes, every controller and program reset.
int MidiPiece::Start(Synth& state) {
  std::shared_ptr<const MidiPrepared> piece;
  bool loop = false;
  {
    std::lock_guard lock(preparation_->mutex);
    if (preparation_->state == Preparation::State::kPending) return kNotYet;
    piece = preparation_->piece;
    loop = preparation_->loop;
  }
  if (!piece || !state.made.synth) return -1;
  state.start = ResetSynth(state.made.synth);
  DropOnSynthWorker(
      std::exchange(state.sequencer, std::make_unique<MidiSequencer>(std::move(piece), loop)));
  state.playing = id_;
  return 1;
}

}  // namespace

bool WantSoundFont(const std::string& soundFont, int rate, std::string* why) {
  Synth& state = TheSynth();
  std::lock_guard lock(state.mutex);
  if (state.soundFont == soundFont) {
    *why = state.failure;
    return why->empty();
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(soundFont, error)) {
    *why = "soundfont " + soundFont + " cannot be loaded";
    return false;
  }
  const int synthRate = std::clamp(rate, kMinSynthRate, kMaxSynthRate);
  const uint64_t load = state.loads + 1;
  KeepFluidSynthOffAudioDevices();
  if (!RunOnSynthWorker(
          [load, soundFont, synthRate] { LoadSoundFont(load, soundFont, synthRate); })) {
    *why = "no thread could start to read soundfont " + soundFont;
    return false;
  }
  state.loads = load;
  state.soundFont = soundFont;
  state.failure.clear();
  state.loading = true;
  state.rate = synthRate;
  return true;
}

std::unique_ptr<PcmSource> StartMidiPiece(MidiBytes fetch, bool loop, MidiVerdict verdict,
                                          std::string* why) {
  Synth& state = TheSynth();
  auto preparation = std::make_shared<Preparation>();
  int rate = 0;
  {
    std::lock_guard lock(state.mutex);
    rate = state.rate;
  }
  ++g_preparing;
  auto job = [preparation, fetch = std::move(fetch), rate, loop, verdict = std::move(verdict)] {
    Prepare(preparation.get(), fetch, rate, loop, verdict);
  };
  if (!RunOnSynthWorker(std::move(job))) {
    --g_preparing;
    *why = "no thread could start to prepare it";
    return nullptr;
  }
  std::lock_guard lock(state.mutex);
  const uint64_t id = ++state.pieces;
  state.sounding = id;
  return std::make_unique<MidiPiece>(id, rate, std::move(preparation));
}

bool WaitForMidi() {
  WaitForSynthWorker();
  Synth& state = TheSynth();
  std::lock_guard lock(state.mutex);
  return !state.soundFont.empty() && !state.loading && state.failure.empty();
}

size_t MidiPiecesBeingPrepared() {
  return g_preparing;
}

std::string SoundFontAskedFor() {
  Synth& state = TheSynth();
  std::lock_guard lock(state.mutex);
  return state.soundFont;
}

}  // namespace kit
