#pragma once
// The speaker of the window host: a square wave through the audio device.
// Without an audio device it stays silent; that is not an error.

#include <atomic>
#include <cstdint>

namespace sylvane {

class SdlSpeaker {
 public:
  SdlSpeaker() = default;
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Opens the audio device; false (and silence) when there is none. Needs
  // the library's events started (the window's start does it): the audio
  // device events are turned off first, so that no thread of the sound
  // library ever posts an event.
  bool Open();
  // Closes the device and ends the library's audio threads: after it no
  // thread but the caller's touches the window library.
  void Close();
  bool IsOpen() const { return device_ != 0; }
  // A square wave of hz (clamped to the audible range) until Off.
  void On(int hz);
  void Off();

 private:
  static void Fill(void* self, std::uint8_t* stream, int length);

  std::uint32_t device_ = 0;
  int sampleRate_ = 44100;
  std::atomic<int> hz_{0};
  double phase_ = 0.0;  // only touched by the audio thread
};

}  // namespace sylvane
