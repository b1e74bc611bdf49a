// The model of a catalogue: A from each line's intensity at 300 K.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "molfile/catalogue.hpp"
#include "molfile/large_pages.hpp"
#include "physics/constants.hpp"

namespace molfile {

namespace {

// ln of catalogue_a_factor, and of ten.
const double ln_a_factor = std::log(catalogue_a_factor);
const double ln_10 = std::log(10.0);

}  // namespace

bool catalogue_model(const Catalogue& cat, const PartitionTable& table, Model& out, ReadError& err) {
  if (table.t_k.empty() || table.t_k.size() != table.q.size()) {
    err.line = 0;
    err.what = "the partition table holds no value";
    return false;
  }
  Model model;
  model.kind = FileKind::catalogue;
  model.name = "tag " + std::to_string(cat.tag);
  model.tag = cat.tag;
  const double t = catalogue_temperature;
  const double ln_q = std::log(partition_at(table, t).q);
  // ln g_u, worked out once for each weight (GUP has three columns, a
  // letter for its leading digits: at most 3599); NaN until then.
  std::vector<double> ln_gu(3600, std::numeric_limits<double>::quiet_NaN());
  model.lines.reserve(cat.cards.size());
  in_large_pages(model.lines.data(), model.lines.capacity() * sizeof(ModelLine));
  for (const CatalogueCard& card : cat.cards) {
    ModelLine line;
    line.freq_hz = card.freq_mhz * 1e6;
    line.freq_measured = true;
    // The digits of FREQ in GHz: three more than in MHz; a card in cm^-1
    // (1e-4 cm^-1 is 3 MHz) as many as in cm^-1.
    line.freq_decimals = std::max(0, card.freq_in_wavenumbers ? card.freq_decimals
                                                                : card.freq_decimals + 3);
    line.el_k = card.elo_cm * phys::si::kelvin_per_wavenumber;
    line.eu_k = (card.elo_cm + card.freq_mhz / phys::si::mhz_per_wavenumber) *
                phys::si::kelvin_per_wavenumber;
    line.gu = card.gup;
    // A = 10^LGINT nu^2 Q / (g_u (e^(-E_l/T) - e^(-E_u/T))) times the
    // factor, with e^(-E_l/T) - e^(-E_u/T) = e^(-E_l/T) (1 - e^(-h nu/kT)),
    // formed in logarithms so that neither a high lower level nor a low
    // frequency loses the value on the way.
    const double h_nu_kt = card.freq_mhz * 1e6 * phys::si::kelvin_per_hz / t;
    double ln_g = 0;
    if (card.gup >= 0 && static_cast<std::size_t>(card.gup) < ln_gu.size()) {
      double& held = ln_gu[static_cast<std::size_t>(card.gup)];
      if (std::isnan(held)) held = std::log(static_cast<double>(card.gup));
      ln_g = held;
    } else {
      ln_g = std::log(static_cast<double>(card.gup));
    }
    const double ln_a = ln_a_factor + card.lgint * ln_10 + 2.0 * std::log(card.freq_mhz) + ln_q -
                        ln_g + line.el_k / t -
                        std::log(-std::expm1(-h_nu_kt));
    line.a = std::exp(ln_a);
    if (!std::isfinite(line.a) || line.a == 0) {
      err.line = card.line;
      err.what = std::string("the Einstein A from this card's intensity is ") +
                 (line.a == 0 ? "below the smallest number held" : "not a finite number");
      return false;
    }
    line.label = card.label.view();
    line.source_line = card.line;
    model.lines.push_back(std::move(line));
  }
  model.table = table;
  out = std::move(model);
  return true;
}

}  // namespace molfile
