#include "ltespec/compute.hpp"

#include <algorithm>
#include <span>

#include "cmdline/number_text.hpp"
#include "lte/partition.hpp"
#include "lte/spectrum.hpp"
#include "ltespec/species_names.hpp"

namespace ltespec {

namespace {

std::string shortest(double v) {
  std::string s;
  cmdline::append_shortest(s, v + 0.0);
  return s;
}

// What the partition function cannot tell at the component's Tex: a
// level sum missing molecules above the file's highest level, or a table
// extended beyond its range.
// `who` names the species as its column does.
void partition_warnings(const std::string& who_name, const Component& c, const Species& sp,
                        const molfile::Model& model, const lte::PartitionValue& q,
                        void (*warn)(const std::string&)) {
  const std::string who = who_name + ": ";
  if (q.top_fraction > 1e-3) {
    std::string pct;
    cmdline::append_significant(pct, 100.0 * q.top_fraction, 2);
    warn(who + "at " + shortest(c.tex_k) + " K the highest level of " + sp.file + " still holds " +
         pct + " % of the molecules: Q is underestimated, and the lines overestimated");
  }
  if (q.outside != 0 && model.table) {
    const molfile::PartitionTable& t = *model.table;
    const double edge = q.outside < 0 ? t.t_k.front() : t.t_k.back();
    std::string ratio;
    cmdline::append_significant(ratio, q.outside < 0 ? edge / c.tex_k : c.tex_k / edge, 3);
    warn(who + shortest(c.tex_k) + " K lies " + (q.outside < 0 ? "below" : "above") +
         " the partition table (" + shortest(t.t_k.front()) + " to " + shortest(t.t_k.back()) +
         " K), a factor " + ratio + " beyond its " + (q.outside < 0 ? "lowest" : "highest") +
         " temperature: Q is extended by the power law of its nearest segment" +
         (q.outside < 0 ? ", which underestimates Q below the table" : ""));
  }
}

}  // namespace

void compute_spectrum(const Spectrum& spectrum, const std::vector<Component>& components,
                      const std::vector<std::vector<molfile::Model>>& models,
                      const lte::ChannelGrid& grid, SpectrumResult& out,
                      void (*warn)(const std::string&)) {
  out.grid = grid;
  out.total_k.assign(grid.count, 0.0);
  out.components.clear();
  const double band_lo = grid.edge(0);
  const double band_hi = grid.edge(grid.count);
  for (std::size_t k = 0; k < components.size(); ++k) {
    const Component& c = components[k];
    lte::OpacityProfile profile;
    profile.convention = spectrum.convention;
    profile.vlsr_kms = c.vlsr_kms;
    profile.fwhm_kms = c.fwhm_kms;
    ComponentSpectrum cs;
    cs.name = c.name;
    // The lines of every species, one after the other: the channel
    // averages take them in any order.
    std::vector<lte::OpacityLine> lines;
    std::vector<std::size_t> species_end;  // lines[species_end[s-1], species_end[s])
    for (std::size_t s = 0; s < c.species.size(); ++s) {
      const Species& sp = c.species[s];
      const molfile::Model& model = models[k][s];
      const lte::PartitionValue q = lte::Partition(model).at(c.tex_k);
      partition_warnings(column_name(components, k, s), c, sp, model, q, warn);
      const std::vector<lte::OpacityLine> own =
          lte::opacity_lines(model, q, c.tex_k, sp.column_cm2, profile, band_lo, band_hi);
      SpeciesSpectrum ss;
      ss.name = sp.name;
      ss.column = column_name(components, k, s);
      for (const lte::OpacityLine& l : own) {
        if (l.lo_hz < l.hi_hz && l.lo_hz < band_hi && l.hi_hz > band_lo) {
          ++ss.lines_reaching;
          cs.rest_hz = l.rest_hz;
        }
      }
      cs.lines_reaching += ss.lines_reaching;
      lines.insert(lines.end(), own.begin(), own.end());
      species_end.push_back(lines.size());
      cs.species.push_back(std::move(ss));
    }
    lte::ChannelAverages averages;
    lte::component_brightness(grid, profile, lines, c.tex_k, spectrum.background_k,
                              spectrum.beam, c.size_arcsec, averages, cs.t_k);
    cs.tau = std::move(averages.tau);
    // Each species' own opacity, where there are several: the mean of a
    // sum is the sum of the means, so these add up to the component's.
    if (c.species.size() > 1) {
      std::size_t begin = 0;
      for (std::size_t s = 0; s < c.species.size(); ++s) {
        const std::span<const lte::OpacityLine> own(lines.data() + begin, species_end[s] - begin);
        lte::channel_averages(grid, profile, own, averages);
        cs.species[s].tau = std::move(averages.tau);
        begin = species_end[s];
      }
    }
    // The dilution grows with frequency for a dish: its largest value is
    // at the top of the band.
    cs.eta_max = std::max(lte::dilution(spectrum.beam, c.size_arcsec, grid.centre(0)),
                          lte::dilution(spectrum.beam, c.size_arcsec, grid.centre(grid.count - 1)));
    for (std::size_t i = 0; i < grid.count; ++i) out.total_k[i] += cs.t_k[i];
    out.components.push_back(std::move(cs));
  }

  double eta_sum = 0;
  for (const ComponentSpectrum& cs : out.components) eta_sum += cs.eta_max;
  if (out.components.size() > 1 && eta_sum > 1.0) {
    std::string sum;
    cmdline::append_significant(sum, eta_sum, 3);
    warn("the components' beam dilutions add up to " + sum +
         ", above 1: they cannot all sit side by side in the beam, as their brightnesses are "
         "added (components along one line of sight are not modelled)");
  }
  for (const ComponentSpectrum& cs : out.components)
    for (const SpeciesSpectrum& ss : cs.species)
      if (ss.lines_reaching == 0)
        warn(ss.column + ": no line reaches into the band");
}

}  // namespace ltespec
