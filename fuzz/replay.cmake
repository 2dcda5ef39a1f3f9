# The fuzz targets built without libFuzzer, each replaying its committed corpus as a ctest case.
foreach(target progress_file key_stream draw_commands)
  add_executable(fuzz-replay-${target} ${PROJECT_SOURCE_DIR}/fuzz/${target}_fuzz.cpp
                 ${PROJECT_SOURCE_DIR}/fuzz/fuzz_support.cpp ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(fuzz-replay-${target} PRIVATE quillmark_core quillmark_warnings)
  add_test(NAME fuzz_replay.${target}
           COMMAND fuzz-replay-${target} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${target})
endforeach()
