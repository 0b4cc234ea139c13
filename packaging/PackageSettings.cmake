# Build settings of the system package (scripts/package): where the project lives on the web and
# who answers for the package. Read by the metainfo, the man pages and the Debian package.
set(PELORIN_HOMEPAGE "https://pelorin.org/" CACHE STRING "The project's web site (https, ending in /)")
set(PELORIN_SCREENSHOT_URL "${PELORIN_HOMEPAGE}screenshots/" CACHE STRING
  "Where the files of docs/*.png are published (https, ending in /); software centres show them")
set(PELORIN_BUGTRACKER_URL "${PELORIN_HOMEPAGE}issues/" CACHE STRING "Where problems are reported (https, ending in /)")
set(PELORIN_HELP_URL "${PELORIN_HOMEPAGE}help/" CACHE STRING "The online help (https, ending in /)")
set(PELORIN_VCS_BROWSER_URL "${PELORIN_HOMEPAGE}source/" CACHE STRING
  "Where the sources can be browsed (https, ending in /)")
set(PELORIN_CONTACT_URL "${PELORIN_HOMEPAGE}contact/" CACHE STRING "How to reach the developers (https, ending in /)")
set(PELORIN_PACKAGE_MAINTAINER "Pelorin maintainers <maintainers@pelorin.org>" CACHE STRING
  "Maintainer of the Debian package, \"Name <address>\"")
if(NOT PELORIN_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <([^<> ]+@[^<> ]+)>$")
  message(FATAL_ERROR "PELORIN_PACKAGE_MAINTAINER must read \"Name <address>\", not \"${PELORIN_PACKAGE_MAINTAINER}\"")
endif()
# Software centres tell the maintainer's address when the metainfo needs a change.
set(PELORIN_UPDATE_CONTACT "${CMAKE_MATCH_1}")
foreach(address PELORIN_HOMEPAGE PELORIN_SCREENSHOT_URL PELORIN_BUGTRACKER_URL PELORIN_HELP_URL PELORIN_VCS_BROWSER_URL
        PELORIN_CONTACT_URL)
  if(NOT ${address} MATCHES "^https://[^ \"<>]+/$")
    message(FATAL_ERROR "${address} must be an https:// address ending in /, not \"${${address}}\"")
  endif()
endforeach()
# No licence has been chosen for Pelorin yet: the metainfo and the copyright file say so.
set(PELORIN_LICENSE "LicenseRef-proprietary")

# The release date in the man pages: the date NEWS gives this version (the metainfo's releases
# and the package's changelog come from NEWS too, at build time). The copyright year is that of
# SOURCE_DATE_EPOCH when it is set (a reproducible build), else of the configuration.
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS release_heading REGEX "^Pelorin ${PELORIN_VERSION} \\([0-9-]+\\)$")
if(NOT release_heading MATCHES "\\(([0-9]+-[0-9]+-[0-9]+)\\)$")
  message(FATAL_ERROR "NEWS has no entry \"Pelorin ${PELORIN_VERSION} (YYYY-MM-DD)\": add one for this version")
endif()
set(PELORIN_RELEASE_DATE "${CMAKE_MATCH_1}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/NEWS)
string(TIMESTAMP PELORIN_RELEASE_YEAR "%Y" UTC)
