#include "platform/sdl_speaker.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace sylvane {

namespace {
constexpr std::int16_t kAmplitude = 3000;  // a moderate volume
}

SdlSpeaker::~SdlSpeaker() { Close(); }

bool SdlSpeaker::Open() {
  if (device_ != 0) return true;
  // The sound library's own threads (a sound server's device watcher) would
  // post these events, and posting from another thread sends the window a
  // message to wake its wait. Such a message can still be on its way when
  // the window is destroyed, and the display server then answers with an
  // error that ends the process. The host uses neither event: it never
  // lets them be posted.
  SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
  SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want;
  std::memset(&want, 0, sizeof want);
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlSpeaker::Fill;
  want.userdata = this;
  SDL_AudioSpec have;
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = id;
  sampleRate_ = have.freq > 0 ? have.freq : 44100;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::Close() {
  if (device_ == 0) return;
  hz_.store(0);
  // Closing the device waits for its thread; ending the audio part of the
  // library then ends every other thread it started.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

// Zero is kept for silence, so On(0) sounds at 20 Hz.
void SdlSpeaker::On(int hz) { hz_.store(std::clamp(hz, 20, 20000)); }
void SdlSpeaker::Off() { hz_.store(0); }

void SdlSpeaker::Fill(void* self, std::uint8_t* stream, int length) {
  auto* speaker = static_cast<SdlSpeaker*>(self);
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const int count = length / static_cast<int>(sizeof(std::int16_t));
  const int hz = speaker->hz_.load();
  if (hz == 0) {
    std::fill(samples, samples + count, std::int16_t{0});
    speaker->phase_ = 0.0;
    return;
  }
  // The step is in cycles per sample: 441 Hz at 44100 gives 0.01, so 50 samples high, then 50 low.
  // The phase carries over between buffers, keeping the wave unbroken.
  const double step = static_cast<double>(hz) / speaker->sampleRate_;
  for (int i = 0; i < count; ++i) {
    samples[i] = speaker->phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
    speaker->phase_ += step;
    if (speaker->phase_ >= 1.0) speaker->phase_ -= 1.0;
  }
}

}  // namespace sylvane
