// Everything the molfile library offers.
#pragma once

#include "molfile/lamda.hpp"
#include "molfile/molecule.hpp"
#include "molfile/read_file.hpp"
