# Run by cpack after it has installed the game into its staging folder, before it packs it: the
# .deb keeps its programs in /usr/games, as Debian's games do, whatever folder the build installs
# them in. The launcher finds the program and the pictures from its own place, so it moves only
# from a folder as deep below the prefix as games/ (or with absolute paths written into it).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(bindir "${CPACK_ZORVADEK_BINDIR}")
if(IS_ABSOLUTE "${bindir}")
  # An absolute folder is installed as it is, below the staging folder.
  set(from "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${bindir}")
else()
  set(from "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${bindir}")
endif()
set(to "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/games")
file(REAL_PATH "${from}" from_real)
file(REAL_PATH "${to}" to_real)
if(from_real STREQUAL to_real)
  return()
endif()
if(NOT IS_ABSOLUTE "${bindir}" AND bindir MATCHES "/")
  message(FATAL_ERROR "the .deb puts the programs in /usr/games: the launcher, installed in "
                      "${bindir}, would not find the game from there; configure with "
                      "-DCMAKE_INSTALL_BINDIR=games or a one-level folder")
endif()
if(NOT IS_DIRECTORY "${from}")
  message(FATAL_ERROR "the programs are not where the build installs them: ${from}")
endif()
file(GLOB programs "${from}/*")
file(MAKE_DIRECTORY "${to}")
foreach(program ${programs})
  get_filename_component(name "${program}" NAME)
  if(EXISTS "${to}/${name}")
    message(FATAL_ERROR "the staging folder holds ${name} twice, in ${bindir} and games")
  endif()
  file(RENAME "${program}" "${to}/${name}")
endforeach()
file(REMOVE_RECURSE "${from}")
