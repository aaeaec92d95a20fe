morv_test(tst_convert morv_convert)
