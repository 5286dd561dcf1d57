# zeran_messages: the operator's message dialogs and their error sound (the shipped wave file is
# a resource, :/zeran/sounds/erro.wav).
zeran_add_library(zeran_messages
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/mensagens.cpp ${CMAKE_CURRENT_LIST_DIR}/mensagens.h
        ${CMAKE_CURRENT_LIST_DIR}/mensagens_som.cpp ${CMAKE_CURRENT_LIST_DIR}/mensagens_som.h
    LIBS
        zeran_host_ui zeran_forms zeran_session zeran_login Qt6::Multimedia)
qt_add_resources(zeran_messages "zeran_sounds"
    PREFIX "/zeran"
    BASE ${CMAKE_CURRENT_LIST_DIR}
    FILES ${CMAKE_CURRENT_LIST_DIR}/sounds/erro.wav)
