# The few shapes that our targets take.

# The C++ and resource sources below the given folders.
function(kv_find_sources result)
    set(patterns)
    foreach(folder ${ARGN})
        list(APPEND patterns ${folder}/*.cpp ${folder}/*.rc)
    endforeach()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")

# The Windows and standard headers, which take most of the compiler's time, compiled once for other targets to reuse.
function(kv_add_precompiled_headers name)
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
    target_precompile_headers(${name} PRIVATE <platform/win32/win32.h> <algorithm> <array> <functional> <map> <memory>
        <optional> <span> <string> <string_view> <utility> <vector> ${ARGN})
endfunction()

# The objects of some folders. A main.cpp is left to its program, so that tests can link the rest.
function(kv_add_objects name)
    kv_find_sources(sources ${ARGN})
    list(FILTER sources EXCLUDE REGEX "/main\\.(cpp|rc)$")
    add_library(${name} OBJECT ${sources} ${PROJECT_BINARY_DIR}/empty.cpp)
    target_precompile_headers(${name} REUSE_FROM common_headers)
endfunction()

# A file that goes onto media.
function(kv_ship name)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KV_BIN})
    add_dependencies(programs ${name})
endfunction()

# A DLL that exports all that its objects define, by "name" or by "ordinal".
function(kv_add_dll name exportBy)
    set(definition ${PROJECT_BINARY_DIR}/${name}.def)
    set(objects)
    foreach(library ${ARGN})
        list(APPEND objects $<TARGET_OBJECTS:${library}>)
    endforeach()
    add_custom_command(OUTPUT ${definition}
        COMMAND ${PROJECT_SOURCE_DIR}/cmake/list-exports ${CMAKE_NM} ${exportBy} ${definition} ${objects}
        DEPENDS ${PROJECT_SOURCE_DIR}/cmake/list-exports ${objects}
        COMMENT "Listing the exports of ${name}.dll"
        COMMAND_EXPAND_LISTS VERBATIM)
    add_library(${name} SHARED ${definition} ${objects})
    target_link_libraries(${name} PRIVATE module_objects win32)
    # Only what the definition file lists: an empty one must not export everything.
    target_link_options(${name} PRIVATE -Wl,--exclude-all-symbols)
    kv_ship(${name})
endfunction()

# A windowed program whose main.cpp and main.rc lie in the given folder.
function(kv_add_program name folder)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/main.cpp ${folder}/main.rc)
    add_executable(${name} WIN32 ${sources})
    target_precompile_headers(${name} REUSE_FROM common_headers)
    target_link_libraries(${name} PRIVATE ${ARGN} win32)
    kv_ship(${name})
endfunction()
