/*
 * Converts between images of palette indices and indexed PNG files through libpng's simplified
 * interface. Writing masks the indices, compresses in memory and hands the finished bytes over to
 * replace the file. Reading decodes the indices and the colour map, then matches colours against
 * the program's palette, so the order of the file's map does not matter.
 */
#include "platform/png.h"

#include <png.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/whole_file.h"
#include "platform/palette.h"

namespace sylvane {

bool WritePng(const std::string& path, const Image& image) {
  if (image.Empty()) return false;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = kColourCount;
  std::array<png_byte, 3 * kColourCount> colormap{};
  for (int i = 0; i < kColourCount; ++i) {
    colormap[3 * i] = kPaletteRgb[i].r;
    colormap[3 * i + 1] = kPaletteRgb[i].g;
    colormap[3 * i + 2] = kPaletteRgb[i].b;
  }
  std::vector<png_byte> indices(image.pixels.begin(), image.pixels.end());
  // Keeps every index inside the 16-entry colour map; a stray 17 becomes 1.
  for (png_byte& b : indices) b &= 0x0F;
  // Compressed in memory first, then written through the one safe write.
  png_alloc_size_t size = 0;
  // With a null buffer libpng writes nothing and only reports in size the room the second call
  // needs.
  if (png_image_write_to_memory(&png, nullptr, &size, 0, indices.data(), image.width, colormap.data()) == 0) {
    png_image_free(&png);
    return false;
  }
  std::vector<std::uint8_t> bytes(size);
  const int ok = png_image_write_to_memory(&png, bytes.data(), &size, 0, indices.data(), image.width, colormap.data());
  png_image_free(&png);
  if (ok == 0) return false;
  // The second call sets size to the bytes really written, so any surplus is cut before saving.
  bytes.resize(size);
  return ReplaceWholeFile(path, bytes) == 0;
}

bool ReadPng(const std::string& path, Image& out) {
  // Cleared first and filled only at the very end, so each failure return leaves it empty.
  out = Image{};
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Set after the header is read, since that step stores the file's own format here; this asks for
  // one index byte per pixel.
  png.format = PNG_FORMAT_RGB_COLORMAP;
  // Reference images are screen-sized; anything far larger is not one.
  constexpr png_uint_32 kMaxSide = 8192;
  if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
    png_image_free(&png);
    return false;
  }
  std::vector<png_byte> indices(PNG_IMAGE_SIZE(png));
  std::vector<png_byte> colormap(PNG_IMAGE_COLORMAP_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, indices.data(), 0, colormap.data())) {
    png_image_free(&png);
    return false;
  }
  // libpng may order the colour map its own way: map each entry back to the
  // palette index of its colour.
  std::vector<int> paletteIndex(png.colormap_entries, -1);
  for (png_uint_32 e = 0; e < png.colormap_entries; ++e) {
    for (int i = 0; i < kColourCount; ++i) {
      // Only exact colours match: an entry AA0000 maps to 4 wherever it stands in the file's map.
      if (colormap[3 * e] == kPaletteRgb[i].r && colormap[3 * e + 1] == kPaletteRgb[i].g &&
          colormap[3 * e + 2] == kPaletteRgb[i].b) {
        paletteIndex[e] = i;
        break;
      }
    }
  }
  Image image(static_cast<int>(png.width), static_cast<int>(png.height));
  for (std::size_t i = 0; i < indices.size() && i < image.pixels.size(); ++i) {
    const png_byte entry = indices[i];
    // An unmatched colour fails the read only when a pixel uses it; unused map entries may stay at
    // -1.
    if (entry >= paletteIndex.size() || paletteIndex[entry] < 0) return false;
    image.pixels[i] = static_cast<std::uint8_t>(paletteIndex[entry]);
  }
  out = std::move(image);
  return true;
}

}  // namespace sylvane
