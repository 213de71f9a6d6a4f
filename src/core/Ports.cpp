/*
 * Hands out the operating system's services by reference. The pointers start at null objects owned
 * here and move when a setter brings another port, so the getters have something to return from
 * the start. The dialogs are given once, at construction, and wrapped so that a question emits
 * questionComing before it is passed on.
 */
#include "Ports.h"

#include "NullPorts.h"

struct Ports::NullPorts
{
    NullClipboard clipboard;
    NullDesktop desktop;
    NullSound sound;
    NullAlerts alerts;
    NullNotifications notifications;
    NullShell shell;
    NullHotKey hotKey;
    NullKeySender keys;
    NullSecrets secrets;
};

// Passes everything on; a question is announced before it is asked.
class Ports::AnnouncedDialogs : public Dialogs
{
public:
    // Runs while the Ports object is still being built, so it may store the reference but not use
    // it.
    AnnouncedDialogs(Dialogs &dialogs, Ports &ports)
        : m_dialogs(dialogs),
          m_ports(ports)
    {
    }
    void showMessage(const QString &text) override { m_dialogs.showMessage(text); }
    void showError(const QString &text) override { m_dialogs.showError(text); }
    Answer askYesNo(const QString &question) override
    {
        // Directly connected slots finish before the dialog opens; emitted after the call, the
        // signal would come when the answer is already there.
        emit m_ports.questionComing();
        return m_dialogs.askYesNo(question);
    }
    Answer askYesNoCancel(const QString &question) override
    {
        emit m_ports.questionComing();
        return m_dialogs.askYesNoCancel(question);
    }
    bool askText(const QString &prompt, QString &value) override
    {
        emit m_ports.questionComing();
        return m_dialogs.askText(prompt, value);
    }
    QString chooseSaveFile(const QString &proposedName, const QString &defaultExtension) override
    {
        emit m_ports.questionComing();
        return m_dialogs.chooseSaveFile(proposedName, defaultExtension);
    }
    QString chooseTypedSaveFile(const QString &defaultExtension, const QString &filter) override
    {
        emit m_ports.questionComing();
        return m_dialogs.chooseTypedSaveFile(defaultExtension, filter);
    }
    QString chooseFolder() override
    {
        emit m_ports.questionComing();
        return m_dialogs.chooseFolder();
    }
    void closeForSessionEnd() override { m_dialogs.closeForSessionEnd(); }

private:
    // Not owned: the dialogs must outlive the Ports object.
    Dialogs &m_dialogs;
    Ports &m_ports;
};

// Members are initialised in the order the class declares them. m_null has to stay ahead of the
// pointers, which take addresses inside it.
Ports::Ports(Dialogs &dialogs, QObject *parent)
    : QObject(parent),
      m_null(std::make_unique<NullPorts>()),
      m_dialogs(std::make_unique<AnnouncedDialogs>(dialogs, *this)),
      m_clipboard(&m_null->clipboard),
      m_desktop(&m_null->desktop),
      m_sound(&m_null->sound),
      m_alerts(&m_null->alerts),
      m_notifications(&m_null->notifications),
      m_shell(&m_null->shell),
      m_hotKey(&m_null->hotKey),
      m_keys(&m_null->keys),
      m_secrets(&m_null->secrets)
{
}

// Defined here because the unique_ptr members need the complete nested types to delete them, and
// the header only declares those.
Ports::~Ports() = default;

Dialogs &Ports::dialogs() const
{
    return *m_dialogs;
}
