morv_test(tst_platform morv_platform)
