// A request from a later launch over the single-instance socket: any process of the user
// may connect and send anything.
#include "FuzzSupport.h"

#include "platform/LaunchRequest.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<LaunchRequest> request = LaunchRequest::decode(Fuzz::bytesOf(data, size));
    if (!request)
        return 0;
    for (const QUrl &file : request->files)
        Fuzz::require(file.isLocalFile(), "only local files are taken");
    if (request->kind != LaunchRequest::Kind::open || request->files.isEmpty())
        return 0;
    // What a launch sends for these files is understood as the same files (the names the
    // program opens: a fragment or query may come back encoded otherwise).
    const std::optional<LaunchRequest> again = LaunchRequest::decode(LaunchRequest::encode(request->files));
    Fuzz::require(again && again->files.size() == request->files.size(), "a request for the same files reads back");
    for (qsizetype i = 0; i < again->files.size(); ++i)
        Fuzz::require(again->files[i].toLocalFile() == request->files[i].toLocalFile(),
                      "the same file names read back");
    return 0;
}
