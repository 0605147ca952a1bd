# The display's colours and materials: colour resolution, schemes and the material shading, which
# draw with QtGui but need no window.
target_sources(brevolo_display PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/IndicatorColors.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/MaterialShading.cpp
)
target_link_libraries(brevolo_display PUBLIC Qt6::Gui)
