#pragma once

#include "GivenPath.h"

#include <QList>

struct ConvertRequest;
class Interruption;

// `pelorin-cli probe`: one line per file (or album track) with what its analysis found.
namespace ProbeCommand {

// 0 when every file could be analysed, 1 otherwise, 130 when interrupted.
int run(const ConvertRequest &request, const QList<GivenPath> &paths, const Interruption &interruption);

} // namespace ProbeCommand
