# Installs the viewer as a desktop program (GNUInstallDirs): both executables to bin, the data
# files and the manual to share/vKX7300 (where the installed program looks for them), the
# desktop entry with its icons, the AppStream metainfo, the man pages and the bash completions.
include(GNUInstallDirs)

# The desktop entry, the icons and the metainfo are all named after this id.
set(KX_APP_ID org.kx7300.Viewer)
set(KX_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/vKX7300)
set(kx_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(kx_generated ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS vKX7300 kx7300-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The panel picture and its code maps as the build draws them; the default configuration from
# the sources (the copy beside the built program is the developer's own).
install(FILES ${KX_BIN_DIR}/vKX7300panel.jpg ${KX_BIN_DIR}/vKX7300panel.bmp
              ${KX_BIN_DIR}/vKX7300lcd.PB2 ${KX_BIN_DIR}/vKX7300key.PB2
        DESTINATION ${KX_INSTALL_DATADIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${KX_INSTALL_DATADIR} FILES_MATCHING PATTERN "*.ini")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${KX_INSTALL_DATADIR}/docs PATTERN "*.md" EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE RENAME copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vkx7300)
# The package's changelog, compressed as Debian keeps it (gzip -9n: no name, no time stamp).
add_custom_command(OUTPUT ${kx_generated}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kx_generated}
  COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" sh ${kx_packaging}/changelog ${kx_generated}/changelog.gz
  DEPENDS ${kx_packaging}/changelog
  COMMENT "Compressing the package changelog"
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${kx_generated}/changelog.gz)
install(FILES ${kx_generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vkx7300)

configure_file(${kx_packaging}/vKX7300.desktop.in ${kx_generated}/${KX_APP_ID}.desktop @ONLY)
configure_file(${kx_packaging}/vKX7300.metainfo.xml.in ${kx_generated}/${KX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${kx_generated}/${KX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kx_generated}/${KX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(kx_icons ${CMAKE_SOURCE_DIR}/src/shell/ui/resources)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${kx_icons}/appicon-${size}.png RENAME ${KX_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${kx_icons}/appicon.svg RENAME ${KX_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# One completion script serves both programs; bash-completion loads it by the command's name.
foreach(program vKX7300 kx7300-sim)
  install(FILES ${kx_packaging}/completions/kx7300.bash RENAME ${program}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endforeach()

# Man pages: scdoc sources, turned into roff and compressed as Debian keeps them.
find_program(KX_SCDOC scdoc)
if(KX_SCDOC)
  set(kx_man_pages)
  foreach(page vKX7300.1 kx7300-sim.1)
    set(source ${kx_packaging}/man/${page}.scd)
    set(roff ${kx_generated}/man/${page})
    add_custom_command(OUTPUT ${roff} ${roff}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${kx_generated}/man
      COMMAND sh ${kx_packaging}/man/render.sh ${KX_SCDOC} ${source} ${roff}
      DEPENDS ${source} ${kx_packaging}/man/render.sh
      COMMENT "Writing the man page ${page}"
      VERBATIM)
    list(APPEND kx_man_pages ${roff})
    install(FILES ${roff}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${kx_man_pages})
else()
  message(WARNING "scdoc not found: the man pages are not built (Debian package scdoc)")
endif()
