# Tests of the picture classes, on JPEG files that the tests make with
# libjpeg's encoder in a temporary folder.
add_executable(pictures_tests
  pictures_test_main.cpp
  pictures_test.cpp
  jpegfixtures.cpp jpegfixtures.h
)
target_link_libraries(pictures_tests PRIVATE wheelword_pictures JPEG::JPEG Qt6::Test GTest::gtest)
gtest_discover_tests(pictures_tests
  PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
  DISCOVERY_TIMEOUT 30)
