# Installable packages with CPack: a Debian package on Linux (cpack -G DEB in a build tree
# configured with -DCMAKE_BUILD_TYPE=Release), a ZIP archive elsewhere.
set(CPACK_PACKAGE_NAME "varnok-zelt")
set(CPACK_PACKAGE_VENDOR "Varnok")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configure the keys, lighting and macros of Varnok keyboards")
set(CPACK_PACKAGE_DESCRIPTION
  "Varnok Zelt Compiler sets up the Varnok family of USB mechanical keyboards: what every key does
on four layers, five lighting presets for the key area and the light strip, the keyboard's three
profile slots, the indicator lamps and macros recorded from the keyboard and mouse. A project is
compiled into the keyboard's configuration image and written into the keyboard over USB with
erase, write and verify; lighting can be previewed live. The zeltc command does the same
without the desktop program.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Varnok Zelt Compiler")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/out/")

if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varnok Zelt developers <zelt@varnok.example>" CACHE STRING
    "Maintainer field of the Debian package")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
  set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
  if(ZELT_HOME_PAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZELT_HOME_PAGE}")
  endif()
  # Run-time dependencies come from the libraries the binaries link; the plugins Qt loads at run
  # time (X11 platform, SVG icon engine) ship in those same packages.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Qt's own buttons and file dialogs in Chinese come from Qt's translation catalogues.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qttranslations5-l10n")
  # The Chinese interface and guide need a CJK font; the English one does without.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, udev")
  # Maintainer scripts only reload the udev rules; none of them touches a home folder, so
  # removing or purging the package leaves every user's data folder alone.
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${PROJECT_SOURCE_DIR}/packaging/deb/postinst" "${PROJECT_SOURCE_DIR}/packaging/deb/postrm")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
else()
  set(CPACK_GENERATOR "ZIP")
endif()

include(CPack)
