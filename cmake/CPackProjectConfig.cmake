# Read by cpack once per generator. A source package copies the tree as it is: the binary
# packages' install prefix (/usr) must not be put in front of it.
if(CPACK_INSTALLED_DIRECTORIES)
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
  set(CPACK_SET_DESTDIR OFF)
endif()
