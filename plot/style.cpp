// Sizes that grow with the figure.
#include "plot/style.hpp"

#include <algorithm>

namespace plot {

Style style_for(int width, int height) {
  // Figures are mostly seen scaled to a page's width, so text grows with
  // the width; a short figure holds it back so that the labels do not
  // crowd out the data.
  double s = std::clamp(std::min(width / 1000.0, height / 450.0), 0.7, 6.0);
  Style st;
  st.scale = s;
  st.tick = {15 * s, false};
  st.label = {17 * s, false};
  st.title = {19 * s, true};
  st.box = {15 * s, false};
  st.pad = 10 * s;
  st.tick_length = 7 * s;
  st.minor_length = 4 * s;
  st.frame_width = 1.2 * s;
  st.grid_width = 1 * s;
  st.line_width = 1.8 * s;
  st.muted_width = 1.3 * s;
  st.marker_radius = 4.5 * s;
  st.ring_width = 1.6 * s;
  st.bar_width = 1.4 * s;
  st.cap_half_width = 4 * s;
  st.swatch_length = 32 * s;
  return st;
}

}  // namespace plot
