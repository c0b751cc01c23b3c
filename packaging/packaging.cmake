# Desktop integration and the Debian package.
# The icons in icons/ are made by make_icons.py: the program icon, and the
# small sizes drawn for their size.

set(STAKARI_APP_ID io.github.stakari.Stakari)
set(STAKARI_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

install(FILES ${STAKARI_PACKAGING_DIR}/${STAKARI_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(packaging_build_dir ${PROJECT_BINARY_DIR}/packaging)
# Ninja makes a custom command's output folder, Make does not: made here.
file(MAKE_DIRECTORY ${packaging_build_dir})
# The metadata and the package's documents carry the developer and the
# addresses set in CMakeLists.txt.
configure_file(${STAKARI_PACKAGING_DIR}/${STAKARI_APP_ID}.metainfo.xml.in
               ${packaging_build_dir}/${STAKARI_APP_ID}.metainfo.xml @ONLY)
configure_file(${STAKARI_PACKAGING_DIR}/changelog.Debian.in ${packaging_build_dir}/changelog.Debian @ONLY)
install(FILES ${packaging_build_dir}/${STAKARI_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128)
  install(FILES ${STAKARI_PACKAGING_DIR}/icons/${STAKARI_APP_ID}-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${STAKARI_APP_ID}.png)
endforeach()
install(FILES ${STAKARI_PACKAGING_DIR}/icons/${STAKARI_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The package's copyright file, in Debian's machine-readable format: the
# holder and the licence's text (Debian calls the MIT licence Expat) are
# LICENSE's, each blank line of the text a " ." line.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
                                                               ${PROJECT_SOURCE_DIR}/README.md)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" holder "${licence}")
set(STAKARI_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${licence}" "Permission is hereby granted" body_start)
string(SUBSTRING "${licence}" ${body_start} -1 body)
string(STRIP "${body}" body)
string(REPLACE "\n\n" "\n.\n" body "${body}")
string(REPLACE "\n" "\n " body "${body}")
set(STAKARI_LICENCE_BODY " ${body}")
configure_file(${STAKARI_PACKAGING_DIR}/copyright.in ${packaging_build_dir}/copyright @ONLY)
install(FILES ${packaging_build_dir}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/stakari)

# The player's guide: the part of the README between its guide markers, the
# game and how to play it, without the building and the testing.
file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
string(REGEX MATCH "<!-- player's guide -->\n(.*)<!-- end of the player's guide -->" guide "${readme}")
if(NOT guide)
  message(FATAL_ERROR "README.md has no player's guide between its markers")
endif()
file(WRITE ${packaging_build_dir}/README.md "# Stakari\n\n${CMAKE_MATCH_1}\n\
Stakari is free software under the MIT licence: see copyright beside this file.\n")

# The documents go compressed, as Debian has them: gzip -9 without a
# timestamp, so that every build gives the same bytes.
set(compressed_docs)
foreach(doc ${STAKARI_PACKAGING_DIR}/stakari.6 ${packaging_build_dir}/changelog.Debian
            ${packaging_build_dir}/README.md)
  get_filename_component(name ${doc} NAME)
  add_custom_command(OUTPUT ${packaging_build_dir}/${name}.gz
                     COMMAND gzip -9nc ${doc} > ${packaging_build_dir}/${name}.gz
                     DEPENDS ${doc} VERBATIM)
  list(APPEND compressed_docs ${packaging_build_dir}/${name}.gz)
endforeach()
add_custom_target(stakari_docs ALL DEPENDS ${compressed_docs})
install(FILES ${packaging_build_dir}/stakari.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_build_dir}/changelog.Debian.gz ${packaging_build_dir}/README.md.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/stakari)
install(FILES ${STAKARI_PACKAGING_DIR}/stakari.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME stakari)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stakari)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The Debian revision; changelog.Debian's first entry names the same version.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_CONTACT "${STAKARI_DEVELOPER} <${STAKARI_CONTACT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling blocks puzzle: line up three blocks of one colour")
# The long description keeps these line breaks: Debian tools show it unwrapped.
set(CPACK_PACKAGE_DESCRIPTION "\
A piece of three coloured blocks falls into a well; move it, cycle its
colours or drop it. Three or more blocks of one colour in a row, a column
or a diagonal disappear, and the blocks above fall into the gaps.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${STAKARI_HOMEPAGE})
# dpkg-shlibdeps names the Qt and C++ runtime packages the binary links against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library dependency names them: the beep's sound
# server back end and its sound, and Qt's Wayland platform.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra-pulse, sound-theme-freedesktop, qt6-wayland")
include(CPack)
