# `cmake --build BUILD --target bundle` leaves the installed app folder at BUILD/Pelorin.app:
#   Contents/Info.plist        identifier, version, build and, when set, the update key
#   Contents/MacOS/Pelorin     the desktop application (when it is part of this build)
#   Contents/MacOS/pelorin-cli the command-line converter
#   Contents/MacOS/pelorin-analyse the analysis helper both start
#   Contents/Resources/
# The programs are stripped; their debug information stays beside it, in BUILD/Pelorin.app.debug/.
# With PELORIN_SIGNING_KEY_FILE the folder is sealed with `pelorin-publish seal`, the form the
# updater checks before it installs anything.
set(bundle_dir "${PROJECT_BINARY_DIR}/Pelorin.app")
# An app folder has no package manager to update it: one whose program cannot update itself would
# stay at its version for good.
if(NOT PELORIN_SELF_UPDATE)
  add_custom_target(bundle
    COMMAND ${CMAKE_COMMAND} -E echo "The app folder needs PELORIN_SELF_UPDATE=ON (this build leaves updates to a package manager)"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
  return()
endif()
set(bundle_executables "$<TARGET_FILE:pelorin-cli>" "$<TARGET_FILE:pelorin-analyse>")
set(bundle_depends pelorin-cli pelorin-analyse)
if(TARGET Pelorin)
  list(APPEND bundle_executables "$<TARGET_FILE:Pelorin>")
  list(APPEND bundle_depends Pelorin)
endif()
set(bundle_seal_arguments)
if(NOT PELORIN_SIGNING_KEY_FILE STREQUAL "")
  list(APPEND bundle_depends pelorin-publish)
  set(bundle_seal_arguments
    "-DPUBLISH_PROGRAM=$<TARGET_FILE:pelorin-publish>"
    "-DSIGNING_KEY_FILE=${PELORIN_SIGNING_KEY_FILE}")
endif()

# The executables travel as one argument separated by "|": a ";" would split the argument in two
# and the assembly would see only the first program.
list(JOIN bundle_executables "|" bundle_executable_argument)
add_custom_target(bundle
  COMMAND ${CMAKE_COMMAND}
    "-DBUNDLE_DIR=${bundle_dir}"
    "-DEXECUTABLES=${bundle_executable_argument}"
    "-DBUNDLE_ID=${PELORIN_BUNDLE_ID}"
    "-DVERSION=${PELORIN_VERSION}"
    "-DBUILD=${PELORIN_BUILD}"
    "-DUPDATE_KEY=${PELORIN_UPDATE_KEY}"
    "-DOBJCOPY=${CMAKE_OBJCOPY}"
    ${bundle_seal_arguments}
    -P "${CMAKE_CURRENT_LIST_DIR}/AssembleBundle.cmake"
  DEPENDS ${bundle_depends}
  BYPRODUCTS "${bundle_dir}" "${bundle_dir}.debug"
  COMMENT "Assembling ${bundle_dir}"
  VERBATIM)
