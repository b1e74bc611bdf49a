// Everything the molfile library offers.
#pragma once

#include "molfile/file_text.hpp"
#include "molfile/lamda.hpp"
#include "molfile/molecule.hpp"
#include "molfile/read_file.hpp"
