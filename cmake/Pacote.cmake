# The Debian package: `cpack -G DEB` in a build folder makes it from the install rules. Its
# dependencies are worked out from the binary by dpkg-shlibdeps; what the program loads at run time
# without linking it (the SQLite driver of Qt) is named by hand.
set(CPACK_PACKAGE_NAME "mirvane")
set(CPACK_PACKAGE_VENDOR "Holvantek")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "YouTube video player and organiser")
# Debian reads the description's lines as they are: each under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Mirvane plays YouTube videos in an embedded web view, searches YouTube and\n\
shows the results beside the player, and keeps videos in a local SQLite\n\
library of libraries and categories, with exchange files, channel imports,\n\
the lists of other players and a compact audio-only window.")
set(CPACK_PACKAGE_CONTACT "Holvantek <mirvane@holvantek.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "video")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MIRVANE_PRODUCT_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (its dialogs and buttons) in the program's language come from qt6-translations-l10n.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qt6-wayland")
set(CPACK_STRIP_FILES ON)
include(CPack)
