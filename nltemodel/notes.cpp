/*
 * Gathers remarks while the models go by and prints them together at the end, so that a large grid
 * gives a few summary lines. see updates counters and the record of each chosen line, and tell
 * turns them into warnings without changing them.
 */
#include "nltemodel/notes.hpp"

#include <cmath>

#include "cmdline/number_text.hpp"
#include "recio/record_io.hpp"

namespace nltemodel {

void RunNotes::see(const ModelResult& m) {
  ++models_;
  if (!m.converged) {
    ++failures_;
    // Holds the iteration count of the latest failed model, which tell quotes for all the named
    // ones.
    budget_seen_ = m.iterations;
    if (failed_.size() < named_failures) failed_.push_back(model_name(run_, m));
  }
  for (std::size_t k = 0; k < m.order.size(); ++k) {
    const nlte::LineOutput& r = m.lines[k];
    for (const double v : {r.tau, r.tr_k, r.w_kkms, r.flux_cgs})
      if (!std::isfinite(v)) ++not_finite_;
    if (!r.tex_finite) ++not_finite_;
    // A NaN tau also leaves here; it was counted above as not finite.
    if (!(r.tau < 0.0)) continue;
    // Records are kept by file position, so sorting the output does not mix two lines.
    Maser& maser = masers_[m.order[k]];
    if (maser.models++ == 0) maser.first = model_name(run_, m);
    maser.lowest_tau = std::min(maser.lowest_tau, r.tau);
  }
}

bool RunNotes::tell() const {
  for (std::size_t i = 0; i < masers_.size(); ++i) {
    const Maser& maser = masers_[i];
    if (maser.models == 0) continue;
    std::string tau;
    cmdline::append_significant(tau, maser.lowest_tau, 3);
    std::string s = "warning: line \"" + run_.lines[i]->label +
                    "\" is inverted (a maser: T_ex < 0, tau < 0) in " +
                    std::to_string(maser.models) + " of " + std::to_string(models_) +
                    " models, first at " + maser.first + "; its lowest tau is " + tau;
    s += maser.lowest_tau < -0.1
             ? ": below tau = -0.1 the one-zone escape probability is not valid, and the "
               "numbers of such a line only say that it amplifies"
             : " (above -0.1, where the escape probability still holds)";
    recio::warn("%s", s.c_str());
  }
  if (not_finite_ > 0)
    recio::warn("warning: %zu values beyond the range of a double are left empty ('-' in the "
                "table)",
                not_finite_);
  for (const std::string& name : failed_)
    recio::warn("the model at %s did not converge in %d iterations; its rows say "
                "converged=false",
                name.c_str(), budget_seen_);
  // With 13 failures, 10 are named and this reports 3 more.
  if (failures_ > failed_.size())
    recio::warn("and %zu more models did not converge", failures_ - failed_.size());
  return failures_ == 0;
}

}  // namespace nltemodel
