# The suite's programs linked in one piece (VT_STATIC_PROGRAMS, on in the release preset): the
# system libraries they use (cairo with fontconfig, freetype and the X libraries it brings,
# libpng, zlib, libstdc++, the C library) are put into each program as position-independent
# static code (-static-pie, so that the program is still loaded at a random address). A program
# then starts without loading and relocating some twenty shared libraries: half of the fixed
# cost of a batch test. Everything else (the tests, the benchmarks, the Python module) links the
# shared libraries as before, and so does every target when the option is off.
option(VT_STATIC_PROGRAMS "Link the suite's programs statically (-static-pie)" OFF)

# True while the target being linked is one of the programs marked by vt_static_programs.
set(VT_LINKING_STATIC_PROGRAM "$<BOOL:$<TARGET_PROPERTY:VT_STATIC_PROGRAM>>")

# vt_link_system_library(LIBRARY SHARED_TARGET PKG_CONFIG_MODULE...): LIBRARY links the imported
# SHARED_TARGET; a static program linking LIBRARY gets the static archives of the pkg-config
# modules instead (their `pkg-config --static --libs`), each archive once, after every archive
# that needs it.
function(vt_link_system_library library shared)
  if(NOT VT_STATIC_PROGRAMS)
    target_link_libraries(${library} PRIVATE ${shared})
    return()
  endif()
  find_package(PkgConfig REQUIRED)
  set(flags "")
  foreach(module IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "VT_STATIC_${module}" prefix)
    pkg_check_modules(${prefix} REQUIRED ${module})
    list(APPEND flags ${${prefix}_STATIC_LDFLAGS})
  endforeach()
  list(REVERSE flags)
  list(REMOVE_DUPLICATES flags)
  list(REVERSE flags)
  target_link_libraries(${library} PRIVATE "$<${VT_LINKING_STATIC_PROGRAM}:${flags}>"
                        "$<$<NOT:${VT_LINKING_STATIC_PROGRAM}>:${shared}>")
endfunction()

# vt_static_programs(PROGRAM...): the programs linked in one piece when VT_STATIC_PROGRAMS is on.
function(vt_static_programs)
  if(NOT VT_STATIC_PROGRAMS)
    return()
  endif()
  foreach(program IN LISTS ARGN)
    set_target_properties(${program} PROPERTIES VT_STATIC_PROGRAM ON)
    target_link_options(${program} PRIVATE -static-pie)
  endforeach()
endfunction()
