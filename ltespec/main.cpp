/*
 * Stores the arguments, then has recio::run_program run ltespec_main, which reads them.
 */
#include "ltespec/ltespec_main.hpp"
#include "recio/record_io.hpp"

int main(int argc, char** argv) {
  ltespec::set_arguments(argc, argv);
  recio::run_program("ltespec", ltespec::ltespec_main);
}
