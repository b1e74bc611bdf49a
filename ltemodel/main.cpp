/*
 * Stores the arguments first, since ltemodel_main takes none itself.
 */
#include "ltemodel/ltemodel_main.hpp"
#include "recio/record_io.hpp"

int main(int argc, char** argv) {
  ltemodel::set_arguments(argc, argv);
  recio::run_program("ltemodel", ltemodel::ltemodel_main);
}
