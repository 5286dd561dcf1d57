# zeran_search: the record window template with its edit buffer, and the search dialogs.
zeran_add_library(zeran_search
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/detailgrid.cpp ${CMAKE_CURRENT_LIST_DIR}/detailgrid.h
        ${CMAKE_CURRENT_LIST_DIR}/searchsql.cpp ${CMAKE_CURRENT_LIST_DIR}/searchsql.h
        ${CMAKE_CURRENT_LIST_DIR}/search.cpp ${CMAKE_CURRENT_LIST_DIR}/search.h
    LIBS
        zeran_forms zeran_session Qt6::Sql)
