morv_test(tst_comport morv_platform)
target_sources(tst_comport PRIVATE support/PseudoTerminal.cpp support/PseudoTerminal.h)
