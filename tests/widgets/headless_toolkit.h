#pragma once
// A started toolkit over a headless host, in graphics mode with the normal
// colours, for the widget tests.

#include "platform/headless_host.h"
#include "toolkit/screen_frame.h"

namespace sylvane {

struct HeadlessToolkit {
  explicit HeadlessToolkit(int width = Canvas::kDefaultWidth, int height = Canvas::kDefaultHeight)
      : host(width, height), tk(host) {
    started = InitScreenToolkit(tk);
  }

  Canvas& canvas() { return host.canvas(); }

  HeadlessHost host;
  Toolkit tk;
  bool started = false;
};

}  // namespace sylvane
