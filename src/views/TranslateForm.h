#pragma once

class QWidget;

// Passes the static texts of a window through TranslateText: its title, and for every widget
// and action it holds, captions, tool tips, list and combo entries, column captions, tab titles
// and menu titles. It starts from the texts shown now, so a window already translated keeps its
// texts when the language changes to another one.
//
// What the user types is never touched (edit boxes), nor the entries of a list or box that hold
// data rather than captions: those are marked with the property "keepsItsEntries".
void TranslateForm(QWidget &window);
