# The direction of dependencies, checked when the build is configured: each library below may
# link (directly or through others) only the project libraries listed for it. A library that
# links one above it or beside it, for instance the engine linking the screen library or the
# exports linking the report pages, stops the configuration naming the library and the link
# that breaks the rule. The includes are checked by the test Build.LayerIncludes
# (tools/check_layers.py); Build.LayerFences tries both fences with forbidden links and includes
# (tools/check_layers_test.py). docs/architecture.md draws the floors.

# The project libraries target links, directly or through others.
function(vt_project_links target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${current} ${property})
      if(NOT links)
        continue()
      endif()
      foreach(link IN LISTS links)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(link MATCHES "^vt_")
          list(APPEND queue ${link})
        endif()
      endforeach()
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# vt_layer(TARGET library MAY_LINK libraries...)
function(vt_layer)
  cmake_parse_arguments(LAYER "" "TARGET" "MAY_LINK" ${ARGN})
  vt_project_links(${LAYER_TARGET} links)
  foreach(link IN LISTS links)
    if(NOT link IN_LIST LAYER_MAY_LINK)
      message(FATAL_ERROR "${LAYER_TARGET} links ${link}, which lies above it or beside it "
                          "(it may link only: ${LAYER_MAY_LINK})")
    endif()
  endforeach()
endfunction()

vt_layer(TARGET vt_text)
vt_layer(TARGET vt_platform MAY_LINK vt_text)
vt_layer(TARGET vt_charts MAY_LINK vt_platform vt_text)
vt_layer(TARGET vt_data MAY_LINK vt_text)
vt_layer(TARGET vt_systems MAY_LINK vt_data vt_text)
vt_layer(TARGET vt_tester MAY_LINK vt_systems vt_data vt_text)
vt_layer(TARGET vt_analysis MAY_LINK vt_data vt_text)
vt_layer(TARGET vt_results MAY_LINK vt_systems vt_data vt_text)
# The sweeps run the engine and give the figures of their heatmap; the picture is the program's,
# drawn by the charts.
vt_layer(TARGET vt_sweeps MAY_LINK vt_tester vt_analysis vt_systems vt_data vt_text)
vt_layer(TARGET vt_exports MAY_LINK vt_results vt_analysis vt_systems vt_data vt_text)
vt_layer(TARGET vt_screen MAY_LINK vt_platform vt_text)
vt_layer(TARGET vt_screen_views
         MAY_LINK vt_screen vt_charts vt_platform vt_systems vt_data vt_text)

# The programs' libraries may link every library below and their own program's libraries, never
# another program's.
set(vt_libraries vt_text vt_platform vt_charts vt_data vt_systems vt_tester vt_analysis
    vt_results vt_exports vt_sweeps vt_screen vt_screen_views)
vt_layer(TARGET vt_report_pages MAY_LINK ${vt_libraries})
vt_layer(TARGET vt_reports MAY_LINK ${vt_libraries} vt_report_pages)
vt_layer(TARGET vt_builder MAY_LINK ${vt_libraries})
vt_layer(TARGET vt_mainmenu MAY_LINK ${vt_libraries})
vt_layer(TARGET vt_startup MAY_LINK ${vt_libraries})
vt_layer(TARGET vt_dataload MAY_LINK ${vt_libraries})
set(vt_simrun_libraries vt_simrun_signals vt_simrun_batch vt_simrun_interactive)
foreach(library IN LISTS vt_simrun_libraries)
  vt_layer(TARGET ${library} MAY_LINK ${vt_libraries} ${vt_simrun_libraries})
endforeach()
