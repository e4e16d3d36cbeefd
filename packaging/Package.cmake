# `cpack -G DEB` in the build folder: varnel_<version>_amd64.deb with
# everything `cmake --install` puts under /usr.
set(CPACK_PACKAGE_NAME varnel)
set(CPACK_PACKAGE_VENDOR "Varnel developers")
set(CPACK_PACKAGE_CONTACT "Varnel developers <varnel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "address book with a table of records")
set(CPACK_PACKAGE_DESCRIPTION
  "Varnel is a single-user desktop address book with a Russian interface: one
table of up to 4,999 records (full name, address, telephone, note) kept in a
fixed-size .vdb record file, with search, sorting, a record clipboard,
printing, import from spreadsheets, documents and vCard files and export to
spreadsheets, documents, text and HTML files.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY varnel)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# cpack packs what is built: the program alone is enough, the tests need not
# be (and `cmake --install` never builds).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The modules are loaded from the program's folder at run time; the shared
# libraries they need come into Depends with the program's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# Qt loads its platform plugin and its Russian texts at run time:
# dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
# The program's fonts (Tahoma, MS Sans Serif) and the desktop's opening of
# exported files.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
