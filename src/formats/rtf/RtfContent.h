#pragma once

#include <QImage>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>

#include <optional>
#include <tuple>
#include <variant>
#include <vector>

// What an RTF document holds that a text document can show, in reading order: paragraphs of
// formatted runs and pictures, and simple tables (rows of cells of paragraphs).

// Text formats have no move of their own: their copy only counts a reference, which cannot
// fail, so runs and paragraphs move without copying in the vectors that hold them.
struct RtfRun
{
    QString text;
    QTextCharFormat format;
    // Not null for a picture: the format is then an image format with the size to show.
    QImage picture;

    RtfRun(const QString &text_, const QTextCharFormat &format_)
        : text(text_),
          format(format_)
    {
    }
    RtfRun(const QImage &picture_, const QTextImageFormat &format_)
        : text(QChar::ObjectReplacementCharacter),
          format(format_),
          picture(picture_)
    {
    }
    RtfRun(const RtfRun &) = default;
    RtfRun(RtfRun &&) noexcept = default;
    RtfRun &operator=(const RtfRun &) = default;
    RtfRun &operator=(RtfRun &&) noexcept = default;
};

struct RtfListItem
{
    // Paragraphs with equal keys belong to one list (a list and its level).
    std::tuple<int, int, int> key;
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int level = 0; // 0 for the outermost
};

struct RtfParagraph
{
    std::vector<RtfRun> runs;
    QTextBlockFormat format;
    std::optional<RtfListItem> list;

    RtfParagraph() = default;
    RtfParagraph(const RtfParagraph &) = default;
    RtfParagraph(RtfParagraph &&) noexcept = default;
    RtfParagraph &operator=(const RtfParagraph &) = default;
    RtfParagraph &operator=(RtfParagraph &&) noexcept = default;
};

using RtfCell = std::vector<RtfParagraph>;

struct RtfTable
{
    std::vector<int> cellRightsTwips; // right edge of each column, from the row definitions
    std::vector<std::vector<RtfCell>> rows;
};

using RtfContent = std::vector<std::variant<RtfParagraph, RtfTable>>;

// The property of a picture's image format that holds the picture's bytes as the RTF gave them
// (PNG or JPEG).
inline constexpr int kRtfPictureBytes = QTextFormat::UserProperty + 1;

// Lengths: RTF counts twips, a text document pixels at 96 per inch.
inline double PixelsOfTwips(int twips)
{
    return twips / 15.0;
}
