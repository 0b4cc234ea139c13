#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

// libavformat takes the 16-bit PCM of a WAV file for possibly another codec's data labelled as
// PCM: it gathers the first 32 packets and, at the first packet and at each doubling of what it
// has, runs every demuxer's probe over them, each look costlier than the last. That search is
// nearly all of a WAV file's analysis (about 78 M of 80 M instructions for a 2 s file), though
// only a few demuxers can change the answer: the one that scores best must be an audio codec's
// raw stream scoring at least the stream's asked-for 50, or the answer stays PCM.
//
// So a RIFF WAVE file is opened with the search cut to its first look, and the same packets are
// then shown, at the same moments, to those audio demuxers alone. When none of them reaches 50,
// no look of the full search could have changed the answer, which is PCM as ffprobe says; when
// one does (or the data starts with an ID3 tag, which the full search would look past), the file
// is described again with the full search. This holds for the libavformat whose search it
// follows; with any other, every file gets the full search.
namespace PcmCodecSearch {

// Whether the file at `path` is worth opening with the short search (it starts as a RIFF WAVE).
bool worthTrying(const char *path);
// The option that cuts the search to its first look, for avformat_open_input.
void shorten(AVDictionary **options);
// Whether `context`, opened with the short search and its stream information read, is a WAV
// file of one 16-bit PCM stream that kept PCM through the first look.
bool isPlainPcm(const AVFormatContext &context);
// Whether the rest of the full search would have kept PCM too. Reads packets from `context`,
// so its report must be written first.
bool staysPcm(AVFormatContext &context);

} // namespace PcmCodecSearch
