morv_test(tst_widgets morv_platform)
