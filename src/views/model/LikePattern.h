#pragma once

#include <QString>

#include <vector>

// A "like" pattern of the grid filter: "%" stands for any run of characters, "_" for any one
// character, every other character for itself without regard to letter case.
class LikePattern
{
public:
    explicit LikePattern(const QString &pattern);

    bool matches(QStringView text) const;

private:
    // Whether a part of the pattern (case-folded) stands at a place of the text.
    bool matchesAt(const QString &segment, QStringView text, qsizetype at) const;
    qsizetype find(const QString &segment, QStringView text, qsizetype from) const;

    // The parts between two "%", case-folded character by character.
    std::vector<QString> m_segments;
    bool m_hasPercent = false;
};
