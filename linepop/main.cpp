/*
 * Runs the dialogue when there are no arguments; otherwise the exit status comes from
 * cmdline::answer_arguments.
 */
#include "cmdline/dialogue_arguments.hpp"
#include "linepop/help_text.hpp"
#include "linepop/linepop_main.hpp"
#include "recio/record_io.hpp"

int main(int argc, char** argv) {
  if (argc > 1) return cmdline::answer_arguments(argc, argv, "linepop", linepop::help_text);
  recio::run_program("linepop", linepop::linepop_main);
}
