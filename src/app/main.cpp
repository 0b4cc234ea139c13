#include "shell/Startup.h"

int main(int argc, char *argv[])
{
    // The build setting PELORIN_SELF_UPDATE: off where a distribution package installs Pelorin.
    return runApplication(argc, argv, PELORIN_SELF_UPDATE ? UpdateSource::application : UpdateSource::packageManager);
}
