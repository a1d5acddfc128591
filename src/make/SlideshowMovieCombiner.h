#pragma once

#include "SlideshowSoundtrack.h"

#include "model/Result.h"

#include <QString>

#include <atomic>

// The last stage of the video export: the silent H.264 movie's video stream
// copied as it is and the soundtrack encoded as AAC-LC (48 kHz stereo), muxed
// into an MPEG-4 file with its index at the front. The file is written beside
// the destination under a temporary name and renamed over it only when
// complete, so a failure never touches a file already there. Our temporary
// files that killed exports left in that folder go first (see
// removeAtomicLeftovers).
namespace slideshowmoviecombiner {

// Fails with the message of the export error. abort stops the work (the
// exporter going away), leaving no file behind.
Result<void> combine(const QString &movie, const std::vector<slideshowsoundtrack::Placed> &music, double totalLength,
    const QString &destination, const std::atomic<bool> &abort);

} // namespace slideshowmoviecombiner
