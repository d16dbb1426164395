# Common compile settings for every target of the project.
# -Wno-restrict: g++ 12 at -O2 warns falsely for "literal" + std::to_string(x)
# (a known compiler fault); it is the only warning turned off.
function(inkfish_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wnon-virtual-dtor -Wno-restrict)
  if(INKFISH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(INKFISH_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# inkfish_library(NAME <target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library whose include root is the repository root, so headers are
# included as "platform/engine/GameObject.h". Every library is also known as
# Inkfish::<name>, the "inkfish_" prefix left out (inkfish_log is Inkfish::log);
# other targets link it by that name.
function(inkfish_library)
  cmake_parse_arguments(A "INTERFACE" "NAME" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  string(REGEX REPLACE "^inkfish_" "" alias ${A_NAME})
  if(A_INTERFACE OR NOT A_SOURCES)
    add_library(${A_NAME} INTERFACE)
    add_library(Inkfish::${alias} ALIAS ${A_NAME})
    target_include_directories(${A_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${A_NAME} INTERFACE ${A_PUBLIC_LIBS})
    return()
  endif()
  add_library(${A_NAME} STATIC ${A_SOURCES})
  add_library(Inkfish::${alias} ALIAS ${A_NAME})
  target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${A_NAME} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  inkfish_target_defaults(${A_NAME})
endfunction()
