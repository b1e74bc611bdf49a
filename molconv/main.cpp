/*
 * Hands the process's arguments to molconv::run and returns its status.
 */
#include "molconv/molconv_main.hpp"

int main(int argc, char** argv) { return molconv::run(argc, argv); }
