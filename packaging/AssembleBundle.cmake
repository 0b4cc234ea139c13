# Run by the `bundle` target (cmake -P): assembles the app folder beside its final place, seals
# it when a key file is given, and only then puts it in place of the previous one.
foreach(required BUNDLE_DIR EXECUTABLES BUNDLE_ID VERSION BUILD)
  if("${${required}}" STREQUAL "")
    message(FATAL_ERROR "AssembleBundle.cmake needs -D${required}=...")
  endif()
endforeach()

string(REPLACE "|" ";" EXECUTABLES "${EXECUTABLES}")

function(xml_escaped out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(work "${BUNDLE_DIR}.assembling")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/Contents/MacOS" "${work}/Contents/Resources")

# The programs travel without their debug information, which is most of their size; it is kept
# beside the folder (BUNDLE_DIR.debug/NAME.debug), for gdb's `symbol-file`, and never shipped.
set(debug_dir "${BUNDLE_DIR}.debug")
file(REMOVE_RECURSE "${debug_dir}")
file(MAKE_DIRECTORY "${debug_dir}")
foreach(executable IN LISTS EXECUTABLES)
  file(COPY "${executable}" DESTINATION "${work}/Contents/MacOS"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  if(NOT "${OBJCOPY}" STREQUAL "")
    get_filename_component(name "${executable}" NAME)
    set(shipped "${work}/Contents/MacOS/${name}")
    execute_process(COMMAND "${OBJCOPY}" --only-keep-debug "${shipped}" "${debug_dir}/${name}.debug"
      COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${OBJCOPY}" --strip-debug --strip-unneeded "${shipped}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

set(entries "")
foreach(pair
    "CFBundleExecutable=Pelorin"
    "CFBundleIdentifier=${BUNDLE_ID}"
    "CFBundleName=Pelorin"
    "CFBundlePackageType=APPL"
    "CFBundleShortVersionString=${VERSION}"
    "CFBundleVersion=${BUILD}"
    "PelorinUpdateKey=${UPDATE_KEY}")
  string(FIND "${pair}" "=" split)
  string(SUBSTRING "${pair}" 0 ${split} key)
  math(EXPR value_start "${split} + 1")
  string(SUBSTRING "${pair}" ${value_start} -1 value)
  if(value STREQUAL "")
    continue()
  endif()
  xml_escaped(value "${value}")
  string(APPEND entries "\t<key>${key}</key>\n\t<string>${value}</string>\n")
endforeach()
file(WRITE "${work}/Contents/Info.plist"
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n${entries}</dict>\n</plist>\n")

if(DEFINED SIGNING_KEY_FILE AND NOT SIGNING_KEY_FILE STREQUAL "")
  execute_process(COMMAND "${PUBLISH_PROGRAM}" seal --key "${SIGNING_KEY_FILE}" "${work}"
    RESULT_VARIABLE sealed)
  if(NOT sealed EQUAL 0)
    file(REMOVE_RECURSE "${work}")
    message(FATAL_ERROR "Could not seal ${BUNDLE_DIR} with ${SIGNING_KEY_FILE}")
  endif()
endif()

file(REMOVE_RECURSE "${BUNDLE_DIR}")
file(RENAME "${work}" "${BUNDLE_DIR}")
