#pragma once
// The FFmpeg plug-in: a library of its own beside the sound system's, opened
// at the first file that needs it.
#include "decoder.h"

namespace platform::media {

// Opens `file` through FFmpeg's libraries, loading the plug-in first if it is
// not loaded yet. Throws MediaError.
std::unique_ptr<Decoder> openThroughFfmpeg(const QString& file);

// How the loader reaches the plug-in's decoder (a new one, or a MediaError).
using FfmpegEntry = Decoder* (*)(const QString& file);
inline constexpr const char* FfmpegEntryName = "platform_ffmpeg_open";

} // namespace platform::media
