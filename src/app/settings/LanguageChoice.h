#pragma once

#include <QObject>

class AppContext;
class QComboBox;
class QLabel;

// The language box of the settings dialog: "English" and the language files in the settings
// folder. A language chosen is stored at once (Cancel does not take it back); one whose file is
// gone sends the box back to English with a note.
class LanguageChoice : public QObject
{
    Q_OBJECT
public:
    LanguageChoice(AppContext &context, QComboBox &box, QLabel &note, QObject *parent = nullptr);

    // Lists the languages again and selects the stored one (English when its file is gone).
    void fill();

signals:
    // A language with a file was chosen: the dialog shows itself in it.
    void languageChosen();

private:
    void choose(const QString &text);

    AppContext &m_context;
    QComboBox &m_box;
    QLabel &m_note;
    bool m_filling = false;
};
