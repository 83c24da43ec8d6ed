#include "platform/audio/mixer.h"

#include <algorithm>

namespace kit {

void Mixer::SetGameThread(std::thread::id id) {
  gameThread_ = id;
}

Mixer::Voice* Mixer::VoiceFor(int handle) {
  for (Voice& voice : voices_)
    if (voice.handle == handle) return &voice;
  return nullptr;
}

void Mixer::Play(int handle, const float* samples, size_t frames, float gain) {
  std::lock_guard lock(mixMutex_);
  Voice* voice = VoiceFor(handle);
  if (!voice) voice = VoiceFor(0);
  // With every voice busy, the one that has played longest gives way.
  if (!voice)
    voice =
        std::max_element(std::begin(voices_), std::end(voices_),
                         [](const Voice& a, const Voice& b) { return a.position < b.position; });
  *voice = Voice{handle, samples, frames, 0, gain};
}

void Mixer::SetVoiceGain(int handle, float gain) {
  std::lock_guard lock(mixMutex_);
  if (Voice* voice = VoiceFor(handle)) voice->gain = gain;
}

void Mixer::StopVoice(int handle) {
  std::lock_guard lock(mixMutex_);
  if (Voice* voice = VoiceFor(handle)) *voice = Voice{};
}

void Mixer::StopAllVoices() {
  std::lock_guard lock(mixMutex_);
  for (Voice& voice : voices_) voice = Voice{};
}

void Mixer::Replace(Channel* channel, std::unique_ptr<MusicStream> stream) {
  // Declared first so that it is let go of after the lock.
  std::shared_ptr<MusicStream> replaced = std::move(stream);
  std::lock_guard lock(mixMutex_);
  std::swap(channel->stream, replaced);
}

void Mixer::ReplaceMusic(std::unique_ptr<MusicStream> stream) {
  Replace(&music_, std::move(stream));
}

void Mixer::ReplaceFileSound(std::unique_ptr<MusicStream> stream) {
  Replace(&fileSound_, std::move(stream));
}

void Mixer::SetMusicGain(float gain) {
  std::lock_guard lock(mixMutex_);
  music_.gain = gain;
}

// Let go of rather than kept silent: nothing plays it again, and a MIDI
// piece kept would still be read, prepared and synthesised, never heard.
void Mixer::StopFileSound() {
  ReplaceFileSound(nullptr);
}

void Mixer::FeedStreams() {
  std::unique_lock feeding(feedMutex_, std::try_to_lock);
  if (!feeding.owns_lock()) return;
  std::shared_ptr<MusicStream> streams[2];
  {
    std::lock_guard lock(mixMutex_);
    streams[0] = music_.stream;
    streams[1] = fileSound_.stream;
  }
  for (const auto& stream : streams)
    if (stream) stream->Feed();
}

void Mixer::Render(float* out, int frames) {
  bool feedHere = std::this_thread::get_id() == gameThread_;
  for (int done = 0; done < frames; done += kBlockFrames) {
    int block = std::min(kBlockFrames, frames - done);
    if (feedHere) FeedStreams();
    std::lock_guard lock(mixMutex_);
    MixBlock(out + done * 2, block);
  }
}

void Mixer::MixBlock(float* out, int frames) {
  std::fill(out, out + frames * 2, 0.0f);
  for (Voice& voice : voices_) {
    if (voice.handle == 0) continue;
    size_t count = std::min(static_cast<size_t>(frames), voice.frames - voice.position);
    const float* from = voice.samples + voice.position * 2;
    for (size_t i = 0; i < count * 2; ++i) out[i] += from[i] * voice.gain;
    voice.position += count;
    if (voice.position >= voice.frames) voice = Voice{};
  }
  for (Channel* channel : {&music_, &fileSound_})
    if (channel->stream) channel->stream->MixOnto(out, frames, channel->gain);
  // Only the finished sum is limited, so quiet sounds add up exactly.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace kit
