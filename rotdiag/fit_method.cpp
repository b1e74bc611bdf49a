/*
 * Sends a problem to its fit: straight to the diagram for two methods, and for lte through the
 * plain diagram first, whose result goes to fit_lte() even when it is a refusal.
 */
#include "rotdiag/fit_method.hpp"

#include "rotdiag/diagram_fit.hpp"
#include "rotdiag/lte_fit.hpp"

namespace rotdiag {

std::string_view method_name(Method m) {
  switch (m) {
    case Method::diagram: return "diagram";
    case Method::opacity: return "opacity";
    case Method::lte: return "lte";
  }
  // Reached only by a value outside the enum.
  return "diagram";
}

Fit fit_method(const Problem& problem, Method method) {
  if (method != Method::lte) return fit_diagram(problem, method);
  return fit_lte(problem, fit_diagram(problem, Method::diagram));
}

}  // namespace rotdiag
