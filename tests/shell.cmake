morv_test(tst_shell morv_testsupport)
