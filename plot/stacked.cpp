/*
 * Draws the panels down one cairo surface and returns the finished file as bytes. A first pass
 * runs each panel through render() for its checks, pads its y range, and gathers the joint x
 * extent and the page height, which the surface needs at creation. A second pass has compose()
 * draw each panel in its own strip over the shared x range. PDF and SVG reach the output through a
 * stream callback, while PNG is encoded once the drawing is complete.
 */
#include "plot/stacked.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>

#include "plot/caches.hpp"
#include "plot/compose.hpp"
#include "plot/range.hpp"
#include "plot/render.hpp"

namespace plot {

namespace {

constexpr double x_margin = 0.02;
constexpr double y_margin = 0.06;

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool render_stacked(const std::vector<Figure>& panels, Format format, std::string& bytes,
                    std::string& error) {
  release_caches_at_exit();
  // Refilled only at the very end, so a failure leaves it empty.
  bytes.clear();
  if (panels.empty()) {
    error = "nothing to draw: no panel";
    return false;
  }
  const int width = panels.front().width_px;
  int height = 0;
  std::vector<Range> ys;
  Extent all;
  for (const Figure& p : panels) {
    // Each panel checked as render() checks a figure.
    std::string ignored;
    Figure probe = p;
    probe.width_px = width;
    if (!render(probe, Format::svg, ignored, error)) return false;
    const Extent e = data_extent(p.series);
    ys.push_back(padded(e.y, y_margin));
    if (!all.any) {
      all = e;
    } else {
      all.x.lo = std::min(all.x.lo, e.x.lo);
      all.x.hi = std::max(all.x.hi, e.x.hi);
    }
    height += p.height_px;
  }
  if (height > 20000) {
    error = "the panels together are taller than 20000";
    return false;
  }
  const Range x = padded(all.x, x_margin);
  std::string out;
  cairo_surface_t* surface = nullptr;
  switch (format) {
    case Format::png: surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height); break;
    case Format::pdf: surface = cairo_pdf_surface_create_for_stream(append_bytes, &out, width, height); break;
    case Format::svg:
      surface = cairo_svg_surface_create_for_stream(append_bytes, &out, width, height);
      cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
      break;
  }
  cairo_t* cr = cairo_create(surface);
  double top = 0;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    Figure p = panels[i];
    p.width_px = width;
    // Without save and restore the offsets would add up and the clips intersect: after a panel 400
    // tall, the next starts at 400, outside the first one's clip.
    cairo_save(cr);
    cairo_translate(cr, 0, top);
    cairo_rectangle(cr, 0, 0, width, p.height_px);
    cairo_clip(cr);
    compose(cr, p, x, ys[i]);
    cairo_restore(cr);
    top += p.height_px;
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS && format == Format::png)
    status = cairo_surface_write_to_png_stream(surface, append_bytes, &out);
  // Finishing writes the rest of a PDF or SVG into out, so it precedes the last status check and
  // the move; the PNG must be written before it.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cairo could not draw the figure: ") + cairo_status_to_string(status);
    return false;
  }
  bytes = std::move(out);
  return true;
}

}  // namespace plot
