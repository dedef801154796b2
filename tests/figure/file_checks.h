/*
 * Turns rendered bytes held in strings into test verdicts, text or sizes. XML is scanned in
 * memory, while PDF bytes go through a temporary file to command-line tools whose output comes
 * back as a string. PNG bytes are fed to cairo through a read callback, and the decoded surface
 * serves both the size query and the comparison with a stored reference. Decoding errors travel in
 * the surface's status, so callers test that before using pixels, and destroy the surface
 * themselves.
 */
#pragma once
// Checks of rendered files: a simple well-formedness check of XML, PDF read
// back with poppler's pdfinfo and pdftotext, PNG decoded with cairo and
// compared pixel for pixel with a reference in tests/golden (written when
// missing, NAME-actual.png beside it when different, as the other image
// references).

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "storage/temp_dir.h"

namespace sylvane::test {

// Tags open and close in order, attributes are quoted, nothing is left open.
inline ::testing::AssertionResult WellFormedXml(const std::string& xml) {
  // Names of the elements still open, innermost last; a closing tag must match the back.
  std::vector<std::string> open;
  std::size_t i = 0;
  bool root = false;
  while ((i = xml.find('<', i)) != std::string::npos) {
    if (xml.compare(i, 4, "<!--") == 0) {
      std::size_t end = xml.find("-->", i);
      if (end == std::string::npos) return ::testing::AssertionFailure() << "comment left open";
      i = end + 3;
      continue;
    }
    // A '>' inside a quoted value does not end the tag: in <a t="x>y"> the scan stops at the
    // second '>'. A quote left open runs to the end of the input and is reported as an open tag.
    char quote = 0;
    std::size_t end = i + 1;
    for (; end < xml.size(); ++end) {
      if (quote != 0) {
        if (xml[end] == quote) quote = 0;
      } else if (xml[end] == '"' || xml[end] == '\'') {
        quote = xml[end];
      } else if (xml[end] == '>') {
        break;
      }
    }
    if (end >= xml.size()) return ::testing::AssertionFailure() << "tag left open at " << i;
    std::string tag = xml.substr(i + 1, end - i - 1);
    // Moved past the tag before the branches below, so the continue for declarations cannot find
    // the same '<' again.
    i = end + 1;
    if (tag.empty()) return ::testing::AssertionFailure() << "empty tag";
    if (tag[0] == '?' || tag[0] == '!') continue;
    const bool closing = tag[0] == '/';
    const bool selfClosing = tag.back() == '/';
    std::string name = tag.substr(closing ? 1 : 0);
    // Cuts off attributes and a trailing slash: "text x=\"3\"" gives "text". With no such
    // character, find_first_of returns npos and the whole name stays.
    name = name.substr(0, name.find_first_of(" \t\n/"));
    if (closing) {
      if (open.empty() || open.back() != name) {
        return ::testing::AssertionFailure() << "</" << name << "> closes "
                                             << (open.empty() ? "nothing" : "<" + open.back() + ">");
      }
      open.pop_back();
    } else if (!selfClosing) {
      // An empty stack after a root was seen means that element has already closed, so this one
      // would be a second root.
      if (open.empty() && root) return ::testing::AssertionFailure() << "two root elements";
      root = true;
      open.push_back(name);
    }
  }
  if (!open.empty()) return ::testing::AssertionFailure() << "<" << open.back() << "> never closed";
  if (!root) return ::testing::AssertionFailure() << "no element";
  return ::testing::AssertionSuccess();
}

// Reads to end of file before pclose, so the command can't block on a full pipe. A nonzero exit
// replaces the output with the failure message; if popen fails the result is empty.
inline std::string RunAndRead(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  if (pclose(pipe) != 0) out = "command failed: " + command;
  return out;
}

// The text poppler reads from a PDF; "command failed" when it refuses it.
inline std::string PdfText(const std::string& pdf, std::string* info = nullptr) {
  sylvane::testing::TempDir dir;
  const auto file = dir.path() / "read.pdf";
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // tools open it.
  std::ofstream(file, std::ios::binary) << pdf;
  if (info != nullptr) *info = RunAndRead("pdfinfo '" + file.string() + "' 2>&1");
  return RunAndRead("pdftotext -layout '" + file.string() + "' - 2>&1");
}

struct PngSize {
  int width = 0, height = 0;
};

// Cairo calls this repeatedly; the pair holds the string and the offset already consumed. A
// request past the end is an error, never a short read, so a truncated PNG fails to decode.
inline cairo_status_t ReadFromString(void* closure, unsigned char* data, unsigned int length) {
  auto* source = static_cast<std::pair<const std::string*, std::size_t>*>(closure);
  if (source->second + length > source->first->size()) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(source->first->data() + source->second, length, data);
  source->second += length;
  return CAIRO_STATUS_SUCCESS;
}

inline cairo_surface_t* DecodePng(const std::string& png) {
  std::pair<const std::string*, std::size_t> source{&png, 0};
  return cairo_image_surface_create_from_png_stream(ReadFromString, &source);
}

// Gives 0 x 0 when the PNG can't be decoded.
inline PngSize SizeOfPng(const std::string& png) {
  cairo_surface_t* surface = DecodePng(png);
  PngSize size;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    size = {cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
  }
  cairo_surface_destroy(surface);
  return size;
}

// A missing reference is written but still fails the test, so a new picture can't pass unseen.
inline void ExpectPngMatchesGolden(const std::string& png, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path reference = fs::path(SYLVANE_GOLDEN_DIR) / (name + ".png");
  const fs::path actual = fs::path(SYLVANE_GOLDEN_DIR) / (name + "-actual.png");
  if (!fs::exists(reference)) {
    std::ofstream(reference, std::ios::binary) << png;
    ADD_FAILURE() << "no reference image " << reference << "; wrote it from this run: look at it, then run again";
    return;
  }
  cairo_surface_t* expected = cairo_image_surface_create_from_png(reference.string().c_str());
  cairo_surface_t* got = DecodePng(png);
  std::ostringstream fault;
  if (cairo_surface_status(expected) != CAIRO_STATUS_SUCCESS || cairo_surface_status(got) != CAIRO_STATUS_SUCCESS) {
    fault << "cannot decode the image or its reference";
  } else {
    const int w = cairo_image_surface_get_width(got), h = cairo_image_surface_get_height(got);
    if (w != cairo_image_surface_get_width(expected) || h != cairo_image_surface_get_height(expected)) {
      fault << "size " << w << " x " << h << ", reference " << cairo_image_surface_get_width(expected) << " x "
            << cairo_image_surface_get_height(expected);
    } else {
      long differing = 0;
      int fx = -1, fy = -1;
      const unsigned char* a = cairo_image_surface_get_data(got);
      const unsigned char* b = cairo_image_surface_get_data(expected);
      // Rows may be padded, so each is reached by its stride, not by 4 * w.
      const int sa = cairo_image_surface_get_stride(got), sb = cairo_image_surface_get_stride(expected);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          std::uint32_t pa, pb;
          std::memcpy(&pa, a + y * sa + 4 * x, 4);
          std::memcpy(&pb, b + y * sb + 4 * x, 4);
          // The mask drops the top byte, which is alpha or unused depending on the surface format.
          // The counter rises only for differing pixels, so fx and fy keep the first in row order.
          if ((pa & 0xFFFFFF) != (pb & 0xFFFFFF) && differing++ == 0) {
            fx = x;
            fy = y;
          }
        }
      }
      if (differing > 0) fault << differing << " pixels differ from the reference; the first at (" << fx << ", " << fy << ")";
    }
  }
  cairo_surface_destroy(expected);
  cairo_surface_destroy(got);
  if (fault.str().empty()) {
    // A match clears the picture left by an earlier failing run.
    fs::remove(actual);
    return;
  }
  std::ofstream(actual, std::ios::binary) << png;
  ADD_FAILURE() << name << ": " << fault.str() << "; wrote " << actual;
}

}  // namespace sylvane::test
