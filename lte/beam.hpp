// How much of a Gaussian beam a Gaussian source fills.
#pragma once

namespace lte {

// The beam dilution of a source of FWHM `size` in a beam of FWHM `beam`
// (the same unit): eta = 1 / (1 + (beam/size)^2), which is
// size^2 / (size^2 + beam^2) for every size and beam a double holds; 1/2
// when the source is as large as the beam, 1 for a beam of 0 (a source
// that fills it).
double beam_dilution(double size, double beam);

// The FWHM (arcsec) of the beam of a dish of diameter `dish_m` (metres) at
// `freq_hz`: 1.2 lambda / D.
double dish_beam_arcsec(double freq_hz, double dish_m);

}  // namespace lte
