// Releasing cairo's and fontconfig's caches at exit in sanitized builds.
#include "plot/caches.hpp"

#include <cairo.h>
#ifdef PLOT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define PLOT_RELEASE_CACHES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLOT_RELEASE_CACHES 1
#endif
#endif

namespace plot {

#ifdef PLOT_RELEASE_CACHES
namespace {

// Runs before the leak check: that was registered when the process
// started, and handlers run in the reverse order.  No cairo object is
// alive by then (render() destroys all it makes), as cairo requires.
void release() {
  cairo_debug_reset_static_data();
#ifdef PLOT_HAVE_FONTCONFIG
  FcFini();
#endif
}

}  // namespace

void release_caches_at_exit() {
  static const bool registered = std::atexit(release) == 0;
  (void)registered;
}
#else
void release_caches_at_exit() {}
#endif

}  // namespace plot
