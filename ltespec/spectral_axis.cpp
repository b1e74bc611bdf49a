/*
 * Cuts a band into channels and, once the spectrum is computed, gathers what is needed to express
 * it in velocity, in flux density and as a FITS axis. spectrum_channels makes the grid first;
 * spectral_axis then reads the result's grid and line counts to fill a SpectralAxis, whose methods
 * convert single channels or frequencies.
 */
#include "ltespec/spectral_axis.hpp"

#include "lte/beam.hpp"
#include "lte/flux_density.hpp"
#include "ltespec/axis.hpp"
#include "ltespec/compute.hpp"
#include "ltespec/observed.hpp"

namespace ltespec {

double SpectralAxis::velocity_kms(const lte::ChannelGrid& grid, std::size_t i) const {
  // Adding 0.0 turns a negative zero into plain zero, so a channel at rest does not read "-0".
  if (velocity_band) return velocity_channel_centre(vmin_kms, vchannel_kms, grid.count, i) + 0.0;
  return lte::velocity_kms(convention, grid.centre(i), rest_hz.value_or(0.0)) + 0.0;
}

double jy_per_kelvin(const lte::Beam& beam, double freq_hz) {
  // A fixed beam width wins over a dish; a dish's width is worked out at this frequency, so it
  // changes along the band.
  const double fwhm =
      beam.fwhm_arcsec > 0.0 ? beam.fwhm_arcsec : lte::dish_beam_arcsec(freq_hz, beam.dish_m);
  return lte::jy_per_beam_per_kelvin(freq_hz, fwhm);
}

double SpectralAxis::jy_per_kelvin(double freq_hz) const {
  return ltespec::jy_per_kelvin(beam, freq_hz);
}

bool spectrum_channels(const Spectrum& spectrum, std::optional<double> rest_ghz,
                       lte::ChannelGrid& grid, std::string& error) {
  if (spectrum.velocity_band)
    return velocity_channels(spectrum.vmin_kms, spectrum.vmax_kms, spectrum.vchannel_kms,
                             rest_ghz.value_or(0.0) * 1e9, spectrum.convention, grid, error);
  return band_channels(spectrum.fmin_ghz, spectrum.fmax_ghz, spectrum.channel_mhz, grid, error);
}

namespace {

// The band's channels as a FITS axis: equal in frequency, or made in
// velocity, where dnu/dpixel at the first channel is |dnu/dv| there times
// the channel's width in velocity (velocity falls as the pixels go up in
// frequency).
FitsAxis band_axis(const Spectrum& spectrum, const lte::ChannelGrid& grid, double rest_hz) {
  FitsAxis a;
  a.crval_hz = grid.centre(0);
  a.cdelt_hz = grid.width_hz;
  // Radio velocity is linear in frequency, so its channels are equally wide in Hz and keep the
  // plain axis set above.
  if (spectrum.velocity_band && spectrum.convention != lte::VelocityConvention::radio) {
    const double v0 =
        velocity_channel_centre(spectrum.vmin_kms, spectrum.vchannel_kms, grid.count, 0);
    a.ctype = spectrum.convention == lte::VelocityConvention::optical ? "FREQ-W2F" : "FREQ-V2F";
    a.cdelt_hz = lte::hz_per_kms(spectrum.convention, v0, rest_hz) * spectrum.vchannel_kms;
  }
  return a;
}

}  // namespace

bool spectral_axis(const Spectrum& spectrum, const Outputs& outputs, const SpectrumResult& result,
                   const Observed* observed, SpectralAxis& out, std::string& error) {
  out = SpectralAxis{};
  out.convention = spectrum.convention;
  out.eta_mb = spectrum.eta_mb;
  out.beam = spectrum.beam;
  // The band's own velocities are carried over only with a given rest frequency, the one
  // spectrum_channels made them about.
  if (outputs.rest_ghz) {
    out.rest_hz = *outputs.rest_ghz * 1e9;
    out.velocity_band = spectrum.velocity_band;
    out.vmin_kms = spectrum.vmin_kms;
    out.vchannel_kms = spectrum.vchannel_kms;
  } else if (observed && observed->rest_hz) {
    out.rest_hz = observed->rest_hz;
  } else {
    std::size_t reaching = 0;
    // Counts add over components: one line in each of two gives 2, and rest_hz stays unset.
    for (const ComponentSpectrum& c : result.components) reaching += c.lines_reaching;
    if (reaching == 1)
      for (const ComponentSpectrum& c : result.components)
        if (c.lines_reaching == 1) out.rest_hz = c.rest_hz;
  }
  out.fits = observed ? observed->axis
                      : band_axis(spectrum, result.grid, out.rest_hz.value_or(0.0));
  out.x_velocity = spectrum.xaxis == Spectrum::XAxis::velocity ||
                   (spectrum.xaxis == Spectrum::XAxis::automatic && spectrum.velocity_band);
  // Checked last, so `out` is already filled in when this fails.
  if (out.x_velocity && !out.rest_hz) {
    error = "--xaxis velocity: no rest frequency for the velocities: give it with --rest (more "
            "than one line reaches into the band, or none)";
    return false;
  }
  return true;
}

}  // namespace ltespec
