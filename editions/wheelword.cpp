/*
 * Runs the application as its own-word edition and returns its exit code.
 */
#include "application.h"

int main(int argc, char *argv[])
{
    Application application(argc, argv);
    return application.run(Edition::ownWord());
}
