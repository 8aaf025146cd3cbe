# The picture classes: JPEG loading with libjpeg and the picture control.
