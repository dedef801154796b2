#pragma once
// 16-colour indexed PNG files, for screenshots and reference images.

#include <string>

#include "platform/image.h"

namespace sylvane {

// Writes the image (palette indices 0..15) as an indexed PNG with the
// program's palette. False when the file cannot be written.
bool WritePng(const std::string& path, const Image& image);

// Reads an indexed PNG written by WritePng (or any palette PNG whose indices
// are below 16). False, leaving `out` empty, when the file is missing,
// damaged, or not such an image.
bool ReadPng(const std::string& path, Image& out);

}  // namespace sylvane
