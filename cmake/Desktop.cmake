# Desktop integration: the desktop entry, the application icon (the SVG, and
# PNG sizes when rsvg-convert is there to render them), the AppStream
# metainfo, the thesaurus file type and the manual pages.
set(KZV_APP_ID cz.kzv.Manager)
set(KZV_SOURCE_ICON ${CMAKE_SOURCE_DIR}/data/icons/${KZV_APP_ID}.svg)
set(KZV_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(KZV_INSTALL_ICON ${CMAKE_INSTALL_FULL_DATADIR}/icons/hicolor/scalable/apps/${KZV_APP_ID}.svg)

# The program looks for its icon and catalogs beside itself first.
file(RELATIVE_PATH KZV_RELATIVE_LOCALE_DIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LOCALEDIR})
file(RELATIVE_PATH KZV_RELATIVE_ICON ${CMAKE_INSTALL_FULL_BINDIR} ${KZV_INSTALL_ICON})

# The metainfo and the manual pages name the program's version.
foreach(file ${KZV_APP_ID}.metainfo.xml kzv.1 kzvtool.1)
  configure_file(data/${file} ${CMAKE_BINARY_DIR}/data/${file} @ONLY)
endforeach()
install(FILES data/${KZV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/data/${KZV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KZV_SOURCE_ICON} DESTINATION ${KZV_ICON_DIR}/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/data/kzv.1 ${CMAKE_BINARY_DIR}/data/kzvtool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/${KZV_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${KZV_APP_ID}.xml)
install(CODE "set(KZV_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(SCRIPT cmake/UpdateDesktopCaches.cmake)

find_program(RSVG_CONVERT_EXECUTABLE rsvg-convert)
if(RSVG_CONVERT_EXECUTABLE)
  set(KZV_ICON_PNGS)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${KZV_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT_EXECUTABLE} -w ${size} -h ${size} -o ${png} ${KZV_SOURCE_ICON}
      DEPENDS ${KZV_SOURCE_ICON}
      COMMENT "Rendering the ${size}x${size} icon")
    list(APPEND KZV_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${KZV_ICON_DIR}/${size}x${size}/apps)
  endforeach()
  add_custom_target(kzv_icons ALL DEPENDS ${KZV_ICON_PNGS})
else()
  message(STATUS "rsvg-convert not found: the icon is installed as SVG only")
endif()
