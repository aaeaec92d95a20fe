morv_test(tst_log morv_testsupport)
