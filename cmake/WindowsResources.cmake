# A Windows program's own resources: the emblem as its icon (drawn from res/brevane.svg at build
# time, in the sizes Explorer and the taskbar ask for) and its version; and the GUI subsystem, so
# that no console window opens beside the tray program.
function(brevane_windows_program_resources target)
  enable_language(RC)
  find_program(BREVANE_RSVG_CONVERT rsvg-convert REQUIRED)
  find_program(BREVANE_MAGICK convert REQUIRED)
  set(emblem ${CMAKE_SOURCE_DIR}/res/brevane.svg)
  set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icon)
  set(pngs)
  set(commands)
  foreach(size 16 24 32 48 64 128 256)
    list(APPEND pngs ${icon_dir}/${size}.png)
    list(APPEND commands COMMAND ${BREVANE_RSVG_CONVERT} -w ${size} -h ${size} ${emblem} -o ${icon_dir}/${size}.png)
  endforeach()
  set(BREVANE_ICO ${CMAKE_CURRENT_BINARY_DIR}/brevane.ico)
  add_custom_command(OUTPUT ${BREVANE_ICO}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    ${commands}
    COMMAND ${BREVANE_MAGICK} ${pngs} ${BREVANE_ICO}
    DEPENDS ${emblem}
    COMMENT "Drawing the program's Windows icon")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/app/brevane.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${BREVANE_ICO})
  target_sources(${target} PRIVATE ${rc})
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()
