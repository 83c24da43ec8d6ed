/*
 * Wraps a PcmSource so that a read failing with -1 is logged, and the call still passes straight
 * through. Channels, rate and rewind go to the wrapped source unchanged. The wrapper owns that
 * source, and keeps the two paths only to name the file.
 */
#include "platform/audio/damage_log.h"

#include "platform/log.h"

namespace kit {

namespace {

class DamageLoggingSource final : public PcmSource {
 public:
  DamageLoggingSource(std::unique_ptr<PcmSource> source, std::string gamePath,
                      std::string searchedPath)
      : source_(std::move(source)),
        gamePath_(std::move(gamePath)),
        searchedPath_(std::move(searchedPath)) {}

  int Channels() const override { return source_->Channels(); }
  int Rate() const override { return source_->Rate(); }
  bool Rewind() override { return source_->Rewind(); }

  // Music plays again at every scene change: each damaged file is named
  // once a run.
  int Read(float* out, int frames) override {
    const int got = source_->Read(out, frames);
    // The LogOnce key holds only searchedPath_, so game paths that resolve to the same file share
    // one line.
    if (got == -1)
      LogOnce("damaged music " + searchedPath_,
              "music \"%s\" (searched %s) is damaged part-way through; it stops there",
              gamePath_.c_str(), searchedPath_.c_str());
    // The -1 is passed on as it is, so the caller still stops the piece there.
    return got;
  }

 private:
  std::unique_ptr<PcmSource> source_;
  std::string gamePath_;
  std::string searchedPath_;
};

}  // namespace

std::unique_ptr<PcmSource> LogDamageWhilePlaying(std::unique_ptr<PcmSource> source,
                                                 std::string gamePath, std::string searchedPath) {
  return std::make_unique<DamageLoggingSource>(std::move(source), std::move(gamePath),
                                               std::move(searchedPath));
}

}  // namespace kit
