# The picture classes: JPEG loading with libjpeg and the picture control.
add_library(wheelword_pictures STATIC
  picture.cpp picture.h
  pictureerror.h
  picturefile.cpp picturefile.h
  jpegpicture.cpp jpegpicture.h
  pictureloader.cpp pictureloader.h
  picturecontrol.cpp picturecontrol.h
)
target_include_directories(wheelword_pictures PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(wheelword_pictures PUBLIC Qt6::Widgets PRIVATE JPEG::JPEG)
set_target_properties(wheelword_pictures PROPERTIES AUTOMOC ON)
