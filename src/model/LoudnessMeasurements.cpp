/*
 * Runs ffmpeg measuring passes and turns their readings into what a conversion's normalisation
 * needs. A launch first asks isReady(): when the answer is no, measureWaiting() starts passes, and
 * measure() files each outcome under the item's id and queues the callback, so that the caller can
 * ask again. In album mode the isReady() that answers yes also fixes the folder's gain, which
 * normalization() then only looks up, so isReady() has to come first. A failed pass is kept as a
 * result too: it holds up no launch, and its message comes out of normalization().
 */
#include "model/LoudnessMeasurements.h"

#include "ffmpeg/FFmpegCommand.h"
#include "model/ItemList.h"
#include "model/ToolRunner.h"
#include "process/Detached.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include <cmath>

namespace {

// ffmpeg's meter gives silence −70 LUFS, its floor: no gain could bring that to a target.
bool isSilent(const Loudness &loudness)
{
    // A reading that is infinite or not a number counts as silence as well, and so does exactly
    // −70, while −69.9 does not.
    return !std::isfinite(loudness.integrated) || loudness.integrated <= -70;
}

QString displayName(const ConversionItem &item)
{
    const QString path = item.url().toLocalFile();
    return item.url().hasFragment() ? path + QLatin1Char('#') + item.url().fragment() : path;
}

QString dB(double value)
{
    // U+2212 for the minus sign, as the targets are written.
    return QString::number(value, 'f', 1).replace(QLatin1Char('-'), QChar(0x2212));
}

} // namespace

LoudnessMeasurements::LoudnessMeasurements(ToolRunner &runner, EncoderProfile profile, std::function<void()> measured,
                                           std::function<void(const QString &)> note, QObject *parent)
    : QObject(parent)
    , m_runner(runner)
    , m_profile(std::move(profile))
    , m_measured(std::move(measured))
    , m_note(std::move(note))
{}

LoudnessMeasurements::~LoudnessMeasurements()
{
    // This does not wait for the processes to stop. A measure() that resumes after the destruction
    // finds its QPointer null and returns without touching a member.
    for (const std::shared_ptr<ConversionJob> &job : std::as_const(m_running))
        job->cancel();
}

QString LoudnessMeasurements::albumKey(const ConversionItem &item)
{
    // The folder is taken alone, not its parents: /music/set/cd1 and /music/set/cd2 are two
    // albums, each with a gain of its own.
    return QFileInfo(item.url().toLocalFile()).absolutePath();
}

bool LoudnessMeasurements::albumReady(const ConversionItem &item, const ItemList &list, const NeedOf &need) const
{
    const QString key = albumKey(item);
    // A gain once fixed settles it for files that join the folder later, too: they take that gain
    // and are not measured.
    if (m_albumGains.contains(key))
        return true;
    // Every file of the folder still to convert, or still being analysed, belongs to the album.
    for (const Item &other : list.items()) {
        const ConversionStatus::Kind kind = other->status().kind();
        if ((kind != ConversionStatus::waiting && kind != ConversionStatus::probing) || albumKey(*other) != key)
            continue;
        // A file still probing holds the album back because it may yet need measuring, and so does
        // one whose need is `notYet`. Only a firm `no` lets an unmeasured file be left out of the
        // gain.
        if (kind == ConversionStatus::probing || (!isMeasured(*other) && need(*other) != Need::no))
            return false;
    }
    return true;
}

bool LoudnessMeasurements::isReady(const Item &next, const ItemList &list, const ConversionSettings &settings,
                                   const QUrl &ffmpeg, int atOnce, const NeedOf &need)
{
    if (!LoudnessNormalization::applies(settings))
        return true;
    // A file about to be skipped as converted before is not measured for nothing.
    const bool ready =
        settings.normalizeAlbums ? albumReady(*next, list, need) : isMeasured(*next) || need(*next) == Need::no;
    if (ready) {
        // The gain is fixed here, once the folder's measurements are in. normalization() does not
        // compute it, and takes a missing entry for an album without a gain.
        if (settings.normalizeAlbums)
            albumGain(albumKey(*next), settings);
        return true;
    }
    measureWaiting(list, settings, ffmpeg, atOnce, need);
    return false;
}

void LoudnessMeasurements::dropUnready(QList<Item> &group, const ItemList &list, const ConversionSettings &settings,
                                       const NeedOf &need) const
{
    if (!LoudnessNormalization::applies(settings))
        return;
    // The same test as in isReady(), but it starts no pass and fixes no gain.
    group.removeIf([&](const Item &item) {
        return settings.normalizeAlbums ? !m_albumGains.contains(albumKey(*item)) && !albumReady(*item, list, need)
                                        : !isMeasured(*item) && need(*item) != Need::no;
    });
}

void LoudnessMeasurements::measureWaiting(const ItemList &list, const ConversionSettings &settings, const QUrl &ffmpeg,
                                          int atOnce, const NeedOf &need)
{
    for (const Item &item : list.items()) {
        // Passes begun by earlier calls count too: with `atOnce` 3 and two running, one more
        // starts. The lower bound of 1 keeps a value of 0 from blocking the batch for good.
        if (m_running.size() >= std::max(1, atOnce))
            return;
        // The arguments are built from the item's info, so a file without it cannot be measured
        // yet. A need of `notYet` is passed over as well, since the file may still turn out to be
        // skipped; a later call comes back to it.
        if (!item->status().is(ConversionStatus::waiting) || !item->info() || isMeasured(*item)
            || m_running.contains(item->id()) || need(*item) != Need::yes)
            continue;
        // The album's gain no longer changes, so another reading would go unused.
        if (settings.normalizeAlbums && m_albumGains.contains(albumKey(*item)))
            continue;
        const auto arguments = FFmpegCommand::measuringArguments(item->url(), *item->info(), settings, m_profile);
        if (!arguments) {
            // Kept as a failed result, or each later call would try the same file again;
            // normalization() then fails the item with this message.
            m_results.insert(item->id(), std::unexpected(errorDescription(arguments.error())));
            continue;
        }
        const std::shared_ptr<ConversionJob> job = m_runner.conversion(ffmpeg, *arguments, {item->url().toLocalFile()});
        // setPaused() reaches only the jobs already in m_running, so a new one takes the current
        // state before it runs.
        job->setPaused(m_paused);
        m_running.insert(item->id(), job);
        // Outlives the entry in m_running: albumGain() sees only ids and needs to know each one's
        // folder.
        m_albumOf.insert(item->id(), albumKey(*item));
        startDetached(measure(item, job));
    }
}

// Both parameters are taken by value, so the coroutine's frame keeps the item and the job alive
// across the wait, even when clear() drops the job from m_running meanwhile.
QCoro::Task<> LoudnessMeasurements::measure(Item item, std::shared_ptr<ConversionJob> job)
{
    QPointer<LoudnessMeasurements> self(this);
    const int generation = m_generation;
    // g++ 12 destroys temporaries of a co_await expression twice: start the task first.
    QCoro::Task<std::expected<void, FFmpegError>> running = job->run([](double, std::optional<double>) {});
    const std::expected<void, FFmpegError> ran = co_await running;
    // `self` is tested first, because m_generation is itself a member of an object that may be
    // gone. After a clear() the same id may already belong to a newer pass, so a stale one must
    // leave before it removes anything from m_running.
    if (!self || generation != m_generation)
        co_return;
    m_running.remove(item->id());
    const auto failed = [](const QString &why) {
        return std::unexpected(
            QCoreApplication::translate("LoudnessMeasurements", "The loudness could not be measured: %1").arg(why));
    };
    std::optional<Loudness> meter = ran ? job->loudness(0) : std::nullopt;
    // The result starts as a failure and is replaced only when a meter reading exists, so a pass
    // that ended well without reporting a loudness still gives an error.
    Result result = failed(
        ran ? QCoreApplication::translate("LoudnessMeasurements", "ffmpeg did not report the loudness it measured.")
            : ran.error().errorDescription());
    if (meter) {
        // An unknown duration goes in as 0. It travels with the reading because
        // Loudness::combined() is given the meters alone.
        meter->seconds = item->info() ? item->info()->duration.value_or(0) : 0;
        result = SourceLoudness{*meter, job->loudnorm(LoudnessNormalization::measuringName(0))};
    }
    // A cancelled measurement is no verdict: the file is measured again if it converts.
    if (ran || !ran.error().is(FFmpegError::cancelled))
        m_results.insert(item->id(), result);
    // Never from inside isReady(): the caller is still in the middle of its launches.
    QMetaObject::invokeMethod(this, m_measured, Qt::QueuedConnection);
}

std::optional<double> LoudnessMeasurements::albumGain(const QString &key, const ConversionSettings &settings)
{
    // An album known to have no gain is found here as well, so the gain is computed, and the note
    // below given, once per album until clear().
    if (const auto known = m_albumGains.constFind(key); known != m_albumGains.cend())
        return *known;
    QList<Loudness> tracks;
    // Failed files are left out, and the others still share a gain from the readings there are.
    for (auto it = m_results.cbegin(); it != m_results.cend(); ++it)
        if (it->has_value() && m_albumOf.value(it.key()) == key)
            tracks << (*it)->meter;
    std::optional<double> gain;
    const std::optional<Loudness> album = Loudness::combined(tracks);
    if (album && !isSilent(*album)) {
        const double target = rawValue(settings.normalization);
        const LoudnessNormalization::AlbumGain chosen = LoudnessNormalization::albumGain(*album, target);
        gain = chosen.gain;
        // With an album at −20 LUFS, a target of −14 and a chosen gain of 4, the note says it is
        // raised by 4.0 dB, to −16.0 LUFS rather than −14.0.
        if (chosen.peakLimited)
            m_note(QCoreApplication::translate("LoudnessMeasurements",
                                               "%1: the album is raised by %2 dB, to %3 LUFS rather than %4, so that "
                                               "its loudest peak stays at %5 dBTP")
                       .arg(key, dB(chosen.gain), dB(album->integrated + chosen.gain), dB(target),
                            dB(LoudnessNormalization::truePeakCeiling)));
    }
    // Stored even when empty, so that contains() tells an album decided without a gain from one
    // not decided yet.
    m_albumGains.insert(key, gain);
    return gain;
}

std::expected<std::optional<Normalization>, QString> LoudnessMeasurements::normalization(
    const ConversionItem &item, const ConversionSettings &settings)
{
    if (!LoudnessNormalization::applies(settings))
        return std::nullopt;
    const double target = rawValue(settings.normalization);
    const auto found = m_results.constFind(item.id());
    // Tested before the album's gain: a file that could not be measured fails even when its folder
    // has a gain from the others.
    if (found != m_results.cend() && !found->has_value())
        return std::unexpected(found->error());
    if (settings.normalizeAlbums) {
        const std::optional<double> gain = m_albumGains.value(albumKey(item));
        if (!gain)
            return std::nullopt;
        // Album mode carries a gain and no measurement; the per-file return at the end carries the
        // measurement and no gain.
        return Normalization{target, std::nullopt, gain};
    }
    // Left unmeasured as a file to skip, yet converted (another file took that output): never
    // converted at another loudness than asked without a word.
    if (found == m_results.cend())
        return std::unexpected(
            QCoreApplication::translate("LoudnessMeasurements", "The loudness was not measured before the conversion"));
    if (isSilent((*found)->meter)) {
        m_note(QCoreApplication::translate("LoudnessMeasurements", "%1 is silent: it is converted without a gain")
                   .arg(displayName(item)));
        return std::nullopt;
    }
    return Normalization{target, **found, std::nullopt};
}

std::optional<QString> LoudnessMeasurements::outcomeNote(const ConversionItem &item, const ConversionJob &job,
                                                         int output, const ConversionSettings &settings) const
{
    if (!LoudnessNormalization::applies(settings) || settings.normalizeAlbums)
        return std::nullopt;
    const std::optional<LoudnormReading> reading = job.loudnorm(LoudnessNormalization::normalizingName(output));
    if (!reading || reading->linear)
        return std::nullopt;
    const auto found = m_results.constFind(item.id());
    // One constant gain shifts the peak as much as the loudness: a source at −20 LUFS peaking at
    // −3 dBTP, with a target of −14, would peak at −3 + 6 = +3 dBTP, which is compared with the
    // ceiling. Otherwise the loudness range is given as the reason.
    const bool peaks = found != m_results.cend() && found->has_value()
        && (*found)->meter.truePeak + (rawValue(settings.normalization) - (*found)->meter.integrated)
            > LoudnessNormalization::truePeakCeiling;
    const QString why = peaks
        ? QCoreApplication::translate("LoudnessMeasurements", "one gain would take its peaks past %1 dBTP")
              .arg(dB(LoudnessNormalization::truePeakCeiling))
        : QCoreApplication::translate("LoudnessMeasurements", "its loudness range is wider than %1 LU")
              .arg(dB(LoudnessNormalization::widestRange));
    return QCoreApplication::translate("LoudnessMeasurements",
                                       "%1: ffmpeg normalized it dynamically (its level follows the music, its "
                                       "peaks are limited), as %2")
        .arg(displayName(item), why);
}

void LoudnessMeasurements::setPaused(bool paused)
{
    m_paused = paused;
    for (const std::shared_ptr<ConversionJob> &job : std::as_const(m_running))
        job->setPaused(paused);
}

void LoudnessMeasurements::clear()
{
    for (const std::shared_ptr<ConversionJob> &job : std::as_const(m_running))
        job->cancel();
    m_running.clear();
    m_results.clear();
    m_albumOf.clear();
    m_albumGains.clear();
    // Without this, a batch cleared while paused would leave the next one's passes paused from
    // their start.
    m_paused = false;
    ++m_generation;
}

void LoudnessMeasurements::cancelForTermination(QDeadlineTimer deadline)
{
    // All are cancelled before the first wait, so they stop side by side and share the one
    // deadline.
    for (const std::shared_ptr<ConversionJob> &job : std::as_const(m_running))
        job->cancel();
    for (const std::shared_ptr<ConversionJob> &job : std::as_const(m_running))
        job->waitForStop(deadline);
}
