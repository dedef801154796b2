#pragma once
// Whole-program sessions of the family screen: the fixtures of
// tests/family_screen/families, copied into the session's directory, and
// the screen's geometry as the program's own view computes it, so that a
// click lands on the person meant.

#include <cmath>
#include <filesystem>
#include <string>

#include "e2e/session.h"
#include "family_screen/family_document.h"
#include "family_screen/family_view.h"
#include "toolkit/screen_item.h"

namespace sylvane::testing {

inline std::filesystem::path FamilyFixture(const std::string& name) {
  return std::filesystem::path(SYLVANE_SOURCE_DIR) / "tests/family_screen/families" / name;
}

// The fixture copied into the session's directory; its path there.
inline std::filesystem::path CopyFixture(const Session& s, const std::string& name) {
  const std::filesystem::path target = s.program.directory / name;
  std::filesystem::copy_file(FamilyFixture(name), target, std::filesystem::copy_options::overwrite_existing);
  return target;
}

// The family of a file, read as the program reads it (its first family).
inline FamilyDocument ReadFixtureDocument(const std::filesystem::path& file) {
  FamilyFileOpen open = OpenFamilyArgument(file.string());
  return open.ok() && !open.families.empty() ? std::move(open.families.front().document) : FamilyDocument{};
}

// The tree area of the family screen on a freshly started toolkit.
inline TreeArea FamilyTreeArea() {
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  EnterGraphicsMode(tk);
  const int panelRow = PerMilleToCell(tk, ScreenPoint{100, 700}).y;
  return TreeArea{14, tk.cellHeight + 8, host.canvas().Width() - 15, (panelRow - 1) * tk.cellHeight - 4};
}

// Where person `id` of the family is drawn when the screen opens.
inline Point FamilyPersonPixel(const family::Family& family, const std::string& id) {
  const FamilyView view(family, FamilyTreeArea());
  for (std::size_t i = 0; i < family.size(); ++i) {
    if (family.persons[i].id == id) {
      return Point{static_cast<int>(std::lround(view.ScreenX(static_cast<int>(i)))),
                   static_cast<int>(std::lround(view.ScreenY(static_cast<int>(i))))};
    }
  }
  return Point{-1, -1};
}

}  // namespace sylvane::testing
