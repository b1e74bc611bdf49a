#include "ltespec/fits_output.hpp"

#include <fitsio.h>

#include <cstdlib>

#include "config/build_config.hpp"

namespace ltespec {

namespace {

// The free text of a HISTORY card: 72 characters.
constexpr std::size_t history_width = 72;

void* grow(void* p, std::size_t size) { return std::realloc(p, size); }

}  // namespace

bool fits_bytes(const SpectrumResult& result, const FitsHeader& header, std::string& bytes,
                std::string& error) {
  bytes.clear();
  std::size_t size = 2880;
  void* buffer = std::malloc(size);
  if (!buffer) {
    error = "no memory for the FITS file";
    return false;
  }
  fitsfile* f = nullptr;
  int status = 0;
  fits_create_memfile(&f, &buffer, &size, 2880 * 64, grow, &status);
  long naxes[1] = {static_cast<long>(result.grid.count)};
  fits_create_img(f, DOUBLE_IMG, 1, naxes, &status);
  char bunit[] = "K";
  char ctype[] = "FREQ";
  char cunit[] = "Hz";
  char specsys[] = "LSRK";
  char btype[] = "Brightness temperature";
  char origin[] = "ltespec (rotlines) " ROTLINES_VERSION;
  double crval = result.grid.centre(0);
  double cdelt = result.grid.width_hz;
  double crpix = 1.0;
  fits_write_key(f, TSTRING, "BTYPE", btype, "", &status);
  fits_write_key(f, TSTRING, "BUNIT", bunit, "brightness temperature", &status);
  fits_write_key(f, TSTRING, "CTYPE1", ctype, "frequency", &status);
  fits_write_key(f, TSTRING, "CUNIT1", cunit, "", &status);
  fits_write_key(f, TDOUBLE, "CRVAL1", &crval, "centre of the first channel", &status);
  fits_write_key(f, TDOUBLE, "CDELT1", &cdelt, "channel width", &status);
  fits_write_key(f, TDOUBLE, "CRPIX1", &crpix, "", &status);
  fits_write_key(f, TSTRING, "SPECSYS", specsys, "frequencies in the LSRK frame", &status);
  if (header.rest_hz) {
    double rest = *header.rest_hz;
    fits_write_key(f, TDOUBLE, "RESTFRQ", &rest, "rest frequency, Hz", &status);
  }
  fits_write_key(f, TSTRING, "ORIGIN", origin, "", &status);
  fits_write_date(f, &status);
  for (const std::string& text : header.history) {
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
  const auto length = static_cast<std::size_t>((data_end + 2879) / 2880 * 2880);
  bytes.assign(static_cast<const char*>(buffer), std::min(length, size));
  std::free(buffer);
  return true;
}

}  // namespace ltespec
