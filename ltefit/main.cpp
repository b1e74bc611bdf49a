/*
 * Hands the command line to the ltefit namespace first, then lets recio run ltefit_main under the
 * program's name.
 */
#include "ltefit/ltefit_main.hpp"
#include "recio/record_io.hpp"

int main(int argc, char** argv) {
  ltefit::set_arguments(argc, argv);
  recio::run_program("ltefit", ltefit::ltefit_main);
}
