#pragma once

#include <QString>

#include <vector>

class History;

// Sets Protected or Favorite of every item of these item-table rows, saved once. Returns how
// many rows changed.
int SetItemsProtected(History &history, const std::vector<int> &itemRows, bool value);
int SetItemsFavorite(History &history, const std::vector<int> &itemRows, bool value);
// Sets the group of every item of these rows (empty clears it), cut to the field's 50
// characters, saved once.
int SetItemsGroup(History &history, const std::vector<int> &itemRows, const QString &group);
