# Build settings of the system package (scripts/package): where the project lives on the web and
# who answers for the package. Read by the metainfo, the man pages and the Debian package.
set(PELORIN_HOMEPAGE "https://pelorin.org/" CACHE STRING "The project's web site (https, ending in /)")
set(PELORIN_SCREENSHOT_URL "${PELORIN_HOMEPAGE}screenshots/" CACHE STRING
  "Where the files of docs/*.png are published (https, ending in /); software centres show them")
set(PELORIN_PACKAGE_MAINTAINER "Pelorin maintainers <maintainers@pelorin.org>" CACHE STRING
  "Maintainer of the Debian package, \"Name <address>\"")
foreach(address PELORIN_HOMEPAGE PELORIN_SCREENSHOT_URL)
  if(NOT ${address} MATCHES "^https://[^ \"<>]+/$")
    message(FATAL_ERROR "${address} must be an https:// address ending in /, not \"${${address}}\"")
  endif()
endforeach()
# No licence has been chosen for Pelorin yet: the metainfo and the copyright file say so.
set(PELORIN_LICENSE "LicenseRef-proprietary")

# The release date in the metainfo, the man pages and the package's changelog: the time of
# SOURCE_DATE_EPOCH when it is set (a reproducible build), else of the configuration.
string(TIMESTAMP PELORIN_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP PELORIN_RELEASE_YEAR "%Y" UTC)
string(TIMESTAMP PELORIN_RELEASE_TIME "%a, %d %b %Y %H:%M:%S +0000" UTC)
