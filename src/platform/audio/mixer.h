// The kit's mixer: one voice per sound handle, the music and the file sound,
// summed into the device's stereo float blocks.
//
// Threads: the game thread calls everything but FeedStreams and Render. The
// audio callback calls Render; when the callback runs on the game thread
// (the headless backend), Render feeds the streams itself first, so nothing
// ever runs dry there; elsewhere a feeding thread calls FeedStreams. The
// audio side takes one short lock per block of at most kBlockFrames frames,
// never allocates and never decodes; the game side holds that lock only to
// change a few fields. No lock is held while a stream decodes: the feeding
// side keeps the streams it feeds alive by sharing them, so replacing or
// stopping a piece never waits for a decoder or the synthesiser.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/music_stream.h"

namespace kit {

class Mixer {
 public:
  static constexpr int kMaxVoices = 64;
  static constexpr int kBlockFrames = 512;

  // The game thread: a Render call on it feeds the streams itself.
  void SetGameThread(std::thread::id id);

  // Plays `frames` stereo frames from their start under `handle`, restarting
  // the voice that handle already has. The samples must outlive the voice
  // (StopVoice or StopAllVoices ends it).
  void Play(int handle, const float* samples, size_t frames, float gain);
  // The gain of the handle's voice from the next block on.
  void SetVoiceGain(int handle, float gain);
  void StopVoice(int handle);
  void StopAllVoices();

  // Makes `stream` the music (null: none). The one it replaces is freed
  // outside every lock, by this thread or, when it is being fed, by the
  // feeding side once it is done with it.
  void ReplaceMusic(std::unique_ptr<MusicStream> stream);
  void SetMusicGain(float gain);
  // The same for the file sound, which plays at full volume.
  void ReplaceFileSound(std::unique_ptr<MusicStream> stream);
  // Lets the file sound go, as a replacement by none does.
  void StopFileSound();

  // Feeding side: tops up the music and the file sound. Returns at once
  // when another thread is feeding them.
  void FeedStreams();
  // Audio side: fills `frames` stereo frames.
  void Render(float* out, int frames);

 private:
  struct Voice {
    int handle = 0;  // 0: free
    const float* samples = nullptr;
    size_t frames = 0;
    size_t position = 0;
    float gain = 1.0f;
  };

  struct Channel {
    std::shared_ptr<MusicStream> stream;
    float gain = 1.0f;
  };

  void Replace(Channel* channel, std::unique_ptr<MusicStream> stream);
  Voice* VoiceFor(int handle);
  void MixBlock(float* out, int frames);

  std::mutex feedMutex_;  // held by the one thread feeding; never waited for
  std::mutex mixMutex_;   // everything the audio side reads
  std::thread::id gameThread_;
  Voice voices_[kMaxVoices];
  Channel music_;
  Channel fileSound_;
};

}  // namespace kit
