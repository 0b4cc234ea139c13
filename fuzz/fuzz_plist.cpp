// An Info.plist, XML or binary, as read from an app folder (the running one or an update).
#include "FuzzSupport.h"

#include "core/PropertyList.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = Fuzz::scratchFolder() + QStringLiteral("/Info.plist");
    Fuzz::writeFile(path, Fuzz::bytesOf(data, size));
    PropertyList::readTextValues(path);
    return 0;
}
