# Unity builds (STEELWAY_UNITY): each target compiles as a few large files, so that the headers
# every file includes, and the templates they instantiate, are compiled once per batch rather than
# once per file. The test command builds so; it halves each of its builds.
#
# Names in a file's anonymous namespace are shared with its batch. A file whose file-local names
# clash with a neighbour's (a redefinition error in a Unity/unity_N_cxx.cxx) is compiled alone:
# list it below.
set(steelway_unity_alone
    app/keyboard_driver.cpp
    content/frontend/loading_scene.cpp
    content/frontend/menu_scene.cpp
    content/frontend/showroom_scene.cpp
    content/frontend/startup_scene.cpp
    content/scenes/level_builder.cpp
    content/scenes/scenery_builder.cpp
    content/scenes/sign_faces.cpp
    content/scenes/track_object_meshes.cpp
    content/trains/train_display.cpp
    content/trains/train_meshes.cpp
    game/camera/smooth_follow_cs.cpp
    game/effects/type4_script.cpp
    game/effects/ui_animation_for_between.cpp
    game/frontend/level_selection_handler.cpp
    game/frontend/train_selection_handler.cpp
    game/gameplay/game_play_manager_hud.cpp
    game/gameplay/game_play_manager_scoring.cpp
    game/services/game_configs.cpp
    platform/render/gl/gl_renderer.cpp
    platform/render/gl/ui_batch.cpp
    tests/app/command_line_test.cpp
    tests/content/scenes/long_view_test.cpp
    tests/content/trains/train_handling_test.cpp
    tests/game/camera/smooth_follow_cs_test.cpp
    tests/game/camera/smooth_follow_new_test.cpp
    tests/game/frontend/menu_train_movement_test.cpp
    tests/game/train/track_change_handler_test.cpp
    tests/game/train/train_collision_handler_test.cpp
    tests/game/train/train_signal_controller_test.cpp)

# Before the targets: every target defined after this builds as a unity build.
macro(steelway_unity_begin)
  set(CMAKE_UNITY_BUILD ON)
  # g++ reports a type with internal linkage used by one with external linkage when it is defined
  # outside the main file, which every file of a batch is.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endmacro()

function(steelway_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    steelway_collect_targets(${subdir} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# After the targets: the listed files leave their batches, in whichever target builds them.
function(steelway_unity_end)
  steelway_collect_targets(${CMAKE_SOURCE_DIR} targets)
  list(TRANSFORM steelway_unity_alone PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE files)
  set_source_files_properties(${files} TARGET_DIRECTORY ${targets}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
