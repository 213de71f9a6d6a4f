#pragma once

#include "capture/ClipboardCapture.h"
#include "core/AppContext.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/RecordingSound.h"
#include "platform/fake/ScriptedDialogs.h"
#include "support/TempFolder.h"

using F = ClipboardPort;
constexpr qint64 kBrowser = 100;
constexpr qint64 kWordProcessor = 200;

// The capture of one program: a working folder with its settings, Temp and Versions folders,
// fake ports and the handler, watching.
struct Capture
{
    TempFolder tmp;
    ScriptedDialogs dialogs;
    FakeClipboard clipboard;
    FakeDesktop desktop;
    RecordingSound sound;
    RecordingAlerts alerts;
    AppContext context{dialogs};
    ClipboardCapture capture{context};

    Capture()
    {
        context.folders = DataFolders::forExecutableFolder(tmp.path());
        QDir().mkpath(context.folders.temp);
        QDir().mkpath(context.folders.versions);
        context.ports.setClipboard(clipboard);
        context.ports.setDesktop(desktop);
        context.ports.setSound(sound);
        context.ports.setAlerts(alerts);
        desktop.title = QStringLiteral("Some Window");
        desktop.processList = QList<FakeDesktop::Process>{{QStringLiteral("browser"), kBrowser},
                                                          {QStringLiteral("writer"), kWordProcessor}};
        clipboard.owner = kBrowser;
        QObject::connect(&clipboard, &ClipboardPort::changed, &capture, &ClipboardCapture::handleChange);
        clipboard.startWatching();
    }
    void set(const char *key, const QString &value)
    {
        context.settings.writeString(QStringLiteral("General Settings"), QLatin1String(key), value);
    }
    // The rows, the welcome item left out.
    QList<ItemRecord> items() const
    {
        QList<ItemRecord> out;
        for (const ItemRecord &r : context.history.items().rows())
            if (r.theContent != FaqAddress(context))
                out << r;
        return out;
    }
    // A first item, so that the welcome item is out of the way.
    void seed() { clipboard.copy(F::Text, QStringLiteral("seed")); }
    void copyPicture(const QImage &picture)
    {
        clipboard.image = picture;
        clipboard.copy(F::Picture, {});
    }
    // The program's own write, reported as a change the way the Windows clipboard reports it.
    template<typename Write>
    void writeFromWithin(Write write)
    {
        clipboard.reportsOwnWrites = true;
        write(clipboard);
        clipboard.reportsOwnWrites = false;
    }
    void copyFiles(const QStringList &paths)
    {
        clipboard.files = paths;
        clipboard.copy(F::FileList, {});
    }
    QString working(const QString &name = {}) const { return context.folders.working + name; }
};
