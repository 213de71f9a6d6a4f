#pragma once

#include <QString>

struct ItemRecord;

// What "Save Item As..." proposes in the file chooser: a name and a default extension (no dot).
struct SaveProposal
{
    QString name;
    QString extension;
};

// For every item but a folder, which is saved into a chosen folder under its own name.
SaveProposal ProposedSaveName(const ItemRecord &item);

// An e-mail address "Name <a@b.cc>" proposes the bare address; any other caption itself.
QString ProposedEmailName(const QString &caption);
// A web address proposes what lies between its first "." and the next "/" (empty without that
// "/"); an address without any "." proposes its host.
QString ProposedWebName(const QString &caption);
