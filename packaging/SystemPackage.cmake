# What a system-wide installation holds besides the programs: the man pages, the bash completion
# of pelorin-cli and the package's documentation; and the Debian package of all of it
# (`cpack -G DEB` in the build folder, which scripts/package runs).

# Man pages: written once in roff (docs/man/*.1.in), given the version and date, compressed as
# Debian wants them (gzip -9n: no name or time inside, so the package is reproducible).
find_program(GZIP gzip REQUIRED)
# pelorin-publish's page is made for the build folder only, as its program is not installed.
set(man_pages pelorin-cli pelorin-publish)
if(TARGET Pelorin)
  list(APPEND man_pages pelorin)
endif()
set(man_outputs)
foreach(page IN LISTS man_pages)
  set(roff ${PROJECT_BINARY_DIR}/docs/man/${page}.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in ${roff} @ONLY)
  add_custom_command(OUTPUT ${roff}.gz
    COMMAND ${GZIP} -9nf --keep ${roff}
    DEPENDS ${roff}
    VERBATIM)
  list(APPEND man_outputs ${roff}.gz)
  if(NOT page STREQUAL "pelorin-publish")
    install(FILES ${roff}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_outputs})

install(FILES ${PROJECT_SOURCE_DIR}/packaging/completion/pelorin-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

set(package_doc ${PROJECT_BINARY_DIR}/packaging/doc)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${package_doc}/copyright @ONLY)
# The changelog: an entry per release of NEWS, dated as NEWS dates it.
add_custom_command(OUTPUT ${package_doc}/changelog.Debian.gz
  COMMAND pelorin-desktop-files changelog ${PROJECT_SOURCE_DIR}/NEWS ${PELORIN_VERSION} ${PELORIN_BUILD}
          ${PELORIN_PACKAGE_MAINTAINER} ${package_doc}/changelog.Debian
  COMMAND ${GZIP} -9nf --keep ${package_doc}/changelog.Debian
  DEPENDS pelorin-desktop-files ${PROJECT_SOURCE_DIR}/NEWS
  VERBATIM)
add_custom_target(package_doc ALL DEPENDS ${package_doc}/changelog.Debian.gz)
install(FILES ${package_doc}/copyright ${package_doc}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pelorin)
# A stripped program keeps the compiler's .comment notes, which Debian's own strip removes; this
# runs after every program's install rule (they come first in the tree).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${CMAKE_INSTALL_BINDIR}/pelorin ${CMAKE_INSTALL_BINDIR}/pelorin-cli
                    ${CMAKE_INSTALL_LIBEXECDIR}/pelorin/pelorin-analyse)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# Findings of lintian that are known not to apply, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME pelorin)
# The upstream changelog, as Debian names it.
add_custom_command(OUTPUT ${package_doc}/changelog.gz
  COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/NEWS > ${package_doc}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/NEWS)
add_custom_target(package_news ALL DEPENDS ${package_doc}/changelog.gz)
install(FILES ${package_doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pelorin)

# The Debian package. Its version is PELORIN_VERSION, and the build number is the Debian revision,
# so a rebuild with a higher PELORIN_BUILD upgrades an installed one.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelorin)
set(CPACK_PACKAGE_VERSION ${PELORIN_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PELORIN_BUILD})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PELORIN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert audio and video files in batches")
# One line of the extended description per line here, each under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Pelorin converts batches of audio and video files into eighteen formats"
  "with ffmpeg: drop files or folders on its window, pick a format and a"
  "quality preset, choose where the results go and press Convert. Several"
  "conversions run at once with live progress; nothing is ever overwritten"
  "and unfinished outputs are deleted."
  ""
  "pelorin-cli runs the same conversions from the command line.")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PELORIN_HOMEPAGE})
# The libraries the programs link come from dpkg-shlibdeps; what they start or load at run time is
# named here: ffmpeg and ffprobe do the work, and the icons are SVG (Qt's SVG plugins).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg, libqt6svg6")
# A native window on Wayland sessions, the themed icons, Qt's own texts in the user's language and
# the sounds at the end of a batch.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, adwaita-icon-theme, qt6-translations-l10n, sound-theme-freedesktop")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Directories a package creates are 0755 whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
