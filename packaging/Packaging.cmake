# Installation and the Debian package: the program under a name of its own, its desktop entry,
# theme icons and AppStream metadata, and CPack's settings for `cpack -G DEB`.
include(GNUInstallDirs)

set(SETUP_APP_ID io.github.qx8840.setup)
set(SETUP_INSTALLED_NAME qx8840-setup)

# The build's executable keeps its name; only the installed copy gets one that cannot clash
# with other programs. install(TARGETS) cannot rename, so the built file is installed as a
# program. It needs no RPATH rewriting (it links only system libraries), and stripping, which
# install(TARGETS) would do for --strip and CPack, is done here.
install(PROGRAMS $<TARGET_FILE:Settings>
        DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME ${SETUP_INSTALLED_NAME})
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${SETUP_INSTALLED_NAME}\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

install(FILES ${CMAKE_CURRENT_LIST_DIR}/${SETUP_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${SETUP_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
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
set(CPACK_PACKAGE_DESCRIPTION
    "Shows a photograph of the QX-8840 board with a highlight ring on each part that may need
setting up or connecting: the pull-up jumper, the USB socket, the digital connectors and the
status light. Each ring opens a popup that explains its part.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program needs are read from the binary by dpkg-shlibdeps, not listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
