#pragma once
// Reference-image checks. Reference images live in tests/golden as
// NAME.png. When the reference is missing, the check writes it and fails (so
// a new image is looked at before it is committed); when the picture
// differs, it writes NAME-actual.png beside the reference and fails, naming
// the first differing pixel.

#include <string>

#include "platform/canvas.h"
#include "platform/image.h"

namespace sylvane {

// The directory of the reference images.
std::string GoldenDir();

void ExpectMatchesGolden(const Image& image, const std::string& name);
void ExpectMatchesGolden(const Canvas& canvas, const std::string& name);

}  // namespace sylvane
