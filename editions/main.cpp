#include "application.h"

// Every program is this one, built with the number of its edition.
int main(int argc, char *argv[])
{
    Application application(argc, argv);
    return application.run(WHEELWORD_EDITION == 0 ? Edition::ownWord() : Edition::designed(WHEELWORD_EDITION));
}
