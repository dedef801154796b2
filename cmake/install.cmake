# Installation (`make install`, through `cmake --install`) and the Debian
# package (`make package`, through CPack): the two programs, the desktop
# entry, the icon and the manual pages, at the usual places under the prefix.
include(GNUInstallDirs)

install(TARGETS sylvane sylvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/sylvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/sylvane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/sylvane.1 ${PROJECT_SOURCE_DIR}/docs/man/sylvane-cli.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sylvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sylvane")
set(CPACK_PACKAGE_CONTACT "Sylvane maintainers <maintainers@users.noreply.c-seed-f7eac921.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "genetic counselling: genotype probabilities in a family pedigree")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Sylvane draws a family pedigree of up to five generations, records who is affected, and\n"
    "estimates by simulation each person's probability of carrying each genotype under the\n"
    "autosomal and X-linked modes of inheritance. sylvane-cli reaches the same archive from a\n"
    "terminal, with exact calculations, seeded runs and JSON or CSV output. In French.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package's dependencies are the shared libraries the programs link,
# as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
