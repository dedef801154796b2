#pragma once
// A started toolkit over a headless host with the person symbols built, a
// pedigree and the calculation's state, for the editor tests.

#include <gtest/gtest.h>

#include <string_view>

#include "editor/person_symbols.h"
#include "editor/tree_geometry.h"
#include "pedigree/pedigree.h"
#include "platform/headless_host.h"
#include "simulation/engine.h"
#include "toolkit/toolkit.h"

namespace sylvane::test {

struct EditorScreen {
  explicit EditorScreen(int width = Canvas::kDefaultWidth, int height = Canvas::kDefaultHeight)
      : host(width, height), tk(host) {
    started = InitScreenToolkit(tk);
    // The symbols are built in the start-up drawing colour, yellow.
    symbols = CreateSymbolSprites(host.canvas());
    NewPedigree(pedigree);
    StartSimulation(simulation, pedigree.grid);
    // The editor draws in the colour the last menu left in force.
    SetHighlightColour(tk);
  }

  // The pixel at the centre of the symbol of (generation, slot).
  Point PixelOf(int generation, int slot) { return PersonPoint(LocateTreeBox(tk), generation, slot); }

  // Keys for the menus and gauges: d Down, u Up, e Enter, x Escape; any
  // other character is typed as it is.
  void QueueKeys(std::string_view keys) {
    for (char c : keys) {
      switch (c) {
        case 'd': host.QueueKey(Key::Down); break;
        case 'u': host.QueueKey(Key::Up); break;
        case 'e': host.QueueKey(Key::Enter); break;
        case 'x': host.QueueKey(Key::Escape); break;
        default: host.QueueBytes(std::string_view(&c, 1)); break;
      }
    }
  }

  HeadlessHost host;
  Toolkit tk;
  bool started = false;
  PersonSymbols symbols;
  Pedigree pedigree;
  SimulationState simulation;
};

}  // namespace sylvane::test
