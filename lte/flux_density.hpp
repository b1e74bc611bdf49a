// Brightness temperature and flux density per beam, in the
// Rayleigh-Jeans form radio observers use: S = 2 k nu^2 Omega_b T / c^2,
// with Omega_b = pi theta^2 / (4 ln 2) the solid angle of a Gaussian beam
// of FWHM theta.  T is the radiation temperature (J), for which the
// relation is exact.
#pragma once

namespace lte {

// The solid angle (sr) of a Gaussian beam of FWHM `fwhm_arcsec`.
double beam_solid_angle(double fwhm_arcsec);

// Jy per beam of FWHM `fwhm_arcsec` for each K of radiation temperature
// at `freq_hz`.
double jy_per_beam_per_kelvin(double freq_hz, double fwhm_arcsec);

}  // namespace lte
