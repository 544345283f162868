# Warnings: -Wall -Wextra everywhere, and a warning from the project's own sources fails the build. The
# libraries' headers come in as system headers and do not warn; the code moc generates is Qt's, and a
# warning in it is left a warning (qmk_moc_warnings_not_errors, called once every target is defined).
option(QMK_WARNINGS_AS_ERRORS "A warning from the project's own sources fails the build" ON)
add_compile_options(-Wall -Wextra)
if(QMK_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

function(qmk_moc_warnings_not_errors dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
                                  PROPERTIES COMPILE_OPTIONS -Wno-error)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    qmk_moc_warnings_not_errors(${subdir})
  endforeach()
endfunction()
