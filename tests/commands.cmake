morv_test(tst_commands morv_link)
