# Installation (`make install`, through `cmake --install`) and the Debian
# package (`make package`, through CPack): the two programs, the desktop
# entry and its launcher, the icons, the AppStream metadata, the manual
# pages and the documentation, at the usual places under the prefix.
include(GNUInstallDirs)

set(SYLVANE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
# The package's documentation folder, named after the package.
set(sylvane_docdir ${CMAKE_INSTALL_DATADIR}/doc/sylvane)
set(sylvane_generated ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${sylvane_generated})

# The component identifier of the AppStream metadata; the installed file
# bears its name.
set(SYLVANE_APPSTREAM_ID invalid.sylvane.sylvane)
# The Maintainer of the package. The project gives no address for reports
# yet: the address is in the reserved domain .invalid, which says so rather
# than pretend to reach someone. Whoever builds the package for others sets
# their own: cmake -DSYLVANE_MAINTAINER="Name <address>".
set(SYLVANE_MAINTAINER "Sylvane project <no-address-yet@sylvane.invalid>" CACHE STRING
    "The Maintainer of the Debian package: a name and an address")

install(TARGETS sylvane sylvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The whole companion, which sylvane-cli hands the commands that draw
# (cli/everyday_cli.h), in the package's private folder.
install(TARGETS sylvane-cli-figures RUNTIME DESTINATION ${SYLVANE_WHOLE_PROGRAM_DIR})

# The bitmap icon beside the scalable one, drawn from the same file when
# the program is built.
add_executable(icon_png ${SYLVANE_PACKAGING_DIR}/icon_png.cpp)
target_link_libraries(icon_png PRIVATE PkgConfig::Cairo)
set(sylvane_icon_48 ${sylvane_generated}/sylvane-48.png)
add_custom_command(
  OUTPUT ${sylvane_icon_48}
  COMMAND icon_png ${PROJECT_SOURCE_DIR}/data/sylvane.svg 48 ${sylvane_icon_48}
  DEPENDS icon_png ${PROJECT_SOURCE_DIR}/data/sylvane.svg
  COMMENT "Drawing the 48 x 48 icon"
  VERBATIM)

if(SYLVANE_TESTS)
  add_executable(test_packaging ${PROJECT_SOURCE_DIR}/tests/packaging/icon_png_test.cpp)
  target_link_libraries(test_packaging PRIVATE PkgConfig::Cairo GTest::gtest GTest::gtest_main)
  target_compile_definitions(test_packaging PRIVATE SYLVANE_ICON_PNG="$<TARGET_FILE:icon_png>"
                                                    SYLVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_dependencies(test_packaging icon_png)
  gtest_discover_tests(test_packaging DISCOVERY_MODE PRE_TEST)
endif()

# Manual pages and the changelog compressed as Debian wants them: gzip -9n,
# which records neither the file's name nor its time.
set(sylvane_compressed)
foreach(source docs/man/sylvane.1 docs/man/sylvane-cli.1 packaging/changelog README.md)
  get_filename_component(name ${source} NAME)
  set(output ${sylvane_generated}/${name}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/${source} ${output}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND sylvane_compressed ${output})
endforeach()
add_custom_target(sylvane_package_files ALL DEPENDS ${sylvane_icon_48} ${sylvane_compressed})

install(FILES ${PROJECT_SOURCE_DIR}/data/sylvane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${sylvane_icon_48} RENAME sylvane.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
# The types of the family files, so that file managers offer Sylvane for them.
install(FILES ${PROJECT_SOURCE_DIR}/data/sylvane-mime.xml RENAME sylvane.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/data/sylvane.metainfo.xml RENAME ${SYLVANE_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${sylvane_generated}/sylvane.1.gz ${sylvane_generated}/sylvane-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${SYLVANE_PACKAGING_DIR}/copyright ${sylvane_generated}/changelog.gz ${sylvane_generated}/README.md.gz
        DESTINATION ${sylvane_docdir})
# The README's pictures, at the paths it names them by (scripts/check-package
# checks that each one it shows is there).
install(FILES ${PROJECT_SOURCE_DIR}/docs/main-menu.png ${PROJECT_SOURCE_DIR}/docs/results.png
              ${PROJECT_SOURCE_DIR}/docs/figure-martin.png ${PROJECT_SOURCE_DIR}/docs/figure-roux.png
              ${PROJECT_SOURCE_DIR}/docs/family-screen.png
        DESTINATION ${sylvane_docdir}/docs)
# The example files the README's and the manual pages' commands run on:
# the archive and the family files.
install(FILES ${PROJECT_SOURCE_DIR}/docs/examples/Fcourbes.doc ${PROJECT_SOURCE_DIR}/docs/examples/familles.ped
              ${PROJECT_SOURCE_DIR}/docs/examples/fratrie.ped ${PROJECT_SOURCE_DIR}/docs/examples/roux.ped
        DESTINATION ${sylvane_docdir}/examples)

# The desktop entry and its launcher name the programs by their full paths,
# so that the entry works under any prefix, also one outside PATH. The
# prefix is final only when installing (`cmake --install --prefix` may
# change it), so both are written then.
install(CODE "
  set(SYLVANE_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
  set(SYLVANE_STAGE_DIR \"${sylvane_generated}/install\")
  set(SYLVANE_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(SYLVANE_LIBEXECDIR \"${CMAKE_INSTALL_LIBEXECDIR}\")
  set(SYLVANE_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_desktop_entry.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sylvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sylvane project")
set(CPACK_PACKAGE_CONTACT "${SYLVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "genetic counselling: genotype probabilities in a family pedigree")
# The extended description, wrapped within 80 columns as Debian wants it.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Sylvane draws a family pedigree of up to five generations, records who is\n"
    "affected, and estimates by simulation each person's probability of carrying\n"
    "each genotype under the autosomal and X-linked modes of inheritance, with\n"
    "the exact probabilities beside the estimates.\n"
    "\n"
    "sylvane-cli reaches the same archive from a terminal, with exact\n"
    "calculations, seeded runs, JSON or CSV output, PED and JSON exchange,\n"
    "figures in SVG, PDF or PNG and a printable counselling report.\n"
    "\n"
    "The program's screens and texts are in French.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package's dependencies are the shared libraries the programs link, as
# dpkg-shlibdeps finds them, and the font the figures ask for by name: with
# another font in its place they would come out different.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
