# What the two Debian packages carry beside the programs, and how they are
# made: `cpack -G DEB` in a Release build tree (scripts/package.sh does it all
# and checks the result with lintian). quellon-online holds the window,
# quellon-onlined the headless service, without any GUI library, font or
# translation.

# Hardening, as Debian builds its packages: stack protector and clash
# protection, control-flow protection, read-only relocations bound at start
# (bindnow); the fortified libc calls come with the optimised configurations'
# flags (see the top CMakeLists.txt). gcc makes position-independent
# executables by default.
target_compile_options(quellon_options INTERFACE -fstack-protector-strong -fstack-clash-protection -fcf-protection)
target_link_options(quellon_options INTERFACE -Wl,-z,relro -Wl,-z,now)

# The compilers' version notes are of no use in an installed program; the
# packaged one is stripped of its symbols too (CPACK_STRIP_FILES).
foreach(program_component quellon-online:window quellon-onlined:service)
  string(REPLACE ":" ";" program_component ${program_component})
  list(GET program_component 0 program)
  list(GET program_component 1 component)
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")" COMPONENT ${component})
endforeach()

# Icons beside the scalable one and the 32 px image built into the program.
foreach(size 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/${size}x${size}/quellon-online.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT window)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/invalid.tesselin.QuellonOnline.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT window)

# The manual pages and the changelog go compressed, without a time stamp, so
# the package is the same whenever it is built.
set(compressed ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${compressed})
foreach(source quellon-online.1 quellon-onlined.1 changelog)
  add_custom_command(OUTPUT ${compressed}/${source}.gz
    COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/${source} > ${compressed}/${source}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${source}
    VERBATIM)
endforeach()
add_custom_target(compressed_docs ALL
  DEPENDS ${compressed}/quellon-online.1.gz ${compressed}/quellon-onlined.1.gz ${compressed}/changelog.gz)
install(FILES ${compressed}/quellon-online.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT window)
install(FILES ${compressed}/quellon-onlined.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT service)
# Each package carries its own copy of the copyright and the changelog, and
# the forum profiles for the two common generations of classic forums.
foreach(package_component quellon-online:window quellon-onlined:service)
  string(REPLACE ":" ";" package_component ${package_component})
  list(GET package_component 0 package)
  list(GET package_component 1 component)
  install(FILES ${compressed}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  install(FILES ${CMAKE_SOURCE_DIR}/docs/examples/older-forum.conf ${CMAKE_SOURCE_DIR}/docs/examples/newer-forum.conf
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}/examples COMPONENT ${component})
endforeach()

set(CPACK_PACKAGE_NAME "quellon-online")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL window service)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME "quellon-online")
set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME "quellon-onlined")
set(CPACK_PACKAGE_VENDOR "Tesselin")
set(CPACK_PACKAGE_CONTACT "Tesselin <quellon-online@tesselin.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The first line is the summary; CPack indents the rest and marks the empty line.
set(CPACK_DEBIAN_WINDOW_DESCRIPTION [=[keeps a forum member logged in so the forum credits online time
A small window in which a member of a web forum enters an account name and
a password. The program logs in to the forum and reloads a forum page once
a minute, so the forum keeps counting the member as online; it logs out when
the member asks for it or ends the program.

Minimised, it waits in the notification area, where the icon shows the
status and the minutes online. One copy runs per user. The forum's address
is given with --forum or in ~/.config/quellon-online/quellon-online.conf.

Passwords may be kept in the desktop keyring (Secret Service) for a login
at start-up. The package quellon-onlined keeps accounts online without a
window.]=])
set(CPACK_DEBIAN_SERVICE_DESCRIPTION [=[keeps forum members logged in without a window
quellon-onlined keeps one or more members of a web forum logged in, so the
forum credits them with online time: it logs each account in, reloads a
forum page once a minute, and logs in again when the forum has forgotten a
login. It needs no display and loads no graphical library.

It runs as a systemd user or system service (Type=notify, with a status
line and a watchdog), serving several accounts in one process. Passwords
come from systemd credentials (systemd-creds) or the desktop keyring;
quellon-onlined --status shows how each account is doing.]=])
set(CPACK_DEBIAN_PACKAGE_SECTION "net")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Runtime libraries are found by dpkg-shlibdeps; the CJK font, the Qt
# platform plugins and Qt's Chinese button texts are not linked, so they are
# named here, for the window only.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "xdg-utils")
# A Secret Service keeps the stored passwords; without one, passwords are
# typed, or come from systemd credentials for the service.
set(CPACK_DEBIAN_WINDOW_PACKAGE_SUGGESTS "gnome-keyring | keepassxc, quellon-onlined")
set(CPACK_DEBIAN_SERVICE_PACKAGE_SUGGESTS "gnome-keyring | keepassxc, quellon-online")
include(CPack)

# Builds the packages and checks them (label package): from this tree when it
# is optimised as the packages are (the test preset's), else from a Release
# tree of their own.
if(QUELLON_BUILD_TESTS)
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    set(package_tree ${CMAKE_BINARY_DIR})
  else()
    set(package_tree ${CMAKE_BINARY_DIR}/package)
  endif()
  add_test(NAME package COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/package.sh ${package_tree})
  set_tests_properties(package PROPERTIES LABELS package SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
