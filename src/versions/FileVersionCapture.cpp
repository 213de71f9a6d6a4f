/*
 * Joins the file watch, which lives on its own thread, to the history on this one. Calls to the
 * watch are posted to its thread with invokeMethod(), and its signals come back queued. Each saved
 * copy waits in m_waiting until keepWaiting() stores it in short slices driven by a zero-interval
 * timer. Every copy taken from the queue is then deleted and its path reported back through
 * kept(), whether or not it was stored.
 */
#include "FileVersionCapture.h"

#include "FileSaveWatch.h"
#include "FileVersionFilter.h"

#include "capture/FileCapture.h"
#include "core/AppContext.h"
#include "core/SettingChanges.h"
#include "core/SettingKeys.h"
#include "core/Texts.h"
#include "files/StorageError.h"
#include "platform/Alerts.h"
#include "platform/FileChangePort.h"
#include "platform/SoundPort.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// The window keeps saved files for this long at a time, then lets other events run.
constexpr qint64 kSliceMs = 20;
constexpr int kFailureAlertMs = 10000;
constexpr int kLimitAlertMs = 30000;

QString copiesFolderOf(const DataFolders &folders)
{
    // The trailing slash matters: the watch appends a bare number to this, giving "Saves/1",
    // "Saves/2" and so on.
    return folders.settings + QStringLiteral("Saves/");
}

} // namespace

FileVersionCapture::FileVersionCapture(AppContext &context, FileChangePort &port, QObject *parent)
    : QObject(parent),
      m_context(context),
      m_watch(new FileSaveWatch(port)),
      m_keepTimer(this)
{
    m_thread.setObjectName(QStringLiteral("FileVersions"));
    // The watch was made without a parent because an object with a parent cannot be moved to
    // another thread.
    m_watch->moveToThread(&m_thread);
    // Deletes the watch as its thread finishes, since nothing else owns it.
    connect(&m_thread, &QThread::finished, m_watch, &QObject::deleteLater);
    connect(m_watch, &FileSaveWatch::saved, this, &FileVersionCapture::fileSaved);
    connect(m_watch, &FileSaveWatch::refused, this, &FileVersionCapture::tellRefused);
    connect(&port, &FileChangePort::limitReached, this, &FileVersionCapture::tellLimit);
    connect(&context.settingsStore, &SettingsStore::changed, this, &FileVersionCapture::followSettings);
    m_keepTimer.setSingleShot(true);
    // Zero means as soon as the event loop has handled what is already waiting.
    m_keepTimer.setInterval(0);
    connect(&m_keepTimer, &QTimer::timeout, this, &FileVersionCapture::keepWaiting);
    m_thread.start();
}

FileVersionCapture::~FileVersionCapture()
{
    stopWatching();
    m_thread.quit();
    // The thread has to be over before its QThread member is destroyed.
    m_thread.wait();
}

// The filter is built here and handed over by value, so the watch's thread does not touch the
// settings.
void FileVersionCapture::startWatching()
{
    const FileVersionFilter filter = FileVersionFilter::of(m_context.settings, m_context.folders);
    const QString copies = copiesFolderOf(m_context.folders);
    QMetaObject::invokeMethod(m_watch, [watch = m_watch, filter, copies] { watch->start(filter, copies); });
}

// Drops the saves still waiting, along with their copies. A saved signal already on its way can
// still arrive afterwards; CaptureFileVersion() then checks the settings as they are by that time.
void FileVersionCapture::stopWatching()
{
    QMetaObject::invokeMethod(m_watch, [watch = m_watch] { watch->stop(); });
    for (const Saved &saved : m_waiting)
        QFile::remove(saved.copy);
    m_waiting.clear();
}

void FileVersionCapture::followSettings(const SettingChanges &changes)
{
    if (!changes.contains(Preferences::ShellAsSource) && !changes.contains(Preferences::SelectedFolders)
        && !changes.contains(Preferences::SelectedExtensions))
        return;
    // A change of folders or extensions also needs a fresh start, since the watch works with the
    // filter it was given.
    stopWatching();
    if (Preferences::ShellAsSource.read(m_context.settings))
        startWatching();
}

// The switch is held on both sides: the watch stops copying new saves, and the flag here turns
// away those already waiting.
void FileVersionCapture::setActive(bool on)
{
    m_active = on;
    QMetaObject::invokeMethod(m_watch, [watch = m_watch, on] { watch->setActive(on); });
}

void FileVersionCapture::endSession()
{
    QMetaObject::invokeMethod(m_watch, [watch = m_watch] { watch->endSession(); });
}

bool FileVersionCapture::CaptureFileVersion(const QString &path, const QString &savedCopy)
{
    if (!m_active || !Preferences::ShellAsSource.read(m_context.settings))
        return false;
    // Checked again although the watch has filtered the path, because the settings may have
    // changed while the save waited.
    if (!FileVersionFilter::of(m_context.settings, m_context.folders).accepts(path))
        return false;
    const QFileInfo file(path);
    // The original must still exist as a regular file, even when a copy of it is at hand.
    if (file.isDir() || !file.isFile())
        return false;
    ItemOrigin origin;
    origin.savedCopy = savedCopy;
    if (!StoreFileItem(m_context, path, origin))
        return false;
    m_context.history.markUsed(false);
    return true;
}

void FileVersionCapture::fileSaved(const QString &path, const QString &copy)
{
    m_waiting.push_back({path, copy});
    // While a slice is running the timer is left alone; keepWaiting() restarts it at its end if
    // anything is waiting.
    if (!m_keeping)
        m_keepTimer.start();
}

void FileVersionCapture::keepWaiting()
{
    // A question about a large file lets events run: saves meanwhile wait their turn.
    if (m_keeping)
        return;
    m_keeping = true;
    // Holds until the function returns, so events run by the sound or by a receiver of
    // focusRequested() cannot start a second slice either.
    const auto done = qScopeGuard([this] { m_keeping = false; });
    bool anyKept = false;
    QElapsedTimer slice;
    slice.start();
    {
        const History::SaveBatch saveOnce(m_context.history);
        // The time is checked only between saves, so one large file can overrun the slice.
        while (!m_waiting.empty() && slice.elapsed() < kSliceMs) {
            // Taken out of the queue before it is kept: keep() may let events run, and those can
            // append to m_waiting or clear it.
            const Saved saved = std::move(m_waiting.front());
            m_waiting.pop_front();
            // keep() stands on the left so that it is called every time; the other way round, ||
            // would skip it after the first success.
            anyKept = keep(saved) || anyKept;
        }
    }
    // One sound and one focus request for the whole slice, however many files it kept.
    if (anyKept) {
        playSoundFile();
        emit focusRequested();
    }
    if (!m_waiting.empty())
        m_keepTimer.start();
}

bool FileVersionCapture::keep(const Saved &saved)
{
    bool kept = false;
    try {
        kept = CaptureFileVersion(saved.path, saved.copy);
    } catch (const StorageError &) {
        if (Preferences::ShowProgressPopup.read(m_context.settings))
            m_context.ports.alerts().show(QStringLiteral("Stow.it"),
                                          TranslateText(QStringLiteral("Stow.it failed to keep the last item")),
                                          QImage(), kFailureAlertMs);
    }
    // Reached after a failure as well, so the copy does not pile up and the watch still learns
    // that this path is finished.
    QFile::remove(saved.copy);
    QMetaObject::invokeMethod(m_watch, [watch = m_watch, path = saved.path] { watch->kept(path); });
    return kept;
}

void FileVersionCapture::playSoundFile()
{
    if (!Preferences::PlaySound.read(m_context.settings))
        return;
    const QString file = Preferences::SoundFile.read(m_context.settings);
    // An empty name would leave the path of the settings folder itself.
    if (!file.isEmpty())
        m_context.ports.sound().playToEnd(m_context.folders.settings + file);
}

void FileVersionCapture::tellRefused()
{
    m_context.ports.dialogs().showError(TranslateText(QStringLiteral("Could not register SHChangeNotify")));
}

void FileVersionCapture::tellLimit(qint64 unwatchedFolders, const QString &limitSetting)
{
    // Told once in the life of this object; later reports are dropped even if the number of
    // folders differs.
    if (std::exchange(m_limitTold, true))
        return;
    // Both values go into a single arg() call, so a percent sign in the setting's name cannot be
    // taken for a placeholder.
    const QString text =
        TranslateText(QStringLiteral("Stow.it cannot watch every folder for saved files: the system's limit on "
                                     "watched folders (%1) is reached, and %2 folders are not watched. Files saved "
                                     "in them are not kept until the limit is raised."))
            .arg(limitSetting, QString::number(unwatchedFolders));
    m_context.ports.alerts().show(QStringLiteral("Stow.it"), text, QImage(), kLimitAlertMs);
}
