# `cpack --config CPackSourceConfig.cmake` (the package_source target): the source tree as one
# tarball, zorvadek-<version>/ at its top, without build trees, the git folder or editor and test
# leftovers. The variables reach packaging/, where include(CPack) reads them.
#   git archive --prefix=zorvadek/ -o zorvadek.tar.gz HEAD
# makes the same from a checkout, with exactly the files git tracks.
function(_zorvadek_regex_escape var text)
  string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" escaped "${text}")
  set(${var} "${escaped}" PARENT_SCOPE)
endfunction()
_zorvadek_regex_escape(_zorvadek_source "${CMAKE_SOURCE_DIR}")
_zorvadek_regex_escape(_zorvadek_binary "${CMAKE_BINARY_DIR}")
set(CPACK_SOURCE_GENERATOR TGZ)
# Anchored at the source folder, so that a checkout under a folder called build is still packed.
set(CPACK_SOURCE_IGNORE_FILES
    "^${_zorvadek_source}/\\.git(/|$)"
    "^${_zorvadek_source}/build[^/]*/"
    "^${_zorvadek_source}/out/"
    "^${_zorvadek_source}/dist/disk1/"
    "^${_zorvadek_binary}/"
    "/__pycache__/"
    "\\.swp$"
    "/sdlaudio\\.raw$")
# The archive holds the tree itself, not installed under the binary package's /usr.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake)
