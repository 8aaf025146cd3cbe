# Tests of the picture classes.
