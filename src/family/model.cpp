/*
 * Builds the default penetrance tables and looks up a class's entry; the lookups return pointers
 * into the model's own maps, valid only while the model and that entry exist.
 */
#include "family/model.h"

namespace sylvane::family {

Penetrance DefaultPenetrance(int mode) {
  switch (mode) {
    case 0:
      return {{0.0, 0.0, 1.0}, {0.0, 0.0}};
    case 1:
      return {{0.0, 1.0, 1.0}, {0.0, 0.0}};
    case 2:
      return {{0.0, 0.0, 1.0}, {0.0, 1.0}};
    // No range check here: a mode other than 0, 1 or 2 gets the values of mode 3.
    default:
      return {{0.0, 1.0, 1.0}, {0.0, 1.0}};
  }
}

Model::Model() {
  for (int mode = 0; mode < kFamilyModes; ++mode) penetrance[static_cast<std::size_t>(mode)][1] = DefaultPenetrance(mode);
}

const Penetrance* Model::Find(int mode, int liabilityClass) const {
  // Tested before indexing, since the array does not check its bounds.
  if (mode < 0 || mode >= kFamilyModes) return nullptr;
  const auto& classes = penetrance[static_cast<std::size_t>(mode)];
  const auto it = classes.find(liabilityClass);
  return it == classes.end() ? nullptr : &it->second;
}

const Penetrance* Model::FindLifetime(int mode, int liabilityClass) const {
  if (mode < 0 || mode >= kFamilyModes) return nullptr;
  const auto& classes = lifetime[static_cast<std::size_t>(mode)];
  const auto it = classes.find(liabilityClass);
  return it == classes.end() ? nullptr : &it->second;
}

}  // namespace sylvane::family
