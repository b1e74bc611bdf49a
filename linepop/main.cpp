#include "linepop/linepop_main.hpp"
#include "recio/record_io.hpp"

int main() { return recio::run_program("linepop", linepop::linepop_main); }
