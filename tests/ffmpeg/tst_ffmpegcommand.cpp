/*
 * Checks the argument lists that FFmpegCommand builds, without starting ffmpeg. The sources are
 * constants, the Settings helper describes a conversion, and the data functions pair the two with
 * an encoder profile and the expected list. The test functions pass such a row through build() and
 * compare the middle of the list, its beginning or the whole. Elements are compared in order, so
 * moving an option fails a test just as changing it does. The tests of grouped() take lists built
 * the same way and merge them, or spoil one and expect a refusal.
 */
#include "ffmpeg/FFmpegCommand.h"

#include "MediaInfoBuilders.h"

#include <QTest>

// These types travel through test data columns, which store values by metatype.
Q_DECLARE_METATYPE(ConversionSettings)
Q_DECLARE_METATYPE(EncoderProfile)

namespace {

QStringList list(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *item : items)
        result << QString::fromUtf8(item);
    return result;
}

// The encoder sets only answer whether a name is in them, so unlike in list() the order written in
// a row has no effect.
QSet<QString> set(std::initializer_list<const char *> items)
{
    QSet<QString> result;
    for (const char *item : items)
        result << QString::fromUtf8(item);
    return result;
}

// The one path that Settings::vaapi() puts in and that the expected device options must give back.
const QString renderNode = QStringLiteral("/dev/dri/renderD128");
// The space is there on purpose of the check: the path must come out as one list element,
// unquoted, because arguments reach the process as a list and not through a shell.
const QString inputPath = QStringLiteral("/music/in put.flac");
// All the rows share this extension, so the options they expect can follow only from the settings,
// the source and the profile, never from the output's name.
const QString outputPath = QStringLiteral("/out/result.ext");

// Constants in one source file are initialised from top to bottom, so this one has to stay above
// audioFrameStart, which is built from it.
const QStringList frameStart =
    list({"-hide_banner", "-nostdin", "-loglevel", "level+verbose", "-nostats", "-progress", "pipe:1"});
// Audio runs keep each output's filter graph on ffmpeg's own thread.
const QStringList audioFrameStart = frameStart + list({"-filter_threads", "1"});

// Describes a conversion in one expression, for example Settings(OutputFormat::mp4,
// "high").accelerationOff(). What a row doesn't set keeps the default of ConversionSettings, apart
// from hardware acceleration, which starts switched on. The conversion operator lets build() take
// it directly.
struct Settings
{
    ConversionSettings value;

    Settings(OutputFormat::Case format, const char *preset)
    {
        value.format = format;
        value.presetID = QString::fromLatin1(preset);
        value.hardwareAcceleration = true;
    }
    // The comma assigns first and then yields *this. Chained calls hand on a reference to the same
    // temporary, which lives until the end of the full expression, long enough for row() to copy
    // the value out.
    Settings &resolution(VideoResolution r) { return value.resolution = r, *this; }
    Settings &rate(AudioSampleRate r) { return value.sampleRate = r, *this; }
    Settings &channels(AudioChannels c) { return value.channels = c, *this; }
    Settings &accelerationOff() { return value.hardwareAcceleration = false, *this; }
    Settings &software(std::initializer_list<const char *> encoders)
    {
        // Replaces the set and does not add to it, so a row names all its software encoders in one
        // call.
        return value.softwareEncoders = set(encoders), *this;
    }
    Settings &vaapi(std::initializer_list<const char *> encoders)
    {
        // Sets the encoders and the render node together, as a usable VAAPI device needs both. The
        // row without a render node clears it again afterwards.
        value.hardwareEncoders.encoders = set(encoders);
        value.hardwareEncoders.renderNode = renderNode;
        return *this;
    }
    operator ConversionSettings() const { return value; }
};

// The sources vary one property at a time, so that a row shows which one causes an option: 16 bits
// at 96 kHz separates depth from rate, and 1919 pixels tests rounding alone. The ones made by
// withAudio start from fullHD and must stay below it.
const MediaInfo hiRes = audioFile("flac", 96000, 24);
const MediaInfo hiResWithCover = audioFile("flac", 96000, 24, 1);
const MediaInfo cd = audioFile("flac", 44100, 16);
const MediaInfo cdWithCover = audioFile("flac", 44100, 16, 1);
const MediaInfo flac16At96k = audioFile("flac", 96000, 16);
const MediaInfo fullHD = videoFile("h264", 1920, 1080);
const MediaInfo hevcSource = videoFile("hevc", 1920, 1080);
const MediaInfo oddWidth = videoFile("h264", 1919, 1080);
const MediaInfo portrait = videoFile("h264", 1080, 1920);
const MediaInfo video96k = videoFile("h264", 1280, 720, 96000);
const MediaInfo film51 = withAudio(fullHD, "eac3", 48000, 6, "5.1(side)");
const MediaInfo flacFilm96k = withAudio(fullHD, "flac", 96000, 2, "stereo");
const MediaInfo clip16k = withAudio(fullHD, "aac", 16000, 1, "mono");

// Limits the shorter side to 720 and lets -2 work out the other, keeping the shape and an even
// number. 1920x1080 becomes 1280x720, and 1080x1920 becomes 720x1280 by the other branch. min()
// stops a smaller picture from being enlarged: a height of 480 stays 480. The quotes keep the
// commas inside from ending the filter.
const QString scale720 =
    QStringLiteral("scale=w='if(gte(iw,ih),-2,trunc(min(iw,720)/2)*2)':h='if(gte(iw,ih),trunc(min(ih,720)/2)*2,-2)'");
// 4:2:0 pictures need even sides. A width of 1919 gives trunc(959.5) * 2 = 1918, while an even
// side comes out unchanged.
const QString evenRounding = QStringLiteral("scale=trunc(iw/2)*2:trunc(ih/2)*2");
// One copy of the frames makes the palette, the other is drawn with it. The three qualities differ
// only in frame rate and width limit: 10 and 320, 12 and 480, 15 and 640. Here 1920x1080 becomes
// 480x270, while a source narrower than 480 keeps its width.
const QString gifMedium =
    QStringLiteral("fps=12,scale='min(480,iw)':-2:flags=lanczos,split[a][b];[a]palettegen=stats_mode=diff[p];[b][p]"
                   "paletteuse=dither=bayer:bayer_scale=4:diff_mode=rectangle");
const QString gifLow = QStringLiteral("fps=10,scale='min(320,iw)':-2:flags=lanczos,split[a][b];[a]palettegen=stats_"
                                      "mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=4:diff_mode=rectangle");
const QString gifHigh = QStringLiteral("fps=15,scale='min(640,iw)':-2:flags=lanczos,split[a][b];[a]palettegen=stats_"
                                       "mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=4:diff_mode=rectangle");

// Fixes the two paths so that tests vary only the source, settings and profile. A refusal comes
// back as the error, so callers check for a value before dereferencing.
std::expected<QStringList, ConversionError> build(const MediaInfo &info, const ConversionSettings &settings,
                                                  EncoderProfile profile)
{
    return FFmpegCommand::arguments(QUrl::fromLocalFile(inputPath), QUrl::fromLocalFile(outputPath), info, settings,
                                    profile);
}

} // namespace

// Functions in the private slots are run by Qt Test, each once per row of its _data partner if it
// has one. The helpers above them are plain private functions, so they are not taken for tests.
class TestFFmpegCommand : public QObject
{
    Q_OBJECT

private:
    // The order here must match the order in which row() streams its values, with the expected
    // list last.
    void columns()
    {
        QTest::addColumn<EncoderProfile>("profile");
        QTest::addColumn<ConversionSettings>("settings");
        QTest::addColumn<MediaInfo>("info");
        QTest::addColumn<QStringList>("expected");
    }

    // Fills the first three columns and returns the unfinished row, so the caller adds the
    // expected list with <<. columns() must have run before in the same data function.
    static QTestData &row(const char *name, EncoderProfile profile, const Settings &settings, const MediaInfo &info)
    {
        // The wrapped value is streamed and not the wrapper, since << takes the type as it is and
        // applies no conversion to the column's type.
        return QTest::newRow(name) << profile << settings.value << info;
    }

private Q_SLOTS:
    // The arguments between the input path and the output path.
    void middleArguments_data()
    {
        columns();
        // The profile is an argument and not read from the platform, so the rows for macOS and
        // Linux both run on either system.
        const EncoderProfile vt = EncoderProfile::videoToolbox;
        const EncoderProfile lx = EncoderProfile::vaapi;

        // Audio formats, VideoToolbox profile.
        row("mp3 320 from hi-res with cover", vt, Settings(OutputFormat::mp3, "320"), hiResWithCover)
            << list({"-map", "0:a:0", "-map", "0:1", "-c:v", "copy", "-map_metadata", "0", "-c:a", "libmp3lame", "-b:a",
                     "320k", "-id3v2_version", "3", "-ar", "48000"});
        // The v presets are variable bit rate: the digit goes to -q:a and there is no -b:a. At
        // 44.1 kHz the source is below the rate limit, so -ar is missing too.
        row("mp3 v2 uses quality, no bit rate", vt, Settings(OutputFormat::mp3, "v2"), cd)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "libmp3lame", "-q:a", "2", "-id3v2_version", "3"});
        row("mp3 v0", vt, Settings(OutputFormat::mp3, "v0"), cd)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "libmp3lame", "-q:a", "0", "-id3v2_version", "3"});
        // auto follows the source's depth: 24 bits need s32 samples with the raw size given, 16
        // bits take s16 and no raw size.
        row("flac auto from 24-bit", vt, Settings(OutputFormat::flac, "auto"), hiRes)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "flac", "-sample_fmt", "s32",
                     "-bits_per_raw_sample", "24"});
        // The 48 kHz limit belongs to the lossy formats here. FLAC gets the 96 kHz source without
        // an -ar.
        row("flac auto from 16-bit at 96 kHz keeps the rate", vt, Settings(OutputFormat::flac, "auto"), flac16At96k)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "flac", "-sample_fmt", "s16"});
        row("flac keeps the cover", vt, Settings(OutputFormat::flac, "16"), hiResWithCover)
            << list({"-map", "0:a:0", "-map", "0:1", "-c:v", "copy", "-map_metadata", "0", "-c:a", "flac",
                     "-sample_fmt", "s16"});
        // -rf64 auto lets ffmpeg change to the RF64 header when the file outgrows WAV's 32-bit
        // sizes, which is why the size refusal tested further down is for AIFF and not for WAV.
        row("wav 16 from 24-bit", vt, Settings(OutputFormat::wav, "16"), hiRes)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "pcm_s16le", "-rf64", "auto"});
        row("wav 24 from 16-bit", vt, Settings(OutputFormat::wav, "24"), cd)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "pcm_s24le", "-rf64", "auto"});
        // The source has a picture, yet the list has neither a second -map nor -c:v copy.
        row("wav never carries a cover", vt, Settings(OutputFormat::wav, "auto"), cdWithCover)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "pcm_s16le", "-rf64", "auto"});
        // AIFF stores big-endian samples, so the codec is pcm_s24be where WAV has the le form.
        row("aiff auto from 24-bit", vt, Settings(OutputFormat::aiff, "auto"), hiRes)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "pcm_s24be", "-write_id3v2", "1"});
        row("aac from 96 kHz is limited to 48 kHz", vt, Settings(OutputFormat::aac, "256"), flac16At96k)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "aac_at", "-b:a", "256k", "-ar", "48000",
                     "-movflags", "+faststart"});
        // The chosen rate takes the place of the limit: one -ar 44100 is expected, not a 48000
        // followed by a 44100.
        row("aac chosen 44.1 kHz replaces the limit", vt,
            Settings(OutputFormat::aac, "128").rate(AudioSampleRate::hz44100), flac16At96k)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "aac_at", "-b:a", "128k", "-ar", "44100",
                     "-movflags", "+faststart"});
        // In the MP4 family the copied picture must be marked as attached, or it would count as a
        // video track. The MP3 and FLAC rows with a cover have no such option.
        row("aac with cover", vt, Settings(OutputFormat::aac, "256"), cdWithCover)
            << list({"-map", "0:a:0", "-map", "0:1", "-c:v", "copy", "-disposition:v:0", "attached_pic",
                     "-map_metadata", "0", "-c:a", "aac_at", "-b:a", "256k", "-movflags", "+faststart"});
        row("alac with cover", vt, Settings(OutputFormat::alac, "auto"), cdWithCover)
            << list({"-map", "0:a:0", "-map", "0:1", "-c:v", "copy", "-disposition:v:0", "attached_pic",
                     "-map_metadata", "0", "-c:a", "alac", "-sample_fmt", "s16p", "-movflags", "+faststart"});
        row("alac 24", vt, Settings(OutputFormat::alac, "24"), cd) << list(
            {"-map", "0:a:0", "-map_metadata", "0", "-c:a", "alac", "-sample_fmt", "s32p", "-movflags", "+faststart"});
        row("ogg at 96 kHz", vt, Settings(OutputFormat::ogg, "6").rate(AudioSampleRate::hz96000), cd)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "libvorbis", "-q:a", "6", "-ar", "96000"});
        // Neither the chosen 48 kHz nor the source's 96 kHz leads to an -ar for Opus, whereas AAC
        // and MP3 get one from the same source.
        row("opus ignores a chosen rate", vt, Settings(OutputFormat::opus, "128").rate(AudioSampleRate::hz48000),
            flac16At96k)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "libopus", "-b:a", "128k"});
        // MP3 ends at 48 kHz, so the choice of 96 kHz is dropped and the usual limit applies to
        // the 96 kHz source.
        row("mp3 ignores 96 kHz and limits to 48 kHz", vt,
            Settings(OutputFormat::mp3, "192").rate(AudioSampleRate::hz96000), flac16At96k)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "libmp3lame", "-b:a", "192k", "-id3v2_version", "3",
                     "-ar", "48000"});
        row("wma from 96 kHz", vt, Settings(OutputFormat::wma, "192"), flac16At96k)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "wmav2", "-b:a", "192k", "-ar", "48000"});
        row("ac3 stereo", vt, Settings(OutputFormat::ac3, "448").channels(AudioChannels::stereo), cd)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "ac3", "-b:a", "448k", "-ac", "2"});
        // Fixes the order of the two options: the rate first, then the channels.
        row("mono after the rate", vt,
            Settings(OutputFormat::wav, "auto").rate(AudioSampleRate::hz48000).channels(AudioChannels::mono), cd)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "pcm_s16le", "-rf64", "auto", "-ar", "48000", "-ac",
                     "1"});

        // Ogg keeps its tags on the stream: they are the file's where the container holds none.
        MediaInfo vorbis = audioFile("vorbis", 44100, 0);
        vorbis.tagsOnAudioStream = true;
        row("mp3 from tags on the stream", vt, Settings(OutputFormat::mp3, "320"), vorbis) << list(
            {"-map", "0:a:0", "-map_metadata", "0:s:a:0", "-c:a", "libmp3lame", "-b:a", "320k", "-id3v2_version", "3"});

        // Sources an encoder cannot take as they are, with "Original" rate and channels.
        const QStringList mapOnly = list({"-map", "0:a:0", "-map_metadata", "0"});
        // -ac 6 alone asks for ffmpeg's usual six-channel layout, 5.1, so the side channels are
        // relabelled and nothing is mixed down to stereo.
        row("opus from 5.1(side) keeps six channels", vt, Settings(OutputFormat::opus, "128"), surround(6, "5.1(side)"))
            << mapOnly + list({"-c:a", "libopus", "-b:a", "128k", "-ac", "6"});
        // Four channels mean 4.0 to ffmpeg unless told otherwise, so -ac 4 would leave the layout
        // as it was. Quad has to be named.
        row("opus from 4.0 takes quad", vt, Settings(OutputFormat::opus, "128"), surround(4, "4.0"))
            << mapOnly + list({"-c:a", "libopus", "-b:a", "128k", "-ac", "4", "-ch_layout", "quad"});
        row("opus from 3.0 as it is", vt, Settings(OutputFormat::opus, "128"), surround(3, "3.0"))
            << mapOnly + list({"-c:a", "libopus", "-b:a", "128k"});
        // There is no three-channel Opus layout with a bass channel. Going up to six channels
        // keeps it, where 3.0 would lose it.
        row("opus from 2.1 keeps the bass in 5.1", vt, Settings(OutputFormat::opus, "128"), surround(3, "2.1"))
            << mapOnly + list({"-c:a", "libopus", "-b:a", "128k", "-ac", "6"});
        row("opus from 7.1 as it is", vt, Settings(OutputFormat::opus, "128"), surround(8, "7.1"))
            << mapOnly + list({"-c:a", "libopus", "-b:a", "128k"});
        row("opus from 7.1(wide) keeps eight", vt, Settings(OutputFormat::opus, "128"), surround(8, "7.1(wide)"))
            << mapOnly + list({"-c:a", "libopus", "-b:a", "128k", "-ac", "8"});
        // The source has ten channels and no layout name; the count alone brings it down to the
        // limit of eight.
        row("opus downmixes above eight", vt, Settings(OutputFormat::opus, "128"),
            surround(10, nullptr, 48000, "pcm_s16le"))
            << mapOnly + list({"-c:a", "libopus", "-b:a", "128k", "-ac", "8"});
        // This source would get -ac 6 by itself. The user's choice replaces that, leaving a single
        // -ac 2.
        row("opus explicit stereo wins", vt, Settings(OutputFormat::opus, "128").channels(AudioChannels::stereo),
            surround(6, "5.1(side)"))
            << mapOnly + list({"-c:a", "libopus", "-b:a", "128k", "-ac", "2"});
        row("ogg from 2.1", vt, Settings(OutputFormat::ogg, "6"), surround(3, "2.1", 44100, "pcm_s16le"))
            << mapOnly + list({"-c:a", "libvorbis", "-q:a", "6", "-ac", "6"});
        // With the next row this marks the boundary: 384 kHz is lowered to 192 kHz, and exactly
        // 192 kHz passes without an -ar.
        row("ogg from 384 kHz", vt, Settings(OutputFormat::ogg, "6"), audioFile("pcm_s24le", 384000, 24))
            << mapOnly + list({"-c:a", "libvorbis", "-q:a", "6", "-ar", "192000"});
        row("ogg at 192 kHz as it is", vt, Settings(OutputFormat::ogg, "6"), audioFile("flac", 192000, 24))
            << mapOnly + list({"-c:a", "libvorbis", "-q:a", "6"});
        // The rate is lowered to the limit of 384 kHz itself, not to 352.8 kHz, which would be
        // half of the source's 705.6.
        row("flac from 705.6 kHz", vt, Settings(OutputFormat::flac, "24"), audioFile("pcm_s24le", 705600, 24))
            << mapOnly + list({"-c:a", "flac", "-sample_fmt", "s32", "-bits_per_raw_sample", "24", "-ar", "384000"});
        row("flac from 5.1(side) as it is", vt, Settings(OutputFormat::flac, "16"), surround(6, "5.1(side)"))
            << mapOnly + list({"-c:a", "flac", "-sample_fmt", "s16"});
        row("wma from 5.1 downmixes", vt, Settings(OutputFormat::wma, "192"), surround(6, "5.1(side)"))
            << mapOnly + list({"-c:a", "wmav2", "-b:a", "192k", "-ac", "2"});
        row("mp3 from 5.1 downmixes", vt, Settings(OutputFormat::mp3, "320"), surround(6, "5.1(side)"))
            << mapOnly + list({"-c:a", "libmp3lame", "-b:a", "320k", "-id3v2_version", "3", "-ac", "2"});
        // A low rate that MP3 supports is left alone here. The AVI row with 16 kHz audio further
        // down uses the same encoder but expects 32 kHz.
        row("mp3 at 16 kHz as it is", vt, Settings(OutputFormat::mp3, "128"), audioFile("mp3", 16000, 0))
            << mapOnly + list({"-c:a", "libmp3lame", "-b:a", "128k", "-id3v2_version", "3"});
        row("ac3 from 7.1 keeps six", vt, Settings(OutputFormat::ac3, "448"), surround(8, "7.1", 48000, "truehd"))
            << mapOnly + list({"-c:a", "ac3", "-b:a", "448k", "-ac", "6"});
        // The same 5.1(side) source needs -ac 6 for Opus and nothing for AC-3, so the correction
        // depends on the encoder and not on the source alone.
        row("ac3 from 5.1(side) as it is", vt, Settings(OutputFormat::ac3, "448"), surround(6, "5.1(side)"))
            << mapOnly + list({"-c:a", "ac3", "-b:a", "448k"});
        // -ac 8 alone would mean plain 7.1, which is the layout being replaced, so 7.1(wide) must
        // be named as well.
        row("alac from 7.1 takes 7.1(wide)", vt, Settings(OutputFormat::alac, "16"),
            surround(8, "7.1", 48000, "pcm_s16le"))
            << mapOnly
                + list({"-c:a", "alac", "-sample_fmt", "s16p", "-ac", "8", "-ch_layout", "7.1(wide)", "-movflags",
                        "+faststart"});
        row("alac from 2.1 keeps the bass in 5.1", vt, Settings(OutputFormat::alac, "16"),
            surround(3, "2.1", 48000, "pcm_s16le"))
            << mapOnly + list({"-c:a", "alac", "-sample_fmt", "s16p", "-ac", "6", "-movflags", "+faststart"});
        // Without a layout name, three channels are taken as 2.1, ffmpeg's default for that count,
        // and so go up to six just like the row above.
        row("alac from unnamed three channels as 2.1", vt, Settings(OutputFormat::alac, "16"),
            surround(3, nullptr, 48000, "pcm_s16le"))
            << mapOnly + list({"-c:a", "alac", "-sample_fmt", "s16p", "-ac", "6", "-movflags", "+faststart"});
        // The reverse of Opus: here 4.0 is wanted, which is what -ac 4 gives by default, so no
        // layout has to be named.
        row("alac from quad keeps four as 4.0", vt, Settings(OutputFormat::alac, "16"),
            surround(4, "quad", 48000, "pcm_s16le"))
            << mapOnly + list({"-c:a", "alac", "-sample_fmt", "s16p", "-ac", "4", "-movflags", "+faststart"});
        row("alac from 6.1 takes 6.1(back)", vt, Settings(OutputFormat::alac, "16"),
            surround(7, "6.1", 48000, "pcm_s16le"))
            << mapOnly
                + list({"-c:a", "alac", "-sample_fmt", "s16p", "-ac", "7", "-ch_layout", "6.1(back)", "-movflags",
                        "+faststart"});
        // With no layout name the source's codec decides: Opus and Speex get an explicit channel
        // count even though it stays at two, while the PCM row below gets none.
        row("linux aac from unnamed opus channels", lx, Settings(OutputFormat::aac, "256"),
            surround(2, nullptr, 48000, "opus"))
            << mapOnly + list({"-c:a", "aac", "-b:a", "256k", "-ac", "2", "-movflags", "+faststart"});
        row("linux aac from unlabelled stereo speex", lx, Settings(OutputFormat::aac, "256"),
            surround(2, nullptr, 16000, "speex"))
            << mapOnly + list({"-c:a", "aac", "-b:a", "256k", "-ac", "2", "-movflags", "+faststart"});
        row("linux aac from unnamed pcm as it is", lx, Settings(OutputFormat::aac, "256"),
            surround(2, nullptr, 48000, "pcm_s16le"))
            << mapOnly + list({"-c:a", "aac", "-b:a", "256k", "-movflags", "+faststart"});
        row("linux aac from 5.1(side) as it is", lx, Settings(OutputFormat::aac, "256"), surround(6, "5.1(side)"))
            << mapOnly + list({"-c:a", "aac", "-b:a", "256k", "-movflags", "+faststart"});

        // Audio formats, Linux profile: only the AAC encoder differs.
        row("linux aac", lx, Settings(OutputFormat::aac, "256"), flac16At96k)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "aac", "-b:a", "256k", "-ar", "48000", "-movflags",
                     "+faststart"});
        row("linux mp3 as on macOS", lx, Settings(OutputFormat::mp3, "320"), hiResWithCover)
            << list({"-map", "0:a:0", "-map", "0:1", "-c:v", "copy", "-map_metadata", "0", "-c:a", "libmp3lame", "-b:a",
                     "320k", "-id3v2_version", "3", "-ar", "48000"});
        row("linux flac auto from 24-bit", lx, Settings(OutputFormat::flac, "auto"), hiRes)
            << list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "flac", "-sample_fmt", "s32",
                     "-bits_per_raw_sample", "24"});

        // Video formats, VideoToolbox profile.
        const QStringList maps = list({"-map", "0:V:0", "-map", "0:a?", "-map_metadata", "0"});
        // The profile chooses between these two, and only the encoder's name differs. They stand
        // for a source whose audio needs no -ar or -ac; rows that need one write the audio options
        // out, since it follows directly after the bit rate.
        const QStringList aac192At = list({"-c:a", "aac_at", "-b:a", "192k"});
        const QStringList aac192 = list({"-c:a", "aac", "-b:a", "192k"});
        const QStringList faststart = list({"-movflags", "+faststart"});
        // The capital V in maps skips attached pictures, and the question mark in 0:a? lets a
        // video without sound through. Copied HEVC is tagged hvc1, the tag Apple's players look
        // for; the H.264 row below has no tag.
        row("mp4 copy from hevc", vt, Settings(OutputFormat::mp4, "copy"), hevcSource)
            << maps + list({"-c", "copy", "-tag:v", "hvc1", "-movflags", "+faststart"});
        row("mp4 copy from h264", vt, Settings(OutputFormat::mp4, "copy"), fullHD)
            << maps + list({"-c", "copy", "-movflags", "+faststart"});
        row("mkv copy stops after the copy", vt, Settings(OutputFormat::mkv, "copy"), hevcSource)
            << maps + list({"-c", "copy"});
        // Matroska cannot keep the display matrix of a copied stream: the pictures are turned by
        // encoding them.
        MediaInfo rotatedPhone = fullHD;
        rotatedPhone.video->rotation = -90;
        // The encode that replaces the copy uses the values of the medium preset, -q:v 60, as in
        // the mp4 medium row below.
        row("mkv copy of a rotated video encodes", vt, Settings(OutputFormat::mkv, "copy"), rotatedPhone) << maps
                + list({"-c:v", "h264_videotoolbox", "-q:v", "60", "-profile:v", "high", "-pix_fmt", "yuv420p"})
                + aac192At;
        row("mp4 copy of a rotated video copies", vt, Settings(OutputFormat::mp4, "copy"), rotatedPhone)
            << maps + list({"-c", "copy", "-movflags", "+faststart"});
        // Fixes the order of the tail: audio options, then -vf, then -movflags.
        row("mp4 medium 720p accelerated", vt, Settings(OutputFormat::mp4, "medium").resolution(VideoResolution::p720),
            fullHD)
            << maps + list({"-c:v", "h264_videotoolbox", "-q:v", "60", "-profile:v", "high", "-pix_fmt", "yuv420p"})
                + aac192At + QStringList{QStringLiteral("-vf"), scale720} + faststart;
        row("mp4 high software when x264 is there", vt,
            Settings(OutputFormat::mp4, "high").accelerationOff().software({"libx264"}), fullHD)
            << maps + list({"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt", "yuv420p"}) + aac192At
                + faststart;
        // Switching acceleration off is a wish and not a condition. With no software encoder
        // listed, the hardware one is used, with its own quality scale: -q:v 70 where x264 has
        // -crf 18.
        row("mp4 high hardware when x264 is missing", vt, Settings(OutputFormat::mp4, "high").accelerationOff(), fullHD)
            << maps + list({"-c:v", "h264_videotoolbox", "-q:v", "70", "-profile:v", "high", "-pix_fmt", "yuv420p"})
                + aac192At + faststart;
        // Encoders are looked up by codec: libx264 is there, but it is no help for HEVC.
        row("hevc low hardware when x265 is missing", vt,
            Settings(OutputFormat::hevc, "low").accelerationOff().software({"libx264"}), fullHD)
            << maps + list({"-c:v", "hevc_videotoolbox", "-q:v", "46", "-tag:v", "hvc1"}) + aac192At + faststart;
        row("hevc medium software", vt,
            Settings(OutputFormat::hevc, "medium").accelerationOff().software({"libx264", "libx265"}), fullHD)
            << maps
                + list({"-c:v", "libx265", "-preset", "medium", "-crf", "24", "-x265-params", "log-level=error",
                        "-tag:v", "hvc1"})
                + aac192At + faststart;
        row("prores hq accelerated", vt, Settings(OutputFormat::prores, "hq"), fullHD)
            << maps + list({"-c:v", "prores_videotoolbox", "-profile:v", "hq", "-c:a", "pcm_s16le"}) + faststart;
        // prores_ks is used without being listed among the software encoders. It takes the profile
        // as a number, so hq becomes 3 here and proxy 0 below, while the VideoToolbox encoder
        // above takes the name.
        row("prores hq software", vt, Settings(OutputFormat::prores, "hq").accelerationOff(), fullHD) << maps
                + list({"-c:v", "prores_ks", "-profile:v", "3", "-pix_fmt", "yuv422p10le", "-vendor", "apl0", "-c:a",
                        "pcm_s16le"})
                + faststart;
        row("prores proxy software", vt, Settings(OutputFormat::prores, "proxy").accelerationOff(), fullHD) << maps
                + list({"-c:v", "prores_ks", "-profile:v", "0", "-pix_fmt", "yuv422p10le", "-vendor", "apl0", "-c:a",
                        "pcm_s16le"})
                + faststart;
        // No resolution was chosen, so the filter is there only because of the odd width.
        row("odd width is rounded to even", vt,
            Settings(OutputFormat::mkv, "low").accelerationOff().software({"libx264"}), oddWidth)
            << maps + list({"-c:v", "libx264", "-preset", "medium", "-crf", "27", "-pix_fmt", "yuv420p"}) + aac192At
                + QStringList{QStringLiteral("-vf"), evenRounding};
        row("portrait 720p uses the same limit expression", vt,
            Settings(OutputFormat::webm, "medium").resolution(VideoResolution::p720), portrait)
            << maps
                + list({"-c:v", "libvpx-vp9", "-crf", "33", "-b:v", "0", "-row-mt", "1", "-deadline", "good",
                        "-cpu-used", "4", "-pix_fmt", "yuv420p", "-c:a", "libopus", "-b:a", "128k"})
                + QStringList{QStringLiteral("-vf"), scale720};
        row("mp4 from 96 kHz audio", vt, Settings(OutputFormat::mp4, "medium"), video96k) << maps
                + list({"-c:v", "h264_videotoolbox", "-q:v", "60", "-profile:v", "high", "-pix_fmt", "yuv420p", "-c:a",
                        "aac_at", "-b:a", "192k", "-ar", "48000"})
                + faststart;
        // The same source got -ar 48000 for AAC in the row above; Opus gets none, as in the audio
        // formats.
        row("webm from 96 kHz audio", vt, Settings(OutputFormat::webm, "high"), video96k) << maps
                + list({"-c:v", "libvpx-vp9", "-crf", "28", "-b:v", "0", "-row-mt", "1", "-deadline", "good",
                        "-cpu-used", "4", "-pix_fmt", "yuv420p", "-c:a", "libopus", "-b:a", "128k"});
        row("avi high", vt, Settings(OutputFormat::avi, "high"), fullHD)
            << maps + list({"-c:v", "mpeg4", "-vtag", "xvid", "-q:v", "2", "-c:a", "libmp3lame", "-b:a", "192k"});
        row("wmv low", vt, Settings(OutputFormat::wmv, "low"), fullHD)
            << maps + list({"-c:v", "wmv2", "-q:v", "7", "-c:a", "wmav2", "-b:a", "192k"});
        row("webm from 5.1(side) film audio", vt, Settings(OutputFormat::webm, "medium"), film51)
            << maps + list({"-c:v", "libvpx-vp9", "-crf", "33",        "-b:v", "0",        "-row-mt",
                            "1",    "-deadline",  "good", "-cpu-used", "4",    "-pix_fmt", "yuv420p",
                            "-c:a", "libopus",    "-b:a", "128k",      "-ac",  "6"});
        row("wmv from 5.1 film audio downmixes", vt, Settings(OutputFormat::wmv, "low"), film51)
            << maps + list({"-c:v", "wmv2", "-q:v", "7", "-c:a", "wmav2", "-b:a", "192k", "-ac", "2"});
        row("wmv from 96 kHz audio", vt, Settings(OutputFormat::wmv, "low"), flacFilm96k)
            << maps + list({"-c:v", "wmv2", "-q:v", "7", "-c:a", "wmav2", "-b:a", "192k", "-ar", "48000"});
        // In AVI the 16 kHz audio is raised to 32 kHz, though a plain MP3 file keeps that rate.
        row("avi from 16 kHz audio", vt, Settings(OutputFormat::avi, "high"), clip16k) << maps
                + list({"-c:v", "mpeg4", "-vtag", "xvid", "-q:v", "2", "-c:a", "libmp3lame", "-b:a", "192k", "-ar",
                        "32000"});
        row("avi from 5.1 film audio", vt, Settings(OutputFormat::avi, "high"), film51) << maps
                + list({"-c:v", "mpeg4", "-vtag", "xvid", "-q:v", "2", "-c:a", "libmp3lame", "-b:a", "192k", "-ac",
                        "2"});
        row("mp4 from 5.1 film audio as it is", vt, Settings(OutputFormat::mp4, "medium"), film51) << maps
                + list({"-c:v", "h264_videotoolbox", "-q:v", "60", "-profile:v", "high", "-pix_fmt", "yuv420p"})
                + aac192At + faststart;
        // The 360p choice has no effect: the filter is the one of the low preset with its own
        // limit of 320 pixels. Only the video is mapped, since a GIF has no sound.
        row("gif low", vt, Settings(OutputFormat::gif, "low").resolution(VideoResolution::p360), fullHD)
            << list({"-map", "0:V:0", "-map_metadata", "0", "-loop", "0", "-vf"}) + QStringList{gifLow};
        // The odd width adds no rounding filter, as the GIF chain already scales the picture.
        row("gif medium", vt, Settings(OutputFormat::gif, "medium"), oddWidth)
            << list({"-map", "0:V:0", "-map_metadata", "0", "-loop", "0", "-vf"}) + QStringList{gifMedium};
        row("gif high", vt, Settings(OutputFormat::gif, "high"), fullHD)
            << list({"-map", "0:V:0", "-map_metadata", "0", "-loop", "0", "-vf"}) + QStringList{gifHigh};

        // Video formats, Linux profile.
        row("linux mp4 vaapi 720p", lx,
            Settings(OutputFormat::mp4, "medium").resolution(VideoResolution::p720).vaapi({"h264_vaapi"}), fullHD)
            << maps + list({"-c:v", "h264_vaapi", "-qp", "24", "-profile:v", "high"}) + aac192
                + QStringList{QStringLiteral("-vf"), scale720 + QStringLiteral(",format=nv12,hwupload")} + faststart;
        // Acceleration is on, but no VAAPI encoder is listed, so x264 does the work. The row above
        // shows the other case, where the filter chain ends in format=nv12,hwupload to move the
        // frames to the GPU and the list has no -pix_fmt.
        row("linux mp4 without vaapi uses x264", lx, Settings(OutputFormat::mp4, "medium").software({"libx264"}),
            fullHD)
            << maps + list({"-c:v", "libx264", "-preset", "medium", "-crf", "22", "-pix_fmt", "yuv420p"}) + aac192
                + faststart;
        row("linux mp4 acceleration off prefers x264", lx,
            Settings(OutputFormat::mp4, "high").accelerationOff().software({"libx264"}).vaapi({"h264_vaapi"}), fullHD)
            << maps + list({"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt", "yuv420p"}) + aac192
                + faststart;
        // Together with the row above: with acceleration off, x264 wins if it is listed, and
        // otherwise VAAPI is used, with the upload placed after the rounding.
        row("linux mkv acceleration off without x264 uses vaapi", lx,
            Settings(OutputFormat::mkv, "low").accelerationOff().vaapi({"h264_vaapi"}), oddWidth)
            << maps + list({"-c:v", "h264_vaapi", "-qp", "28", "-profile:v", "high"}) + aac192
                + QStringList{QStringLiteral("-vf"), evenRounding + QStringLiteral(",format=nv12,hwupload")};
        Settings noRenderNode = Settings(OutputFormat::mp4, "low").vaapi({"h264_vaapi"});
        // The encoder stays in the set and only the device is missing. That alone must rule VAAPI
        // out, even though no software encoder is listed either.
        noRenderNode.value.hardwareEncoders.renderNode.clear();
        row("linux vaapi without a render node uses x264", lx, noRenderNode, fullHD) << maps
                + list({"-c:v", "libx264", "-preset", "medium", "-crf", "27", "-pix_fmt", "yuv420p"}) + aac192
                + faststart;
        row("linux mkv with neither falls back to x264", lx, Settings(OutputFormat::mkv, "low").accelerationOff(),
            fullHD)
            << maps + list({"-c:v", "libx264", "-preset", "medium", "-crf", "27", "-pix_fmt", "yuv420p"}) + aac192;
        // There is nothing to scale, yet -vf is still needed: the VAAPI encoder takes frames only
        // from GPU memory.
        row("linux hevc vaapi", lx, Settings(OutputFormat::hevc, "high").vaapi({"h264_vaapi", "hevc_vaapi"}), fullHD)
            << maps + list({"-c:v", "hevc_vaapi", "-qp", "22", "-tag:v", "hvc1"}) + aac192
                + list({"-vf", "format=nv12,hwupload"}) + faststart;
        // h264_vaapi does not stand in for hevc_vaapi, so the software encoder is used although
        // acceleration is on. The 96 kHz audio adds the -ar.
        row("linux hevc without hevc_vaapi uses x265", lx,
            Settings(OutputFormat::hevc, "low").vaapi({"h264_vaapi"}).software({"libx265"}), video96k)
            << maps
                + list({"-c:v", "libx265", "-preset", "medium", "-crf", "28", "-x265-params", "log-level=error",
                        "-tag:v", "hvc1", "-c:a", "aac", "-b:a", "192k", "-ar", "48000"})
                + faststart;
        row("linux prores is always prores_ks", lx,
            Settings(OutputFormat::prores, "hq").vaapi({"h264_vaapi", "hevc_vaapi"}), fullHD)
            << maps
                + list({"-c:v", "prores_ks", "-profile:v", "3", "-pix_fmt", "yuv422p10le", "-vendor", "apl0", "-c:a",
                        "pcm_s16le"})
                + faststart;
        row("linux copy ignores vaapi", lx, Settings(OutputFormat::mp4, "copy").vaapi({"h264_vaapi"}), hevcSource)
            << maps + list({"-c", "copy", "-tag:v", "hvc1", "-movflags", "+faststart"});
        row("linux gif", lx, Settings(OutputFormat::gif, "medium").vaapi({"h264_vaapi"}), fullHD)
            << list({"-map", "0:V:0", "-map_metadata", "0", "-loop", "0", "-vf"}) + QStringList{gifMedium};
        row("linux mkv from unnamed opus channels", lx, Settings(OutputFormat::mkv, "low").software({"libx264"}),
            withAudio(fullHD, "opus", 48000, 6, nullptr))
            << maps + list({"-c:v", "libx264", "-preset", "medium", "-crf", "27", "-pix_fmt", "yuv420p"}) + aac192
                + list({"-ac", "6"});
        // The built-in AAC encoder takes 5.1(side) as it is, so there is no -ac; the 96 kHz rate
        // still has to come down.
        row("linux hevc from 96 kHz 5.1: the rate cap, no channel change", lx,
            Settings(OutputFormat::hevc, "low").software({"libx265"}), withAudio(fullHD, "flac", 96000, 6, "5.1(side)"))
            << maps
                + list({"-c:v", "libx265", "-preset", "medium", "-crf", "28", "-x265-params", "log-level=error",
                        "-tag:v", "hvc1", "-c:a", "aac", "-b:a", "192k", "-ar", "48000"})
                + faststart;
        row("linux webm", lx, Settings(OutputFormat::webm, "low"), oddWidth) << maps
                + list({"-c:v", "libvpx-vp9", "-crf", "38", "-b:v", "0", "-row-mt", "1", "-deadline", "good",
                        "-cpu-used", "4", "-pix_fmt", "yuv420p", "-c:a", "libopus", "-b:a", "128k", "-vf"})
                + QStringList{evenRounding};
    }
    // Cuts the list around its two paths and compares what lies between. The frame tests cover the
    // part before the input.
    void middleArguments()
    {
        QFETCH(EncoderProfile, profile);
        QFETCH(ConversionSettings, settings);
        QFETCH(MediaInfo, info);
        QFETCH(QStringList, expected);

        const auto arguments = build(info, settings, profile);
        QVERIFY(arguments.has_value());
        const qsizetype input = arguments->indexOf(QStringLiteral("-i"));
        // indexOf gives -1 when nothing is found. Greater than 0 also proves that options stand in
        // front of the input.
        QVERIFY(input > 0);
        QCOMPARE(arguments->at(input + 1), inputPath);
        QCOMPARE(arguments->last(), outputPath);
        // Three elements are left out from -i on: -i itself, the input path and the output path.
        // In a list of 20 with -i at 12, mid(14, 5) gives the elements 14 to 18.
        QCOMPARE(arguments->mid(input + 2, arguments->size() - input - 3), expected);
    }

    // Everything up to and including "-i".
    void frame_data()
    {
        columns();
        const EncoderProfile vt = EncoderProfile::videoToolbox;
        const EncoderProfile lx = EncoderProfile::vaapi;
        // These options must come before -i, since ffmpeg applies an option to the file that
        // follows it.
        const QStringList y = list({"-y", "-i"});
        // An audio output's source is decoded on one thread; a video's on ffmpeg's own count.
        const QStringList audioY = list({"-y", "-threads", "1", "-i"});
        const QStringList hwaccel = list({"-hwaccel", "videotoolbox"});
        row("video accelerated decodes in hardware", vt, Settings(OutputFormat::mkv, "medium"), fullHD)
            << frameStart + hwaccel + y;
        row("gif accelerated decodes in hardware", vt, Settings(OutputFormat::gif, "low"), fullHD)
            << frameStart + hwaccel + y;
        // A copied stream is never decoded, so -hwaccel is missing although acceleration is on.
        row("copy never decodes", vt, Settings(OutputFormat::mp4, "copy"), fullHD) << frameStart + y;
        row("acceleration off", vt, Settings(OutputFormat::webm, "medium").accelerationOff(), fullHD) << frameStart + y;
        // The source is a video and the output is audio: the output's format decides between the
        // two beginnings, not the source.
        row("audio format", vt, Settings(OutputFormat::mp3, "320"), fullHD) << audioFrameStart + audioY;
        row("linux decodes in software", lx, Settings(OutputFormat::mp4, "medium").software({"libx264"}), fullHD)
            << frameStart + y;
        row("linux vaapi device before -y", lx, Settings(OutputFormat::mp4, "medium").vaapi({"h264_vaapi"}), fullHD)
            << frameStart + QStringList{QStringLiteral("-vaapi_device"), renderNode} + y;
        // Acceleration is off, but hevc_vaapi is the only encoder listed and gets used, so its
        // device is still needed. The device follows the encoder actually chosen and not the
        // switch.
        row("linux hevc vaapi device", lx,
            Settings(OutputFormat::hevc, "medium").accelerationOff().vaapi({"hevc_vaapi"}), fullHD)
            << frameStart + QStringList{QStringLiteral("-vaapi_device"), renderNode} + y;
        row("linux copy needs no device", lx, Settings(OutputFormat::mkv, "copy").vaapi({"h264_vaapi"}), fullHD)
            << frameStart + y;
        // VAAPI encoders are listed, but ProRes uses none of them. An unused device would make the
        // run depend on a GPU for nothing.
        row("linux prores needs no device", lx,
            Settings(OutputFormat::prores, "hq").vaapi({"h264_vaapi", "hevc_vaapi"}), fullHD)
            << frameStart + y;
        row("linux audio needs no device", lx, Settings(OutputFormat::aac, "256").vaapi({"h264_vaapi"}), fullHD)
            << audioFrameStart + audioY;
    }
    void frame()
    {
        QFETCH(EncoderProfile, profile);
        QFETCH(ConversionSettings, settings);
        QFETCH(MediaInfo, info);
        QFETCH(QStringList, expected);

        const auto arguments = build(info, settings, profile);
        QVERIFY(arguments.has_value());
        // Only as many elements as expected are compared. Each expected list ends in -i, so an
        // extra option before the input shifts it and fails here.
        QCOMPARE(arguments->first(expected.size()), expected);
        QCOMPARE(arguments->count(QStringLiteral("-i")), 1);
    }

    // Checks the whole list at once, so the parts that middleArguments and frame look at
    // separately are also seen joined, with nothing between them.
    void fullAudioExample()
    {
        const auto arguments = build(hiResWithCover, Settings(OutputFormat::mp3, "320"), EncoderProfile::videoToolbox);
        QVERIFY(arguments.has_value());
        QCOMPARE(*arguments,
                 audioFrameStart + list({"-y", "-threads", "1", "-i"}) + QStringList{inputPath}
                     + list({"-map", "0:a:0", "-map", "0:1", "-c:v", "copy", "-map_metadata", "0", "-c:a", "libmp3lame",
                             "-b:a", "320k", "-id3v2_version", "3", "-ar", "48000"})
                     + QStringList{outputPath});
    }

    // The video counterpart: hardware decoding before the input, and the scale filter between the
    // audio options and -movflags.
    void fullVideoExample()
    {
        const auto arguments = build(fullHD, Settings(OutputFormat::mp4, "medium").resolution(VideoResolution::p720),
                                     EncoderProfile::videoToolbox);
        QVERIFY(arguments.has_value());
        QCOMPARE(
            *arguments,
            frameStart + list({"-hwaccel", "videotoolbox", "-y", "-i"}) + QStringList{inputPath}
                + list({"-map", "0:V:0", "-map", "0:a?", "-map_metadata", "0", "-c:v", "h264_videotoolbox", "-q:v",
                        "60", "-profile:v", "high", "-pix_fmt", "yuv420p", "-c:a", "aac_at", "-b:a", "192k", "-vf"})
                + QStringList{scale720} + list({"-movflags", "+faststart"}) + QStringList{outputPath});
    }

    // The device before the input and the upload at the end of the filter chain belong together:
    // hwupload needs the device, and the encoder needs the upload.
    void fullLinuxVaapiExample()
    {
        const auto arguments =
            build(fullHD, Settings(OutputFormat::mp4, "medium").resolution(VideoResolution::p720).vaapi({"h264_vaapi"}),
                  EncoderProfile::vaapi);
        QVERIFY(arguments.has_value());
        const QStringList expected = frameStart + QStringList{QStringLiteral("-vaapi_device"), renderNode}
            + list({"-y", "-i"}) + QStringList{inputPath}
            + list({"-map", "0:V:0", "-map", "0:a?", "-map_metadata", "0", "-c:v", "h264_vaapi", "-qp", "24",
                    "-profile:v", "high", "-c:a", "aac", "-b:a", "192k", "-vf"})
            + QStringList{scale720 + QStringLiteral(",format=nv12,hwupload")} + list({"-movflags", "+faststart"})
            + QStringList{outputPath};
        QCOMPARE(*arguments, expected);
    }

    // ffmpeg stops looking into a WAV file's 16-bit PCM for another codec after the first packet,
    // and reads it in packets of 16 KiB, only where the analysis, which looked to the end, found
    // PCM and nothing else.
    void inputOptions_data()
    {
        QTest::addColumn<MediaInfo>("info");
        QTest::addColumn<QStringList>("expected");
        // Starts from the case that qualifies for the short look. Each variant below breaks one
        // condition: the codec, the depth, the number of streams or the container.
        const auto wav = [](const char *codec, qint64 bits) {
            MediaInfo info = audioFile(codec, 44100, bits);
            info.container = QStringLiteral("wav");
            return info;
        };
        const QStringList oneThread = list({"-threads", "1"});
        const QStringList firstLookOnly = oneThread + list({"-max_size", "16384", "-max_probe_packets", "0"});
        MediaInfo withCover = wav("pcm_s16le", 16);
        withCover.coverStreamIndex = 1;
        withCover.streamCount = 2;
        MediaInfo aiff = wav("pcm_s16le", 16);
        aiff.container = QStringLiteral("aiff");
        MediaInfo unnamed = wav("pcm_s16le", 16);
        // The container is optional, and unknown must count as not WAV, so the full look is kept.
        unnamed.container.reset();
        QTest::newRow("16-bit PCM in WAV") << wav("pcm_s16le", 16) << firstLookOnly;
        QTest::newRow("MP3 found in WAV") << wav("mp3", 0) << oneThread;
        QTest::newRow("24-bit PCM in WAV") << wav("pcm_s24le", 24) << oneThread;
        QTest::newRow("WAV with a second stream") << withCover << oneThread;
        QTest::newRow("16-bit PCM in AIFF") << aiff << oneThread;
        QTest::newRow("kind of file unknown") << unnamed << oneThread;
    }
    void inputOptions()
    {
        QFETCH(MediaInfo, info);
        QFETCH(QStringList, expected);
        const auto arguments = build(info, Settings(OutputFormat::flac, "auto"), EncoderProfile::vaapi);
        QVERIFY(arguments.has_value());
        const qsizetype overwrite = arguments->indexOf(QStringLiteral("-y"));
        const qsizetype input = arguments->indexOf(QStringLiteral("-i"));
        // Takes what stands between -y and -i. In the first row these are at 9 and 16, which
        // leaves 16 - 9 - 1 = 6 elements, the three options with their values.
        QCOMPARE(arguments->sliced(overwrite + 1, input - overwrite - 1), expected);
    }

    // Two files of one batch in one run: the leading options once, both inputs, then each
    // file's own output options, mapped to its own input, with its own output.
    void groupedMergesTheSingles()
    {
        // The result is dereferenced without a check, which holds because the sources passed in
        // below all have audio and MP3 needs nothing more.
        const auto single = [](const char *input, const char *output, const MediaInfo &info) {
            return *FFmpegCommand::arguments(QUrl::fromLocalFile(QString::fromUtf8(input)),
                                             QUrl::fromLocalFile(QString::fromUtf8(output)), info,
                                             Settings(OutputFormat::mp3, "320"), EncoderProfile::vaapi);
        };
        MediaInfo wav = audioFile("pcm_s16le", 44100, 16);
        wav.container = QStringLiteral("wav");
        const auto merged =
            FFmpegCommand::grouped({single("/in/a.flac", "/out/a.mp3", cd), single("/in/b.flac", "/out/b.mp3", hiRes),
                                    single("/in/c.wav", "/out/c.mp3", wav)});
        QVERIFY(merged.has_value());
        // An input's own options stay in front of that input alone; each input of a shared run
        // gets a longer queue between its reading thread and the encoders.
        const QStringList inputs = list({"-y",         "-thread_queue_size", "64", "-threads", "1",        "-i",
                                         "/in/a.flac", "-thread_queue_size", "64", "-threads", "1",        "-i",
                                         "/in/b.flac", "-thread_queue_size", "64", "-threads", "1",        "-max_size",
                                         "16384",      "-max_probe_packets", "0",  "-i",       "/in/c.wav"});
        // Each single list was built for input 0. In the merged run the second file's -map and
        // -map_metadata say 1 and the third's say 2, while the first keeps 0. The codec options
        // stay as they were, so only b has an -ar, from its 96 kHz source.
        const QStringList a = list({"-map", "0:a:0", "-map_metadata", "0", "-c:a", "libmp3lame", "-b:a", "320k",
                                    "-id3v2_version", "3", "/out/a.mp3"});
        const QStringList b = list({"-map", "1:a:0", "-map_metadata", "1", "-c:a", "libmp3lame", "-b:a", "320k",
                                    "-id3v2_version", "3", "-ar", "48000", "/out/b.mp3"});
        const QStringList c = list({"-map", "2:a:0", "-map_metadata", "2", "-c:a", "libmp3lame", "-b:a", "320k",
                                    "-id3v2_version", "3", "/out/c.mp3"});
        // All inputs come before the first output, and each group of output options directly
        // precedes its own path, because ffmpeg applies them to the next file named.
        QCOMPARE(*merged, audioFrameStart + inputs + a + b + c);
        // A group of one is that file's own run.
        const QStringList alone = single("/in/a.flac", "/out/a.mp3", cd);
        // The list comes back unchanged, without the longer queue that inputs of a shared run get.
        QCOMPARE(FFmpegCommand::grouped({alone}).value_or(QStringList()), alone);
    }

    // Lists that cannot share a run are refused rather than merged into something else.
    void groupedRefuses_data()
    {
        QTest::addColumn<QList<QStringList>>("singles");
        // A valid list to start from. Each variant below has one fault, and it is paired with this
        // list so that the fault alone can be the reason for the refusal.
        const QStringList a = *build(cd, Settings(OutputFormat::mp3, "320"), EncoderProfile::vaapi);
        QStringList otherLeading = a;
        otherLeading.removeOne(QStringLiteral("-nostats"));
        QStringList twoInputs = a;
        // Both insertions go directly before the first -map. The first one pushes -map along by
        // one, so the second lands after the new -i and the list reads -i, path, -map.
        twoInputs.insert(twoInputs.indexOf(QStringLiteral("-map")), QStringLiteral("-i"));
        twoInputs.insert(twoInputs.indexOf(QStringLiteral("-map")), QStringLiteral("/music/other.flac"));
        QStringList unmapped = a;
        // Removes -map and its value together. -map_metadata stays, as indexOf compares whole
        // elements.
        unmapped.remove(unmapped.indexOf(QStringLiteral("-map")), 2);
        QStringList coverOfAnotherInput = a;
        coverOfAnotherInput.insert(coverOfAnotherInput.indexOf(QStringLiteral("-map_metadata")),
                                   QStringLiteral("-map"));
        // The pair becomes -map 1:v before -map_metadata. A single list has only input 0, so
        // renumbering could not tell whose stream is meant.
        coverOfAnotherInput.insert(coverOfAnotherInput.indexOf(QStringLiteral("-map_metadata")), QStringLiteral("1:v"));
        QTest::newRow("nothing") << QList<QStringList>();
        QTest::newRow("other leading options") << QList<QStringList>{a, otherLeading};
        QTest::newRow("two inputs in one list") << QList<QStringList>{a, twoInputs};
        QTest::newRow("no -map") << QList<QStringList>{a, unmapped};
        QTest::newRow("a -map of another input") << QList<QStringList>{a, coverOfAnotherInput};
    }
    void groupedRefuses()
    {
        QFETCH(QList<QStringList>, singles);
        QVERIFY(!FFmpegCommand::grouped(singles).has_value());
    }

    void missingStream_data()
    {
        // Format and error are kept as plain integers, so these columns need no metatype of their
        // own; the test casts the format back.
        QTest::addColumn<int>("format");
        QTest::addColumn<MediaInfo>("info");
        QTest::addColumn<int>("error");
        MediaInfo silentVideo = fullHD;
        silentVideo.audio.reset();
        // A lone picture has a cover stream and neither audio nor video.
        MediaInfo coverOnly;
        coverOnly.coverStreamIndex = 0;
        // Rows are made from the format lists themselves, so a format added there is covered
        // without a change here.
        for (OutputFormat format : OutputFormat::audioFormats()) {
            QTest::addRow("%s from a silent video", qPrintable(format.rawValue()))
                << int(format.value()) << silentVideo << int(ConversionError::noAudio);
            QTest::addRow("%s from a lone picture", qPrintable(format.rawValue()))
                << int(format.value()) << coverOnly << int(ConversionError::noAudio);
        }
        // A cover is stored as a video stream, but it must not count as a film.
        for (OutputFormat format : OutputFormat::videoFormats())
            QTest::addRow("%s from music with a cover", qPrintable(format.rawValue()))
                << int(format.value()) << cdWithCover << int(ConversionError::noVideo);
    }
    void missingStream()
    {
        QFETCH(int, format);
        QFETCH(MediaInfo, info);
        QFETCH(int, error);
        // The refusal depends on the source, so both profiles must give the same error.
        for (EncoderProfile profile :
             {EncoderProfile(EncoderProfile::videoToolbox), EncoderProfile(EncoderProfile::vaapi)}) {
            const OutputFormat outputFormat(static_cast<OutputFormat::Case>(format));
            const auto arguments = build(
                info, Settings(static_cast<OutputFormat::Case>(format), qPrintable(outputFormat.defaultPresetID())),
                profile);
            QVERIFY(!arguments.has_value());
            QCOMPARE(int(arguments.error().kind), error);
        }
    }

    // AIFF's 32-bit sizes would wrap: a file that cannot fit is refused before anything runs.
    void aiffThatCannotFitIsRefused_data()
    {
        QTest::addColumn<ConversionSettings>("settings");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("message"); // empty: converted
        // The size in the message is in units of 1,000,000,000 bytes, with one decimal.
        const QString tooLarge =
            QStringLiteral("AIFF files cannot hold more than 4 GB; this one would be about %1 GB: choose WAV or FLAC");
        // 16-bit stereo at 44.1 kHz: 176,400 bytes a second.
        QTest::newRow("6 h 40 min fits") << Settings(OutputFormat::aiff, "16").value << 24000.0 << QString();
        // 24360 s * 176,400 = 4,297,104,000 bytes, just above the 32-bit limit of 4,294,967,296.
        // The row above has 4,233,600,000 and fits, though that is more than 4 GB in decimal
        // units.
        QTest::newRow("6 h 46 min does not")
            << Settings(OutputFormat::aiff, "16").value << 24360.0 << tooLarge.arg(QStringLiteral("4.3"));
        // Three bytes a sample make 264,600 bytes a second: over 24000 s that is 6,350,400,000,
        // shown as 6.4.
        QTest::newRow("24-bit makes it larger")
            << Settings(OutputFormat::aiff, "24").value << 24000.0 << tooLarge.arg(QStringLiteral("6.4"));
        // One channel needs 88,200 bytes a second, so 40000 s take 3,528,000,000 and fit. The
        // estimate has to use the chosen channels, not the source's.
        QTest::newRow("mono halves it") << Settings(OutputFormat::aiff, "16").channels(AudioChannels::mono).value
                                        << 40000.0 << QString();
        // The chosen rate counts too: 384,000 bytes a second for 12000 s are 4,608,000,000, though
        // the source is at 44.1 kHz.
        QTest::newRow("96 kHz chosen") << Settings(OutputFormat::aiff, "16").rate(AudioSampleRate::hz96000).value
                                       << 12000.0 << tooLarge.arg(QStringLiteral("4.6"));
        QTest::newRow("WAV takes RF64 instead") << Settings(OutputFormat::wav, "16").value << 90000.0 << QString();
    }
    void aiffThatCannotFitIsRefused()
    {
        QFETCH(ConversionSettings, settings);
        QFETCH(double, seconds);
        QFETCH(QString, message);
        MediaInfo info = cd;
        info.duration = seconds;
        const auto arguments = build(info, settings, EncoderProfile::vaapi);
        // A success is turned into an empty string, so one comparison covers both outcomes, and an
        // unexpected refusal shows its message.
        QCOMPARE(arguments ? QString() : errorDescription(arguments.error()), message);
    }

    // Tags taken from a stream come from each file's own input in a shared run.
    void groupedPointsStreamTagsAtTheirInput()
    {
        MediaInfo vorbis = audioFile("vorbis", 44100, 0);
        vorbis.tagsOnAudioStream = true;
        const auto single = [](const char *input, const char *output, const MediaInfo &info) {
            return *FFmpegCommand::arguments(QUrl::fromLocalFile(QString::fromUtf8(input)),
                                             QUrl::fromLocalFile(QString::fromUtf8(output)), info,
                                             Settings(OutputFormat::flac, "16"), EncoderProfile::vaapi);
        };
        const auto merged = FFmpegCommand::grouped(
            {single("/in/a.flac", "/out/a.flac", cd), single("/in/b.ogg", "/out/b.flac", vorbis)});
        QVERIFY(merged.has_value());
        // The second file's options begin right after the first file's output path, because
        // outputs follow each other in the merged list.
        const qsizetype second = merged->indexOf(QStringLiteral("/out/a.flac")) + 1;
        // The list built alone says 0:s:a:0. Only the leading input number changes; the rest still
        // names the first audio stream.
        QCOMPARE(merged->sliced(second, 4), list({"-map", "1:a:0", "-map_metadata", "1:s:a:0"}));
    }

    void errorMessages()
    {
        QCOMPARE(errorDescription(ConversionError::noAudio), QStringLiteral("The file has no audio tracks"));
        QCOMPARE(errorDescription(ConversionError::noVideo), QStringLiteral("The file has no video"));
    }

    void pathArgument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("argument");
        const QString odd = QStringLiteral("/tmp/a folder/it's \"quoted\", with: colons.wav");
        QTest::newRow("absolute with spaces, quotes, commas, colons") << odd << odd;
        // ffmpeg takes text before a colon as a protocol, but a path that starts with a slash
        // cannot be read that way, so it stays as it is.
        QTest::newRow("absolute protocol-like name")
            << QStringLiteral("/tmp/x/concat:x.wav") << QStringLiteral("/tmp/x/concat:x.wav");
        QTest::newRow("absolute leading dash") << QStringLiteral("/tmp/-y.wav") << QStringLiteral("/tmp/-y.wav");
        // Without the prefix a name that starts with a dash would be read as an option, here as
        // -y. The file: in front changes neither the name nor where it points.
        QTest::newRow("relative leading dash") << QStringLiteral("-y.wav") << QStringLiteral("file:-y.wav");
        QTest::newRow("relative protocol-like name")
            << QStringLiteral("http:y.mp3") << QStringLiteral("file:http:y.mp3");
    }
    void pathArgument()
    {
        QFETCH(QString, path);
        QFETCH(QString, argument);
        QCOMPARE(FFmpegCommand::pathArgument(QUrl::fromLocalFile(path)), argument);

        // The same path serves as input and output, which does no harm because the list is only
        // built. Both places must use the same form as pathArgument().
        const auto arguments = FFmpegCommand::arguments(QUrl::fromLocalFile(path), QUrl::fromLocalFile(path), cd,
                                                        Settings(OutputFormat::wav, "auto"), EncoderProfile::vaapi);
        QVERIFY(arguments.has_value());
        QCOMPARE(arguments->at(arguments->indexOf(QStringLiteral("-i")) + 1), argument);
        QCOMPARE(arguments->last(), argument);
    }

    void platformDefault()
    {
#ifdef Q_OS_MACOS
        // The constant is wrapped because QCOMPARE wants the same type on both sides.
        QCOMPARE(EncoderProfile::platformDefault(), EncoderProfile(EncoderProfile::videoToolbox));
#else
        QCOMPARE(EncoderProfile::platformDefault(), EncoderProfile(EncoderProfile::vaapi));
#endif
    }
};

// No test here needs a window, so a core application is enough.
QTEST_GUILESS_MAIN(TestFFmpegCommand)
#include "tst_ffmpegcommand.moc"
