#include "figure/png_output.h"

#include <cairo.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "figure/cairo_output.h"

namespace sylvane {
namespace {

void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  PutBigEndian(out, static_cast<std::uint32_t>(
                        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// The image data: rows, each led by filter byte 0, through one deflate
// stream cut into IDAT chunks as its output fills.
class RowWriter {
 public:
  explicit RowWriter(std::string& png) : png_(png) {
    ok_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION) == Z_OK;
  }
  ~RowWriter() { deflateEnd(&stream_); }
  RowWriter(const RowWriter&) = delete;
  RowWriter& operator=(const RowWriter&) = delete;

  bool Row(unsigned char* row, std::size_t size) { return Feed(row, size, Z_NO_FLUSH); }
  bool Finish() { return Feed(nullptr, 0, Z_FINISH); }

 private:
  bool Feed(unsigned char* data, std::size_t size, int flush) {
    if (!ok_) return false;
    stream_.next_in = data;
    stream_.avail_in = static_cast<uInt>(size);
    int status = Z_OK;
    do {
      stream_.next_out = buffer_.data();
      stream_.avail_out = static_cast<uInt>(buffer_.size());
      status = deflate(&stream_, flush);
      if (status == Z_STREAM_ERROR) return ok_ = false;
      const std::size_t produced = buffer_.size() - stream_.avail_out;
      if (produced > 0) Chunk(png_, "IDAT", std::string(reinterpret_cast<char*>(buffer_.data()), produced));
    } while (stream_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    return true;
  }

  std::string& png_;
  z_stream stream_{};
  bool ok_ = false;
  std::array<unsigned char, 1 << 16> buffer_{};
};

}  // namespace

std::optional<std::string> RenderPng(const Drawing& drawing, int dpi, int tile) {
  dpi = std::clamp(dpi, 1, 2400);
  tile = std::clamp(tile, 16, 32767);
  const double scale = dpi / 72.0;
  const int width = std::max(1, static_cast<int>(std::ceil(drawing.width * scale)));
  const int height = std::max(1, static_cast<int>(std::ceil(drawing.height * scale)));

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter choice, not interlaced
  Chunk(png, "IHDR", header);
  // The resolution, in pixels per metre, so that the image reads back at
  // its dpi (300 dpi is 11811 per metre, 299.9994 dpi, shown as 300).
  std::string physical;
  const auto perMetre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
  PutBigEndian(physical, perMetre);
  PutBigEndian(physical, perMetre);
  physical += '\x01';  // the unit is the metre
  Chunk(png, "pHYs", physical);

  RowWriter writer(png);
  const std::size_t stride = 1 + 3 * static_cast<std::size_t>(width);
  // One band of tiles side by side, then its rows in order.
  std::vector<unsigned char> band;
  for (int top = 0; top < height; top += tile) {
    const int rows = std::min(tile, height - top);
    band.assign(stride * static_cast<std::size_t>(rows), 0);
    for (int left = 0; left < width; left += tile) {
      const int columns = std::min(tile, width - left);
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns, rows);
      cairo_t* cr = cairo_create(surface);
      // White first, whole pixels: the drawing's page ends inside the last
      // pixel column and row, which would otherwise be left part black.
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      cairo_translate(cr, -left, -top);
      cairo_scale(cr, scale, scale);
      RenderDrawing(cr, drawing);
      const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
      cairo_destroy(cr);
      cairo_surface_flush(surface);
      if (!drawn || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
      }
      const unsigned char* data = cairo_image_surface_get_data(surface);
      const int surfaceStride = cairo_image_surface_get_stride(surface);
      for (int y = 0; y < rows; ++y) {
        const unsigned char* in = data + static_cast<std::size_t>(y) * static_cast<std::size_t>(surfaceStride);
        unsigned char* out =
            band.data() + stride * static_cast<std::size_t>(y) + 1 + 3 * static_cast<std::size_t>(left);
        for (int x = 0; x < columns; ++x) {
          std::uint32_t pixel;  // 0x00RRGGBB in the machine's byte order
          std::memcpy(&pixel, in + 4 * static_cast<std::size_t>(x), 4);
          *out++ = static_cast<unsigned char>(pixel >> 16);
          *out++ = static_cast<unsigned char>(pixel >> 8);
          *out++ = static_cast<unsigned char>(pixel);
        }
      }
      cairo_surface_destroy(surface);
    }
    for (int y = 0; y < rows; ++y) {
      if (!writer.Row(band.data() + stride * static_cast<std::size_t>(y), stride)) return std::nullopt;
    }
  }
  if (!writer.Finish()) return std::nullopt;
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace sylvane
