# The offer screen's six picture files, made from their hex sources:
#   offer_picture_files(TARGET DIR CONVERTER [ALL])
# adds TARGET, which writes DIR/<name>.ima with CONVERTER (the ima_convert target, or the path of
# a native one in a cross build); offer_picture_paths(VAR DIR) names those files.
set(offer_picture_names case ab down right cback vostra)

function(offer_picture_paths var dir)
  set(paths)
  foreach(name ${offer_picture_names})
    list(APPEND paths ${dir}/${name}.ima)
  endforeach()
  set(${var} ${paths} PARENT_SCOPE)
endfunction()

function(offer_picture_files target dir converter)
  set(files)
  foreach(name ${offer_picture_names})
    set(source ${CMAKE_SOURCE_DIR}/game/screens/offer_pictures/${name}.txt)
    set(picture ${dir}/${name}.ima)
    set(depends ${source})
    if(TARGET ${converter})
      list(APPEND depends ${converter})
    endif()
    add_custom_command(OUTPUT ${picture}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${converter} from-hex ${source} ${picture}
      DEPENDS ${depends}
      COMMENT "Picture ${name}.ima"
      VERBATIM)
    list(APPEND files ${picture})
  endforeach()
  add_custom_target(${target} ${ARGN} DEPENDS ${files})
endfunction()
