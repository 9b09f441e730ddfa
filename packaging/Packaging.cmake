# Installation and the Debian packages: the program under a name of its own, its desktop entry,
# theme icons and AppStream metadata, and CPack's settings for `cpack -G DEB`.
#
# Two packages, one per install component: `setup` (package qx8840-setup: the settings guide
# that end users install, with the real description and photograph as an example) and `guide`
# (package qx8840-guide: the guide author's tool, its designer's desktop entry and its manual
# page, depending on the same version of qx8840-setup, whose example it starts from and which
# its designer runs). `cmake --install` without a component installs both.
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
        RENAME ${SETUP_INSTALLED_NAME}
        COMPONENT setup)
# The guide author's tool, beside the program under its own name, stripped the same way.
set(SETUP_GUIDE_NAME qx8840-guide)
install(PROGRAMS $<TARGET_FILE:qx8840-guide>
        DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME ${SETUP_GUIDE_NAME}
        COMPONENT guide)
foreach(pair "${SETUP_INSTALLED_NAME}|setup" "${SETUP_GUIDE_NAME}|guide")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 program)
  list(GET pair 1 component)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()"
    COMPONENT ${component})
endforeach()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/${SETUP_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT setup)
# The guide designer (qx8840-guide design) in the application menu under its own entry, with the
# program's icon, which the guide's package has through its dependency on the program's.
set(SETUP_GUIDE_APP_ID io.github.qx8840.guide)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${SETUP_GUIDE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT guide)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${SETUP_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT setup)
# The manual page and the package's changelog are installed compressed, as Debian keeps them.
# gzip -n leaves the name and time out of the header, so the same text always gives the same
# bytes. The changelog's newest entry must name this version: a package whose changelog
# describes another version would mislead whoever reads it.
file(READ ${CMAKE_CURRENT_LIST_DIR}/changelog changelog_text)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
string(REGEX MATCH "^[^\n]*" changelog_head "${changelog_text}")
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

install(FILES ${SETUP_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT setup)
install(FILES ${SETUP_GUIDE_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT guide)
# Debian's place for a package's copyright and changelog: /usr/share/doc/PACKAGE, for each of
# the two packages.
set(SETUP_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SETUP_INSTALLED_NAME})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${SETUP_CHANGELOG} DESTINATION ${SETUP_PACKAGE_DOC_DIR}
        COMPONENT setup)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${SETUP_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SETUP_GUIDE_NAME}
        COMPONENT guide)
# The product's own description and photograph, as the example that a guide of another board
# starts from (qx8840-guide(1) copies them from here). Examples stay uncompressed, as Debian
# leaves them, so that they can be copied and used as they are.
install(FILES ${PROJECT_SOURCE_DIR}/assets/MainForm.form ${PROJECT_SOURCE_DIR}/assets/board.jpg
        DESTINATION ${SETUP_PACKAGE_DOC_DIR}/examples
        COMPONENT setup)

foreach(size IN LISTS SETUP_ICON_SIZES)
  install(FILES ${SETUP_ICON_DIR}/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${SETUP_APP_ID}.png
          COMPONENT setup)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SETUP_INSTALLED_NAME})
set(CPACK_PACKAGE_VENDOR "QX-8840 Setup maintainers")
# A placeholder address on a reserved domain until the project has a public one; set
# -DCPACK_PACKAGE_CONTACT="Name <address>" to put a real one in the packages.
set(CPACK_PACKAGE_CONTACT "QX-8840 Setup maintainers <maintainers@qx8840-setup.invalid>"
    CACHE STRING "Maintainer of the Debian packages")

# One package per component, named and described for itself.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL setup guide)
set(CPACK_DEBIAN_SETUP_PACKAGE_NAME ${SETUP_INSTALLED_NAME})
set(CPACK_DEBIAN_GUIDE_PACKAGE_NAME ${SETUP_GUIDE_NAME})
# Each description's first line is the package's summary; the rest is its long description
# as Debian shows it: lines of at most 79 characters (CPack indents each by one space).
# CPACK_PACKAGE_DESCRIPTION_SUMMARY stays unset: CPack would put it before both.
set(CPACK_COMPONENT_SETUP_DESCRIPTION
    "settings guide for the QX-8840 USB digital I/O board
Shows a photograph of the QX-8840 board with a highlight ring on each part
that may need setting up or connecting: the pull-up jumper, the USB socket,
the digital connectors and the status light. Each ring opens a popup that
explains its part; the pull-up jumper's popup shows the jumper and moves its
cap as a setting is chosen. A help window and a guided tour show the way, and
a technical support window tells how to reach the maker.")
set(CPACK_COMPONENT_GUIDE_DESCRIPTION
    "design, check and preview board descriptions of the QX-8840 settings guide
A tool for whoever writes the settings guide of another board, starting from
the QX-8840's own board description and photograph (installed by the package
qx8840-setup as an example) or from the new board's photograph alone. Its
designer shows the board with its highlight rings to draw, move and resize
with the pointer, the properties of each component, and the problems found
in the description as it is edited, and runs the settings guide on it. The
tool also checks a board description as a compiler checks a source file, one
problem a line with its file, line and column, and draws the windows the
description makes into PNG files with a contact sheet; these two commands
work off screen and need no display.")
# The tool starts from the program's example and shows its result with the program, of the
# same version.
set(CPACK_DEBIAN_GUIDE_PACKAGE_DEPENDS "${SETUP_INSTALLED_NAME} (= ${PROJECT_VERSION})")
# Native Wayland sessions without Xwayland need Qt's Wayland plugin; X11 sessions do not. The
# guide designer is a window on the display as well.
set(CPACK_DEBIAN_SETUP_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_GUIDE_PACKAGE_RECOMMENDS "qt6-wayland")

set(CPACK_STRIP_FILES ON)
# Debian's package checker, lintian, passes both packages with no tag but classifications
# (tests/install/deb_lintian.sh fails on any other). The release builds are hardened as
# Debian's are (the top CMakeLists.txt: fortified functions, full relro with bind-now).

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs need are read from the binaries by dpkg-shlibdeps, not listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Reproducible packages: the same tree gives the same bytes. The archives' member times are the
# newest changelog entry's date (CPack takes SOURCE_DATE_EPOCH for the ar and tar members; one
# set by whoever runs cpack wins), the compressed manual pages and changelog carry no time
# (gzip -n above), and CPack writes the members in sorted order, owned by root.
string(REGEX MATCH "\n -- [^\n]*>  ([^\n]+)" changelog_trailer "${changelog_text}")
set(changelog_date "${CMAKE_MATCH_1}")
execute_process(COMMAND date -u -d "${changelog_date}" +%s
                OUTPUT_VARIABLE SETUP_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE date_result ERROR_QUIET)
if(NOT date_result EQUAL 0 OR NOT SETUP_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "packaging/changelog: the newest entry's trailer has no date that "
                      "'date -d' reads ('${changelog_date}'); it must end in ' -- NAME <ADDRESS>  DATE'")
endif()
set(SETUP_CPACK_PROJECT_CONFIG ${CMAKE_CURRENT_BINARY_DIR}/packaging/CPackProjectConfig.cmake)
file(WRITE ${SETUP_CPACK_PROJECT_CONFIG}
     "# Written by packaging/Packaging.cmake; cpack reads it before making each package.\n"
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
     "  set(ENV{SOURCE_DATE_EPOCH} ${SETUP_SOURCE_DATE_EPOCH})\n"
     "endif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${SETUP_CPACK_PROJECT_CONFIG})
include(CPack)
