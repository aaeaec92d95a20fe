morv_test(tst_canvas morv_platform)
