# The Debian package, made by `cpack -G DEB` in a Release build (scripts/package.sh). Its
# run-time dependencies come from dpkg-shlibdeps on the installed program.
set(CPACK_PACKAGE_NAME brackwater)
set(CPACK_PACKAGE_VENDOR "The Brackwater developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "client for text-based multi-user games (MUDs)")
set(CPACK_PACKAGE_DESCRIPTION "Brackwater is a desktop client for text-based multi-user games: a telnet client
with coloured output, triggers, macros, a status panel, saved sites, daily logs
and a history pager.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The domain of the desktop's name for the program (org.brackwater.Brackwater).
set(CPACK_PACKAGE_CONTACT "The Brackwater developers <developers@brackwater.org>")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A network client: Debian keeps the games section for programs in /usr/games, and ours stays
# in /usr/bin (the menu still lists it under Games).
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's own Qt 6 pulls in the platform plugins through libqt6gui6; a window needs the
# monospace font the output windows are laid out with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)
