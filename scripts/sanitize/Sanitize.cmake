# Compile and link flags of LUMO_SANITIZE for every target, and the runtime options the
# sanitized programs run with. The options reach:
#  - the tests run by CTest (a plain `ctest` in the build folder): sanitize-env.cmake, included
#    by the build's CTestTestfile.cmake, sets them in CTest's environment;
#  - the programs the build itself runs (the asset generator, the test listing of
#    gtest_discover_tests): every custom command is launched through `cmake -E env`;
#  - a shell: `source <build>/sanitize-env.sh` (scripts/test.sh does), e.g. to run the game by hand.
# A variable already set in the environment keeps its own options after ours, so later ones win.

set(lumo_sanitize_dir ${CMAKE_CURRENT_LIST_DIR})
if(LUMO_SANITIZE STREQUAL "address")
  # Any undefined behaviour ends the program like an ASan finding does, so a test cannot pass
  # with one.
  set(lumo_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  set(lumo_sanitize_env
    "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:abort_on_error=0"
    "LSAN_OPTIONS=suppressions=${lumo_sanitize_dir}/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
elseif(LUMO_SANITIZE STREQUAL "thread")
  set(lumo_sanitize_flags -fsanitize=thread -fno-omit-frame-pointer)
  set(lumo_sanitize_env
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${lumo_sanitize_dir}/tsan.supp")
else()
  message(FATAL_ERROR "LUMO_SANITIZE is '${LUMO_SANITIZE}'; it takes OFF, address or thread")
endif()
# The instrumented programs run three to five times slower (the shipped packs' replays and
# the monkey take minutes): the slow tests' limits are four times theirs.
set(LUMO_TEST_TIME_SCALE 4)
add_compile_options(${lumo_sanitize_flags})
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12's flow analysis over the instrumented code reports std::regex's own std::function
  # members as maybe used uninitialized, a false positive; the plain build keeps the warning.
  add_compile_options(-Wno-maybe-uninitialized)
endif()
add_link_options(${lumo_sanitize_flags})

# Every program of the address build keeps its libraries loaded until it exits, so that
# leaks inside them are reported with their library's name (see keep_libraries_loaded.c).
# Runs when the whole project is configured: every program then exists.
function(lumo_sanitize_keep_libraries dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${lumo_sanitize_dir}/keep_libraries_loaded.c)
      target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=dlclose)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    lumo_sanitize_keep_libraries(${subdir})
  endforeach()
endfunction()
if(LUMO_SANITIZE STREQUAL "address")
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL lumo_sanitize_keep_libraries ${CMAKE_SOURCE_DIR})
endif()

set(cmake_lines "# Sanitizer options of the tests (written by scripts/sanitize/Sanitize.cmake).\n")
set(shell_lines "# Sanitizer options of ${CMAKE_BINARY_DIR} (written by scripts/sanitize/Sanitize.cmake).\n")
foreach(assignment IN LISTS lumo_sanitize_env)
  string(REGEX MATCH "^[A-Z_]+" name "${assignment}")
  string(LENGTH "${name}=" skip)
  string(SUBSTRING "${assignment}" ${skip} -1 value)
  string(APPEND cmake_lines
    "string(FIND \"\$ENV{${name}}\" \"${value}\" at)\n"
    "if(at EQUAL -1)\n"
    "  if(\"\$ENV{${name}}\" STREQUAL \"\")\n"
    "    set(ENV{${name}} \"${value}\")\n"
    "  else()\n"
    "    set(ENV{${name}} \"${value}:\$ENV{${name}}\")\n"
    "  endif()\n"
    "endif()\n")
  string(APPEND shell_lines
    "case \"\${${name}:-}\" in\n"
    "  *'${value}'*) ;;\n"
    "  *) export ${name}='${value}'\"\${${name}:+:\$${name}}\" ;;\n"
    "esac\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/sanitize-env.cmake "${cmake_lines}")
file(WRITE ${CMAKE_BINARY_DIR}/sanitize-env.sh "${shell_lines}")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/sanitize-env.cmake)
list(JOIN lumo_sanitize_env " " launcher_env)
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${CMAKE_COMMAND} -E env ${launcher_env}")
