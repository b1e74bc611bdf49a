/*
 * Hands over the arguments before giving rotdiag_main to recio::run_program.
 */
#include "recio/record_io.hpp"
#include "rotdiag/rotdiag_main.hpp"

int main(int argc, char** argv) {
  rotdiag::set_arguments(argc, argv);
  recio::run_program("rotdiag", rotdiag::rotdiag_main);
}
