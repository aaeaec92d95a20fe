morv_test(tst_floodfill morv_editor)
