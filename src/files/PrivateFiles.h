#pragma once

#include <QFileDevice>
#include <QString>

// The history holds whatever the user copied, passwords included: what the program writes is
// for its user alone, whatever the process umask says.

inline constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Creates the folder and its missing parents, each new one for the owner alone (0700).
// True when the folder exists afterwards.
bool MakePrivateFolder(const QString &path);

// Takes group and other permissions away from an existing folder of ours (0755 of older
// versions); false when it is not ours to change.
bool TightenFolder(const QString &path);

// A kept copy of a user's file: the original's owner bits, plus read and write so that the
// copy can be refreshed later; never any group or other permission.
QFileDevice::Permissions CopyPermissions(QFileDevice::Permissions original);
