#include "recio/record_io.hpp"
#include "rotlad/rotlad_main.hpp"

int main() { return recio::run_program("rotlad", rotlad::rotlad_main); }
