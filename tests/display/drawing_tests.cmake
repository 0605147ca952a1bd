brevolo_test(tst_display_colors SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_indicator_colors.cpp
             LIBS brevolo_display Qt6::Gui)
brevolo_test(tst_display_materials SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_material_shading.cpp
             LIBS brevolo_display Qt6::Gui)
