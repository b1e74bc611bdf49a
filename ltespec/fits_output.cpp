/*
 * Builds a FITS image of the summed brightness in a growing memory buffer and hands back its
 * bytes. CFITSIO writes into a malloc'ed block through one fitsfile handle: image header first,
 * then the axis, velocity and history cards, then the data. One status variable runs through the
 * calls and is examined once, after the handle is closed. The buffer belongs to this code
 * throughout and is released on both ways out after that.
 */
#include "ltespec/fits_output.hpp"

#include <fitsio.h>

#include <cstdlib>
#include <optional>

#include "config/build_config.hpp"

namespace ltespec {

namespace {

// The free text of a HISTORY card: 72 characters.
constexpr std::size_t history_width = 72;

// CFITSIO calls this when the file outgrows its block, so the block has to come from malloc for
// realloc to take it.
void* grow(void* p, std::size_t size) { return std::realloc(p, size); }

// Picks the comment of the CTYPE1 card; a type not named here is described as plain frequency.
const char* axis_comment(const std::string& ctype) {
  if (ctype == "FREQ-W2F") return "frequency, channels equal in wavelength";
  if (ctype == "FREQ-V2F") return "frequency, channels equal in velocity";
  if (ctype == "FREQ-LOG") return "frequency, logarithmic";
  return "frequency";
}

}  // namespace

bool fits_bytes(const SpectrumResult& result, const FitsHeader& header, std::string& bytes,
                std::string& error) {
  bytes.clear();
  // FITS files are made of 2880-byte blocks, so the buffer starts with room for one.
  std::size_t size = 2880;
  void* buffer = std::malloc(size);
  if (!buffer) {
    error = "no memory for the FITS file";
    return false;
  }
  fitsfile* f = nullptr;
  int status = 0;
  // CFITSIO keeps the addresses of buffer and size and updates both as it grows the block in steps
  // of 64 FITS blocks. Both variables must therefore outlive the handle, and the old pointer value
  // must not be kept.
  fits_create_memfile(&f, &buffer, &size, 2880 * 64, grow, &status);
  long naxes[1] = {static_cast<long>(result.grid.count)};
  // CFITSIO routines that write return at once when status is already nonzero, so after a failure
  // the calls below do nothing and the first error is the one reported.
  fits_create_img(f, DOUBLE_IMG, 1, naxes, &status);
  char bunit[] = "K";
  const SpectralAxis& axis = result.axis;
  // A local copy, because fits_write_key takes a non-const pointer to the value.
  std::string ctype = axis.fits.ctype;
  char cunit[] = "Hz";
  char specsys[] = "LSRK";
  char btype[] = "Brightness temperature";
  char origin[] = "ltespec (rotlines) " ROTLINES_VERSION;
  double crval = axis.fits.crval_hz;
  double cdelt = axis.fits.cdelt_hz;
  double crpix = axis.fits.crpix;
  fits_write_key(f, TSTRING, "BTYPE", btype, "", &status);
  fits_write_key(f, TSTRING, "BUNIT", bunit, "brightness temperature", &status);
  fits_write_key(f, TSTRING, "CTYPE1", ctype.data(), axis_comment(ctype), &status);
  fits_write_key(f, TSTRING, "CUNIT1", cunit, "", &status);
  // Every digit of the axis: 17 significant ones.
  fits_write_key_dbl(f, "CRVAL1", crval, -17, "frequency at CRPIX1", &status);
  fits_write_key_dbl(f, "CDELT1", cdelt, -17,
                     ctype == "FREQ" ? "channel width" : "dnu/dpixel at CRPIX1", &status);
  fits_write_key(f, TDOUBLE, "CRPIX1", &crpix, "", &status);
  fits_write_key(f, TSTRING, "SPECSYS", specsys, "frequencies in the LSRK frame", &status);
  // A rest frequency given in the header wins over the axis's own. With neither, RESTFRQ, VELDEF
  // and VELREF are all left out.
  const std::optional<double> rest_hz = header.rest_hz ? header.rest_hz : axis.rest_hz;
  if (rest_hz) {
    double rest = *rest_hz;
    fits_write_key_dbl(f, "RESTFRQ", rest, -17, "rest frequency, Hz", &status);
    // The convention of the velocities: VELDEF as AIPS and CASA write it
    // ('RADI-LSR', 'OPTI-LSR', 'RELA-LSR'), and VELREF as the WCS readers
    // take it (257 LSR radio, 1 LSR optical; the relativistic one has no
    // code).
    std::string veldef = axis.convention == lte::VelocityConvention::radio     ? "RADI-LSR"
                         : axis.convention == lte::VelocityConvention::optical ? "OPTI-LSR"
                                                                               : "RELA-LSR";
    fits_write_key(f, TSTRING, "VELDEF", veldef.data(), "velocity convention, LSRK", &status);
    if (axis.convention != lte::VelocityConvention::relativistic) {
      int velref = axis.convention == lte::VelocityConvention::radio ? 257 : 1;
      fits_write_key(f, TINT, "VELREF", &velref,
                     axis.convention == lte::VelocityConvention::radio ? "LSR, radio convention"
                                                                       : "LSR, optical convention",
                     &status);
    }
  }
  fits_write_key(f, TSTRING, "ORIGIN", origin, "", &status);
  fits_write_date(f, &status);
  for (const std::string& text : header.history) {
    // Cuts the text into 72-character pieces, so 150 characters give cards of 72, 72 and 6. The
    // test for at == 0 lets an empty text in once, which writes one blank card.
    for (std::size_t at = 0; at < text.size() || at == 0; at += history_width) {
      const std::string part = text.substr(at, history_width);
      fits_write_history(f, part.c_str(), &status);
      if (text.empty()) break;
    }
  }
  std::vector<double> data(result.total_k);
  fits_write_img(f, TDOUBLE, 1, static_cast<LONGLONG>(data.size()), data.data(), &status);
  // The file ends with the padded data of its one HDU.
  LONGLONG head = 0;
  LONGLONG data_start = 0;
  LONGLONG data_end = 0;
  // Flushed before the addresses are asked for, so that the buffer holds the complete unit they
  // describe.
  fits_flush_file(f, &status);
  fits_get_hduaddrll(f, &head, &data_start, &data_end, &status);
  fits_close_file(f, &status);
  if (status != 0) {
    char text[FLEN_STATUS] = {};
    fits_get_errstatus(status, text);
    error = std::string("CFITSIO cannot make the file: ") + text;
    std::free(buffer);
    return false;
  }
  // Rounds the end of the data up to a whole block: 10880 would become 11520, and 11520 stays as
  // it is. The buffer is usually longer than the file because it grows in large steps, so only
  // this length is copied, and never more than size.
  const auto length = static_cast<std::size_t>((data_end + 2879) / 2880 * 2880);
  bytes.assign(static_cast<const char*>(buffer), std::min(length, size));
  std::free(buffer);
  return true;
}

}  // namespace ltespec
