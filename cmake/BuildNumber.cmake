# Writes the source that gives the program its build number (cmake -DSOURCE_DIR=… -DOUT=… -P this file):
# TOVREL_BUILD_NUMBER from the environment when a release build gives one, else the number of commits
# of the source tree. The file is rewritten only when the number changed, so that a build of the same
# commit compiles nothing again.
if(DEFINED ENV{TOVREL_BUILD_NUMBER} AND NOT "$ENV{TOVREL_BUILD_NUMBER}" STREQUAL "")
  set(number "$ENV{TOVREL_BUILD_NUMBER}")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-list --count HEAD
      OUTPUT_VARIABLE number RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT GIT_FOUND OR failed)
    message(FATAL_ERROR "The build number is unknown: build from a git clone or set TOVREL_BUILD_NUMBER.")
  endif()
endif()
if(NOT number MATCHES "^[0-9]+$")
  message(FATAL_ERROR "The build number \"${number}\" is no number.")
endif()
set(content "#include \"data/BuildNumber.h\"\n\nint TovrelBuildNumber()\n{\n    return ${number};\n}\n")
set(previous "")
if(EXISTS ${OUT})
  file(READ ${OUT} previous)
endif()
if(NOT previous STREQUAL content)
  file(WRITE ${OUT} "${content}")
endif()
