# The Debian package, made by "cmake --build <build> --target package" (or cpack in the build
# folder): brevane_<version>_amd64.deb, installing under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brevane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${BREVANE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "live results of a sports event on a screen for the public")
# Lines of at most 80 characters, as Debian's tools show them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Brevane shows the live results of a sports event, such as a running race, on"
  "a second monitor, a big screen or a projector. It connects to the timing"
  "software, receives its result lines and decides what is shown and when. It is"
  "run from its tray icon, beside the timing software."
  "brevane-feed, a stand-in for the timing software, serves generated or"
  "recorded result lines.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BREVANE_HOMEPAGE})
# Libraries from the binaries; Qt's platform plugins are loaded at run time, so no link names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The fonts the default layout is drawn with, Qt's own texts in French, and a viewer for the help.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core, qt6-translations-l10n, xdg-utils")
set(CPACK_STRIP_FILES ON)
# Quick to make, so that ./test.sh can make the package every time.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
