# Compiles po/<lang>.po into <locale>/<lang>/LC_MESSAGES/kzv.mo.
find_program(MSGFMT_EXECUTABLE msgfmt REQUIRED)
file(GLOB KZV_PO_FILES ${CMAKE_SOURCE_DIR}/po/*.po)
set(KZV_MO_FILES)
foreach(po ${KZV_PO_FILES})
  get_filename_component(lang ${po} NAME_WE)
  set(mo ${KZV_BUILD_LOCALE_DIR}/${lang}/LC_MESSAGES/kzv.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KZV_BUILD_LOCALE_DIR}/${lang}/LC_MESSAGES
    COMMAND ${MSGFMT_EXECUTABLE} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling message catalog ${lang}")
  list(APPEND KZV_MO_FILES ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()
add_custom_target(kzv_catalogs ALL DEPENDS ${KZV_MO_FILES})

# Re-extracts po/kzv.pot from the sources and merges it into every po file.
add_custom_target(update-po
  COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/update-po.sh
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Extracting po/kzv.pot and merging it into po/*.po"
  VERBATIM)
