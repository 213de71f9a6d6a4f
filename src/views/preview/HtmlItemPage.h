#pragma once

#include <QString>

// The page that shows an HTML item, from its stored content (the "HTML Format" data: header
// lines, then the document). With both "StartHTML:" and "EndHTML:" in the header the page is the
// document from StartHTML on; without either it is the whole content. The fragment markers are
// removed and a head declaring UTF-8 replaces the first "<html>". A StartHTML that is not a
// number or lies beyond the content counts as missing.
QString HtmlItemPage(const QString &storedContent);

// Writes the page to settingsFolder + "hItem.html" (UTF-8 with byte-order mark), or to
// "hItem1.html" when the first cannot be written (the browser may still hold it). Returns the
// path written, empty when neither could be.
QString SaveHtmlItemPage(const QString &page, const QString &settingsFolder);
