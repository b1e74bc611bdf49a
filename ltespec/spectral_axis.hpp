// What the outputs know of the axis beyond the channels' frequencies: the
// rest frequency the velocities refer to and their convention, the
// channels' velocities when the band was given in velocity, the
// main-beam efficiency, and the beam that turns a brightness into a flux
// density.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "lte/channel_average.hpp"
#include "lte/spectrum.hpp"
#include "lte/velocity.hpp"
#include "ltespec/request.hpp"

namespace ltespec {

struct SpectrumResult;
struct Observed;

// The channels as a FITS spectral axis (WCS paper III), pixel 1 the
// first channel (the lowest frequency): CTYPE1 'FREQ' for channels equal
// in frequency, 'FREQ-W2F' for channels equal in wavelength (optical
// velocity), 'FREQ-V2F' for channels equal in relativistic velocity,
// 'FREQ-LOG' for a logarithmic axis.  CRVAL1 and CDELT1 in Hz: the
// frequency at pixel CRPIX1 and dnu/dpixel there.
struct FitsAxis {
  std::string ctype = "FREQ";
  double crval_hz = 0;
  double cdelt_hz = 0;
  double crpix = 1;
};

struct SpectralAxis {
  std::optional<double> rest_hz;  // the v_kms column, RESTFRQ, the plot's velocity axis
  lte::VelocityConvention convention = lte::VelocityConvention::radio;
  bool velocity_band = false;     // the channels were made in velocity (--vband)
  double vmin_kms = 0, vchannel_kms = 0;
  std::optional<double> eta_mb;   // the ta_k column: T_A* = eta_mb T_mb
  lte::Beam beam;                 // the s_jy_beam column, when it has a size
  bool x_velocity = false;        // the plot against velocity
  FitsAxis fits;                  // the channels as a FITS axis

  // The velocity of the centre of channel `i` (rest_hz known): as the
  // band was written when it was given in velocity, else through the
  // frequency of the channel's centre.
  double velocity_kms(const lte::ChannelGrid& grid, std::size_t i) const;

  bool flux_density() const { return beam.fwhm_arcsec > 0.0 || beam.dish_m > 0.0; }

  // Jy per beam for each K of brightness at `freq_hz`.
  double jy_per_kelvin(double freq_hz) const;
};

// Jy per beam for each K of brightness at `freq_hz`, for a fixed beam or
// a dish's.
double jy_per_kelvin(const lte::Beam& beam, double freq_hz);

// The channels of a band: --band and --channel, or --vband and
// --vchannel about `rest_ghz` (axis.hpp).  False with `error` set.
bool spectrum_channels(const Spectrum& spectrum, std::optional<double> rest_ghz,
                       lte::ChannelGrid& grid, std::string& error);

// The axis of a computed spectrum, on the band's channels or on those of
// `observed` (null for none).  Its rest frequency is the one given
// (--rest), else the observed FITS file's RESTFRQ, else that of the one
// line reaching into the band, if only one does.  False with `error` set
// when the plot is asked for against velocity and no rest frequency is
// known.
bool spectral_axis(const Spectrum& spectrum, const Outputs& outputs, const SpectrumResult& result,
                   const Observed* observed, SpectralAxis& out, std::string& error);

}  // namespace ltespec
