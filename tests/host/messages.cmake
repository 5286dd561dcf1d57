zeran_add_test(tst_mensagens SOURCES host/tst_mensagens.cpp LIBS zeran_messages)
zeran_add_test(tst_login SOURCES forms/tst_login.cpp LIBS zeran_login zeran_messages)
