# CPack settings for the Debian package; included from the top-level CMakeLists.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumora developers")
set(CPACK_PACKAGE_CONTACT "Lumora developers <lumora@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for analysing Japanese text")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://lumora.example.org/")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Lumora is an editor for Japanese and mixed Japanese and English text, for\n\
translators, editors, teachers and researchers. It opens and saves files in\n\
every common Japanese character code without losing a character, builds an\n\
instant word index without a dictionary, captures every hit of a keyword list,\n\
searches whole folders with KWIC output, looks words up in a dictionary,\n\
converts width, kana and case, and colours source code.\n\
.\n\
The package holds the editor lumora, its colour-scheme editor huebox and\n\
lumora-cli, which runs the engines from the shell.")
# The libraries through dpkg-shlibdeps, but libxlsxwriter, which the programs
# open by name on the first .xlsx export; the data the programs read at run time by name:
# the font the editor draws with, the dictionary, the kanji candidates, the kanji
# facts, MeCab's dictionary for readings, Qt's own texts in Japanese and Qt's SVG
# support for the icons. mozc_tool (mozc-utils-gui) carries the input-method
# commands where the user has Mozc; without it they say what to install.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libxlsxwriter4, fonts-noto-cjk, edict, skkdic, kanjidic, mecab-ipadic-utf8, qt6-translations-l10n, libqt6svg6, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mozc-utils-gui")
# Files under /usr are owned by root, with the usual modes.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
