# Compiles a file of one #include line, syntax only, with the include folders
# given (separated by "|"), and checks that the header is found, or that it
# is not found and that this is why the compile failed.
#   cmake -DCOMPILER=... -DHEADER=dir/name.hpp -DEXPECTED=found|missing -DINCLUDES=a|b -DWORK=dir -P include_check.cmake
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags)
foreach(folder IN LISTS includes)
  list(APPEND flags "-I${folder}")
endforeach()
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/probe.cpp" "#include \"${HEADER}\"\n")
execute_process(COMMAND "${COMPILER}" -std=c++20 -fsyntax-only ${flags} "${WORK}/probe.cpp"
                RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
if(EXPECTED STREQUAL "found" AND NOT status EQUAL 0)
  message(FATAL_ERROR "${HEADER} should build with ${INCLUDES}:\n${errors}")
elseif(EXPECTED STREQUAL "missing" AND
       (status EQUAL 0 OR NOT errors MATCHES "probe\\.cpp:1:[0-9]+: fatal error: '?${HEADER}'?:? (No such file|file not found)"))
  message(FATAL_ERROR "${HEADER} should not be found with ${INCLUDES}:\n${errors}")
endif()
