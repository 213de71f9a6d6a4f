#include "ClipboardCapture.h"

#include "FileCapture.h"
#include "ImageCapture.h"
#include "ItemAdmission.h"

#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/ItemKinds.h"
#include "core/SettingKeys.h"
#include "core/Texts.h"
#include "files/StorageError.h"
#include "formats/rtf/RtfBytes.h"
#include "formats/rtf/RtfText.h"
#include "formats/text/KeptUtf8.h"
#include "platform/Alerts.h"
#include "platform/ClipboardPort.h"
#include "platform/SoundPort.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {

constexpr int kAttempts = 3;
constexpr int kRetryWaitMs = 500;
constexpr int kFailureAlertMs = 10000;

} // namespace

struct ClipboardCapture::Attempt
{
    const ClipboardSnapshot &change;
    ItemOrigin origin{change.ownerProcessId, change.fromWithin, change.ownerName};
    // In UTF-8, trimmed, each line ended by CR LF. A port that made it so spares the window a
    // pass over a text of tens of megabytes.
    QByteArray text = change.textKept ? change.text : KeptUtf8(change.text);
    bool noKnownFormat = false;
    // The item this change kept or found as a duplicate, the last one when several; 0 for none.
    qint32 keptId = 0;
};

ClipboardCapture::ClipboardCapture(AppContext &context, QObject *parent)
    : QObject(parent),
      m_context(context)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryWaitMs);
    connect(&m_retry, &QTimer::timeout, this, &ClipboardCapture::keepWaitingChanges);
}

QString FaqAddress(const AppContext &context)
{
    return Preferences::FaqAddress.read(context.settings);
}

void ClipboardCapture::setActive(bool on)
{
    m_active = on;
}

void ClipboardCapture::handleChange(const ClipboardSnapshot &snapshot)
{
    if (!m_active || !Preferences::ClipboardAsSource.read(m_context.settings))
        return;
    m_waiting.push_back(snapshot);
    keepWaitingChanges();
}

void ClipboardCapture::keepWaitingChanges()
{
    // A change arriving while one is kept (a file copy shows its progress) waits its turn.
    if (m_keeping || m_retry.isActive())
        return;
    m_keeping = true;
    const auto done = qScopeGuard([this] { m_keeping = false; });
    while (!m_waiting.empty()) {
        const bool lastTry = m_failures + 1 >= kAttempts;
        if (!tryKeeping(m_waiting.front(), lastTry)) {
            ++m_failures;
            m_retry.start();
            return;
        }
        m_failures = 0;
        const ClipboardSnapshot kept = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Saved on its own, after the copy: the copy is on disk before the courtesy item.
        storeWelcomeItem({kept.ownerProcessId, false, kept.ownerName});
    }
}

bool ClipboardCapture::tryKeeping(const ClipboardSnapshot &snapshot, bool lastTry)
{
    // The event's changes (a new row, marked used at once; the rows pruned for it) are written
    // together at its end.
    const History::SaveBatch saveOnce(m_context.history);
    Attempt state{snapshot};
    try {
        attempt(state);
    } catch (const StorageError &) {
        if (!lastTry)
            return false;
        if (Preferences::ShowProgressPopup.read(m_context.settings))
            m_context.ports.alerts().show(QStringLiteral("Stow.it"),
                                          TranslateText(QStringLiteral("Stow.it failed to keep the last item")),
                                          QImage(), kFailureAlertMs);
    }
    if (!state.noKnownFormat) {
        showLastCopied(state);
        emit focusRequested();
    }
    emit quickListsOutdated();
    return true;
}

void ClipboardCapture::noteCurrentRow(Attempt &state)
{
    if (const ItemRecord *row = m_context.history.items().current())
        state.keptId = row->id;
}

// Only what this change kept or found is marked: a part refused on the way (an HTML without
// text beside a picture) does not hide it, and a change that kept nothing marks nothing.
void ClipboardCapture::showLastCopied(const Attempt &state)
{
    const int row = state.keptId != 0 ? m_context.history.items().rowOfId(state.keptId) : -1;
    if (row >= 0) {
        m_context.history.setCurrentRow(row);
        m_context.history.markUsed(true);
    } else if (!state.change.fromWithin) {
        // The program's own copy back has shown and marked its item already.
        emit lastCopiedCleared();
    }
}

void ClipboardCapture::attempt(Attempt &state)
{
    const ClipboardSnapshot &change = state.change;
    if (change.secret || !change.formats) {
        state.noKnownFormat = true;
        return;
    }
    const bool htmlPresent = change.formats.testFlag(ClipboardPort::Html);
    const bool textPresent = change.formats.testFlag(ClipboardPort::Text);
    if (htmlPresent)
        captureHtml(state);
    if (textPresent && !change.formats.testFlag(ClipboardPort::RichText))
        captureText(state, htmlPresent);
    if (change.formats.testFlag(ClipboardPort::Picture)) {
        if (!Preferences::CopyGraphics.read(m_context.settings))
            return;
        if (!change.fromWithin && StoreImageItem(m_context, change.picture, state.origin))
            noteCurrentRow(state);
        playSoundFile();
    } else if (change.formats.testFlag(ClipboardPort::FileList)) {
        if (captureFileList(change.files, state.origin))
            noteCurrentRow(state);
        playSoundFile();
    } else if (change.formats.testFlag(ClipboardPort::RichText)) {
        captureRichText(state);
    }
}

bool ClipboardCapture::captureFileList(const QStringList &paths, const ItemOrigin &origin)
{
    const bool showProgress = Preferences::ShowProgressPopup.read(m_context.settings);
    if (showProgress)
        m_context.ports.alerts().show(
            QStringLiteral("Stow.it"),
            TranslateText(QStringLiteral("Wait while copying file/folder (According to your settings)"))
                + QStringLiteral("..."),
            QImage(), 0);
    // Closed on every way out, also when a copy fails.
    const auto closeProgress = qScopeGuard([&] {
        if (showProgress)
            m_context.ports.alerts().close();
    });
    QCoreApplication::processEvents();
    BusyCursor busy;
    return StoreFileItems(m_context, paths, origin);
}

void ClipboardCapture::captureHtml(Attempt &state)
{
    const qint64 htmlStore = Preferences::HTMLStore.read(m_context.settings);
    if (!Preferences::CopyHTML.read(m_context.settings) || (htmlStore != 0 && htmlStore != 2))
        return;
    QString html = WithCrLfLineEnds(QString::fromUtf8(state.change.html)).trimmed();
    const qsizetype end = html.indexOf(QLatin1String("</html>"), 0, Qt::CaseInsensitive);
    if (end >= 0)
        html.truncate(end + 7);
    if (html.isEmpty() || state.change.fromWithin)
        return;
    const ItemContent stored(html);
    if (FindItemByContent(m_context, stored, {ContentCode::Html})
        || StoreItem(m_context, html, stored, ContentCode::Html, false, {}, 0, state.origin))
        noteCurrentRow(state);
}

void ClipboardCapture::captureText(Attempt &state, bool htmlPresent)
{
    if (state.text.isEmpty())
        return;
    // Hashed once for both the search and the new row: it may be tens of megabytes.
    const ItemContent stored = ItemContent::fromUtf8(state.text);
    if (FindItemByContent(m_context, stored, {ContentCode::Text, ContentCode::Url})
        || storeText(state, stored, htmlPresent)) {
        noteCurrentRow(state);
        playSoundFile();
    }
}

bool ClipboardCapture::storeText(const Attempt &state, const ItemContent &text, bool htmlPresent)
{
    // Without the CR LF that ends the kept text.
    const QByteArrayView trimmed = QByteArrayView(state.text).chopped(2);
    if (IsUrl(trimmed) || IsEmailAddress(trimmed)) {
        const bool wanted = IsUrl(trimmed) ? Preferences::CopyURLs.read(m_context.settings)
                                           : Preferences::CopyEmails.read(m_context.settings);
        return wanted && StoreKeptText(m_context, text, ContentCode::Url, state.origin);
    }
    // Beside HTML the text is kept only when HTMLStore asks for it; CopyHTML does not matter.
    const qint64 htmlStore = Preferences::HTMLStore.read(m_context.settings);
    const bool wanted = htmlPresent ? htmlStore == 1 || htmlStore == 2 : Preferences::CopyText.read(m_context.settings);
    return wanted && StoreKeptText(m_context, text, ContentCode::Text, state.origin);
}

void ClipboardCapture::captureRichText(Attempt &state)
{
    if (!Preferences::CopyRTF.read(m_context.settings))
        return;
    const QString rtf = WithCrLfLineEnds(RtfFromBytes(state.change.richText));
    if (rtf.isEmpty() || state.change.fromWithin)
        return;
    // A rich text with no text to read (damaged, cut short) is nothing to show or copy back;
    // the plain text beside it still is.
    if (RtfToPlainText(state.change.richText).trimmed().isEmpty()) {
        captureText(state, state.change.formats.testFlag(ClipboardPort::Html));
        return;
    }
    const ItemContent stored(rtf);
    if (FindItemByContent(m_context, stored, {ContentCode::RichText}) || storeRichText(state, rtf, stored)) {
        noteCurrentRow(state);
        playSoundFile();
    }
}

bool ClipboardCapture::storeRichText(const Attempt &state, const QString &rtf, const ItemContent &stored)
{
    // The plain text's first line; empty for a single line (whose CR LF ends the text), which the
    // RTF itself then gives.
    const qsizetype lineEnd = state.text.indexOf('\r');
    const bool severalLines = lineEnd >= 0 && lineEnd + 2 < state.text.size();
    const QString caption = severalLines ? QString::fromUtf8(state.text.first(lineEnd)) : QString();
    return StoreItem(m_context, rtf, stored, ContentCode::RichText, false, caption, 0, state.origin);
}

void ClipboardCapture::playSoundFile()
{
    if (!Preferences::PlaySound.read(m_context.settings))
        return;
    const QString file = Preferences::SoundFile.read(m_context.settings);
    if (!file.isEmpty())
        m_context.ports.sound().playToEnd(m_context.folders.settings + file);
}

void ClipboardCapture::storeWelcomeItem(const ItemOrigin &origin)
{
    if (m_context.history.items().rowCount() != 1)
        return;
    try {
        // The item just kept must not make room for its follower.
        if (StoreItem(m_context, FaqAddress(m_context), ContentCode::Url, true, {}, m_context.history.items().row(0).id,
                      origin))
            emit focusRequested();
    } catch (const StorageError &) {
        // The welcome item is a courtesy: a failure to add it loses nothing.
    }
}
