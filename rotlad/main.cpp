/*
 * Hands arguments to the shared command line code, or without them runs the dialogue.
 */
#include "cmdline/dialogue_arguments.hpp"
#include "recio/record_io.hpp"
#include "rotlad/help_text.hpp"
#include "rotlad/rotlad_main.hpp"

int main(int argc, char** argv) {
  if (argc > 1) return cmdline::answer_arguments(argc, argv, "rotlad", rotlad::help_text);
  recio::run_program("rotlad", rotlad::rotlad_main);
}
