morv_bench(bench_fill morv_editor)
