# Writes OUT/sw.js from TEMPLATE: the cache it keeps is named after the page's files' bytes, so each
# different build replaces the cache and the same build gives the same worker.
#   cmake -DTEMPLATE=sw.js.in -DOUT=DIR "-DFILES=a;b" -P service_worker.cmake
set(digests "")
set(PAGE_FILES "'./'")
foreach(name ${FILES})
  file(SHA256 ${OUT}/${name} digest)
  string(APPEND digests "${digest} ${name}\n")
  string(APPEND PAGE_FILES ", '${name}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
configure_file(${TEMPLATE} ${OUT}/sw.js.part @ONLY)
file(RENAME ${OUT}/sw.js.part ${OUT}/sw.js)
