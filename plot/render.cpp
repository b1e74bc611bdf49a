// A figure drawn into PNG, PDF or SVG bytes in memory.
#include "plot/render.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "plot/caches.hpp"
#include "plot/compose.hpp"
#include "plot/range.hpp"
#include "plot/utf8.hpp"

namespace plot {

namespace {

// Margins around the data, as fractions of its span: a little on x (a
// spectrum fills its band), more on y so that peaks do not touch the
// frame.
constexpr double x_margin = 0.02;
constexpr double y_margin = 0.06;

// Cairo's write callback; closure is the std::string to append to. The length is passed on because
// the data may hold zero bytes.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string series_name(const Series& s, std::size_t index) {
  // Counted from 1 for the reader: index 0 with the label "a" is named "series 1 (a)".
  std::string name = "series " + std::to_string(index + 1);
  if (!s.label.empty()) name += " (" + s.label + ")";
  return name;
}

// The faults of a figure that leave nothing sensible to draw.
bool check(const Figure& fig, std::string& error) {
  if (fig.width_px < 100 || fig.width_px > 20000 || fig.height_px < 100 ||
      fig.height_px > 20000) {
    error = "the figure's size " + std::to_string(fig.width_px) + " x " +
            std::to_string(fig.height_px) + " is outside 100 to 20000";
    return false;
  }
  if (fig.series.empty()) {
    error = "nothing to draw: the figure has no series";
    return false;
  }
  for (std::size_t i = 0; i < fig.series.size(); ++i) {
    const Series& s = fig.series[i];
    if (s.x.size() != s.y.size()) {
      error = series_name(s, i) + " has " + std::to_string(s.x.size()) + " x values and " +
              std::to_string(s.y.size()) + " y values";
      return false;
    }
    // An empty y_error means no error bars and is accepted; otherwise there must be one for each
    // point.
    if (!s.y_error.empty() && s.y_error.size() != s.y.size()) {
      error = series_name(s, i) + " has " + std::to_string(s.y_error.size()) +
              " error bars for " + std::to_string(s.y.size()) + " points";
      return false;
    }
  }
  return true;
}

// PDF and SVG surfaces keep the address of `out` and write to it until they are finished, so it
// must outlive the surface. For PNG it stays unused here, and render fills it after drawing. The
// caller destroys the surface.
cairo_surface_t* make_surface(Format format, const Figure& fig, std::string& out) {
  double w = fig.width_px, h = fig.height_px;
  switch (format) {
    case Format::png:
      return cairo_image_surface_create(CAIRO_FORMAT_RGB24, fig.width_px, fig.height_px);
    case Format::pdf: return cairo_pdf_surface_create_for_stream(append_bytes, &out, w, h);
    case Format::svg: {
      cairo_surface_t* svg = cairo_svg_surface_create_for_stream(append_bytes, &out, w, h);
      // Sized in pixels, as the PNG: a page embedding either shows the
      // same figure.
      cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
      return svg;
    }
  }
  return nullptr;
}

}  // namespace

bool render(const Figure& fig, Format format, std::string& bytes, std::string& error) {
  release_caches_at_exit();
  // Cleared before the first check and filled only at the end, so that each failure leaves it
  // empty.
  bytes.clear();
  if (!check(fig, error)) return false;
  Extent e = data_extent(fig.series);
  if (!e.any) {
    error = "nothing to draw: no point has a finite x and y";
    return false;
  }
  Range x = padded(e.x, x_margin), y = padded(e.y, y_margin);
  // The figure's own y limits replace the padded range, without a margin, only if both are finite
  // and in order. Otherwise the range from the data stands.
  if (std::isfinite(fig.y_lo) && std::isfinite(fig.y_hi) && fig.y_lo < fig.y_hi)
    y = {fig.y_lo, fig.y_hi};
  // Checked after padding, because the margin itself can push an end past the largest double.
  if (!std::isfinite(x.span()) || !std::isfinite(y.span())) {
    error = "the data span more than a double can hold";
    return false;
  }

  std::string out;
  cairo_surface_t* surface = make_surface(format, fig, out);
  if (format == Format::pdf && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
      !fig.title.empty()) {
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                   valid_utf8(plain_text(fig.title)).c_str());
  }
  // If the surface could not be made, cairo returns a context in an error state, which the status
  // below reports.
  cairo_t* cr = cairo_create(surface);
  compose(cr, fig, x, y);
  // Read before the context is destroyed, since drawing errors are kept in it.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS && format == Format::png) {
    // The pixels must be encoded before the surface is finished; after that cairo refuses to use
    // it.
    status = cairo_surface_write_to_png_stream(surface, append_bytes, &out);
  }
  // Finishing writes the rest of a PDF or SVG into `out`, so it comes before the move into bytes.
  // The surface's status is read afterwards to catch errors from that last writing, but an earlier
  // error is kept.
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
