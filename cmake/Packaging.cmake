# `cpack -G DEB` in a release build tree makes the Debian package.
set(CPACK_PACKAGE_NAME "quellon-online")
set(CPACK_PACKAGE_VENDOR "Tesselin")
set(CPACK_PACKAGE_CONTACT "Tesselin <quellon-online@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keeps a forum member logged in so the forum credits online time")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_SECTION "net")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Runtime libraries are found by dpkg-shlibdeps; the CJK font and the Qt
# platform plugins are not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
