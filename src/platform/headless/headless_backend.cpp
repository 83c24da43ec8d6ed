// The headless backend and the API that scripts and tests drive it with.
#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "platform/audio/sound_engine.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/render/image.h"

namespace kit::headless {

namespace {

constexpr size_t kFramePixels = size_t{KIT_SCREEN_WIDTH} * KIT_SCREEN_HEIGHT;
constexpr int kJoypads = 4;
// Mixing is asked for in pieces of at most this many frames, as a device
// would ask for it.
constexpr int64_t kMixChunkFrames = 4096;
// These are samples, not frames. There are two channels, so 120 s at 48000 Hz keeps 11,520,000
// floats.
constexpr size_t kMixedSamplesKept = size_t{kMixedAudioKeptSeconds} * kMixRate * 2;

// This is the backend UseHeadlessBackend last chose, through which the free functions below reach
// it. They do nothing, or return empty values, while it is null.
class HeadlessBackend;
HeadlessBackend* g_current = nullptr;

class HeadlessBackend final : public Backend {
 public:
  // The presented frame starts as opaque black, so PresentedFrame returns a whole frame even
  // before the first Present.
  explicit HeadlessBackend(const Options& options)
      : options_(options), presented_(kFramePixels, 0xFF000000u) {}
  ~HeadlessBackend() override {
    // The pointer is cleared only while it still names this object, so destroying an older backend
    // leaves a newer chosen one reachable.
    if (g_current == this) g_current = nullptr;
  }

  bool Start(const WindowSettings& settings) override {
    settings_ = settings;
    return true;
  }
  void Shutdown() override { CloseAudio(); }
  void SetTitle(const std::string& title) override { settings_.title = title; }
  void SetCursorVisible(bool visible) override { settings_.cursorVisible = visible; }
  void SetVsync(bool vsync) override { settings_.vsync = vsync; }

  void Present(const uint32_t* pixels) override {
    // This always copies a whole frame, so pixels must hold kFramePixels values.
    presented_.assign(pixels, pixels + kFramePixels);
    ++presentedCount_;
  }
  bool PumpEvents() override { return options_.onPump ? options_.onPump() : true; }

  bool KeyDown(int kitKey) const override {
    return kitKey >= 0 && kitKey < KEY_CODE_COUNT && keys_[static_cast<size_t>(kitKey)];
  }
  uint32_t JoypadBits(int index) const override {
    return index >= 0 && index < kJoypads ? pads_[static_cast<size_t>(index)] : 0;
  }
  int JoypadCount() const override {
    // A pad counts as connected while any of its bits is set, so SetJoypadBits(i, 0) disconnects
    // it.
    return static_cast<int>(
        std::count_if(pads_.begin(), pads_.end(), [](uint32_t b) { return b; }));
  }

  int64_t NowMicroseconds() override {
    // Every read moves the clock on, so a loop that waits for the clock to pass a time always
    // ends. A read may also mix sound through Advance.
    Advance(kClockStepUs);
    return clock_;
  }
  // A negative sleep is taken as zero, so the clock never runs backwards.
  void SleepMicroseconds(int64_t us) override { Advance(std::max<int64_t>(us, 0)); }
  LocalDateTime LocalTime() override { return options_.date; }

  bool OpenAudio(AudioCallback callback, void* user, int* rate) override {
    audio_ = callback;
    audioUser_ = user;
    // Frames are counted from this moment, so time that passed before the audio opened is never
    // mixed.
    audioStartUs_ = clock_;
    framesMixed_ = 0;
    if (rate != nullptr) *rate = kMixRate;
    return true;
  }
  void CloseAudio() override { audio_ = nullptr; }
  // The locks are empty because mixing happens inside Advance, on the same thread that reads or
  // sleeps on the clock.
  bool MixesOnGameThread() const override { return true; }
  void LockAudio() override {}
  void UnlockAudio() override {}

  void SetKey(int kitKey, bool down) {
    if (kitKey >= 0 && kitKey < KEY_CODE_COUNT) keys_[static_cast<size_t>(kitKey)] = down;
  }
  void ReleaseKeys() { keys_.fill(false); }
  void SetPad(int index, uint32_t bits) {
    if (index >= 0 && index < kJoypads) pads_[static_cast<size_t>(index)] = bits;
  }
  int64_t Clock() const { return clock_; }
  const WindowSettings& Settings() const { return settings_; }
  const std::vector<uint32_t>& Presented() const { return presented_; }
  int PresentedCount() const { return presentedCount_; }
  // This hands over the sound gathered so far and leaves the buffer empty for the next take.
  std::vector<float> TakeMixed() { return std::exchange(mixed_, {}); }

 private:
  void Advance(int64_t us) {
    clock_ += us;
    Mix();
  }

  // Pulls every frame due by the clock since the audio opened, so the sound
  // keeps exact step with the virtual time however the clock moved.
  void Mix() {
    if (audio_ == nullptr || mixing_) return;
    // A mixer that reads the clock calls Advance, and that would otherwise enter Mix again.
    mixing_ = true;  // a mixer that reads the clock must not mix again
    // The count is cumulative: 10,000 us after opening at 48000 Hz gives 480 frames, less those
    // already mixed. A fraction dropped by the division is made up by a later read, so the sound
    // never drifts.
    const int64_t due = (clock_ - audioStartUs_) * kMixRate / 1000000 - framesMixed_;
    for (int64_t left = due; left > 0;) {
      const int64_t frames = std::min(left, kMixChunkFrames);
      // When sound is not kept, each chunk replaces the last one, so the buffer never holds more
      // than one chunk.
      if (!options_.keepMixedAudio) mixed_.clear();
      const size_t at = mixed_.size();
      mixed_.resize(at + static_cast<size_t>(frames) * 2);
      audio_(audioUser_, mixed_.data() + at, static_cast<int>(frames));
      framesMixed_ += frames;
      left -= frames;
      DropOldSound();
    }
    mixing_ = false;
  }

  // Long runs that never take their sound keep only the most recent part.
  void DropOldSound() {
    // The buffer is trimmed only once it passes 1.25 times the kept length, so the front is erased
    // about once per 30 s of sound rather than after every chunk.
    if (mixed_.size() <= kMixedSamplesKept + kMixedSamplesKept / 4) return;
    mixed_.erase(mixed_.begin(), mixed_.end() - static_cast<ptrdiff_t>(kMixedSamplesKept));
  }

  Options options_;
  WindowSettings settings_;
  std::vector<uint32_t> presented_;
  int presentedCount_ = 0;
  std::array<bool, KEY_CODE_COUNT> keys_{};
  std::array<uint32_t, kJoypads> pads_{};
  int64_t clock_ = kClockStartUs;
  AudioCallback audio_ = nullptr;
  void* audioUser_ = nullptr;
  int64_t audioStartUs_ = 0;
  int64_t framesMixed_ = 0;
  bool mixing_ = false;
  std::vector<float> mixed_;
};

const std::vector<uint32_t>& NoFrame() {
  static const std::vector<uint32_t> none;
  return none;
}

}  // namespace

void UseHeadlessBackend(const Options& options) {
  auto backend = std::make_unique<HeadlessBackend>(options);
  HeadlessBackend* chosen = backend.get();
  UseBackend(std::move(backend));
  // The raw pointer is kept after ownership moves to the kit, and the destructor clears it.
  g_current = chosen;
}

void SetKeyDown(int kitKey, bool down) {
  if (g_current != nullptr) g_current->SetKey(kitKey, down);
}

void ReleaseAllKeys() {
  if (g_current != nullptr) g_current->ReleaseKeys();
}

void SetJoypadBits(int index, uint32_t bits) {
  if (g_current != nullptr) g_current->SetPad(index, bits);
}

int64_t Now() {
  return g_current != nullptr ? g_current->Clock() : 0;
}

WindowSettings CurrentWindowSettings() {
  return g_current != nullptr ? g_current->Settings() : WindowSettings{};
}

const std::vector<uint32_t>& PresentedFrame() {
  return g_current != nullptr ? g_current->Presented() : NoFrame();
}

int PresentedFrameCount() {
  return g_current != nullptr ? g_current->PresentedCount() : 0;
}

const PictureBuffer& BackBufferPixels() {
  return BackBuffer().pixels;
}

MusicState CurrentMusic() {
  const MusicRequest& music = RequestedMusic();
  return {music.path, music.loop, music.playing, music.volume};
}

int MixRate() {
  return kMixRate;
}

std::vector<float> TakeMixedAudio() {
  // This is empty when no headless backend is current.
  return g_current != nullptr ? g_current->TakeMixed() : std::vector<float>{};
}

}  // namespace kit::headless
