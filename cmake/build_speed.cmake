# What a build from nothing costs (`make test` on a fresh clone): most of
# a compile is spent on the standard library's, GoogleTest's, CLI11's and
# Eigen's headers and on the inline code they bring, paid again in every
# file that includes them.  A unity build compiles the files of a target
# a few at a time, as one translation unit each, so that all of that is
# paid once per batch.  No flag of the programs and libraries changes:
# they keep their optimisation and floating-point options, and each
# unit's dependency file (-MD) still names every header it read.
#
# Files are joined in the order the target lists them.  A file that
# cannot share a unit with its neighbours is named at the end of this
# file and compiled alone.  A file added to a target whose own helper
# (anonymous namespace, static, or a `using` at file scope) meets a name
# of another file of the same target shows as "redefinition of",
# "call of overloaded ... is ambiguous" or "shadows a global
# declaration" in a file that compiles alone: name it there too.
#
# -DROTLINES_UNITY_BUILD=OFF compiles every file alone, as an editor
# of one file may prefer (a change then recompiles only that file).
include_guard(GLOBAL)

option(ROTLINES_UNITY_BUILD "Compile the files of each target a few at a time, as one unit" ON)
# Files of a program or library per unit: larger batches save more, but
# a change recompiles the whole batch at full optimisation.
set(ROTLINES_UNITY_BATCH 8 CACHE STRING "Files of a program or library compiled as one unit")
# The tests are compiled without optimising: one unit per test program.
set(ROTLINES_UNITY_TEST_BATCH 0 CACHE STRING "Files of a test program compiled as one unit (0: all)")

# Every target defined in DIR and the folders below it.
function(rotlines_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    rotlines_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Files compiled alone: SOURCE (relative to the folder of TARGET) and why.
function(rotlines_compile_alone target source)
  if(TARGET ${target})
    get_target_property(dir ${target} SOURCE_DIR)
    set_source_files_properties(${dir}/${source} TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

rotlines_targets_below(${PROJECT_SOURCE_DIR} all_targets)

# The fuzz targets' replays are tests too: a run over a saved corpus takes
# milliseconds, so in a release build they are compiled without
# optimising, as the tests are (the libraries they call keep theirs).
foreach(target IN LISTS all_targets)
  if(target MATCHES "^replay_")
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O0>)
  endif()
endforeach()

if(NOT ROTLINES_UNITY_BUILD)
  return()
endif()

foreach(target IN LISTS all_targets)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY|SHARED_LIBRARY)$")
    continue()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  if(dir MATCHES "^${PROJECT_SOURCE_DIR}/python(/|$)")
    continue()
  elseif(dir MATCHES "^${PROJECT_SOURCE_DIR}/(tests|fuzz)(/|$)")
    set(batch ${ROTLINES_UNITY_TEST_BATCH})
  else()
    set(batch ${ROTLINES_UNITY_BATCH})
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
endforeach()

# Tests: a GoogleTest fixture of a file's own (anonymous namespace) is
# the base of the test classes; GCC warns of that only where the file is
# included, as a unity build includes each file.
foreach(target IN LISTS all_targets)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(type ${target} TYPE)
  if(dir MATCHES "^${PROJECT_SOURCE_DIR}/tests/" AND type STREQUAL "EXECUTABLE")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endforeach()

# Files compiled alone: those that bring names into the whole file
# (`using` at file scope), and those with helpers of their own whose names
# another file of the target, or a header it includes, uses too - so that
# no call can find a name the file does not see when compiled alone.
# toml++ is configured by macros defined before it is included.
rotlines_compile_alone(ltespec_core model_file.cpp)
rotlines_compile_alone(rotlad_core ladder.cpp)
foreach(file line_table.cpp loader.cpp linepop_main.cpp)
  rotlines_compile_alone(linepop_core ${file})
endforeach()
rotlines_compile_alone(recio src/edit_exponent.cpp)
rotlines_compile_alone(recio src/format.cpp)
foreach(file query_output.cpp frequency_digits.cpp partition_table.cpp catalogue.cpp read_file.cpp
             load_model.cpp collisions.cpp data_file_values.cpp file_kind.cpp)
  rotlines_compile_alone(molfile ${file})
endforeach()
foreach(file line.cpp opacity_profile.cpp window_integral.cpp)
  rotlines_compile_alone(lte ${file})
endforeach()
rotlines_compile_alone(ltemodel_core csv_output.cpp)
rotlines_compile_alone(ltemodel_core table_output.cpp)
rotlines_compile_alone(ltemodel_core partition_notes.cpp)
rotlines_compile_alone(molconv_core options.cpp)
rotlines_compile_alone(nltemodel_core nltemodel_main.cpp)
rotlines_compile_alone(nltemodel_core density_plot.cpp)
rotlines_compile_alone(plot stacked.cpp)
foreach(file line_match.cpp measured_file.cpp report.cpp text_output.cpp partition_warnings.cpp json_output.cpp
             diagram_figure.cpp)
  rotlines_compile_alone(rotdiag_core ${file})
endforeach()
rotlines_compile_alone(linepop_tests messages_test.cpp)
foreach(file velocity_test.cpp window_and_beam_test.cpp window_integral_test.cpp line_extremes_test.cpp)
  rotlines_compile_alone(lte_tests ${file})
endforeach()
rotlines_compile_alone(ltespec_tests velocity_axis_test.cpp)
rotlines_compile_alone(ltespec_tests outputs_together_test.cpp)
rotlines_compile_alone(ltespec_tests observed_test.cpp)
rotlines_compile_alone(rotdiag_tests straight_line_fit_test.cpp)
rotlines_compile_alone(rotdiag_tests round_trip_test.cpp)
rotlines_compile_alone(ltefit_tests recovery_test.cpp)
foreach(file lamda_refusal_test.cpp lamda_warning_test.cpp catalogue_cards_test.cpp partition_table_test.cpp data_file_test.cpp)
  rotlines_compile_alone(molfile_tests ${file})
endforeach()
rotlines_compile_alone(nltemodel_tests density_plot_test.cpp)
foreach(file render_test.cpp render_refusal_test.cpp placement_test.cpp)
  rotlines_compile_alone(plot_tests ${file})
endforeach()
foreach(file rotlad_test.cpp linepop_test.cpp ltemodel_test.cpp dialogue_test.cpp)
  rotlines_compile_alone(reliability_tests ${file})
endforeach()
