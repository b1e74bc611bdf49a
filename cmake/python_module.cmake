# Finds what the Python module `rotlines` is built with: the
# distribution's Python 3 with its headers (python3-dev), pybind11
# (pybind11-dev) and numpy (python3-numpy), and what its tests run with
# (python3-pytest).  The interpreter is the distribution's /usr/bin/python3
# where there is one, whatever else PATH holds (a pyenv or a virtual
# environment without these packages); ROTLINES_PYTHON_EXECUTABLE names
# another.
#
# Sets ROTLINES_HAVE_PYTHON (the module can be built),
# ROTLINES_PYTHON_EXECUTABLE, ROTLINES_PYTHON_INSTALL_DIR (where the
# package installs it: the distribution's dist-packages) and, when
# something is missing, ROTLINES_PYTHON_LINE: one line naming the packages
# to install.  ROTLINES_PYTEST_MISSING: the module can be built, but not
# tested.
option(ROTLINES_PYTHON "Build the Python module rotlines" ON)
set(ROTLINES_HAVE_PYTHON OFF)
set(ROTLINES_PYTHON_LINE "")
set(ROTLINES_PYTEST_MISSING OFF)
if(NOT ROTLINES_PYTHON)
  return()
endif()

if(NOT ROTLINES_PYTHON_EXECUTABLE)
  if(EXISTS /usr/bin/python3)
    set(ROTLINES_PYTHON_EXECUTABLE /usr/bin/python3 CACHE FILEPATH
        "the Python 3 of the module (default: the distribution's /usr/bin/python3)" FORCE)
  else()
    find_program(ROTLINES_PYTHON_EXECUTABLE python3)
  endif()
endif()

set(missing "")
if(NOT ROTLINES_PYTHON_EXECUTABLE)
  list(APPEND missing python3 python3-dev)
else()
  set(Python_EXECUTABLE ${ROTLINES_PYTHON_EXECUTABLE})
  find_package(Python 3.9 QUIET COMPONENTS Interpreter Development.Module)
  if(NOT Python_Development.Module_FOUND)
    list(APPEND missing python3-dev)
  endif()
  set(PYBIND11_FINDPYTHON ON)
  find_package(pybind11 2.6 QUIET CONFIG)
  if(NOT pybind11_FOUND)
    list(APPEND missing pybind11-dev)
  endif()
  # Imported by the module; its tests also import pytest.
  foreach(pair numpy:python3-numpy pytest:python3-pytest)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 module)
    list(GET pair 1 package)
    execute_process(COMMAND ${ROTLINES_PYTHON_EXECUTABLE} -c "import ${module}"
                    RESULT_VARIABLE found OUTPUT_QUIET ERROR_QUIET)
    if(NOT found EQUAL 0)
      if(module STREQUAL "pytest")
        set(ROTLINES_PYTEST_MISSING ON)
      else()
        list(APPEND missing ${package})
      endif()
    endif()
  endforeach()
endif()

if(missing STREQUAL "")
  set(ROTLINES_HAVE_PYTHON ON)
  # The distribution's own folder for Python 3 packages, the same for
  # every Python 3 version it carries.
  set(ROTLINES_PYTHON_INSTALL_DIR lib/python3/dist-packages)
else()
  list(JOIN missing " " names)
  set(ROTLINES_PYTHON_LINE
      "rotlines: the Python module rotlines not built, tests not built: install the packages ${names} (bash tools/install_deps.sh)")
  message(NOTICE "${ROTLINES_PYTHON_LINE}")
endif()
