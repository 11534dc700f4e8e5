# Installation as a desktop program, and the Debian package made by CPack:
#   cmake --build build --target package    ->  build/tohlu_1.00_amd64.deb
include(GNUInstallDirs)

install(TARGETS Tohlu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/dist/org.tohlu.Tohlu.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/org.tohlu.Tohlu.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/dist/tohlu.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tohlu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tohlu developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "checker for celestial sights reduced by the Tohlu method")
set(CPACK_PACKAGE_DESCRIPTION
    "Tohlu reduces a celestial sight by the Tohlu method, a haversine solution\n"
    "worked with rounded five-figure A, B and C table values, and prints the\n"
    "worksheet with every table entry and sum, down to the intercept and the\n"
    "true azimuth, so a navigator can check his own paper work line by line.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tohlu developers <dev@tohlu.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Liberation Mono gives the worksheet the metrics of Courier New; Wine's
# Tahoma is the window font when the system has none.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine")
include(CPack)
