morv_test(tst_textfile morv_platform)
