#include "linepop/linepop_main.hpp"

#include "linepop/line_table.hpp"
#include "linepop/populations.hpp"
#include "linepop/tables.hpp"
#include "recio/record_io.hpp"

namespace linepop {

namespace {

// Run variables, alive for the whole run.
recio::Text<80> datafile;  // data file name as answered
double tx = 0.0;           // excitation temperature, K
recio::Text<80> report;    // report file name as answered
double partfn = 0.0;       // partition function
LevelTable pop;            // fractional population of each level
TransitionTable nu_per_w;  // upper-level column density per unit intensity
double rmax = 0.0;         // largest pop(upper) / nu_per_w

using recio::stdin_unit;
using recio::stdout_unit;

void ask_data_file() {
  recio::write_list(stdout_unit, {" Molecular transition data file ? "});
  recio::read_name(stdin_unit, datafile);
}

void ask_temperature() {
  recio::write_list(stdout_unit, {" Excitation temperature ?"});
  recio::read_list(stdin_unit, {&tx});
  // No population is defined at 0 K; any other value, negative ones
  // included (inverted populations), is used as it stands.
  if (tx == 0.0)
    recio::refuse(recio::failure_status, "standard input:%ld: the excitation temperature must not be 0",
                  recio::record_number(stdin_unit));
}

void ask_report_file() {
  recio::write_list(stdout_unit, {" Output file ? "});
  recio::read_name(stdin_unit, report);
}

// Data file name, temperature, an empty record, partition function.
void write_report_head() {
  recio::write_text(report_unit, datafile.view());
  recio::write_list(report_unit, {" Tx = ", tx});
  recio::write_list(report_unit);
  recio::write_list(report_unit, {" Partition function = ", partfn});
}

}  // namespace

void linepop_main() {
  ask_data_file();
  ask_temperature();
  ask_report_file();

  getspec(datafile);  // a file that cannot be used stops the run here

  recio::open_unit(report_unit, report.view(), recio::Status::unknown);
  partfn = partition_function(tx);
  write_report_head();
  populations(tx, partfn, pop);

  rmax = column_densities(pop, nu_per_w);
  write_table_head(rmax);
  write_rows(tx, pop, nu_per_w, rmax);

  recio::close_unit(report_unit);
  recio::stop_run();
}

}  // namespace linepop
