# Builds one distribution disk: cmake -DSETUP_BIN=... -DGAME_BIN=... -DLZCOMPRESS=...
#   -DOBJCOPY=... -DPICTURE_DIR=... -DSOURCE_DIR=<dist>
#   -DOUT=<disk dir> -DEPOCH=<seconds> -P make_disk.cmake
# The disk is made beside OUT and renamed into place, so a failed build leaves no half disk.
# Every file gets the same fixed time stamp, which the installer copies to the installed files.
# The programs go on the disk stripped; what was stripped is kept in OUT.debug/NAME.debug.
foreach(var SETUP_BIN GAME_BIN LZCOMPRESS OBJCOPY PICTURE_DIR SOURCE_DIR OUT EPOCH)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "make_disk: ${var} is not set")
  endif()
endforeach()
if(NOT EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "make_disk: EPOCH '${EPOCH}' is not a number of seconds")
endif()

set(pictures CASE AB DOWN RIGHT CBACK VOSTRA)
set(staging ${OUT}.staging)
set(disk ${OUT}.new)
set(debug ${OUT}.debug.new)
file(REMOVE_RECURSE ${staging} ${disk} ${debug})
file(MAKE_DIRECTORY ${staging} ${disk} ${debug})

function(require path)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "make_disk: ${path} is missing")
  endif()
endfunction()

# A program as it is shipped: its debug information and symbols into ${debug}/NAME.debug, the
# program itself stripped of them into TO.
function(ship_program from name to)
  require(${from})
  execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${from} ${debug}/${name}.debug
                  RESULT_VARIABLE kept)
  execute_process(COMMAND ${OBJCOPY} --strip-all ${from} ${to} RESULT_VARIABLE stripped)
  if(NOT kept EQUAL 0 OR NOT stripped EQUAL 0)
    message(FATAL_ERROR "make_disk: objcopy failed on ${from} (${kept}, ${stripped})")
  endif()
  file(CHMOD ${to} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
endfunction()

# The installer, under the name DOS shows it by. It is also the Program Manager that makes the
# group and the Notepad that shows the read-me, so the disk needs nothing from the machine it was
# made on.
ship_program(${SETUP_BIN} SETUP.EXE ${disk}/SETUP.EXE)

# The game, compressed; the stored letter gives ZORVADEK.EX_ its name ZORVADEK.EXE back.
ship_program(${GAME_BIN} ZORVADEK.EXE ${staging}/ZORVADEK.EXE)
execute_process(COMMAND ${LZCOMPRESS} ${staging}/ZORVADEK.EXE ${disk}/ZORVADEK.EX_
                RESULT_VARIABLE compressed)
if(NOT compressed EQUAL 0)
  message(FATAL_ERROR "make_disk: lzcompress failed (${compressed})")
endif()
file(SIZE ${staging}/ZORVADEK.EXE space)

foreach(name ${pictures})
  string(TOLOWER ${name} lower)
  require(${PICTURE_DIR}/${lower}.ima)
  file(COPY_FILE ${PICTURE_DIR}/${lower}.ima ${disk}/${name}.IMA)
  file(SIZE ${disk}/${name}.IMA size)
  math(EXPR space "${space} + ${size}")
endforeach()

# DOS text: CR LF line ends.
file(READ ${SOURCE_DIR}/README.TXT readme)
string(REPLACE "\r\n" "\n" readme "${readme}")
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE ${disk}/README.TXT "${readme}")
file(SIZE ${disk}/README.TXT size)
math(EXPR space "${space} + ${size}")

# SpaceRequired is the exact number of bytes the installation writes.
set(SPACE_REQUIRED ${space})
file(READ ${SOURCE_DIR}/SETUP.INI.in script)
string(CONFIGURE "${script}" script @ONLY)
string(REPLACE "\r\n" "\n" script "${script}")
string(REPLACE "\n" "\r\n" script "${script}")
file(WRITE ${disk}/SETUP.INI "${script}")

file(GLOB files ${disk}/*)
execute_process(COMMAND touch -d @${EPOCH} ${files} RESULT_VARIABLE touched)
if(NOT touched EQUAL 0)
  message(FATAL_ERROR "make_disk: touch failed (${touched})")
endif()

file(REMOVE_RECURSE ${OUT} ${OUT}.debug ${staging})
file(RENAME ${debug} ${OUT}.debug)
file(RENAME ${disk} ${OUT})
