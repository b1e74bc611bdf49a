// The sizes a figure is drawn with: fonts, line widths, markers and
// spacing, in device units, grown with the figure's width (held back
// when it is short) from the sizes that read well on an image 1000
// pixels wide.
#pragma once

namespace plot {

struct Font {
  double size = 15;
  bool bold = false;
};

struct Style {
  double scale = 1;
  Font tick, label, title, box;  // tick labels, axis labels, title, legend and notes
  double pad = 10;               // space between the parts of the figure
  double tick_length = 7, minor_length = 4;
  double frame_width = 1.2, grid_width = 1;
  double line_width = 1.8, muted_width = 1.3;
  double marker_radius = 4.5, ring_width = 1.6, bar_width = 1.4, cap_half_width = 4;
  double swatch_length = 32;     // a legend entry's sample of the line
};

// The style for a figure of `width` x `height` units: the sizes above
// times min(width / 1000, height / 450), kept within 0.7 to 6 so that a
// small figure's text stays legible.
Style style_for(int width, int height);

}  // namespace plot
