project_benchmark(model_copy_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_copy.cpp LINKS rastel_core)
