#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <map>

// The Windows code page of an RTF font charset (\fcharsetN); 0 for the document's own (ANSI).
int CodePageOfCharset(int charset);

// Decodes bytes written as \'hh in a Windows code page; unknown code pages read as 1252.
class CodePageDecoders
{
public:
    void decode(int codePage, QByteArrayView bytes, QString &out);

private:
    std::map<int, QStringDecoder> m_decoders;
};
