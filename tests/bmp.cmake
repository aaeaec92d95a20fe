morv_test(tst_bmp morv_platform)
