#pragma once

#include <QRandomGenerator>
#include <QString>

#include <array>

// Synthetic texts of clipboard items, drawn from a seeded generator: the same seed gives the
// same texts.
class FixtureText
{
public:
    explicit FixtureText(QRandomGenerator &random)
        : m_random(random)
    {
    }

    // About `length` characters of words in lines of 40-120 characters, each line followed by
    // CR LF. The first line is never empty.
    QString prose(int length);
    // One line of words, without line end.
    QString sentence(int length);
    // A web address such as https://docs.example.org/guide/setup-notes-42
    QString webAddress();
    // A file name such as "budget-march-317.pdf".
    QString fileName();
    // An HTML clipboard document of about `length` characters: header lines naming the source
    // address, then a page whose first text line is `heading`.
    QString htmlDocument(int length, const QString &sourceAddress, const QString &heading);

private:
    QStringView word();
    void appendWords(QString &out, int length, int lineLength);

    QRandomGenerator &m_random;
};

// One of a fixed set of choices.
template<typename T, size_t N>
const T &PickOne(QRandomGenerator &random, const std::array<T, N> &choices)
{
    return choices[random.bounded(quint32(N))];
}
