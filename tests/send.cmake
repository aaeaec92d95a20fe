morv_test(tst_send morv_testsupport)
