/*
 * Stores the command line before recio::run_program starts nltemodel_main, which reads it.
 */
#include "nltemodel/nltemodel_main.hpp"
#include "recio/record_io.hpp"

int main(int argc, char** argv) {
  nltemodel::set_arguments(argc, argv);
  recio::run_program("nltemodel", nltemodel::nltemodel_main);
}
