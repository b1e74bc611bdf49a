#include "linepop/tables.hpp"

namespace linepop {

Spectrum spectrum;

}  // namespace linepop
