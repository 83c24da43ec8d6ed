// The kit's mixer: one voice per sound handle, the music and the file sound,
// summed into the device's stereo float blocks.
//
// Threads: the game thread calls everything but FeedStreams and Render. A
// feeding thread calls FeedStreams. The audio callback calls Render; when
// the callback runs on the game thread (the headless backend), Render feeds
// the streams itself first, so nothing ever runs dry there. The audio side
// takes one short lock per block of at most kBlockFrames frames, never
// allocates and never decodes; the game side holds that lock only to change
// a few fields.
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

  // Makes `stream` the music (null: none) and returns the one it replaced,
  // to be freed by the caller outside every lock.
  std::unique_ptr<MusicStream> ReplaceMusic(std::unique_ptr<MusicStream> stream);
  void SetMusicGain(float gain);
  // The same for the file sound, which plays at full volume.
  std::unique_ptr<MusicStream> ReplaceFileSound(std::unique_ptr<MusicStream> stream);
  void StopFileSound();

  // Feeding side: tops up the music and the file sound.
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
    std::unique_ptr<MusicStream> stream;
    bool playing = false;
    float gain = 1.0f;
  };

  std::unique_ptr<MusicStream> Replace(Channel* channel, std::unique_ptr<MusicStream> stream);
  Voice* VoiceFor(int handle);
  void MixBlock(float* out, int frames);

  std::mutex feedMutex_;  // the streams' decoders; taken before mixMutex_
  std::mutex mixMutex_;   // everything the audio side reads
  std::thread::id gameThread_;
  Voice voices_[kMaxVoices];
  Channel music_;
  Channel fileSound_;
};

}  // namespace kit
