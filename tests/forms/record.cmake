zeran_add_test(tst_search SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_search.cpp LIBS zeran_search)
zeran_add_test(tst_detailgrid SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_detailgrid.cpp LIBS zeran_search)
