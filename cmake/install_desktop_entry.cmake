# Run when installing (install(SCRIPT) of install.cmake), once the prefix is
# final: writes the desktop entry and its launcher with the full paths of
# the launcher and of the program under that prefix, then installs them (and,
# at the prefix /usr, the package's lintian overrides).
# install.cmake sets SYLVANE_SOURCE_DIR, SYLVANE_STAGE_DIR and the folders
# SYLVANE_BINDIR, SYLVANE_LIBEXECDIR and SYLVANE_DATADIR (relative to the
# prefix, or absolute).
foreach(dir BINDIR LIBEXECDIR DATADIR)
  if(IS_ABSOLUTE "${SYLVANE_${dir}}")
    set(full_${dir} "${SYLVANE_${dir}}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${SYLVANE_${dir}}")
  endif()
endforeach()

set(SYLVANE_PROGRAM "${full_BINDIR}/sylvane")
set(SYLVANE_LAUNCHER "${full_LIBEXECDIR}/sylvane/start-in-home")
foreach(path SYLVANE_PROGRAM SYLVANE_LAUNCHER)
  # A desktop entry's Exec line and the launcher's exec line would need
  # quoting for such characters; no prefix in use has them.
  if("${${path}}" MATCHES "[ \t\"'\\\\$`%]")
    message(FATAL_ERROR "sylvane: the install path ${${path}} has a blank, a quote or another special character")
  endif()
endforeach()

configure_file("${SYLVANE_SOURCE_DIR}/packaging/start-in-home.in" "${SYLVANE_STAGE_DIR}/start-in-home" @ONLY)
configure_file("${SYLVANE_SOURCE_DIR}/data/sylvane.desktop.in" "${SYLVANE_STAGE_DIR}/sylvane.desktop" @ONLY)
file(INSTALL DESTINATION "${full_LIBEXECDIR}/sylvane" TYPE PROGRAM FILES "${SYLVANE_STAGE_DIR}/start-in-home")
file(INSTALL DESTINATION "${full_DATADIR}/applications" TYPE FILE FILES "${SYLVANE_STAGE_DIR}/sylvane.desktop")

# The package's notes to lintian belong to the system's packages alone, at
# the prefix /usr.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  file(INSTALL DESTINATION "${full_DATADIR}/lintian/overrides" TYPE FILE
       FILES "${SYLVANE_SOURCE_DIR}/packaging/lintian-overrides" RENAME sylvane)
endif()
