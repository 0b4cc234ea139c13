/*
 * Moves the given manifest into the wrapper and checks nothing itself.
 */
#include "core/VerifiedManifest.h"

#include <utility>

VerifiedManifest::VerifiedManifest(UpdateManifest manifest)
    : m_manifest(std::move(manifest))
{}
