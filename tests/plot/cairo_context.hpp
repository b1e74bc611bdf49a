// A cairo context on an image surface, for tests that lay out or measure
// without rendering a whole figure.
#pragma once

#include <cairo.h>

struct CairoContext {
  cairo_surface_t* surface;
  cairo_t* cr;
  CairoContext(int w, int h)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)), cr(cairo_create(surface)) {}
  ~CairoContext() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  CairoContext(const CairoContext&) = delete;
  CairoContext& operator=(const CairoContext&) = delete;
};
