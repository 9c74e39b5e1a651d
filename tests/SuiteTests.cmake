# One ctest entry per GoogleTest suite, so that a suite's tests share one
# process (and one start of the toolkit) instead of one process each.
#
# kzv_suite_tests(TARGET target [PROPERTIES prop value ...]) lists the suites
# when ctest starts, from the executable itself: a suite added to any source is
# registered without configuring anew, and no listed test is left out.

function(kzv_suite_tests)
  cmake_parse_arguments(arg "" "TARGET" "PROPERTIES" ${ARGN})
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}_suites.cmake")
  string(CONCAT content
    "include(\"${CMAKE_CURRENT_FUNCTION_LIST_FILE}\")\n"
    "kzv_add_suite_tests(\"$<TARGET_FILE:${arg_TARGET}>\" \"${arg_TARGET}\" [==[${arg_PROPERTIES}]==])\n")
  file(GENERATE OUTPUT "${script}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# Runs at ctest time. A parameterised suite is listed as Prefix/Suite and a
# typed one as Suite/0, one group per instance; they join the entry of Suite.
function(kzv_add_suite_tests executable target properties)
  execute_process(COMMAND "${executable}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    # The listing's failure shows as a failing test rather than no tests.
    add_test("${target}.List" "${executable}" --gtest_list_tests)
    set_tests_properties("${target}.List" PROPERTIES ${properties})
    return()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    # Suite lines start in the first column and end in a dot, maybe followed
    # by a comment naming the type parameter.
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
      set(group "${CMAKE_MATCH_1}")
      string(REGEX REPLACE "/[0-9]+$" "" suite "${group}")
      string(REGEX REPLACE "^[^/]*/" "" suite "${suite}")
      list(FIND suites "${suite}" known)
      if(known EQUAL -1)
        list(APPEND suites "${suite}")
        set(filter_${suite} "")
      endif()
      list(APPEND filter_${suite} "${group}.*")
    endif()
  endforeach()
  foreach(suite IN LISTS suites)
    string(REPLACE ";" ":" filter "${filter_${suite}}")
    add_test("${suite}" "${executable}" "--gtest_filter=${filter}")
    if(properties)
      set_tests_properties("${suite}" PROPERTIES ${properties})
    endif()
  endforeach()
endfunction()
