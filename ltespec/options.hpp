// The command line of ltespec.
#pragma once

#include <span>

#include "cmdline/cli.hpp"
#include "ltespec/request.hpp"

namespace ltespec {

// Reads the arguments (without the program name) into `request`: with
// --model, only the axis-free options (outputs, --rest) go with it and
// the model file is read later (model_file.hpp); otherwise one component
// per FILE, all with the same conditions.  --help and --version win over
// everything else.
cmdline::Parsed parse_options(std::span<const char* const> args, Request& request);

}  // namespace ltespec
