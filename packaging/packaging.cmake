# Desktop integration and the Debian package.
# The icons in icons/ are made from the program icon by make_icons.py.

set(STAKARI_APP_ID io.github.stakari.Stakari)
set(STAKARI_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

install(FILES ${STAKARI_PACKAGING_DIR}/${STAKARI_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${STAKARI_PACKAGING_DIR}/${STAKARI_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 64 128)
  install(FILES ${STAKARI_PACKAGING_DIR}/icons/${STAKARI_APP_ID}-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${STAKARI_APP_ID}.png)
endforeach()
install(FILES ${STAKARI_PACKAGING_DIR}/icons/${STAKARI_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Debian looks for the licence as the package's copyright file.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/stakari RENAME copyright)

# The manual page and the package's changelog go compressed, as Debian has
# them: gzip -9 without a timestamp, so that every build gives the same bytes.
# Ninja makes a custom command's output folder, Make does not: make it here.
set(packaging_build_dir ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_build_dir})
foreach(doc stakari.6 changelog.Debian)
  add_custom_command(OUTPUT ${packaging_build_dir}/${doc}.gz
                     COMMAND gzip -9nc ${STAKARI_PACKAGING_DIR}/${doc} > ${packaging_build_dir}/${doc}.gz
                     DEPENDS ${STAKARI_PACKAGING_DIR}/${doc} VERBATIM)
endforeach()
add_custom_target(stakari_docs ALL DEPENDS ${packaging_build_dir}/stakari.6.gz
                                           ${packaging_build_dir}/changelog.Debian.gz)
install(FILES ${packaging_build_dir}/stakari.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_build_dir}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/stakari)
install(FILES ${STAKARI_PACKAGING_DIR}/stakari.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME stakari)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stakari)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The Debian revision; changelog.Debian's first entry names the same version.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_CONTACT "Stakari developers <stakari@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling blocks puzzle: line up three blocks of one colour")
# The long description keeps these line breaks: Debian tools show it unwrapped.
set(CPACK_PACKAGE_DESCRIPTION "\
A piece of three coloured blocks falls into a well; move it, cycle its
colours or drop it. Three or more blocks of one colour in a row, a column
or a diagonal disappear, and the blocks above fall into the gaps.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://stakari.example.org)
# dpkg-shlibdeps names the Qt and C++ runtime packages the binary links against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library dependency names them: the beep's sound
# server back end and its sound, and Qt's Wayland platform.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra-pulse, sound-theme-freedesktop, qt6-wayland")
include(CPack)
