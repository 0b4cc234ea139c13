# Build settings of the installed app folder and of the updater that replaces it.
set(PELORIN_VERSION "${PROJECT_VERSION}" CACHE STRING
  "Version shown to people (CFBundleShortVersionString of Pelorin.app)")
set(PELORIN_BUILD "1" CACHE STRING
  "Build number, a positive integer; updates are offered only for higher ones (CFBundleVersion)")
set(PELORIN_UPDATE_KEY "" CACHE STRING
  "Base64 Ed25519 public key that updates must be signed with (PelorinUpdateKey); empty: no updates")
set(PELORIN_UPDATE_SERVER "https://updates.pelorin.org/" CACHE STRING
  "Base address of the update server (latest.json and the archives)")
set(PELORIN_SIGNING_KEY_FILE "" CACHE FILEPATH
  "Private key file that seals Pelorin.app (pelorin-publish seal); empty: the app folder is not sealed")

if(NOT PELORIN_BUILD MATCHES "^[1-9][0-9]*$" OR PELORIN_BUILD GREATER 9223372036854775807)
  message(FATAL_ERROR "PELORIN_BUILD must be a positive whole number, not \"${PELORIN_BUILD}\"")
endif()
if(NOT PELORIN_VERSION MATCHES "^[0-9A-Za-z.+-]+$")
  message(FATAL_ERROR "PELORIN_VERSION must be letters, digits, dots, '+' or '-', not \"${PELORIN_VERSION}\"")
endif()
if(NOT PELORIN_UPDATE_KEY STREQUAL "" AND NOT PELORIN_UPDATE_KEY MATCHES "^[A-Za-z0-9+/]+=?$")
  message(FATAL_ERROR "PELORIN_UPDATE_KEY must be the base64 of a 32-byte public key (pelorin-publish public-key)")
endif()
if(NOT PELORIN_UPDATE_SERVER MATCHES "^https://[^ \"]+$")
  message(FATAL_ERROR "PELORIN_UPDATE_SERVER must be an https:// address, not \"${PELORIN_UPDATE_SERVER}\"")
endif()
