# Installation and the Debian package: the program under a name of its own, its desktop entry,
# theme icons and AppStream metadata, and CPack's settings for `cpack -G DEB`.
include(GNUInstallDirs)

set(SETUP_APP_ID io.github.qx8840.setup)
set(SETUP_INSTALLED_NAME qx8840-setup)

# The build's executable keeps its name; only the installed copy gets one that cannot clash
# with other programs. install(TARGETS) cannot rename, so the built file is installed as a
# program. It needs no RPATH rewriting (it links only system libraries), and stripping, which
# install(TARGETS) would do for --strip and CPack, is done here, the compiler's version notes
# (.comment, .note) included, as Debian's own packaging tools strip them.
install(PROGRAMS $<TARGET_FILE:Settings>
        DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME ${SETUP_INSTALLED_NAME})
# The guide author's tool, beside the program under its own name, stripped the same way.
set(SETUP_GUIDE_NAME qx8840-guide)
install(PROGRAMS $<TARGET_FILE:qx8840-guide>
        DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME ${SETUP_GUIDE_NAME})
foreach(program ${SETUP_INSTALLED_NAME} ${SETUP_GUIDE_NAME})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/${SETUP_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${SETUP_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The manual page and the package's changelog are installed compressed, as Debian keeps them.
# gzip -n leaves the name and time out of the header, so the same text always gives the same
# bytes. The changelog's newest entry must name this version: a package whose changelog
# describes another version would mislead whoever reads it.
file(READ ${CMAKE_CURRENT_LIST_DIR}/changelog changelog_head LIMIT 200)
string(REGEX MATCH "^[^\n]*" changelog_head "${changelog_head}")
if(NOT changelog_head MATCHES "^${SETUP_INSTALLED_NAME} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${changelog_head}'; its newest entry must be "
                      "'${SETUP_INSTALLED_NAME} (${PROJECT_VERSION})'")
endif()
set(SETUP_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/packaging)
set(SETUP_MANPAGE ${SETUP_DOC_DIR}/${SETUP_INSTALLED_NAME}.1.gz)
set(SETUP_GUIDE_MANPAGE ${SETUP_DOC_DIR}/${SETUP_GUIDE_NAME}.1.gz)
set(SETUP_CHANGELOG ${SETUP_DOC_DIR}/changelog.gz)
foreach(pair "${SETUP_INSTALLED_NAME}.1|${SETUP_MANPAGE}" "${SETUP_GUIDE_NAME}.1|${SETUP_GUIDE_MANPAGE}"
             "changelog|${SETUP_CHANGELOG}")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SETUP_DOC_DIR}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${CMAKE_CURRENT_LIST_DIR}/${source} ${output}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
endforeach()
add_custom_target(setup_package_docs ALL DEPENDS ${SETUP_MANPAGE} ${SETUP_GUIDE_MANPAGE} ${SETUP_CHANGELOG})

install(FILES ${SETUP_MANPAGE} ${SETUP_GUIDE_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Debian's place for a package's copyright and changelog: /usr/share/doc/PACKAGE.
set(SETUP_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SETUP_INSTALLED_NAME})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${SETUP_CHANGELOG} DESTINATION ${SETUP_PACKAGE_DOC_DIR})

foreach(size IN LISTS SETUP_ICON_SIZES)
  install(FILES ${SETUP_ICON_DIR}/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${SETUP_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SETUP_INSTALLED_NAME})
set(CPACK_PACKAGE_VENDOR "QX-8840 Setup maintainers")
# A placeholder address on a reserved domain until the project has a public one; set
# -DCPACK_PACKAGE_CONTACT="Name <address>" to put a real one in the package.
set(CPACK_PACKAGE_CONTACT "QX-8840 Setup maintainers <maintainers@qx8840-setup.invalid>"
    CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "settings guide for the QX-8840 USB digital I/O board")
# The long description as Debian shows it: lines of at most 79 characters (CPack indents each
# by one space in the control file).
set(CPACK_PACKAGE_DESCRIPTION
    "Shows a photograph of the QX-8840 board with a highlight ring on each part
that may need setting up or connecting: the pull-up jumper, the USB socket,
the digital connectors and the status light. Each ring opens a popup that
explains its part; the pull-up jumper's popup shows the jumper and moves its
cap as a setting is chosen. A help window and a guided tour show the way, and
a technical support window tells how to reach the maker.
.
The package also holds qx8840-guide, a tool for whoever writes the guide of
another board: it checks a board description and previews its windows, off
screen.")
set(CPACK_STRIP_FILES ON)
# Debian's package checker, lintian, passes the package with no error and no warning
# (tests/install/deb_lintian.sh fails on either). Two informational tags remain, both about the
# compiler and linker flags, which are the project's own rather than dpkg-buildflags':
# - hardening-no-fortify-functions: the build does not define _FORTIFY_SOURCE. The tests' second
#   build runs under AddressSanitizer, which does not go together with fortified functions, so
#   the flag would have to differ between the builds; left for a decision on the build flags.
# - hardening-no-bindnow: the program is not linked with -z now, which would resolve every Qt
#   symbol before main and so add to the start-up that bench_launch measures. The GOT stays
#   partly writable (relro without bindnow).

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program needs are read from the binary by dpkg-shlibdeps, not listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
