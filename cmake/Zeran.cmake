# Flags every target shares.
add_library(zeran_options INTERFACE)
target_compile_options(zeran_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wimplicit-fallthrough -Wformat=2)
if(ZERAN_WERROR)
    target_compile_options(zeran_options INTERFACE -Werror)
endif()
target_compile_definitions(zeran_options INTERFACE
    QT_NO_URL_CAST_FROM_STRING QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH QT_STRICT_ITERATORS QT_USE_QSTRINGBUILDER
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)
# Product code spells out every text conversion (Latin-1 frames, UTF-8 labels, Portuguese
# sources); tests may use plain literals.
add_library(zeran_strict INTERFACE)
target_compile_definitions(zeran_strict INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY)

# zeran_add_library(NAME SOURCES … LIBS …): one static library of a subsystem.
function(zeran_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC zeran_options ${ARG_LIBS})
    target_link_libraries(${name} PRIVATE zeran_strict)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# zeran_add_test(NAME SOURCES … LIBS …): a QtTest program run by CTest on the offscreen platform,
# with a private settings folder and the database fixture's environment passed through.
function(zeran_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE zeran_options zeran_testsupport Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
        TIMEOUT 300)
endfunction()
