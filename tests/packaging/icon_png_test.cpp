// The build-time tool that draws the program's icon as a bitmap: the real
// icon comes out at the size asked for with its shapes' colours where they
// stand, and a file it cannot draw faithfully is refused, not drawn in part.

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

class IconPng : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() / ("sylvane-icon-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Runs the tool; its exit code, and what it wrote on standard error in
  // `error`.
  int Draw(const std::filesystem::path& svg, int size, const std::filesystem::path& png, std::string* error = nullptr) {
    const std::filesystem::path errors = dir_ / "err.txt";
    const std::string command = std::string("'") + SYLVANE_ICON_PNG + "' '" + svg.string() + "' " +
                                std::to_string(size) + " '" + png.string() + "' 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    if (error != nullptr) {
      std::ifstream in(errors);
      *error = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path dir_;
};

struct Rgba {
  int r, g, b, a;
};

// The pixel at (x, y), its colour unpremultiplied.
Rgba PixelAt(cairo_surface_t* image, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
  const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
  const int a = static_cast<int>(p >> 24);
  const auto channel = [&](int shift) {
    const int c = static_cast<int>((p >> shift) & 0xFF);
    return a == 0 ? 0 : (c * 255 + a / 2) / a;
  };
  return {channel(16), channel(8), channel(0), a};
}

TEST_F(IconPng, TheIconAt48PixelsHasEachShapeWhereTheScalableOneHasIt) {
  const std::filesystem::path png = dir_ / "sylvane.png";
  ASSERT_EQ(Draw(std::filesystem::path(SYLVANE_SOURCE_DIR) / "data/sylvane.svg", 48, png), 0);
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 48);
  EXPECT_EQ(cairo_image_surface_get_height(image), 48);
  cairo_surface_flush(image);
  // Points of the 64-unit icon, each well inside one shape, at 48 / 64 of
  // their place; the red dot lies on the daughter's white circle, so it is
  // seen only if the shapes are painted in their order.
  struct Probe {
    const char* what;
    int x, y;
    Rgba colour;
  } probes[] = {
      {"outside the rounded corner", 0, 0, {0, 0, 0, 0}},
      {"the blue background", 41, 22, {0x1f, 0x3f, 0x8f, 255}},
      {"the father's white square", 12, 12, {0xff, 0xff, 0xff, 255}},
      {"the affected son's yellow square", 14, 34, {0xff, 0xd2, 0x3f, 255}},
      {"the daughter's white circle", 33, 30, {0xff, 0xff, 0xff, 255}},
      {"the red dot on the daughter", 33, 34, {0xd6, 0x28, 0x28, 255}},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    const Rgba got = PixelAt(image, p.x, p.y);
    EXPECT_EQ(got.a, p.colour.a);
    if (p.colour.a == 0) continue;
    EXPECT_NEAR(got.r, p.colour.r, 2);
    EXPECT_NEAR(got.g, p.colour.g, 2);
    EXPECT_NEAR(got.b, p.colour.b, 2);
  }
  cairo_surface_destroy(image);

  // Another size is the same picture at that size.
  ASSERT_EQ(Draw(std::filesystem::path(SYLVANE_SOURCE_DIR) / "data/sylvane.svg", 16, png), 0);
  image = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_image_surface_get_width(image), 16);
  cairo_surface_destroy(image);
}

TEST_F(IconPng, WhatItCannotDrawStopsItAndIsNamed) {
  struct Case {
    const char* body;
    const char* named;
  } cases[] = {
      {R"x(<svg viewBox="0 0 64 64"><path d="M0 0L9 9"/></svg>)x", "<path>"},
      {R"x(<svg viewBox="0 0 64 64"><rect width="9" height="9" transform="rotate(9)"/></svg>)x", "transform"},
      {R"x(<svg viewBox="0 0 64 32"><rect width="9" height="9"/></svg>)x", "square viewBox"},
      {R"x(<svg viewBox="0 0 64 64"><circle r="4" fill="red"/></svg>)x", "red"},
      {R"x(<svg viewBox="0 0 64 64"><circle cx="x" r="4"/></svg>)x", "cx"},
      {R"x(<rect width="9" height="9"/>)x", "outside <svg>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::filesystem::path svg = dir_ / "icon.svg", png = dir_ / "icon.png";
    std::ofstream(svg) << c.body;
    std::string error;
    EXPECT_EQ(Draw(svg, 48, png, &error), 1);
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(png));
  }
}

}  // namespace
